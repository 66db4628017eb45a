# The files installed beside the program: the manual page, and the copyright and changelog files
# in the forms Debian wants. Everything comes from the project's version, release date and LICENSE.

set(COPYSPEED_PACKAGE_RELEASE 1)
set(COPYSPEED_PACKAGE_VERSION "${PROJECT_VERSION}-${COPYSPEED_PACKAGE_RELEASE}")
# A reserved top-level domain: the package names no real mailbox.
set(COPYSPEED_PACKAGE_MAINTAINER "copyspeed developers <copyspeed@users.noreply.invalid>")

set(copyspeed_package_dir "${PROJECT_BINARY_DIR}/packaging")

# The changelog's date is the release date at midnight UTC, in the form dpkg writes.
function(copyspeed_rfc2822_date iso_date out_var)
  if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "COPYSPEED_RELEASE_DATE '${iso_date}' is not YYYY-MM-DD")
  endif()
  set(year "${CMAKE_MATCH_1}")
  set(day "${CMAKE_MATCH_3}")
  string(REGEX REPLACE "^0" "" month "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^0" "" day_number "${day}")
  # Sakamoto's weekday rule, 0 = Sunday; January and February count with the year before.
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR month_index "${month} - 1")
  list(GET month_offsets ${month_index} month_offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${month_offset} + ${day_number}) % 7")
  set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekday_names ${weekday} weekday_name)
  list(GET month_names ${month_index} month_name)
  set(${out_var} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Debian's copyright file holds the licence terms as a field: lines indented by one blank, and a
# blank line written as " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence_text)
if(NOT licence_text MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE holds no 'Copyright (c)' line")
endif()
set(COPYSPEED_COPYRIGHT_NOTICE "${CMAKE_MATCH_1}")
string(FIND "${licence_text}" "Permission is hereby granted" terms_start)
if(terms_start LESS 0)
  message(FATAL_ERROR "LICENSE holds no MIT licence terms")
endif()
string(SUBSTRING "${licence_text}" ${terms_start} -1 licence_terms)
string(STRIP "${licence_terms}" licence_terms)
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" licence_terms "${licence_terms}")
string(REPLACE "\n" "\n " licence_terms "${licence_terms}")
set(COPYSPEED_LICENCE_TERMS " ${licence_terms}")
set(COPYSPEED_COPYRIGHT_FILE "${copyspeed_package_dir}/copyright")
configure_file("${CMAKE_CURRENT_LIST_DIR}/copyright.in" "${COPYSPEED_COPYRIGHT_FILE}" @ONLY)

copyspeed_rfc2822_date("${COPYSPEED_RELEASE_DATE}" COPYSPEED_RELEASE_DATE_RFC2822)
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in"
               "${copyspeed_package_dir}/changelog.Debian" @ONLY)
# The same release for a plain install, in no distribution's form.
set(COPYSPEED_PLAIN_CHANGELOG "${copyspeed_package_dir}/changelog")
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.in" "${COPYSPEED_PLAIN_CHANGELOG}" @ONLY)

# A manual page's footer names the version and its date the release date: a page that says
# otherwise was not brought up to date with the release.
foreach(page copyspeed copyspeed-score copyspeed-listen copyspeed-send)
  set(page_file "${PROJECT_SOURCE_DIR}/docs/${page}.1")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${page_file}")
  file(STRINGS "${page_file}" title_line REGEX "^\\.TH " LIMIT_COUNT 1)
  string(TOUPPER "${page}" page_name)
  set(expected ".TH ${page_name} 1 ${COPYSPEED_RELEASE_DATE} \"copyspeed ${PROJECT_VERSION}\"")
  string(FIND "${title_line}" "${expected}" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "docs/${page}.1 starts '${title_line}', not '${expected} ...'")
  endif()
endforeach()

# gzip -n leaves out the file name and time stamp, so the same sources give the same bytes.
find_program(COPYSPEED_GZIP gzip REQUIRED)
set(COPYSPEED_MAN_PAGE_GZ "${copyspeed_package_dir}/copyspeed.1.gz")
set(COPYSPEED_CHANGELOG_GZ "${copyspeed_package_dir}/changelog.Debian.gz")
add_custom_command(
  OUTPUT "${COPYSPEED_MAN_PAGE_GZ}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/docs/copyspeed.1"
          "${copyspeed_package_dir}/copyspeed.1"
  COMMAND "${COPYSPEED_GZIP}" -9nf "${copyspeed_package_dir}/copyspeed.1"
  DEPENDS "${PROJECT_SOURCE_DIR}/docs/copyspeed.1"
  COMMENT "Compressing the manual page"
  VERBATIM)
set(COPYSPEED_SCORE_MAN_PAGE_GZ "${copyspeed_package_dir}/copyspeed-score.1.gz")
add_custom_command(
  OUTPUT "${COPYSPEED_SCORE_MAN_PAGE_GZ}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/docs/copyspeed-score.1"
          "${copyspeed_package_dir}/copyspeed-score.1"
  COMMAND "${COPYSPEED_GZIP}" -9nf "${copyspeed_package_dir}/copyspeed-score.1"
  DEPENDS "${PROJECT_SOURCE_DIR}/docs/copyspeed-score.1"
  COMMENT "Compressing the manual page of copyspeed-score"
  VERBATIM)
set(COPYSPEED_LISTEN_MAN_PAGE_GZ "${copyspeed_package_dir}/copyspeed-listen.1.gz")
add_custom_command(
  OUTPUT "${COPYSPEED_LISTEN_MAN_PAGE_GZ}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/docs/copyspeed-listen.1"
          "${copyspeed_package_dir}/copyspeed-listen.1"
  COMMAND "${COPYSPEED_GZIP}" -9nf "${copyspeed_package_dir}/copyspeed-listen.1"
  DEPENDS "${PROJECT_SOURCE_DIR}/docs/copyspeed-listen.1"
  COMMENT "Compressing the manual page of copyspeed-listen"
  VERBATIM)
set(COPYSPEED_SEND_MAN_PAGE_GZ "${copyspeed_package_dir}/copyspeed-send.1.gz")
add_custom_command(
  OUTPUT "${COPYSPEED_SEND_MAN_PAGE_GZ}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/docs/copyspeed-send.1"
          "${copyspeed_package_dir}/copyspeed-send.1"
  COMMAND "${COPYSPEED_GZIP}" -9nf "${copyspeed_package_dir}/copyspeed-send.1"
  DEPENDS "${PROJECT_SOURCE_DIR}/docs/copyspeed-send.1"
  COMMENT "Compressing the manual page of copyspeed-send"
  VERBATIM)
add_custom_command(
  OUTPUT "${COPYSPEED_CHANGELOG_GZ}"
  COMMAND "${COPYSPEED_GZIP}" -9nkf "${copyspeed_package_dir}/changelog.Debian"
  DEPENDS "${copyspeed_package_dir}/changelog.Debian"
  COMMENT "Compressing the changelog"
  VERBATIM)
# Debian compresses every file over 4 kB in the doc folder; the README is one.
set(COPYSPEED_README_GZ "${copyspeed_package_dir}/README.md.gz")
add_custom_command(
  OUTPUT "${COPYSPEED_README_GZ}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/README.md"
          "${copyspeed_package_dir}/README.md"
  COMMAND "${COPYSPEED_GZIP}" -9nf "${copyspeed_package_dir}/README.md"
  DEPENDS "${PROJECT_SOURCE_DIR}/README.md"
  COMMENT "Compressing the README"
  VERBATIM)
# The images the README shows, shipped beside it under the same relative paths (docs/...).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/README.md")
file(STRINGS "${PROJECT_SOURCE_DIR}/README.md" readme_image_lines REGEX "!\\[[^]]*\\]\\(docs/")
set(COPYSPEED_README_IMAGES "")
foreach(line IN LISTS readme_image_lines)
  string(REGEX REPLACE ".*!\\[[^]]*\\]\\((docs/[^)]*)\\).*" "\\1" image "${line}")
  list(APPEND COPYSPEED_README_IMAGES "${PROJECT_SOURCE_DIR}/${image}")
endforeach()
list(REMOVE_DUPLICATES COPYSPEED_README_IMAGES)
add_custom_target(copyspeed_package_files ALL
  DEPENDS "${COPYSPEED_MAN_PAGE_GZ}" "${COPYSPEED_SCORE_MAN_PAGE_GZ}" "${COPYSPEED_LISTEN_MAN_PAGE_GZ}"
          "${COPYSPEED_SEND_MAN_PAGE_GZ}" "${COPYSPEED_CHANGELOG_GZ}" "${COPYSPEED_README_GZ}")
