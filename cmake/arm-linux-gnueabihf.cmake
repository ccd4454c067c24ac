# Cross build for 32-bit ARM (armeabi-v7a phones: 32-bit long and pointers)
# with Debian's cross compiler and the target's multiarch libraries; tests run
# under qemu-user.
set(ROTORFALL_TARGET_TRIPLE arm-linux-gnueabihf)
set(ROTORFALL_QEMU qemu-arm)
# Under qemu-user a 32-bit program sees the 64-bit kernel's directory offsets,
# which 32-bit readdir() rejects (EOVERFLOW); a phone's kernel gives 32-bit
# tasks offsets that fit. 64-bit file offsets make both alike.
# -Wno-psabi: GCC notes that GCC 7 changed how some iterators are passed on
# 32-bit ARM; everything here is built by one compiler, so nothing mixes.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -Wno-psabi")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/CrossDebian.cmake)
