# Precompiled headers: the heavy third-party and standard headers.
option(ZITONG_PCH "Precompile the heavy third-party and standard headers" ON)
# Four sets: the plain one (standard headers and fmt), the same with nlohmann-json, and both with
# GoogleTest for the tests. Each is compiled once and reused by every target of its kind. A JSON set
# costs each file that uses it nearly a second more than a plain one, even a file that reads no JSON
# (the library's string literal operator has its whole parser instantiated again in every file), so
# folders whose code reads no JSON take the plain sets.
set(zitong_pch_PLAIN
    <algorithm> <chrono> <cstdint> <functional> <map> <memory> <optional> <set> <span> <string>
    <string_view> <unordered_map> <utility> <variant> <vector> <fmt/format.h>)
set(zitong_pch_JSON ${zitong_pch_PLAIN} <nlohmann/json.hpp>)
set(zitong_pch_PLAIN_TESTS ${zitong_pch_PLAIN} <gtest/gtest.h>)
set(zitong_pch_JSON_TESTS ${zitong_pch_JSON} <gtest/gtest.h>)
if(ZITONG_PCH)
  foreach(kind PLAIN JSON PLAIN_TESTS JSON_TESTS)
    add_library(zitong_pch_${kind} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(zitong_pch_${kind} PRIVATE nlohmann_json::nlohmann_json zitong_fmt)
    if(kind MATCHES "TESTS")
      target_link_libraries(zitong_pch_${kind} PRIVATE GTest::gtest)
    endif()
    target_precompile_headers(zitong_pch_${kind} PRIVATE ${zitong_pch_${kind}})
  endforeach()
endif()

# zitong_use_pch(<target> [PLAIN] [TESTS]): the JSON set unless told otherwise.
function(zitong_use_pch target)
  if(NOT ZITONG_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "PLAIN;TESTS" "" "" ${ARGN})
  if(ARG_PLAIN)
    set(kind PLAIN)
  else()
    set(kind JSON)
  endif()
  if(ARG_TESTS)
    set(kind ${kind}_TESTS)
  endif()
  # The same macros on every command line as when the headers were compiled.
  target_link_libraries(${target} PRIVATE zitong_fmt)
  target_precompile_headers(${target} REUSE_FROM zitong_pch_${kind})
endfunction()

# zitong_library(<name> [PLAIN] DEPS <targets...>)
# One library per folder; sources are the folder's .cpp files (sub-folders included). PLAIN: its code
# reads no JSON (the plain set of precompiled headers).
function(zitong_library name)
  cmake_parse_arguments(ARG "PLAIN" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_PLAIN)
      zitong_use_pch(${name} PLAIN)
    else()
      zitong_use_pch(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zitong_program(<name> <sources...> [PLAIN] DEPS <targets...>): a program at <build>/program/<name>.
function(zitong_program name)
  cmake_parse_arguments(ARG "PLAIN" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program)
  if(ARG_PLAIN)
    zitong_use_pch(${name} PLAIN)
  else()
    zitong_use_pch(${name})
  endif()
endfunction()

# zitong_tests(<folder-under-tests> [PLAIN] DEPS <targets...>)
# One test program per folder (tests_<folder>): its *Test.cpp files and its support/*.cpp, with the
# shared main (tests/TestMain.cpp, compiled once). CTest lists every test case on its own, each run in
# a process of its own, so `ctest -R` and failure output read as with a program per file. PLAIN: the
# tests read no JSON.
function(zitong_tests folder)
  cmake_parse_arguments(ARG "PLAIN" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*Test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/support/*.cpp)
  string(REPLACE "/" "_" stem ${folder})
  set(target tests_${stem})
  add_executable(${target} ${tests} ${support})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE testmain ${ARG_DEPS} GTest::gtest GTest::gmock)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_PLAIN)
    zitong_use_pch(${target} PLAIN TESTS)
  else()
    zitong_use_pch(${target} TESTS)
  endif()
  # Listing the tests when CTest runs, not after every link, keeps the build short.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()
