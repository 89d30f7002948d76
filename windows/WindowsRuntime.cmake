# The Windows build's programs find their DLLs beside them: the MinGW C++ runtime always, and with
# the windows the Qt DLLs and the plugins Quarzel needs. The test programs in bin/ and the release
# zip (cmake --install) get the same set, so the tests run what is shipped.

set(quarzel_runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The MinGW runtime ${dll} was not found (${CMAKE_CXX_COMPILER} knows no such file). "
                        "Install g++-mingw-w64-x86-64-posix.")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND quarzel_runtime_dlls "${path}")
endforeach()

# Qt's DLLs and plugins, relative to the Qt install (plugins keep their folder).
set(quarzel_qt_files)
if(QUARZEL_WITH_QT)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(quarzel_qt_root "${qt_core_dll}/../.." ABSOLUTE)
  set(quarzel_qt_files
    bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll
    plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll)
  # The tests also need Qt Test and the offscreen platform; the release does not.
  set(quarzel_qt_test_files bin/Qt6Test.dll plugins/platforms/qoffscreen.dll)
endif()

set(copies)
foreach(dll IN LISTS quarzel_runtime_dlls)
  get_filename_component(name "${dll}" NAME)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${dll}" "${CMAKE_BINARY_DIR}/bin/${name}")
endforeach()
foreach(file IN LISTS quarzel_qt_files quarzel_qt_test_files)
  string(REGEX REPLACE "^bin/" "" target "${file}")
  get_filename_component(dir "${CMAKE_BINARY_DIR}/bin/${target}" DIRECTORY)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different "${quarzel_qt_root}/${file}" "${CMAKE_BINARY_DIR}/bin/${target}")
endforeach()
# Qt's offscreen platform on Windows reads its fonts from lib/fonts under its prefix (here bin/);
# the tests get the host's DejaVu faces there, so that they measure real text.
if(QUARZEL_WITH_QT AND CMAKE_CROSSCOMPILING AND EXISTS /usr/share/fonts/truetype/dejavu)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/bin/lib"
                     COMMAND ${CMAKE_COMMAND} -E create_symlink /usr/share/fonts/truetype/dejavu "${CMAKE_BINARY_DIR}/bin/lib/fonts")
endif()
add_custom_target(quarzel_windows_runtime ALL ${copies}
  COMMENT "Copying the MinGW runtime and Qt DLLs beside the programs")

# The release folder: quarzel.exe, lang/ (installed by their own CMakeLists), the DLLs and plugins.
install(FILES ${quarzel_runtime_dlls} DESTINATION ${QUARZEL_INSTALL_PROGRAM_DIR})
foreach(file IN LISTS quarzel_qt_files)
  string(REGEX REPLACE "^bin/" "" target "${file}")
  get_filename_component(dir "${target}" DIRECTORY)
  install(FILES "${quarzel_qt_root}/${file}" DESTINATION "${QUARZEL_INSTALL_PROGRAM_DIR}/${dir}")
endforeach()

# The release check: the zip made from this build (in the build tree), unzipped into a fresh Wine
# prefix, started with the real Windows platform on an Xvfb, a map built through cmd with
# stand-in tools, the settings read back from the registry (windows/release-check.sh).
if(QUARZEL_TESTS AND QUARZEL_WITH_QT AND CMAKE_CROSSCOMPILING)
  add_executable(quarzel_window_hands ${PROJECT_SOURCE_DIR}/windows/check/window.c)
  target_compile_options(quarzel_window_hands PRIVATE -municode -Wall -Wextra -Werror)
  target_link_options(quarzel_window_hands PRIVATE -municode)
  target_link_libraries(quarzel_window_hands PRIVATE gdi32)
  # Both tests make the zip through the build's one release folder: one at a time.
  add_test(NAME ReleaseZipIsTheSameTwiceWithLicenceAndResources
    COMMAND ${PROJECT_SOURCE_DIR}/windows/check/same-zip.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/same-zip)
  set_tests_properties(ReleaseZipIsTheSameTwiceWithLicenceAndResources PROPERTIES TIMEOUT 600
    LABELS installed RESOURCE_LOCK quarzel_release_folder)
  find_program(QUARZEL_XVFB Xvfb)
  find_program(QUARZEL_XDOTOOL xdotool)
  if(NOT QUARZEL_XVFB OR NOT QUARZEL_XDOTOOL)
    quarzel_tier_unavailable("release check of the Windows zip" "it needs Xvfb and xdotool (apt-get install xvfb xdotool)")
  else()
    add_test(NAME ReleaseZipStartsBuildsAndKeepsItsSettings
      COMMAND sh -c "'${PROJECT_SOURCE_DIR}/windows/make-zip.sh' '${CMAKE_BINARY_DIR}' '${CMAKE_BINARY_DIR}/dist' >/dev/null && '${PROJECT_SOURCE_DIR}/windows/release-check.sh' '${CMAKE_BINARY_DIR}/dist/Quarzel-${PROJECT_VERSION}-windows-x64.zip' '${CMAKE_BINARY_DIR}/release-check' '$<TARGET_FILE:quarzel_standin_recorder>' '$<TARGET_FILE:quarzel_window_hands>'")
    set_tests_properties(ReleaseZipStartsBuildsAndKeepsItsSettings PROPERTIES TIMEOUT 600 LABELS installed
      RESOURCE_LOCK quarzel_release_folder)
  endif()
endif()
