"""The tests of copyspeed; the Python helpers are in tests.support."""
