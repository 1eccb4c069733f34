# vexel_layer_link_checks(<library>...): for each layer library a shared
# module made of the whole library and linked with nothing but the libraries
# the layer links, every symbol resolved. A call into a layer the library does
# not link (one above it) fails the build here, whatever the final programs
# happen to link. Sanitizer builds leave it out: their runtimes leave the
# symbols of shared objects open.
function(vexel_layer_link_checks)
  if(NOT VEXEL_SANITIZE STREQUAL "")
    return()
  endif()
  set(stub "${CMAKE_BINARY_DIR}/layer-link-check.cpp")
  file(CONFIGURE OUTPUT "${stub}" CONTENT "// The layer's own objects are the whole of the module.\n")
  add_custom_target(vexel_layer_link_checks ALL)
  foreach(library IN LISTS ARGN)
    add_library(${library}_link_check MODULE "${stub}")
    target_link_libraries(${library}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>" vexel_options)
    target_link_options(${library}_link_check PRIVATE -Wl,--no-undefined)
    set_target_properties(${library}_link_check PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/layer-link-checks")
    add_dependencies(vexel_layer_link_checks ${library}_link_check)
  endforeach()
endfunction()
