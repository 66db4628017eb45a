# The tools the tests need, looked for in one place so that a machine without them gets one
# message naming every missing package and the switch that builds the program without tests: a
# warning when the tests were on by default (they are then switched off), an error when they were
# asked for.
# The test folders' own find_package calls then find the same.

# A Python test (process_tests/, e2e_tests/): MODULE run with ARGS from the source folder, where it
# finds its helpers in tests.support, writing no bytecode there. ENVIRONMENT names the programs
# under test (NAME=path); the version and release date that the expected screens show come always.
function(copyspeed_python_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "" "MODULE;LABEL;TIMEOUT;SKIP_RETURN_CODE"
                        "ARGS;ENVIRONMENT")
  add_test(NAME ${name}
    COMMAND ${Python3_EXECUTABLE} -m ${test_MODULE} ${test_ARGS}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set(environment ${test_ENVIRONMENT} COPYSPEED_VERSION=${PROJECT_VERSION}
      COPYSPEED_RELEASE_DATE=${COPYSPEED_RELEASE_DATE} PYTHONDONTWRITEBYTECODE=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${environment}" LABELS ${test_LABEL} TIMEOUT ${test_TIMEOUT})
  if(DEFINED test_SKIP_RETURN_CODE)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${test_SKIP_RETURN_CODE})
  endif()
endfunction()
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
