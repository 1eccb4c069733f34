# libdeflate from Debian (libdeflate-dev): the whole-buffer deflate and inflate
# of the stored formats' zlib streams and their checksums.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VEXEL_DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
add_library(vexel_deflate INTERFACE)
target_link_libraries(vexel_deflate INTERFACE PkgConfig::VEXEL_DEFLATE)
