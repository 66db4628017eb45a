"""The Python tests of the built programs, run as modules from the source folder:
`python3 -m process_tests.stream_mode_test`."""
