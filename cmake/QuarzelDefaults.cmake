# Compiler settings every target of ours shares.

if(QUARZEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# quarzel_defaults(<target>): warnings (as errors when asked) for one of our own targets.
function(quarzel_defaults target)
  # A sanitizer build's programs carry the suppressions of system libraries' own leaks.
  get_target_property(type ${target} TYPE)
  if(QUARZEL_SANITIZE AND type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/LeakSuppressions.cpp)
  endif()
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8)
    if(QUARZEL_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(QUARZEL_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
      # GCC 12 at -O3 reports inlined std::string code as overlapping memcpy or freeing a literal
      # (GCC bugs 105329, 105651);
      # keep it visible, but not fatal.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
         AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=free-nonheap-object)
      endif()
    endif()
  endif()
  if(WIN32)
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  endif()
  # Whether the game's Windows tools run under Wine here: for the few neutral lines that differ
  # by platform (the options dialog's Wine block, an example path), so they need no #ifdef.
  if(WIN32)
    target_compile_definitions(${target} PRIVATE QUARZEL_TOOLS_UNDER_WINE=false)
  else()
    target_compile_definitions(${target} PRIVATE QUARZEL_TOOLS_UNDER_WINE=true)
  endif()
endfunction()

# Test tiers, one ctest label each (ctest -L <label>):
#   logic      GoogleTest programs of the logic libraries, native
#   windows    Qt Test programs of the windows (and of the started program), offscreen
#   wine       the cross build's tests under Wine: the Windows platform layer and the windows
#   e2e        real build scripts run by Wine's cmd with stand-in tools
#   installed  the installed program started on an Xvfb (the Debian package; the Windows zip under Wine)
#   fuzz       the fuzz tree's kept inputs and the model they are checked against
# quarzel_check builds what ./quarzel.sh check runs: the logic and window tests.
if(NOT TARGET quarzel_check)
  add_custom_target(quarzel_check)
endif()

# Adds a test program to quarzel_check when its tier is one that check runs.
function(quarzel_test_tier name label)
  if(label STREQUAL "logic" OR label STREQUAL "windows")
    add_dependencies(quarzel_check ${name})
  endif()
endfunction()

# quarzel_gtest(<name> SOURCES ... LIBS ... [LABEL <tier>] [PROPERTIES <ctest properties>]):
# one GoogleTest program, its cases registered with ctest under one label (test discovery
# splits a list): "logic" by default, "wine" in the cross build, whose programs run under Wine.
function(quarzel_gtest name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL logic)
    if(CMAKE_CROSSCOMPILING)
      set(ARG_LABEL wine)
    endif()
  endif()
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/gtest_main.cpp)
  quarzel_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quarzel_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS ${ARG_LABEL} ${ARG_PROPERTIES})
  quarzel_test_tier(${name} ${ARG_LABEL})
endfunction()

# quarzel_tier_unavailable(<tier> <what is missing, and how to get it>): a tier whose tools
# this machine lacks is left out with one line; with QUARZEL_REQUIRE_ALL_TIERS (./quarzel.sh
# test) configuring stops instead, since that run promises every tier.
function(quarzel_tier_unavailable tier)
  string(CONCAT reason ${ARGN})
  if(QUARZEL_REQUIRE_ALL_TIERS)
    message(FATAL_ERROR "The ${tier} cannot run: ${reason}")
  endif()
  message(NOTICE "Skipping the ${tier}: ${reason}")
endfunction()

# Running Windows programs in native tests (end to end): the wrapper and the build tree's prefix.
set(QUARZEL_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
set(QUARZEL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)

# quarzel_qttest(<name> SOURCES ... LIBS ... [LABEL <tier>] [PROPERTIES ...]): one Qt Test
# program (QTEST_MAIN), run offscreen; the label is "windows" by default ("wine" in the cross build). Its PNG renders go to
# ${CMAKE_BINARY_DIR}/renders (QUARZEL_RENDER_DIR in the environment).
function(quarzel_qttest name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL windows)
    if(CMAKE_CROSSCOMPILING)
      set(ARG_LABEL wine)
    endif()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  quarzel_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quarzel_test_support_qt Qt6::Test Qt6::Widgets)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    # Under Wine: platform and log file on the command line (windows/qttest-wine.sh).
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/windows/qttest-wine.sh
             ${CMAKE_BINARY_DIR}/wineprefix $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS ${ARG_LABEL}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUARZEL_RENDER_DIR=${CMAKE_BINARY_DIR}/renders"
    ${ARG_PROPERTIES})
  quarzel_test_tier(${name} ${ARG_LABEL})
endfunction()

# quarzel_refuse_qt_in_logic(<source folder>...): every library defined in these folders is a
# logic library unless its name ends in _ui or it is quarzel_app; the build of a logic library
# fails when one of its sources, or one of our headers they include, includes a Qt header.
set(QUARZEL_NO_QT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/NoQtIncludes.cmake)
function(quarzel_refuse_qt_in_logic)
  foreach(folder IN LISTS ARGN)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "LIBRARY$" OR target MATCHES "_ui$" OR target STREQUAL "quarzel_app")
        continue()
      endif()
      get_target_property(source_dir ${target} SOURCE_DIR)
      get_target_property(sources ${target} SOURCES)
      set(absolute)
      foreach(source IN LISTS sources)
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
        list(APPEND absolute ${source})
      endforeach()
      set(stamp ${CMAKE_BINARY_DIR}/no-qt/${target}.stamp)
      list(JOIN absolute "\n" listed)
      file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/no-qt/${target}.sources CONTENT "${listed}\n")
      add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DSOURCE_LIST=${CMAKE_BINARY_DIR}/no-qt/${target}.sources
                -DINCLUDE_ROOT=${PROJECT_SOURCE_DIR}/src -DLIBRARY=${target} -DSTAMP=${stamp}
                -P ${QUARZEL_NO_QT_SCRIPT}
        DEPENDS ${CMAKE_BINARY_DIR}/no-qt/${target}.sources ${QUARZEL_NO_QT_SCRIPT}
        DEPFILE ${stamp}.d
        COMMENT "No Qt in the logic library ${target}"
        VERBATIM)
      add_custom_target(${target}_no_qt DEPENDS ${stamp})
      add_dependencies(${target} ${target}_no_qt)
    endforeach()
  endforeach()
endfunction()

# quarzel_export_headers(<target> <header>...): the headers of this folder that belong to the
# target, and the only ones it offers: consumers (and the target itself) see them as
# "<folder>/<header>" through a folder of the build tree that holds just these, so a library that
# includes another subsystem's header without linking that library fails to compile.
function(quarzel_export_headers target)
  get_filename_component(subsystem ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root}/${subsystem})
  foreach(header IN LISTS ARGN)
    set(link ${root}/${subsystem}/${header})
    if(NOT EXISTS ${link})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${link} SYMBOLIC COPY_ON_ERROR)
    endif()
  endforeach()
  target_sources(${target} PRIVATE ${ARGN})
  target_include_directories(${target} PUBLIC ${root})
endfunction()
