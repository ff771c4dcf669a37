# A cross build of this source tree beside the host build: a build of its own in
# BINARY_DIR, with the TOOLCHAIN file, in release form and with this
# build's game settings, fed by the host build's programs named in HOST_TOOLS
# (each handed over as the cache variable of its upper-case name, as
# frosto_asset_generator as FROSTO_ASSET_GENERATOR). CMAKE_ARGS are more arguments
# for its configure step.
include(ExternalProject)

function(frosto_cross_build target)
  cmake_parse_arguments(PARSE_ARGV 1 cross "" "BINARY_DIR;TOOLCHAIN" "HOST_TOOLS;CMAKE_ARGS")
  set(host_tools)
  foreach(tool IN LISTS cross_HOST_TOOLS)
    string(TOUPPER ${tool} variable)
    list(APPEND host_tools -D${variable}=$<TARGET_FILE:${tool}>)
  endforeach()
  ExternalProject_Add(${target}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${cross_BINARY_DIR}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${cross_TOOLCHAIN}
      -DCMAKE_BUILD_TYPE=Release
      -DFROSTO_TESTS=${FROSTO_TESTS}
      ${host_tools}
      -DFROSTO_SERVICE_HOST=${FROSTO_SERVICE_HOST}
      -DFROSTO_SPONSOR_HOST=${FROSTO_SPONSOR_HOST}
      -DFROSTO_SCRAMBLE_KEY=${FROSTO_SCRAMBLE_KEY}
      -DFROSTO_SCALE=${FROSTO_SCALE}
      ${cross_CMAKE_ARGS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    DEPENDS ${cross_HOST_TOOLS})
endfunction()
