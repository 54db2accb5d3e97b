# Helpers shared by every area's CMakeLists.txt.
#
#   engine_library(NAME SOURCES ... [DEPS ...])   one library per area: static, or
#     shared in the test trees (ENGINE_SHARED_LIBS); a program that links it
#     keeps its class registrations either way (EngineLinking.cmake)
#   engine_test(NAME SOURCES ... [DEPS ...] [NO_TEST_SHELL] [WINDOWED])      one GoogleTest executable per area
#     (a ctest test per suite, NAME.Suite: EngineTestSuites.cmake)
#     (WINDOWED: its tests need an X display and carry the ctest label "window";
#     they take the lock "x-display", one at a time, as windows on one display
#     overlap and take each other's focus)
#   engine_benchmark(NAME SOURCES ... [DEPS ...] [NO_TEST_SHELL]) one Google Benchmark executable
#     Both install the recording shell (Platform/Device/Testing) once its area
#     exists; a program that links the real shell (Classes/) says NO_TEST_SHELL.
#   engine_compile_fail_test(NAME SOURCE ... DEPS ... EXPECT REGEX)
#     a ctest test that passes when the source does not compile and the
#     compiler's output matches the regex (the code's own static_assert)
# The libraries, tests and benchmarks these make reuse their tree's precompiled
# headers (EnginePrecompiledHeaders.cmake); the libraries and tests compile in
# batches in the trees that ask for it (EngineBatchedBuild.cmake).
# Targets engine-tests and engine-benchmarks (top-level CMakeLists.txt) build all
# of either kind; an executable that a ctest test runs other than through
# engine_test joins ENGINE_TEST_TARGETS itself.

set(ENGINE_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# The ThreadSanitizer tree checks the engine's libraries as they are
# optimised; a test's own sources, checked all the same, gain nothing from
# optimisation, which took two thirds of that tree's compile time.
set(ENGINE_TEST_COMPILE_OPTIONS "")
if(ENGINE_TSAN)
  set(ENGINE_TEST_COMPILE_OPTIONS -O0)
endif()

# The test trees keep line tables only (-g1): sanitizer reports and debugger
# backtraces still name file and line, while the test executables, which each
# link the whole engine, stay a fraction of their size with full information.
if(ENGINE_SANITIZE)
  add_compile_options(-g1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The debug tree's programs link position-dependent: a position-independent
  # one carries a load-time relocation for every pointer in the sanitizers'
  # per-check records (about a third of a test executable), which each of
  # the thousands of test processes would apply again at start.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()
if(ENGINE_TSAN)
  add_compile_options(-g1 -fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# The fuzz tree too: a finding's report names file and line all the same.
if(ENGINE_FUZZ)
  add_compile_options(-g1)
endif()

# Static libraries are thin archives: they name their object files in the
# tree instead of holding a second copy of each.
foreach(language C CXX)
  set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# 16-byte compare-and-swap for the lock-free containers.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-mcx16>)

# Strict floating point in every tree, so that a run gives the same numbers
# in every build kind and on every machine: no contraction into fused
# multiply-adds, no fast-math, and the baseline x86-64 instruction set.
add_compile_options(-ffp-contract=off -fno-fast-math)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  add_compile_options(-march=x86-64 -mtune=generic)
endif()

# The test trees (ENGINE_SHARED_LIBS) build each area's library shared: the
# test executables then carry their own code only, instead of a copy of the
# engine each, and link in a fraction of the time. Code in a
# shared library is position-independent, and so is every static library
# linked into one. The programs find the libraries in the tree through their
# build-tree run path. The fuzz tree does the same for its
# targets and seed writers, which otherwise each held a copy of the engine; the
# release tree stays static.
#
# Each test process applies the shared libraries' relocations again at start,
# several million of them (mostly pointers in the sanitizers' per-check
# records): their table is packed (DT_RELR), a small fraction of its plain
# size, so that the loader does not read through a hundred megabytes of it.
if(ENGINE_SHARED_LIBS)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,pack-relative-relocs")
  set(ENGINE_LIBRARY_TYPE SHARED)
else()
  set(ENGINE_LIBRARY_TYPE STATIC)
endif()

function(engine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} ${ENGINE_LIBRARY_TYPE} ${ARG_SOURCES})
  engine_keep_class_registrations(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ENGINE_WARNINGS})
  engine_use_precompiled_headers(${name} library)
  engine_batch_target(${name})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PUBLIC_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

# The recording shell, for a test or benchmark program (an object library: the
# program keeps the file that installs it before main).
function(engine_link_test_shell target no_test_shell)
  if(NOT no_test_shell AND TARGET PlatformDeviceTestShell)
    target_link_libraries(${target} PRIVATE PlatformDeviceTestShell)
  endif()
endfunction()

function(engine_test name)
  if(NOT ENGINE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "NO_TEST_SHELL;WINDOWED" "" "SOURCES;DEPS" ${ARGN})
  set(labels "")
  if(ARG_WINDOWED)
    set(labels LABELS window RESOURCE_LOCK x-display)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ENGINE_WARNINGS} ${ENGINE_TEST_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} TestSupport GTest::gtest GTest::gmock)
  engine_use_precompiled_headers(${name} test)
  engine_batch_target(${name})
  engine_link_test_shell(${name} ${ARG_NO_TEST_SHELL})
  engine_add_test_suites(${name} PROPERTIES TIMEOUT 300 ${labels})
  set_property(GLOBAL APPEND PROPERTY ENGINE_TEST_TARGETS ${name})
endfunction()

function(engine_compile_fail_test name)
  if(NOT ENGINE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SOURCE;EXPECT" "DEPS" ${ARGN})
  string(MAKE_C_IDENTIFIER "${name}" target)
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${ARG_SOURCE})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target})
  set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${ARG_EXPECT}" TIMEOUT 300)
endfunction()

function(engine_benchmark name)
  if(NOT ENGINE_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "NO_TEST_SHELL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ENGINE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} BenchmarkSupport benchmark::benchmark)
  engine_use_precompiled_headers(${name} benchmark)
  engine_link_test_shell(${name} ${ARG_NO_TEST_SHELL})
  set_property(GLOBAL APPEND PROPERTY ENGINE_BENCHMARK_TARGETS ${name})
endfunction()

# An area whose folder several engineers add files to: sources, tests
# (*Tests.cpp) and benchmarks (*Benchmarks.cpp) are picked up from the folder and
# its subfolders. Without sources the library is header-only. EXCLUDE: a regex
# of files that another area's library builds.
#   engine_glob_area(NAME [EXCLUDE REGEX] DEPS ...)
function(engine_glob_area name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(Tests|Benchmarks|Fuzz)\\.cpp$")
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Tests.cpp)
  file(GLOB_RECURSE benchmarks CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Benchmarks.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    list(FILTER tests EXCLUDE REGEX "${ARG_EXCLUDE}")
    list(FILTER benchmarks EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    engine_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(tests)
    engine_test(${name}Tests SOURCES ${tests} DEPS ${name})
  endif()
  if(benchmarks)
    engine_benchmark(${name}Benchmarks SOURCES ${benchmarks} DEPS ${name})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/EnginePrecompiledHeaders.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/EngineBatchedBuild.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/EngineLinking.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/EngineTestSuites.cmake)
