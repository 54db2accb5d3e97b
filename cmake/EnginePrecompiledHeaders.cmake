# Precompiled headers. Most of a test source's compile went to parsing the
# standard library and GoogleTest again for each file; a library source
# spends a good part on the standard library too. Each tree precompiles both
# sets once, in a small target of its own, and every test executable and
# every engine library built by the helpers of EngineArea.cmake reuses that
# one header (REUSE_FROM), so a new area's targets pick it up.
#
#   engine_precompiled_header_donors()
#       makes the two targets that build the headers (called once, at the top
#       level, once GoogleTest is found)
#   engine_use_precompiled_headers(TARGET library|test|benchmark)
#       lets the target reuse the precompiled header of its kind
#
# Only system headers are listed (<...>), so the generated header and its
# compile are the same in every checkout and ccache finds them from a fresh
# clone (the header it restores is the same file, and so are the hashes of the
# compiles that include it). A precompiled header holds only when it was made
# with the options its user compiles with: the library one is an object
# library of the libraries' kind (position-independent in the test trees),
# the test one an executable with a test's options. A target whose options
# differ (another -f flag) compiles with the header's text instead, which
# gcc reports with -Winvalid-pch; clang refuses a mismatch, so a target built
# with options of its own opts out (NO_PRECOMPILED_HEADERS property).

set(ENGINE_PCH_LIBRARY_HEADERS
  <algorithm> <atomic> <climits> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <functional> <limits> <map> <memory> <mutex> <new> <set> <string>
  <type_traits> <utility> <vector>)
set(ENGINE_PCH_TEST_HEADERS <gtest/gtest.h> ${ENGINE_PCH_LIBRARY_HEADERS} <fstream> <thread>)

option(ENGINE_PRECOMPILED_HEADERS "Precompile the standard and GoogleTest headers once per tree" ON)

# The compile options a user of the precompiled header must share with it:
# gcc keeps preprocessing through the header for ccache's second look
# (-fpch-preprocess); clang's header carries no time stamp, so that ccache
# can use it.
function(engine_pch_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
  endif()
endfunction()

function(engine_precompiled_header_donors)
  if(NOT ENGINE_PRECOMPILED_HEADERS)
    return()
  endif()
  set(source ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaderDonor.cpp)
  add_library(EngineLibraryHeaders OBJECT ${source})
  target_compile_options(EngineLibraryHeaders PRIVATE ${ENGINE_WARNINGS})
  engine_pch_options(EngineLibraryHeaders)
  target_precompile_headers(EngineLibraryHeaders PRIVATE ${ENGINE_PCH_LIBRARY_HEADERS})
  if(ENGINE_TESTS)
    add_executable(EngineTestHeaders ${source})
    target_compile_options(EngineTestHeaders PRIVATE ${ENGINE_WARNINGS} ${ENGINE_TEST_COMPILE_OPTIONS})
    target_link_libraries(EngineTestHeaders PRIVATE GTest::gtest)
    engine_pch_options(EngineTestHeaders)
    target_precompile_headers(EngineTestHeaders PRIVATE ${ENGINE_PCH_TEST_HEADERS})
  endif()
endfunction()

function(engine_use_precompiled_headers target kind)
  if(NOT ENGINE_PRECOMPILED_HEADERS)
    return()
  endif()
  if(kind STREQUAL "test")
    set(donor EngineTestHeaders)
  elseif(kind STREQUAL "benchmark" AND NOT ENGINE_SHARED_LIBS)
    # Programs and static libraries compile alike in the static trees.
    set(donor EngineLibraryHeaders)
  elseif(kind STREQUAL "library")
    set(donor EngineLibraryHeaders)
  else()
    return()
  endif()
  if(TARGET ${donor})
    engine_pch_options(${target})
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()
