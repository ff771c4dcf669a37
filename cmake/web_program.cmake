# The browser program, cross-built beside the Linux one: a build of its own in
# web/ under this build, with Debian's emscripten, fed by this build's asset
# generator and resource embedder. The service serves what it makes at /spela/.
include(${PROJECT_SOURCE_DIR}/cmake/cross_build.cmake)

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
frosto_cross_build(frosto_web
  BINARY_DIR ${FROSTO_WEB_BUILD}
  TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/emscripten.cmake
  HOST_TOOLS frosto_asset_generator frosto_embed_resources
  CMAKE_ARGS -DFROSTO_EM_CONFIG=${FROSTO_EM_CONFIG})
# The page and its files, named by their contents, as the service serves them.
set(FROSTO_WEB_SITE ${FROSTO_WEB_BUILD}/site)
