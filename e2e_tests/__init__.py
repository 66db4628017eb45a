"""The end-to-end tests in tmux, run as modules from the source folder:
`python3 -m e2e_tests.tmux_test`."""
