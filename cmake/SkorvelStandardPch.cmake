# The standard library's headers are about a third of the sanitized build's compiler time: every
# unit parses them again. In the sanitized clang builds (make test, the fuzz build) they are
# precompiled once, from cmake/pch/StandardLibrary.h, and every C++ unit of the project starts from
# that file.
#
# ccache: a precompiled header names the folder it was built in, so another clone's differs byte for
# byte. ccache is told to hash the checksum file beside it instead (<pch>.sum: the header's text, the
# compiler and the options it was built with), so that a clone in another folder hits the entries
# this one stored; the system headers behind it are still checked through each unit's dependencies.

option(SKORVEL_STANDARD_PCH "Precompile the standard library headers in sanitized clang builds" ON)

# skorvel_standard_pch_setup(): decides whether this build precompiles, and if so adds the rule that
# builds the header and says how ccache is to hash it. Call once SKORVEL_CXX_OPTIONS holds the
# options of every unit, before they are given to the units and before any target is defined.
macro(skorvel_standard_pch_setup)
  set(SKORVEL_STANDARD_PCH_FILE "")
  if(SKORVEL_STANDARD_PCH AND SKORVEL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Thread support is one of the options a header must agree on, and the units that link
    # threaded libraries get it from them: every unit compiles with it.
    list(APPEND SKORVEL_CXX_OPTIONS -pthread)
    set(SKORVEL_STANDARD_PCH_FILE ${PROJECT_BINARY_DIR}/pch/StandardLibrary.pch)
    skorvel_standard_pch_rule()
    if(SKORVEL_OWN_LAUNCHER)
      find_program(SKORVEL_ENV env REQUIRED)
      set(CMAKE_CXX_COMPILER_LAUNCHER ${SKORVEL_ENV} CCACHE_SLOPPINESS=pch_defines,time_macros
        CCACHE_PCH_EXTSUM=true ${SKORVEL_CCACHE})
    endif()
  endif()
endmacro()

# The options the precompiled header shares with every unit: clang refuses a header built with other
# sanitizers, optimisation or code model, so these are the units' own.
function(skorvel_standard_pch_options out)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(options UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  if(CMAKE_CXX_EXTENSIONS)
    set(standard ${CMAKE_CXX${CMAKE_CXX_STANDARD}_EXTENSION_COMPILE_OPTION})
  else()
    set(standard ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION})
  endif()
  list(APPEND options ${CMAKE_CXX_COMPILE_OPTIONS_PIC} ${SKORVEL_CXX_OPTIONS} ${standard})
  set(${out} ${options} PARENT_SCOPE)
endfunction()

function(skorvel_standard_pch_rule)
  set(header ${PROJECT_SOURCE_DIR}/cmake/pch/StandardLibrary.h)
  set(pch ${SKORVEL_STANDARD_PCH_FILE})
  skorvel_standard_pch_options(options)
  add_custom_command(OUTPUT ${pch}
    COMMAND ${CMAKE_CXX_COMPILER} ${options} -Xclang -fno-pch-timestamp -x c++-header ${header} -o ${pch}
      -MD -MF ${pch}.d
    DEPENDS ${header}
    DEPFILE ${pch}.d
    COMMENT "Precompiling the standard library headers"
    VERBATIM)
  add_custom_target(SkorvelStandardPch DEPENDS ${pch})
  file(READ ${header} text)
  string(SHA256 sum "${CMAKE_CXX_COMPILER};${CMAKE_CXX_COMPILER_VERSION};${options};${text}")
  file(CONFIGURE OUTPUT ${pch}.sum CONTENT "${sum}\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
endfunction()

# skorvel_use_standard_pch(): every target of the project that compiles C++ starts its units from
# the precompiled header. Call once all targets are defined.
function(skorvel_use_standard_pch)
  if(NOT SKORVEL_STANDARD_PCH_FILE)
    return()
  endif()
  skorvel_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    set(options -include-pch ${SKORVEL_STANDARD_PCH_FILE})
    # A program's units compile position-independent as a library's do (those that link Qt already
    # do, from Qt), so that one header serves both: the code model is part of what it must share.
    if(type STREQUAL "EXECUTABLE")
      list(APPEND options ${CMAKE_CXX_COMPILE_OPTIONS_PIC})
    endif()
    list(JOIN options " " options)
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:${options}>")
    add_dependencies(${target} SkorvelStandardPch)
  endforeach()
endfunction()

function(skorvel_targets_below folder out)
  get_property(found DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    skorvel_targets_below(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
