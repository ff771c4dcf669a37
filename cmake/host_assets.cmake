# What the cross builds (the Windows and the browser program) take from the host
# build: its build-time programs, named by cache variables, the pictures, palette
# and sounds its asset generator draws into generated/assets, and those with the
# templates embedded as the frosto_resources library.

# Stops the configure step when a named variable does not name a program.
function(frosto_require_host_tools)
  foreach(tool ${ARGN})
    if(NOT EXISTS "${${tool}}")
      message(FATAL_ERROR "${tool} must name the host build's program (the Linux build makes it)")
    endif()
  endforeach()
endfunction()

# generated/assets.stamp and `target`, the one target that makes it (so that the
# program and the tests never make the assets at once). Further arguments are
# COMMAND lines that make more files beside the assets.
function(frosto_generate_assets target comment)
  set(generated ${CMAKE_BINARY_DIR}/generated)
  file(GLOB_RECURSE resource_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
  add_custom_command(
    OUTPUT ${generated}/assets.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${generated}/assets
    COMMAND ${FROSTO_ASSET_GENERATOR} ${PROJECT_SOURCE_DIR}/resources ${generated}/assets
    ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E touch ${generated}/assets.stamp
    DEPENDS ${resource_sources} ${FROSTO_ASSET_GENERATOR}
    COMMENT ${comment})
  add_custom_target(${target} DEPENDS ${generated}/assets.stamp)
endfunction()

# frosto_resources: the templates and the assets `assets_target` makes, embedded.
function(frosto_embed_assets assets_target)
  set(generated ${CMAKE_BINARY_DIR}/generated)
  add_custom_command(
    OUTPUT ${generated}/embedded_resources.cpp
    COMMAND ${FROSTO_EMBED_RESOURCES} ${generated}/embedded_resources.cpp
            ${PROJECT_SOURCE_DIR}/resources/templates ${generated}/assets
    DEPENDS ${generated}/assets.stamp ${FROSTO_EMBED_RESOURCES}
    COMMENT "Embedding resources")
  add_library(frosto_resources STATIC ${generated}/embedded_resources.cpp)
  add_dependencies(frosto_resources ${assets_target})
  target_include_directories(frosto_resources PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
