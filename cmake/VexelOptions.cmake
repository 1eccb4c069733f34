# Compiler flags shared by every target of our own code.

add_library(vexel_options INTERFACE)
target_compile_options(vexel_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# The engine relies on exact float behaviour (the x + 1e-25 - 1e-25 guards).
target_compile_options(vexel_options INTERFACE -fno-fast-math -ffp-contract=off)

# The audio path's layers: loops vectorised and unrolled (-O3: lane by lane the
# same IEEE operations, so the output keeps its bits; no reassociation without
# fast-math), and calls inside the plug-in bound at compile time (nothing
# interposes the library's own functions).
add_library(vexel_engine_options INTERFACE)
target_compile_options(vexel_engine_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-O3> -fno-semantic-interposition)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The blocks are small (32 frames): a block cleared or copied by a run of
  # vector stores costs a few cycles, where the string instructions take tens
  # to start. Larger or unknown sizes still go to the library. (clang, the
  # fuzz build, has no such options.)
  target_compile_options(vexel_engine_options INTERFACE
    -mmemset-strategy=vector_loop:512:noalign,libcall:-1:noalign
    -mmemcpy-strategy=vector_loop:512:noalign,libcall:-1:noalign)
endif()

# Line tables only: the file and line of every frame, inlined ones included,
# at a fraction of what full debug information costs to compile and link.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(VEXEL_LINE_TABLES -gline-tables-only)
else()
  set(VEXEL_LINE_TABLES -g1)
endif()
# The test suites' own sources take line tables in place of full debug
# information, which is most of what they cost to compile and link.
set(VEXEL_TEST_DEBUG_INFO $<$<CONFIG:RelWithDebInfo>:${VEXEL_LINE_TABLES}>)

set(VEXEL_SANITIZER_FLAGS "")
if(VEXEL_SANITIZE STREQUAL "address")
  set(VEXEL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif(VEXEL_SANITIZE STREQUAL "fuzzer")
  set(VEXEL_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif(VEXEL_SANITIZE STREQUAL "thread")
  set(VEXEL_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT VEXEL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VEXEL_SANITIZE must be empty, address, thread or fuzzer")
endif()

if(VEXEL_SANITIZER_FLAGS)
  # Applied to everything, JUCE included, so instrumented and plain code never mix.
  add_compile_options(${VEXEL_SANITIZER_FLAGS})
  add_link_options(${VEXEL_SANITIZER_FLAGS})
  # A sanitizer's report needs the file and line of every frame and no more.
  foreach(language C CXX ASM)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1${VEXEL_LINE_TABLES}\\2"
      CMAKE_${language}_FLAGS_RELWITHDEBINFO "${CMAKE_${language}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()
