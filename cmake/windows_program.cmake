# The Windows program, cross-built beside the Linux one: a build of its own in
# windows/ under this build, with the mingw-w64 toolchain, fed by this build's
# asset generator and resource script writer. Its tests run under wine.
include(${PROJECT_SOURCE_DIR}/cmake/cross_build.cmake)

set(FROSTO_WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows)
frosto_cross_build(frosto_windows
  BINARY_DIR ${FROSTO_WINDOWS_BUILD}
  TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
  HOST_TOOLS frosto_asset_generator frosto_resource_script frosto_embed_resources)
set(FROSTO_WINDOWS_EXECUTABLE ${FROSTO_WINDOWS_BUILD}/frosto.exe)
