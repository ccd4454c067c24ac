# Shared part of the Debian cross toolchain files: the compilers
# TRIPLE-gcc/g++, libraries and CMake packages from the multiarch folders of
# the host (/usr/lib/TRIPLE), and every target program run through qemu-user.
# Programs run on the target's multiarch C library (libc6:ARCH), never on the
# cross toolchain's copy under /usr/TRIPLE: its loader does not match the
# multiarch libc, and threads then hang at their start.
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${ROTORFALL_TARGET_TRIPLE})
set(CMAKE_C_COMPILER ${ROTORFALL_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ROTORFALL_TARGET_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ROTORFALL_TARGET_TRIPLE})

# Headers of /usr/include are shared by every architecture; libraries and
# package files come only from the target's folders.
set(CMAKE_FIND_ROOT_PATH /usr/${ROTORFALL_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ROTORFALL_TARGET_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

find_program(ROTORFALL_QEMU_PROGRAM ${ROTORFALL_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ROTORFALL_QEMU_PROGRAM})
