# The browser program, cross-built beside the Linux one: a build of its own in
# web/ under this build, with Debian's emscripten, fed by this build's asset
# generator and resource embedder. The service serves what it makes at /spela/.
include(ExternalProject)

# Debian's nodejs package, named by its path: a Node found first on PATH may be
# another build that does not see Debian's JavaScript modules.
set(FROSTO_NODE /usr/bin/node)
foreach(needed /usr/bin/em++ ${FROSTO_NODE} /usr/share/nodejs/acorn)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "The browser build needs ${needed} (Debian packages emscripten and nodejs; scripts/install-packages.sh installs them)")
  endif()
endforeach()
set(FROSTO_EM_CONFIG ${CMAKE_BINARY_DIR}/emscripten/config)
configure_file(${PROJECT_SOURCE_DIR}/cmake/emscripten_config.in ${FROSTO_EM_CONFIG} @ONLY)

set(FROSTO_WEB_BUILD ${CMAKE_BINARY_DIR}/web)
ExternalProject_Add(frosto_web
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${FROSTO_WEB_BUILD}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/emscripten.cmake
    -DFROSTO_EM_CONFIG=${FROSTO_EM_CONFIG}
    -DCMAKE_BUILD_TYPE=Release
    -DFROSTO_TESTS=${FROSTO_TESTS}
    -DFROSTO_ASSET_GENERATOR=$<TARGET_FILE:frosto_asset_generator>
    -DFROSTO_EMBED_RESOURCES=$<TARGET_FILE:frosto_embed_resources>
    -DFROSTO_SERVICE_HOST=${FROSTO_SERVICE_HOST}
    -DFROSTO_SPONSOR_HOST=${FROSTO_SPONSOR_HOST}
    -DFROSTO_SCRAMBLE_KEY=${FROSTO_SCRAMBLE_KEY}
    -DFROSTO_SCALE=${FROSTO_SCALE}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS frosto_asset_generator frosto_embed_resources)
# The page and its files, named by their contents, as the service serves them.
set(FROSTO_WEB_SITE ${FROSTO_WEB_BUILD}/site)
