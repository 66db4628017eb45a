# The Debian package, built by `cpack -G DEB` from the install rules. Its version is the
# project's version, the same one the title screen shows.

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "the copyspeed developers")
set(CPACK_PACKAGE_CONTACT "${COPYSPEED_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measure the speed of Morse code copy")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "copyspeed measures the speed of Morse code (CW) copy. A keyer program sends\n"
    "text at a set speed and a contestant copies what was heard. The operator\n"
    "types that copy into copyspeed, which checks every character against the 67\n"
    "that Morse code can carry, counts the copy's Morse units (PARIS = 50), its\n"
    "words and its weighted characters, and shows how long the copy takes to send\n"
    "at the keyer's actual speed and the words per minute it represents.\n"
    "\n"
    "It is an interactive program for an 80 x 25 text console. Beside it,\n"
    "copyspeed-score scores a pile of copy files from the command line by the\n"
    "same rules, as text, CSV or JSON Lines; copyspeed-send sends a text as Morse\n"
    "code audio, a WAV file whose speed is exact to the sample, and copyspeed-listen\n"
    "hears a recording of a keyer and says what it sent and how fast.")
# The install rules' files in Debian's forms: the common ones, the copyright file and Debian's
# changelog, and the lintian overrides; not the plain install's LICENSE and changelog.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};lintian;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_RELEASE "${COPYSPEED_PACKAGE_RELEASE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${COPYSPEED_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "hamradio")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
