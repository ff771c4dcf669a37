# The browser program with Debian's emscripten, run on the emscripten settings of
# this build's own (FROSTO_EM_CONFIG, written by cmake/web_program.cmake): every
# compile, link and test goes through them, however the build is started.
if(NOT FROSTO_EM_CONFIG)
  message(FATAL_ERROR "FROSTO_EM_CONFIG must name the build's emscripten settings (cmake/web_program.cmake writes them)")
endif()
set(ENV{EM_CONFIG} ${FROSTO_EM_CONFIG})
# The checks CMake compiles on its own read this file again, with the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FROSTO_EM_CONFIG)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(frosto_em_env ${CMAKE_COMMAND} -E env EM_CONFIG=${FROSTO_EM_CONFIG})
set(CMAKE_C_COMPILER_LAUNCHER ${frosto_em_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${frosto_em_env})
set(CMAKE_C_LINKER_LAUNCHER ${frosto_em_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${frosto_em_env})
# Node 18 and later fetch the .wasm through their own fetch, which takes no file
# path; without it the program reads the file as emscripten 3.1.6 expects.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch CACHE STRING "" FORCE)
