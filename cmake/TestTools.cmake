# The tools the tests need, looked for in one place so that a machine without them gets one
# message naming every missing package and the switch that builds the program without tests: a
# warning when the tests were on by default (they are then switched off), an error when they were
# asked for.
# The test folders' own find_package calls then find the same.
find_package(GTest)
find_package(Python3 COMPONENTS Interpreter)

set(copyspeed_missing_tools "")
set(copyspeed_missing_packages "")
if(NOT GTest_FOUND)
  list(APPEND copyspeed_missing_tools "GoogleTest, for the unit tests (Debian package libgtest-dev)")
  list(APPEND copyspeed_missing_packages libgtest-dev)
endif()
if(NOT Python3_Interpreter_FOUND)
  list(APPEND copyspeed_missing_tools
       "Python 3, for the process and end-to-end tests (Debian package python3)")
  list(APPEND copyspeed_missing_packages python3)
endif()
if(copyspeed_missing_tools)
  list(JOIN copyspeed_missing_tools "\n  " tool_lines)
  list(JOIN copyspeed_missing_packages " " package_words)
  if(copyspeed_testing_by_default)
    # Nobody asked for the tests: the program alone, and the switch off from now on, so that
    # the warning comes once.
    message(WARNING
      "The tests are off: they need what this machine lacks:\n  ${tool_lines}\n"
      "To build them, install with: sudo apt-get install ${package_words}\n"
      "and configure again with -DBUILD_TESTING=ON.")
    set(BUILD_TESTING OFF CACHE BOOL
        "Build the tests (needs GoogleTest and Python 3; tmux for the e2e tests)" FORCE)
    return()
  endif()
  message(FATAL_ERROR
    "The tests need what this machine lacks:\n  ${tool_lines}\n"
    "Install with: sudo apt-get install ${package_words}\n"
    "Or build the program alone, without tests, by configuring with -DBUILD_TESTING=OFF.")
endif()
