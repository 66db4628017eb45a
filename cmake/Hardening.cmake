# The hardening that Debian's build flags give a package (stack protector, fortified libc calls,
# read-only relocations bound at start, a position-independent program), in every optimised build
# on Linux, so that a package built without dpkg-buildflags, as the README builds one, is hardened
# as the one the package check builds. The sanitizer and fuzz builds have their own
# instrumentation and go without.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR COPYSPEED_SANITIZE OR COPYSPEED_FUZZ)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -fstack-clash-protection)
# Fortified calls need the optimiser; a level given in the flags already (dpkg-buildflags's) holds.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
