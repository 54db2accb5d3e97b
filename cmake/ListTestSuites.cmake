# Run by ctest (EngineTestSuites.cmake): lists the suites of one test
# executable and writes the ctest file that adds a test for each.
# In: executable, suites_file, prefix, working_directory, properties (the
# test properties, each word already bracket-quoted).
#
# An executable that cannot list its tests (it does not start, or crashes)
# becomes one failing test, <prefix>.ListTests, whose output is the listing's;
# the next ctest run lists it again.

execute_process(COMMAND "${executable}" --gtest_list_tests
                WORKING_DIRECTORY "${working_directory}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status
                TIMEOUT 60)
set(content "")
set(log "${suites_file}.log")
file(REMOVE "${log}")
if(NOT status EQUAL 0)
  file(WRITE "${log}" "${executable} --gtest_list_tests failed (${status}):\n${listing}\n${errors}\n")
  string(APPEND content
    "add_test([==[${prefix}.ListTests]==] sh -c [==[cat \"$0\"; exit 1]==] [==[${log}]==])\n")
else()
  # Suite lines start in the first column and end with a dot, before any
  # comment ("Typed/0.  # TypeParam = int"); their cases follow, indented.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(suite MATCHES "^DISABLED_")
        continue()
      endif()
      set(name "${prefix}.${suite}")
      string(APPEND content
        "add_test([==[${name}]==] [==[${executable}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${working_directory}]==]${properties})\n")
    endif()
  endforeach()
endif()
file(WRITE "${suites_file}" "${content}")
