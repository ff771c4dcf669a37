# The Windows program, cross-built beside the Linux one: a build of its own in
# windows/ under this build, with the mingw-w64 toolchain, fed by this build's
# asset generator and resource script writer. Its tests run under wine.
include(ExternalProject)

set(FROSTO_WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows)
ExternalProject_Add(frosto_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${FROSTO_WINDOWS_BUILD}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DFROSTO_TESTS=${FROSTO_TESTS}
    -DFROSTO_ASSET_GENERATOR=$<TARGET_FILE:frosto_asset_generator>
    -DFROSTO_RESOURCE_SCRIPT=$<TARGET_FILE:frosto_resource_script>
    -DFROSTO_EMBED_RESOURCES=$<TARGET_FILE:frosto_embed_resources>
    -DFROSTO_SERVICE_HOST=${FROSTO_SERVICE_HOST}
    -DFROSTO_SPONSOR_HOST=${FROSTO_SPONSOR_HOST}
    -DFROSTO_SCRAMBLE_KEY=${FROSTO_SCRAMBLE_KEY}
    -DFROSTO_SCALE=${FROSTO_SCALE}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS frosto_asset_generator frosto_resource_script frosto_embed_resources)
set(FROSTO_WINDOWS_EXECUTABLE ${FROSTO_WINDOWS_BUILD}/frosto.exe)
