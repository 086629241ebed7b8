# Precompiled headers: the heavy third-party and standard headers.
option(ZITONG_PCH "Precompile the heavy third-party and standard headers" ON)
# Four sets: the platform layer's (standard headers and fmt), the system's (with nlohmann-json, which
# costs even files that do not use it, so the platform's are spared it), and the same two with
# GoogleTest for the tests. Each is compiled once and reused by every target of its kind.
set(zitong_pch_PLATFORM
    <algorithm> <chrono> <cstdint> <functional> <map> <memory> <optional> <set> <span> <string>
    <string_view> <unordered_map> <utility> <variant> <vector> <fmt/format.h>)
set(zitong_pch_SYSTEM ${zitong_pch_PLATFORM} <nlohmann/json.hpp>)
set(zitong_pch_PLATFORM_TESTS ${zitong_pch_PLATFORM} <gtest/gtest.h>)
set(zitong_pch_TESTS ${zitong_pch_SYSTEM} <gtest/gtest.h>)
if(ZITONG_PCH)
  foreach(kind PLATFORM SYSTEM PLATFORM_TESTS TESTS)
    add_library(zitong_pch_${kind} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(zitong_pch_${kind} PRIVATE nlohmann_json::nlohmann_json zitong_fmt)
    if(kind MATCHES "TESTS")
      target_link_libraries(zitong_pch_${kind} PRIVATE GTest::gtest)
    endif()
    target_precompile_headers(zitong_pch_${kind} PRIVATE ${zitong_pch_${kind}})
  endforeach()
endif()

# zitong_use_pch(<target> [PLATFORM] [TESTS]): the system's set unless told otherwise.
function(zitong_use_pch target)
  if(NOT ZITONG_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "PLATFORM;TESTS" "" "" ${ARGN})
  if(ARG_PLATFORM AND ARG_TESTS)
    set(kind PLATFORM_TESTS)
  elseif(ARG_PLATFORM)
    set(kind PLATFORM)
  elseif(ARG_TESTS)
    set(kind TESTS)
  else()
    set(kind SYSTEM)
  endif()
  # The same macros on every command line as when the headers were compiled.
  target_link_libraries(${target} PRIVATE zitong_fmt)
  target_precompile_headers(${target} REUSE_FROM zitong_pch_${kind})
endfunction()

# zitong_library(<name> [PLATFORM] DEPS <targets...>)
# One library per folder; sources are the folder's .cpp files (sub-folders included). PLATFORM: a
# folder of the platform layer (its set of precompiled headers).
function(zitong_library name)
  cmake_parse_arguments(ARG "PLATFORM" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_PLATFORM)
      zitong_use_pch(${name} PLATFORM)
    else()
      zitong_use_pch(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zitong_program(<name> <sources...> DEPS <targets...>): a program at <build>/program/<name>.
function(zitong_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program)
  zitong_use_pch(${name})
endfunction()

# zitong_tests(<folder-under-tests> DEPS <targets...>)
# One test program per folder (tests_<folder>): its *Test.cpp files and its support/*.cpp, with the
# shared main (tests/TestMain.cpp, compiled once). CTest lists every test case on its own, each run in
# a process of its own, so `ctest -R` and failure output read as with a program per file.
function(zitong_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*Test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/support/*.cpp)
  string(REPLACE "/" "_" stem ${folder})
  set(target tests_${stem})
  add_executable(${target} ${tests} ${support})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE testmain ${ARG_DEPS} GTest::gtest GTest::gmock)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(folder MATCHES "^platform/")
    zitong_use_pch(${target} PLATFORM TESTS)
  else()
    zitong_use_pch(${target} TESTS)
  endif()
  # Listing the tests when CTest runs, not after every link, keeps the build short.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()
