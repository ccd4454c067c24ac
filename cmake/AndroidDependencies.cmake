# What the engine links in the NDK build, made with the NDK's own toolchain
# from pinned releases (the same versions as Debian's packages, which the
# desktop build uses): FreeType, tinyxml2, libpng and libjpeg-turbo. zlib is
# the NDK's. Offline, point FetchContent at local sources instead of
# downloading: -DFETCHCONTENT_SOURCE_DIR_FREETYPE=..., ..._TINYXML2=...,
# ..._LIBPNG=..., ..._LIBJPEG_TURBO=...
include(FetchContent)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

FetchContent_Declare(freetype
  URL https://download.savannah.gnu.org/releases/freetype/freetype-2.12.1.tar.xz
  URL_HASH SHA256=4766f20157cc4cf0cd292f80bf917f92d1c439b243ac3018debf6b9140c41a7f)
FetchContent_Declare(tinyxml2
  URL https://github.com/leethomason/tinyxml2/archive/refs/tags/9.0.0.tar.gz
  URL_HASH SHA256=cc2f1417c308b1f6acc54f88eb70771a0bf65f76282ce5c40e54cfe52952702c)
FetchContent_Declare(libpng
  URL https://download.sourceforge.net/libpng/libpng-1.6.39.tar.xz
  URL_HASH SHA256=1f4696ce70b4ee5f85f1e1623dc1229b210029fa4b7aee573df3e2ba7b036937)
FetchContent_Declare(libjpeg_turbo
  URL https://downloads.sourceforge.net/libjpeg-turbo/libjpeg-turbo-2.1.5.tar.gz
  URL_HASH SHA256=254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c)

# FreeType with nothing optional: the game's faces are plain TrueType.
set(FT_DISABLE_ZLIB ON CACHE BOOL "" FORCE)
set(FT_DISABLE_BZIP2 ON CACHE BOOL "" FORCE)
set(FT_DISABLE_PNG ON CACHE BOOL "" FORCE)
set(FT_DISABLE_HARFBUZZ ON CACHE BOOL "" FORCE)
set(FT_DISABLE_BROTLI ON CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
set(tinyxml2_BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_STATIC ON CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(PNG_EXECUTABLES OFF CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
# Static, position independent, and hidden inside the module.
set(BUILD_SHARED_LIBS OFF)
FetchContent_MakeAvailable(freetype tinyxml2 libpng)

# libjpeg-turbo's build is not made to be a subproject: its sources come
# through FetchContent, its build is a project of its own with the same
# toolchain, and only its static library is made.
FetchContent_GetProperties(libjpeg_turbo)
if(NOT libjpeg_turbo_POPULATED)
  FetchContent_Populate(libjpeg_turbo)
endif()
include(ExternalProject)
set(jpeg_build ${CMAKE_BINARY_DIR}/libjpeg-turbo-build)
set(jpeg_toolchain_args)
foreach(var CMAKE_TOOLCHAIN_FILE ANDROID_ABI ANDROID_PLATFORM ANDROID_STL ROTORFALL_NDK_LIKE_SYSROOT CMAKE_BUILD_TYPE)
  if(DEFINED ${var})
    list(APPEND jpeg_toolchain_args -D${var}=${${var}})
  endif()
endforeach()
ExternalProject_Add(libjpeg_turbo_build
  SOURCE_DIR ${libjpeg_turbo_SOURCE_DIR}
  BINARY_DIR ${jpeg_build}
  CMAKE_ARGS ${jpeg_toolchain_args} -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF
             -DWITH_SIMD=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${jpeg_build} --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${jpeg_build}/libjpeg.a)
add_library(rotorfall_jpeg INTERFACE)
add_dependencies(rotorfall_jpeg libjpeg_turbo_build)
target_include_directories(rotorfall_jpeg INTERFACE ${libjpeg_turbo_SOURCE_DIR} ${jpeg_build})
target_link_libraries(rotorfall_jpeg INTERFACE ${jpeg_build}/libjpeg.a)

# The names the engine links, as the desktop build finds them.
add_library(PkgConfig::FREETYPE INTERFACE IMPORTED)
set_target_properties(PkgConfig::FREETYPE PROPERTIES INTERFACE_LINK_LIBRARIES freetype)
if(NOT TARGET tinyxml2::tinyxml2)
  add_library(tinyxml2::tinyxml2 ALIAS tinyxml2)
endif()
add_library(PNG::PNG INTERFACE IMPORTED)
set_target_properties(PNG::PNG PROPERTIES INTERFACE_LINK_LIBRARIES "png_static;ZLIB::ZLIB"
  INTERFACE_INCLUDE_DIRECTORIES "${libpng_SOURCE_DIR};${libpng_BINARY_DIR}")
add_library(JPEG::JPEG ALIAS rotorfall_jpeg)
