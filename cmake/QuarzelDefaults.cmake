# Compiler settings every target of ours shares.

if(QUARZEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# quarzel_defaults(<target>): warnings (as errors when asked) for one of our own targets.
function(quarzel_defaults target)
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
endfunction()

# quarzel_gtest(<name> SOURCES ... LIBS ... [PROPERTIES <ctest properties>]): one GoogleTest program, its cases registered with ctest.
function(quarzel_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/gtest_main.cpp)
  quarzel_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
endfunction()

# Running Windows programs in native tests (end to end): the wrapper and the build tree's prefix.
set(QUARZEL_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
set(QUARZEL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)

# quarzel_qttest(<name> SOURCES ... LIBS ...): one Qt Test program (QTEST_MAIN), run offscreen.
# Its PNG renders go to ${CMAKE_BINARY_DIR}/renders (QUARZEL_RENDER_DIR in the environment).
function(quarzel_qttest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quarzel_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    # Under Wine: platform and log file on the command line (windows/qttest-wine.sh).
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/windows/qttest-wine.sh
             ${CMAKE_BINARY_DIR}/wineprefix $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUARZEL_RENDER_DIR=${CMAKE_BINARY_DIR}/renders"
    ${ARG_PROPERTIES})
endfunction()
