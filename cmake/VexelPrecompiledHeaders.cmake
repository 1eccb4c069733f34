# Most of what one of our sources costs to compile is the toolkit's module
# headers and the test framework's, parsed again in every source. Each build
# tree parses them once per kind of target into a precompiled header that the
# sources of that kind reuse.
#
# A precompiled header is only taken by a compile with the flags it was made
# with, so each kind has a donor of its own made with the flags of its users:
# position-independent code for libraries, for executables (-fPIE), the
# build's sanitizer. Loading one costs a source that includes none of it
# about as much as parsing the toolkit's core, so a target takes the smallest
# set that most of its sources include, and none when most include no
# toolkit (the audio path's modules and kernel, built with options of their
# own, take none). A target that hides its symbols (the plug-ins) takes none
# either: a declaration keeps the visibility it was parsed with, so the
# toolkit's would stay visible.
#
#   vexel_precompiled_headers(<target> <set>...)
#     toolkit_core  the toolkit's core, events, data structures and audio basics
#     toolkit       all the toolkit's modules our sources include (the GUI too)
#     tests         the test framework's headers
#
# With -DVEXEL_PRECOMPILED_HEADERS=OFF every source parses what it includes
# itself, which shows a source that lacks an include it needs.

option(VEXEL_PRECOMPILED_HEADERS "Parse the toolkit's and the test framework's headers once per kind of target" ON)

set(VEXEL_PCH_HEADERS_toolkit_core
  <juce_core/juce_core.h>
  <juce_events/juce_events.h>
  <juce_data_structures/juce_data_structures.h>
  <juce_audio_basics/juce_audio_basics.h>)
set(VEXEL_PCH_HEADERS_toolkit
  ${VEXEL_PCH_HEADERS_toolkit_core}
  <juce_graphics/juce_graphics.h>
  <juce_gui_basics/juce_gui_basics.h>
  <juce_audio_formats/juce_audio_formats.h>
  <juce_audio_devices/juce_audio_devices.h>
  <juce_audio_processors/juce_audio_processors.h>)
set(VEXEL_PCH_HEADERS_tests <gtest/gtest.h> <gmock/gmock.h>)

# The donor of the sets for libraries or executables: an object library of
# one empty source, made when a target first asks for it.
function(vexel_precompiled_header_donor donor code)
  set(stub "${CMAKE_BINARY_DIR}/precompiled-header-donor.cpp")
  if(NOT EXISTS "${stub}")
    file(CONFIGURE OUTPUT "${stub}" CONTENT "// Only the precompiled header made for this target is used.\n")
  endif()
  add_library(${donor} OBJECT "${stub}")
  target_link_libraries(${donor} PRIVATE vexel_options)
  set(headers)
  foreach(set IN LISTS ARGN)
    list(APPEND headers ${VEXEL_PCH_HEADERS_${set}})
    if(set MATCHES "^toolkit")
      target_link_libraries(${donor} PRIVATE vexel_juce)
    elseif(set STREQUAL "tests")
      # Made with the suites' own debug information, as they use it.
      target_link_libraries(${donor} PRIVATE GTest::gtest GTest::gmock)
      target_compile_options(${donor} PRIVATE ${VEXEL_TEST_DEBUG_INFO})
    endif()
  endforeach()
  if(code STREQUAL "program")
    set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${donor} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  list(REMOVE_DUPLICATES headers)
  target_precompile_headers(${donor} PRIVATE ${headers})
endfunction()

function(vexel_precompiled_headers target)
  if(NOT VEXEL_PRECOMPILED_HEADERS)
    return()
  endif()
  foreach(set IN LISTS ARGN)
    if(NOT DEFINED VEXEL_PCH_HEADERS_${set})
      message(FATAL_ERROR "vexel_precompiled_headers(${target}): no header set '${set}' (toolkit_core, toolkit, tests)")
    endif()
  endforeach()
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  if(visibility)
    message(FATAL_ERROR "vexel_precompiled_headers(${target}): a target with hidden symbols takes no precompiled header")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(code program)
  else()
    set(code library)
  endif()
  list(JOIN ARGN "_" sets)
  set(donor vexel_pch_${sets}_${code})
  if(NOT TARGET ${donor})
    vexel_precompiled_header_donor(${donor} ${code} ${ARGN})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()
