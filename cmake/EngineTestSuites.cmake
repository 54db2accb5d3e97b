# One ctest test per GoogleTest suite (fixture) of a test executable, named
# <Executable>.<Suite>: the suite's cases run in one process, one after the
# other, as GoogleTest runs them by default. A process of a test tree spends
# more on its start and its leak check than most cases spend on their work,
# so a test per case would pay that start thousands of times.
#
#   engine_add_test_suites(TARGET [PROPERTIES name value ...])
#
# The suites are listed when ctest runs (as the executable's --gtest_list_tests
# gives them), again only once the executable is newer than the list or the
# last listing failed.
# `ctest -R '^AllocatorTests\.'` runs an executable's suites;
# `<executable> --gtest_filter=Suite.Case` runs one case.

set(ENGINE_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(engine_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(include_file "${base}-suites-include.cmake")
  set(suites_file "${base}-suites.cmake")
  set(properties "")
  foreach(item IN LISTS ARG_PROPERTIES)
    string(APPEND properties " [==[${item}]==]")
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(executable [==[$<TARGET_FILE:${target}>]==])
set(suites_file [==[${suites_file}]==])
if(NOT EXISTS \"\${suites_file}\" OR \"\${executable}\" IS_NEWER_THAN \"\${suites_file}\"
   OR EXISTS \"\${suites_file}.log\")
  set(prefix [==[${target}]==])
  set(working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
  set(properties [===[${properties}]===])
  include([==[${ENGINE_TEST_SUITES_SCRIPT}]==])
endif()
include(\"\${suites_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
