# Checks that includes among Skorvel's folders run downward through its tiers:
#   Models (feature models) < the state tier (AppState, Services, ...) < Pages < Shell,
# with Playgrounds beside them, reached only by the launcher; and that no folder is named
# Experiments or Variants. Run as: cmake -DROOT=<source tree> -P CheckLayout.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayout: pass -DROOT=<source tree>")
endif()

# What each tier may not name, by the first folder below Skorvel/ of the included file.
set(forbidden_Models AppState Pages Shell Playgrounds)
set(forbidden_Pages Shell Playgrounds)
set(forbidden_Shell Playgrounds)
set(forbidden_State Pages Shell Playgrounds)
set(forbidden_Playgrounds Shell)

function(tier_of top out)
  if(top STREQUAL "Models" OR top STREQUAL "Pages" OR top STREQUAL "Shell" OR top STREQUAL "Playgrounds")
    set(${out} ${top} PARENT_SCOPE)
  else()
    set(${out} State PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/Skorvel/*.h ${ROOT}/Skorvel/*.cpp)
foreach(source IN LISTS sources)
  string(REGEX REPLACE "^Skorvel/([^/]+)/.*" "\\1" top "${source}")
  tier_of("${top}" tier)
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"Skorvel/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"Skorvel/([^/\"]+)/.*" "\\1" target "${line}")
    if(target IN_LIST forbidden_${tier})
      string(REGEX REPLACE ".*\"(Skorvel/[^\"]+)\".*" "\\1" included "${line}")
      list(APPEND problems "${source} (${tier}) includes ${included}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE everything LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/Skorvel/*)
foreach(entry IN LISTS everything)
  if(IS_DIRECTORY ${ROOT}/${entry} AND entry MATCHES "(^|/)(Experiments|Variants)$")
    list(APPEND problems "${entry}: folders are named after their tier and feature, not Experiments or Variants")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layout: includes must run downward (Models < state < Pages < Shell):\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "Layout: ${count} files, every include runs downward")
