"""What the Python process and end-to-end tests share: the screens they expect."""
