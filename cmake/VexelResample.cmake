# libresample from Debian. Its pkg-config file names no library and carries the
# package's own build flags, so the header and the library are found directly.
find_path(VEXEL_RESAMPLE_INCLUDE_DIR libresample.h REQUIRED)
find_library(VEXEL_RESAMPLE_LIBRARY NAMES resample REQUIRED)
add_library(vexel_resample INTERFACE)
target_include_directories(vexel_resample SYSTEM INTERFACE ${VEXEL_RESAMPLE_INCLUDE_DIR})
target_link_libraries(vexel_resample INTERFACE ${VEXEL_RESAMPLE_LIBRARY})
