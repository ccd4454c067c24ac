# The browser build (emcmake cmake): the engine, the game, the web backend
# and the page's program `rotorfall.js` with its packaged asset tree
# `rotorfall.data`. Nothing else: tests, benchmarks, the desktop and the
# asset generator are native programs; the assets come from a native build.
#
#   ROTORFALL_WEB_THIRDPARTY   FreeType and tinyxml2 built with emscripten
#                              (scripts/web-deps.sh makes them)
#   ROTORFALL_WEB_ASSETS       the generated asset tree of a native build
set(ROTORFALL_WEB_THIRDPARTY "${CMAKE_BINARY_DIR}/thirdparty/install" CACHE PATH
    "FreeType and tinyxml2 built for the browser")
set(ROTORFALL_WEB_ASSETS "" CACHE PATH "Generated asset tree to package")
if(NOT EXISTS "${ROTORFALL_WEB_THIRDPARTY}/lib/libfreetype.a")
  message(FATAL_ERROR "No FreeType for the browser in ${ROTORFALL_WEB_THIRDPARTY}: run scripts/web-deps.sh first")
endif()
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
# Plain C headers, usable by emcc as they are.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb headers")

# The packaged tree is mounted here in the page's file system.
set(ROTORFALL_ASSET_DIR "/assets")
add_subdirectory(engine)
target_include_directories(rotorfall_engine PUBLIC ${CMAKE_SOURCE_DIR}/engine/backends/headless)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/engine/src/Assets.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/engine
  APPEND PROPERTY COMPILE_DEFINITIONS ROTORFALL_DEFAULT_ASSETS="${ROTORFALL_ASSET_DIR}")
add_subdirectory(Classes)
# The input and host pieces shared with the desktop and the headless runner.
add_subdirectory(frontend)

file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backends/web/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/backends/gles/*.cpp)
add_library(rotorfall_web STATIC ${WEB_BACKEND_SOURCES})
target_include_directories(rotorfall_web PUBLIC ${CMAKE_SOURCE_DIR}/engine/backends/web
  ${CMAKE_SOURCE_DIR}/engine/backends/gles PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(rotorfall_web PUBLIC rotorfall_engine)

file(GLOB WEB_PROGRAM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.cpp)
add_executable(rotorfall_page ${WEB_PROGRAM_SOURCES})
set_target_properties(rotorfall_page PROPERTIES OUTPUT_NAME rotorfall SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
target_link_libraries(rotorfall_page PRIVATE rotorfall_web rotorfall_frontend rotorfall_game)
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${ROTORFALL_WEB_ASSETS}/*)
set_property(TARGET rotorfall_page APPEND PROPERTY LINK_DEPENDS ${WEB_ASSET_FILES})
# emscripten's optimizing link step runs acorn under node; Debian's package
# leaves it to npm (scripts/web-build.sh installs it here).
set(ROTORFALL_WEB_NODE_PATH "${CMAKE_BINARY_DIR}/node/node_modules" CACHE PATH "node_modules with acorn")
set_property(TARGET rotorfall_page PROPERTY RULE_LAUNCH_LINK
  "${CMAKE_COMMAND} -E env NODE_PATH=${ROTORFALL_WEB_NODE_PATH}")
target_link_options(rotorfall_page PRIVATE
  "SHELL:--preload-file ${ROTORFALL_WEB_ASSETS}@/assets"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS']
  -sEXPORTED_FUNCTIONS=['_main','_malloc','_free']
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sENVIRONMENT=web)

# The page beside the program.
foreach(page_file index.html rotorfall-page.js)
  add_custom_command(TARGET rotorfall_page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/${page_file}
            ${CMAKE_BINARY_DIR}/page/${page_file})
endforeach()
