# Cross build for 64-bit ARM (arm64-v8a phones) with Debian's cross compiler
# and the target's multiarch libraries; tests run under qemu-user.
set(ROTORFALL_TARGET_TRIPLE aarch64-linux-gnu)
set(ROTORFALL_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/CrossDebian.cmake)
