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

# The library copyspeed_<folder> of the folder this is called from.
function(copyspeed_layer folder)
  copyspeed_include_root(copyspeed_${folder} ${folder})
endfunction()
