# One discovery per test program for the tests of all its files. A folder's test files build one
# program, but ctest names each entry after its file (<Prefix>_<FileStem>, or
# <Prefix>_<FileStem>.<Suite>.<Test> with an entry per test): the program lists its tests once when
# ctest first runs after a build, and each test is given to the file that declares it (read from
# the sources at configure time, see skorvel_declared_tests). A discovery per file would start the
# program once per file, hundreds of starts in all.

# skorvel_discover_tests_by_file(Program Prefix FILES file...): the tests of Program, named by file.
function(skorvel_discover_tests_by_file program prefix)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(owners "")
  foreach(test IN LISTS ARG_FILES)
    get_filename_component(stem ${test} NAME_WE)
    skorvel_declared_tests(${test} plain parameterised)
    foreach(name IN LISTS plain)
      string(APPEND owners "set([==[plain_${name}]==] ${stem})\n")
    endforeach()
    foreach(name IN LISTS parameterised)
      string(APPEND owners "set([==[parameterised_${name}]==] ${stem})\n")
    endforeach()
  endforeach()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${program}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(SKORVEL_TEST_PROGRAM [==[$<TARGET_FILE:${program}>]==])
set(SKORVEL_TEST_PROGRAM_NAME ${program})
set(SKORVEL_TEST_PREFIX ${prefix})
set(SKORVEL_GTEST_ADD_TESTS [==[${CMAKE_ROOT}/Modules/GoogleTestAddTests.cmake]==])
set(SKORVEL_TEST_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(SKORVEL_TESTS_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${program}_tests.cmake]==])
set(SKORVEL_INCLUDE_FILE [==[${include_file}]==])
set(SKORVEL_CTEST_ENTRIES ${SKORVEL_CTEST_ENTRIES})
set(SKORVEL_SINGLE_TEST_PROPERTIES ${SKORVEL_SINGLE_TEST_PROPERTIES})
set(SKORVEL_GROUP_TEST_PROPERTIES ${SKORVEL_GROUP_TEST_PROPERTIES})
${owners}include([==[${PROJECT_SOURCE_DIR}/cmake/SkorvelTestsByFileDiscover.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
