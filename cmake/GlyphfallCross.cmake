# Shared part of the cross toolchain files: Debian's cross compiler for GF_TRIPLE, the sysroot that
# scripts/install-deps.sh lays for GF_ARCH (GLYPHFALL_SYSROOT names another), and qemu-user as the
# emulator that runs the tests, the tools and the target's JVM. The build's own helpers (the asset
# generator, the Java compiler, the include check) stay on the host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${GF_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GF_TRIPLE}-g++)

if(NOT GLYPHFALL_SYSROOT)
  if(DEFINED ENV{GLYPHFALL_SYSROOT})
    set(GLYPHFALL_SYSROOT $ENV{GLYPHFALL_SYSROOT})
  else()
    set(GLYPHFALL_SYSROOT /opt/glyphfall-sysroot/${GF_ARCH})
  endif()
endif()
set(GLYPHFALL_SYSROOT ${GLYPHFALL_SYSROOT} CACHE PATH "The target's libraries (scripts/install-deps.sh ${GF_ARCH})")
if(NOT EXISTS ${GLYPHFALL_SYSROOT}/usr/lib/${GF_TRIPLE})
  message(FATAL_ERROR "no ${GF_ARCH} sysroot at ${GLYPHFALL_SYSROOT}: run scripts/install-deps.sh ${GF_ARCH}")
endif()
set(CMAKE_SYSROOT ${GLYPHFALL_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${GLYPHFALL_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE ${GF_TRIPLE})

# pkg-config reads the target's .pc files and prefixes their paths with the sysroot.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR} "${GLYPHFALL_SYSROOT}/usr/lib/${GF_TRIPLE}/pkgconfig:${GLYPHFALL_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${GLYPHFALL_SYSROOT})

# The target's JVM (libjvm and the java launcher) with the host JDK's headers, which are the same.
set(GF_TARGET_JAVA_HOME ${GLYPHFALL_SYSROOT}/usr/lib/jvm/java-17-openjdk-${GF_ARCH})

# The multiarch root, not the cross compiler's /usr/${GF_TRIPLE}: under qemu 7.2 the latter's libc
# hangs in pthread_create. libjvm's folder is named by its host path too: 32-bit arm's loader looks
# the RUNPATH folder up with a call that qemu 7.2 does not map into the root, and skips it.
# GF_QEMU_ENV: more variables for the emulated programs.
set(CMAKE_CROSSCOMPILING_EMULATOR ${GF_QEMU};-L;${GLYPHFALL_SYSROOT};-E;LD_LIBRARY_PATH=${GF_TARGET_JAVA_HOME}/lib/server)
foreach(v ${GF_QEMU_ENV})
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E ${v})
endforeach()
set(JAVA_JVM_LIBRARY ${GF_TARGET_JAVA_HOME}/lib/server/libjvm.so CACHE FILEPATH "")
foreach(v JAVA_INCLUDE_PATH JAVA_INCLUDE_PATH2 JAVA_AWT_INCLUDE_PATH)
  set(_dir /usr/lib/jvm/java-17-openjdk-amd64/include)
  if(v STREQUAL "JAVA_INCLUDE_PATH2")
    set(_dir ${_dir}/linux)
  endif()
  set(${v} ${_dir} CACHE PATH "")
endforeach()
set(GF_TARGET_JAVA ${GF_TARGET_JAVA_HOME}/bin/java CACHE FILEPATH "The java that runs the launcher")
