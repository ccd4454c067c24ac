# What the engine links in the NDK build, made with the NDK's own toolchain
# from pinned releases (the same versions as Debian's packages, which the
# desktop build uses): FreeType, tinyxml2 and stb's headers. zlib is the NDK's.
# Offline, point FetchContent at local sources instead of downloading:
#   -DFETCHCONTENT_SOURCE_DIR_FREETYPE=... -DFETCHCONTENT_SOURCE_DIR_TINYXML2=...
#   -DFETCHCONTENT_SOURCE_DIR_STB=...      (a folder holding stb_image.h)
include(FetchContent)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

FetchContent_Declare(freetype
  URL https://download.savannah.gnu.org/releases/freetype/freetype-2.12.1.tar.xz
  URL_HASH SHA256=4766f20157cc4cf0cd292f80bf917f92d1c439b243ac3018debf6b9140c41a7f)
FetchContent_Declare(tinyxml2
  URL https://github.com/leethomason/tinyxml2/archive/refs/tags/9.0.0.tar.gz
  URL_HASH SHA256=cc2f1417c308b1f6acc54f88eb70771a0bf65f76282ce5c40e54cfe52952702c)
FetchContent_Declare(stb
  URL https://github.com/nothings/stb/archive/28d546d5eb77d4585506a20480f4de2e706dff4c.tar.gz
  URL_HASH SHA256=4ef16a0e174bc33887fec582b01ca239155466e0b48081cc27304298556bed47)

# FreeType with nothing optional: the game's faces are plain TrueType.
set(FT_DISABLE_ZLIB ON CACHE BOOL "" FORCE)
set(FT_DISABLE_BZIP2 ON CACHE BOOL "" FORCE)
set(FT_DISABLE_PNG ON CACHE BOOL "" FORCE)
set(FT_DISABLE_HARFBUZZ ON CACHE BOOL "" FORCE)
set(FT_DISABLE_BROTLI ON CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
set(tinyxml2_BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
# Static, position independent, and hidden inside the module.
set(BUILD_SHARED_LIBS OFF)
FetchContent_MakeAvailable(freetype tinyxml2)
FetchContent_GetProperties(stb)
if(NOT stb_POPULATED)
  FetchContent_Populate(stb)
endif()

# The names the engine links, as the desktop build finds them.
add_library(PkgConfig::FREETYPE INTERFACE IMPORTED)
set_target_properties(PkgConfig::FREETYPE PROPERTIES INTERFACE_LINK_LIBRARIES freetype)
if(NOT TARGET tinyxml2::tinyxml2)
  add_library(tinyxml2::tinyxml2 ALIAS tinyxml2)
endif()
set(STB_INCLUDE_DIR ${stb_SOURCE_DIR} CACHE PATH "stb headers" FORCE)
