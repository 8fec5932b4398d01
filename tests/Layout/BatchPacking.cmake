# Which sources the batched build lets share a unit, over the fixtures in fixtures/batches.
# Run as: cmake -DROOT=<source tree> -P BatchPacking.cmake
cmake_minimum_required(VERSION 3.25)
include(${ROOT}/cmake/SkorvelBatches.cmake)
set(fixtures ${ROOT}/tests/Layout/fixtures/batches)

set(candidates HelperInt HelperDouble Render UsingStatusColor SameUsingStatusColor CallsStatusColor
               AliasPlatformUI AliasPlatformUIAgain AliasOtherUI)
foreach(source IN LISTS candidates)
  skorvel_source_names(${fixtures}/${source}.cpp all_${source} own_${source} aliases_${source} usings_${source})
  file(READ ${fixtures}/${source}.cpp text_${source})
endforeach()

set(failures 0)
function(expect_clash one other expected)
  skorvel_sources_clash(clash "${all_${one}}" "${own_${one}}" "${aliases_${one}}"
                        "${all_${other}}" "${own_${other}}" "${aliases_${other}}")
  if(NOT clash)
    skorvel_using_clash(clash ${one} ${other})
  endif()
  if(NOT clash STREQUAL expected)
    message(SEND_ERROR "${one} and ${other}: clash ${clash}, expected ${expected}")
  endif()
endfunction()

# source | other | whether they may not share a unit
foreach(case
    "HelperInt|HelperDouble|TRUE"                 # both define helper for themselves
    "HelperInt|Render|FALSE"
    "UsingStatusColor|CallsStatusColor|TRUE"      # the call would reach the using-declaration
    "CallsStatusColor|UsingStatusColor|TRUE"
    "UsingStatusColor|SameUsingStatusColor|FALSE" # the same using-declaration on both sides
    "AliasPlatformUI|AliasPlatformUIAgain|FALSE"
    "AliasPlatformUI|AliasOtherUI|TRUE"
    "Render|CallsStatusColor|FALSE")
  string(REPLACE "|" ";" fields "${case}")
  expect_clash(${fields})
endforeach()

# Packing keeps clashing sources apart but still batches each with the others.
set(SKORVEL_UNITY_BATCH 8)
skorvel_pack_batches()
set(layout "")
foreach(b IN LISTS kept_batches)
  string(REPLACE ";" "," members "${members_${b}}")
  list(APPEND layout "[${members}]")
endforeach()
set(expected "[HelperInt,Render,UsingStatusColor,SameUsingStatusColor,AliasPlatformUI,AliasPlatformUIAgain]"
             "[HelperDouble,CallsStatusColor,AliasOtherUI]")
if(NOT layout STREQUAL expected)
  message(SEND_ERROR "batches ${layout}, expected ${expected}")
endif()
# A full batch sends the next source on; one left without a partner compiles alone.
set(SKORVEL_UNITY_BATCH 2)
skorvel_pack_batches()
list(LENGTH kept_batches full)
if(NOT full EQUAL 4 OR "AliasOtherUI" IN_LIST batchable)
  message(SEND_ERROR "with batches of two: ${full} batches (expected 4), batched: ${batchable}")
endif()
