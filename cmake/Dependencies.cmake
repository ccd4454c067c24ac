# Debian packages the build uses (scripts/deps.sh installs them); the NDK
# build makes its own (cmake/AndroidDependencies.cmake).
if(ANDROID)
  include(${CMAKE_CURRENT_LIST_DIR}/AndroidDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(ZLIB REQUIRED)  # crc32 of the save file
# The only readers of picture files (libpng, libjpeg-turbo).
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(tinyxml2 QUIET)
if(NOT TARGET tinyxml2::tinyxml2)
  pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
  add_library(tinyxml2::tinyxml2 ALIAS PkgConfig::TINYXML2)
endif()
# stb: the asset generator's picture writer and the tests' (never a reader of outside files).
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

if(ROTORFALL_DESKTOP)
  pkg_check_modules(SDL2 IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer SDL2_ttf)
endif()
# OpenGL ES 2 and EGL (Mesa here): the GLES canvas of the Android backend,
# tested natively on an offscreen EGL context.
pkg_check_modules(GLES IMPORTED_TARGET glesv2 egl)
if(ROTORFALL_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ROTORFALL_BENCH)
  find_package(benchmark REQUIRED)
endif()
