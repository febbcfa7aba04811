# 32-bit arm (ARMv7-A, hard float) with Debian's cross compiler; see GlyphfallCross.cmake.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(GF_TRIPLE arm-linux-gnueabihf)
set(GF_ARCH armhf)
set(GF_QEMU qemu-arm)
# Mesa's llvmpipe, its code compiled for 32-bit arm and run by qemu-arm 7.2, draws some frames
# wrongly (a sprite's texture turned over, a stale picture) from run to run, where softpipe,
# the same binary and the same GL calls, draws them right every time.
set(GF_QEMU_ENV GALLIUM_DRIVER=softpipe)
# Under qemu-user the host kernel sees 64-bit calls and hands ext4's 64-bit directory cookies to
# 32-bit code; the JDK's readdir (without large-file support) fails on them with EOVERFLOW. A
# 32-bit kernel, or a 64-bit one running 32-bit code itself, hands out 32-bit cookies. Temporary
# folders go on tmpfs, whose cookies are small, so the Java side's folders can be read.
if(IS_DIRECTORY /dev/shm)
  list(APPEND GF_QEMU_ENV TMPDIR=/dev/shm)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/GlyphfallCross.cmake)
