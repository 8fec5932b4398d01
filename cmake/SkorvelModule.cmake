# Helpers every module uses, so that warnings, include roots and test discovery stay uniform.

include(SkorvelBatches)
include(SkorvelTestsByFile)

# Our own code builds with every warning (as errors with SKORVEL_WERROR); third-party headers come
# in as SYSTEM.
function(skorvel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${SKORVEL_WERROR}>:-Werror>
    -Wno-missing-field-initializers
    # GCC 12's flow-based warnings report false positives on optional/variant code at -O2 and above.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=maybe-uninitialized -Wno-error=free-nonheap-object
      -Wno-error=array-bounds -Wno-error=stringop-overflow -Wno-error=stringop-overread>)
endfunction()

# skorvel_add_module(Name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Includes are written from the repository root: #include "ZolvaTraceKit/Trace.h".
function(skorvel_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  skorvel_warnings(${name})
  skorvel_batch_sources(${name})
endfunction()

# The environment every test program links is compiled once, not once per program.
function(skorvel_test_environment)
  if(NOT TARGET SkorvelTestEnvironment)
    add_library(SkorvelTestEnvironment OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
    target_include_directories(SkorvelTestEnvironment PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(SkorvelTestEnvironment PRIVATE PlatformConcurrency GTest::gtest)
    skorvel_warnings(SkorvelTestEnvironment)
  endif()
endfunction()

# A ctest entry is skipped when every test it ran skipped (the test environment then exits with 77).
# An entry of one test has its own time limit; one that runs many tests in one process has time for
# all of them, and a skipped test among passing ones is listed in its output.
set(SKORVEL_SINGLE_TEST_PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
set(SKORVEL_GROUP_TEST_PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)

# skorvel_test_program(Name SOURCES ... DEPS ...): a GoogleTest program with the shared environment.
function(skorvel_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  skorvel_test_environment()
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:SkorvelTestEnvironment>)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} PlatformConcurrency GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # ctest starts a program once per test, thousands of times. A position-independent sanitized
  # program has millions of relocations (the sanitizers' metadata) to apply at every start, which
  # doubled its start-up time; a program at a fixed address has none.
  target_link_options(${name} PRIVATE -no-pie)
  skorvel_warnings(${name})
  # A folder's test files share their heavy headers (the toolkit, GoogleTest) as a library's
  # sources do.
  skorvel_batch_sources(${name})
endfunction()

# skorvel_add_test(Name SOURCES ... DEPS ...): one GoogleTest program, its tests discovered by ctest.
function(skorvel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  skorvel_test_program(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  if(SKORVEL_CTEST_ENTRIES STREQUAL "file")
    # The program's files run in one process.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${SKORVEL_GROUP_TEST_PROPERTIES})
    return()
  endif()
  # Parameterised cases are named by their index: most parameters are structs that gtest would
  # print as byte dumps (with pointer values that change from run to run).
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES PROPERTIES ${SKORVEL_SINGLE_TEST_PROPERTIES})
endfunction()

# skorvel_add_bench(Name SOURCES ... DEPS ...): one Google Benchmark program.
function(skorvel_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  skorvel_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY SKORVEL_BENCHMARKS ${name})
endfunction()

# Adds every sub-folder of the current source folder that has a CMakeLists.txt, but those named
# after EXCLUDE.
function(skorvel_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(leaf ${child} NAME)
    if(leaf IN_LIST ARG_EXCLUDE)
      continue()
    endif()
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# skorvel_add_globbed_module(Name [DEPS ...] [PRIVATE_DEPS ...]): a library of every .cpp below the
# current folder, so that several people can add files to one module without editing this file.
# Sub-folders with a CMakeLists.txt of their own are libraries of their own: their sources stay out.
function(skorvel_add_globbed_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      list(FILTER sources EXCLUDE REGEX "^${child}/")
    endif()
  endforeach()
  skorvel_add_module(${name} SOURCES ${sources} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
endfunction()

# skorvel_add_tests_per_file(Prefix DEPS ...): one test program, <Prefix>_Tests, of every *Tests.cpp in
# the current folder; linking the large libraries once per folder instead of once per file keeps
# the sanitized build's links and disk use small. ctest still names each test after its file
# (<Prefix>_<FileStem>.<Suite>.<Test>), see SkorvelTestsByFile.cmake.
function(skorvel_add_tests_per_file prefix)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Tests.cpp)
  if(NOT tests)
    return()
  endif()
  set(program ${prefix}_Tests)
  skorvel_test_program(${program} SOURCES ${tests} ${ARG_EXTRA_SOURCES} DEPS ${ARG_DEPS})
  # The filters are read from the sources, so a changed test file configures again: a test added to
  # a file is discovered by the next build, not only by the next cmake run.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tests})
  skorvel_discover_tests_by_file(${program} ${prefix} FILES ${tests})
endfunction()

# The tests one file declares, as Suite.Test: TEST and TEST_F in `plain`, TEST_P (whatever its
# instantiations) in `parameterised`.
function(skorvel_declared_tests file plain parameterised)
  file(STRINGS ${file} lines REGEX "^[ \t]*TEST(_F|_P)?\\([ \t]*[A-Za-z0-9_]+[ \t]*,[ \t]*[A-Za-z0-9_]+[ \t]*\\)")
  set(plain_names "")
  set(parameterised_names "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "TEST(_F|_P)?\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)" match "${line}")
    if(CMAKE_MATCH_1 STREQUAL "_P")
      list(APPEND parameterised_names "${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
    else()
      list(APPEND plain_names "${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
    endif()
  endforeach()
  if(NOT plain_names AND NOT parameterised_names)
    message(FATAL_ERROR "${file} declares no test that the discovery can name")
  endif()
  set(${plain} "${plain_names}" PARENT_SCOPE)
  set(${parameterised} "${parameterised_names}" PARENT_SCOPE)
endfunction()
