# Run by ctest (see SkorvelTestsByFile.cmake) with the program, its prefix and the file that owns
# each test name set: lists the program's tests when it is newer than the list, names each test
# after its file, and adds them: one entry per file that runs the file's tests in one process
# (SKORVEL_CTEST_ENTRIES=file), or one per test. A test that no file's declarations name (made by a
# macro of its own, say) still runs, named after the program.
if(NOT EXISTS "${SKORVEL_TEST_PROGRAM}")
  add_test(${SKORVEL_TEST_PROGRAM_NAME}_NOT_BUILT ${SKORVEL_TEST_PROGRAM_NAME}_NOT_BUILT)
  return()
endif()

if(NOT EXISTS "${SKORVEL_TESTS_FILE}" OR NOT "${SKORVEL_TESTS_FILE}" IS_NEWER_THAN "${SKORVEL_TEST_PROGRAM}"
   OR NOT "${SKORVEL_TESTS_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
   OR NOT "${SKORVEL_TESTS_FILE}" IS_NEWER_THAN "${SKORVEL_INCLUDE_FILE}")
  include("${SKORVEL_GTEST_ADD_TESTS}")
  set(listed "${SKORVEL_TESTS_FILE}.listed")
  # Parameterised cases are named by their index: most parameters are structs that gtest would
  # print as byte dumps (with pointer values that change from run to run).
  gtest_discover_tests_impl(
    TEST_EXECUTABLE "${SKORVEL_TEST_PROGRAM}" TEST_EXECUTOR "" TEST_WORKING_DIR "${SKORVEL_TEST_DIRECTORY}"
    TEST_EXTRA_ARGS "" TEST_PROPERTIES "${SKORVEL_SINGLE_TEST_PROPERTIES}" TEST_PREFIX "" TEST_SUFFIX "" TEST_FILTER ""
    NO_PRETTY_TYPES FALSE NO_PRETTY_VALUES TRUE TEST_LIST ${SKORVEL_TEST_PROGRAM_NAME}_TESTS
    CTEST_FILE "${listed}" TEST_DISCOVERY_TIMEOUT 120 TEST_XML_OUTPUT_DIR "")
  file(READ "${listed}" content)
  string(REGEX MATCHALL "add_test\\(\\[=\\[[^\n]*" commands "${content}")
  set(groups "")
  foreach(command IN LISTS commands)
    if(NOT command MATCHES "^add_test\\(\\[=\\[([^]]*)\\]=\\].*--gtest_filter=([^]]*)\\]")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(full "${CMAKE_MATCH_2}")
    set(stem "${plain_${full}}")
    if(NOT stem AND full MATCHES "^([^/]+/)?([^/.]+\\.[^/]+)/[^/]+$")
      set(stem "${parameterised_${CMAKE_MATCH_2}}")
    endif()
    if(stem)
      set(group "${SKORVEL_TEST_PREFIX}_${stem}")
    else()
      set(group "${SKORVEL_TEST_PROGRAM_NAME}")
    endif()
    string(REPLACE "[=[${name}]=]" "[=[${group}.${name}]=]" content "${content}")
    # A disabled test stays out of its file's run, as ctest leaves it out of its own.
    if(NOT full MATCHES "(^|[./])DISABLED_")
      if(NOT DEFINED "filter_${group}")
        list(APPEND groups "${group}")
        set("filter_${group}" "${full}")
      else()
        string(APPEND "filter_${group}" ":${full}")
      endif()
    endif()
  endforeach()
  if(SKORVEL_CTEST_ENTRIES STREQUAL "file")
    # One entry per file: its tests in one process.
    set(content "")
    foreach(group IN LISTS groups)
      string(APPEND content "add_test([=[${group}]=] [==[${SKORVEL_TEST_PROGRAM}]==] [==[--gtest_filter=${filter_${group}}]==])\n"
        "set_tests_properties([=[${group}]=] PROPERTIES WORKING_DIRECTORY [==[${SKORVEL_TEST_DIRECTORY}]==] "
        "${SKORVEL_GROUP_TEST_PROPERTIES})\n")
    endforeach()
  endif()
  file(WRITE "${SKORVEL_TESTS_FILE}" "${content}")
  file(REMOVE "${listed}")
endif()
include("${SKORVEL_TESTS_FILE}")
