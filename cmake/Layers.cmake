# Every folder is one library, and its headers are reachable as "folder/name.hpp" only from the
# targets that link it: each library's include root holds nothing but a link to its own folder.
# A header from a layer that a target does not link then fails to compile.
function(copyspeed_include_root target folder)
  set(root "${PROJECT_BINARY_DIR}/layers/${folder}")
  file(MAKE_DIRECTORY "${root}")
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# copyspeed_layer(<folder> SOURCES <file>... [LINKS <folder>...])
# The one statement of a layer: the library copyspeed_<folder> of its sources, with the include
# root of its folder, linked to the layers below it that it includes, each named by its folder.
# A layer may include its own folder and every folder its links reach. scripts/check-layers.py
# reads the same LINKS from this call (so they are plain folder names, never variables) and holds
# the #include lines and the README's table to them.
function(copyspeed_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;LINKS")
  if(layer_UNPARSED_ARGUMENTS OR NOT layer_SOURCES)
    message(FATAL_ERROR "copyspeed_layer(${folder} SOURCES <file>... [LINKS <folder>...])")
  endif()
  add_library(copyspeed_${folder} STATIC ${layer_SOURCES})
  copyspeed_include_root(copyspeed_${folder} ${folder})
  list(TRANSFORM layer_LINKS PREPEND copyspeed_ OUTPUT_VARIABLE libraries)
  target_link_libraries(copyspeed_${folder} PUBLIC ${libraries})
  # Every layer's library, for what treats them all alike (the fuzz build's instrumentation).
  set_property(GLOBAL APPEND PROPERTY COPYSPEED_LAYERS copyspeed_${folder})
endfunction()

# copyspeed_program(<name> <entry file> LINKS <folder>...)
# A program: its entry in programs/, above every layer, linked to the layers it runs; built into
# the top of the build folder, where the tests and the scripts look for it.
function(copyspeed_program name entry)
  cmake_parse_arguments(PARSE_ARGV 2 program "" "" "LINKS")
  if(program_UNPARSED_ARGUMENTS OR NOT program_LINKS)
    message(FATAL_ERROR "copyspeed_program(${name} <entry file> LINKS <folder>...)")
  endif()
  add_executable(${name} ${entry})
  list(TRANSFORM program_LINKS PREPEND copyspeed_ OUTPUT_VARIABLE libraries)
  target_link_libraries(${name} PRIVATE ${libraries})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()
