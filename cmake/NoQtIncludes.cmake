# cmake -DSOURCE_LIST=<file> -DINCLUDE_ROOT=<dir> -DLIBRARY=<name> -DSTAMP=<file>
#       -P NoQtIncludes.cmake
# Fails when one of the listed sources, or one of our headers they include (followed through
# every level), includes a Qt header. On success writes STAMP and STAMP.d, a depfile naming
# every file read, so that editing any of them runs the check again.

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${SOURCE_LIST}" pending)
set(seen)
set(problems)
while(pending)
  list(POP_FRONT pending file)
  if(file IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${file}")
  get_filename_component(dir "${file}" DIRECTORY)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    # Qt's headers: <QString>, <QtCore/QString>, <QtCore/qglobal.h>, <QtWidgets>.
    if(header MATCHES "^Qt[A-Za-z]*(/|$)" OR header MATCHES "^Q[A-Z][A-Za-z]*(\\.h)?$")
      list(APPEND problems "${file} includes <${header}>")
      continue()
    endif()
    foreach(base "${dir}" "${INCLUDE_ROOT}")
      if(EXISTS "${base}/${header}" AND NOT IS_DIRECTORY "${base}/${header}")
        get_filename_component(found "${base}/${header}" ABSOLUTE)
        list(APPEND pending "${found}")
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

if(problems)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "${LIBRARY} is a logic library: standard C++ only, no Qt. Found:\n  "
    "${listed}\nMove the Qt part into the subsystem's _ui library (or a window class) and pass "
    "plain values to the logic.")
endif()

set(deps)
foreach(file IN LISTS seen)
  string(REPLACE " " "\\ " file "${file}")
  string(APPEND deps " ${file}")
endforeach()
file(WRITE "${STAMP}.d" "${STAMP}:${deps}\n")
file(WRITE "${STAMP}" "")
