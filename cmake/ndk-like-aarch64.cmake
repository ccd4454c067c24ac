# A compile-only stand-in for the NDK's CMake toolchain, for a machine that
# has no NDK: clang aimed at Android 24 on arm64 with libc++ and the NDK's
# usual flags, over a sysroot that tests/android/ndk/ndk-like-compile.sh
# makes from Debian's arm64 C library headers (glibc, not bionic) and the
# headers of GLES, EGL, JNI and liblog. Nothing built with it can be linked.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ANDROID TRUE)
set(ANDROID_ABI arm64-v8a)
set(ANDROID_PLATFORM_LEVEL 24)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ROTORFALL_NDK_LIKE_SYSROOT)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-android24)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-android24)
set(CMAKE_ASM_COMPILER clang-14)
set(CMAKE_ASM_COMPILER_TARGET aarch64-linux-android24)
find_program(CMAKE_AR llvm-ar-14 REQUIRED)
find_program(CMAKE_RANLIB llvm-ranlib-14 REQUIRED)
set(CMAKE_SYSROOT ${ROTORFALL_NDK_LIKE_SYSROOT})
set(ndk_flags "-DANDROID -fdata-sections -ffunction-sections -funwind-tables -fstack-protector-strong -no-canonical-prefixes -D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security")
set(CMAKE_C_FLAGS_INIT "${ndk_flags}")
set(CMAKE_CXX_FLAGS_INIT "${ndk_flags} -stdlib=libc++")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH ${ROTORFALL_NDK_LIKE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
