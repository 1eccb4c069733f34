# Source lists are globbed per folder so that a new class needs no build edit.

# vexel_glob_sources(<var> <dir>...): every .cpp/.h below the given folders,
# except the lock-free sources, which live in vexel_lockfree.
function(vexel_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND files ${found})
  endforeach()
  get_property(lockfree GLOBAL PROPERTY VEXEL_LOCKFREE_SOURCES)
  if(lockfree AND files)
    list(REMOVE_ITEM files ${lockfree})
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The rings between threads, compiled without the toolkit so that the
# ThreadSanitizer build can check them on their own.
set(VEXEL_LOCKFREE_FILES
  ${PROJECT_SOURCE_DIR}/PlugInsVST/VXD/kernel/AudioKernelProxy.cpp
  ${PROJECT_SOURCE_DIR}/platform/lockfree/CALockFreeQueueExt.cpp
  # the id table and the parameter values, shared lock-free between threads
  ${PROJECT_SOURCE_DIR}/PlugInsVST/VXD/parameters/ParameterIdTable.cpp
  ${PROJECT_SOURCE_DIR}/PlugInsVST/VXD/parameters/VXDParameterImage.cpp)
set_property(GLOBAL PROPERTY VEXEL_LOCKFREE_SOURCES ${VEXEL_LOCKFREE_FILES})
