# One GoogleTest executable per test folder; every test is registered with CTest.

find_package(GTest REQUIRED)
include(GoogleTest)

# Test files named *ConcurrencyTest.cpp are also built into the concurrency suite,
# which the ThreadSanitizer build runs.
set(VEXEL_TEST_LABEL_CONCURRENCY concurrency)
# Suites that run vexel-host as a program, end to end; a quick run leaves them
# out with `ctest -LE e2e`.
set(VEXEL_TEST_LABEL_E2E e2e)

# vexel_add_test_suite(<name> SOURCES ... LIBRARIES ... [LABELS <label>] [HEADERS <set>...])
# HEADERS names the header sets the suite's sources reuse parsed (see
# VexelPrecompiledHeaders.cmake): the toolkit's core and the test framework's
# unless told.
function(vexel_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS;HEADERS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  if(NOT ARG_HEADERS)
    set(ARG_HEADERS toolkit_core tests)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} vexel_test_support GTest::gtest GTest::gmock vexel_options)
  vexel_precompiled_headers(${name} ${ARG_HEADERS})
  # A failing check names its file and line, which line tables hold; the
  # libraries under test keep the build's debug information (a Debug build
  # keeps the tests' own too).
  target_compile_options(${name} PRIVATE ${VEXEL_TEST_DEBUG_INFO})
  # One label per suite: a list would be split by gtest_discover_tests.
  set(label unit)
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 label)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} TIMEOUT 300)
endfunction()
