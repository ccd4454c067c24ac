# What the browser build (emcmake cmake) links, as the native build finds it
# in cmake/Dependencies.cmake:
#
#   ROTORFALL_WEB_THIRDPARTY   FreeType, tinyxml2, zlib, libpng and libjpeg-turbo
#                              built with emscripten (scripts/web-deps.sh makes them)
#   ROTORFALL_WEB_ASSETS       the generated asset tree of a native build
set(ROTORFALL_WEB_THIRDPARTY "${CMAKE_BINARY_DIR}/thirdparty/install" CACHE PATH
    "FreeType and tinyxml2 built for the browser")
set(ROTORFALL_WEB_ASSETS "" CACHE PATH "Generated asset tree to package")
foreach(lib freetype z png jpeg)
  if(NOT EXISTS "${ROTORFALL_WEB_THIRDPARTY}/lib/lib${lib}.a")
    message(FATAL_ERROR "No lib${lib} for the browser in ${ROTORFALL_WEB_THIRDPARTY}: run scripts/web-deps.sh first")
  endif()
endforeach()
if(NOT EXISTS "${ROTORFALL_WEB_ASSETS}/bg1.png")
  message(FATAL_ERROR "ROTORFALL_WEB_ASSETS must name a generated asset tree (a native build's <build>/assets)")
endif()

# The targets the engine links, as the native build finds them.
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(PkgConfig::FREETYPE STATIC IMPORTED)
set_target_properties(PkgConfig::FREETYPE PROPERTIES
  IMPORTED_LOCATION "${ROTORFALL_WEB_THIRDPARTY}/lib/libfreetype.a"
  INTERFACE_INCLUDE_DIRECTORIES "${ROTORFALL_WEB_THIRDPARTY}/include/freetype2")
add_library(tinyxml2::tinyxml2 STATIC IMPORTED)
set_target_properties(tinyxml2::tinyxml2 PROPERTIES
  IMPORTED_LOCATION "${ROTORFALL_WEB_THIRDPARTY}/lib/libtinyxml2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${ROTORFALL_WEB_THIRDPARTY}/include")
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES
  IMPORTED_LOCATION "${ROTORFALL_WEB_THIRDPARTY}/lib/libz.a"
  INTERFACE_INCLUDE_DIRECTORIES "${ROTORFALL_WEB_THIRDPARTY}/include"
  INTERFACE_COMPILE_DEFINITIONS Z_PREFIX) # built so by scripts/web-deps.sh
# The picture decoders, as the native build's find_package(PNG) and (JPEG) name them.
add_library(PNG::PNG STATIC IMPORTED)
set_target_properties(PNG::PNG PROPERTIES
  IMPORTED_LOCATION "${ROTORFALL_WEB_THIRDPARTY}/lib/libpng.a"
  INTERFACE_INCLUDE_DIRECTORIES "${ROTORFALL_WEB_THIRDPARTY}/include"
  INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES
  IMPORTED_LOCATION "${ROTORFALL_WEB_THIRDPARTY}/lib/libjpeg.a"
  INTERFACE_INCLUDE_DIRECTORIES "${ROTORFALL_WEB_THIRDPARTY}/include")
# Plain C headers, usable by emcc as they are.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb headers")

# The packaged tree is mounted here in the page's file system.
set(ROTORFALL_ASSET_DIR "/assets")
