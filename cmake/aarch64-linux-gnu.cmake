# arm64 (AArch64) with Debian's cross compiler; see GlyphfallCross.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(GF_TRIPLE aarch64-linux-gnu)
set(GF_ARCH arm64)
set(GF_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/GlyphfallCross.cmake)
