# Cross build of the Windows program on Debian with mingw-w64, posix thread
# model (std::thread needs it). The C and C++ run-time libraries and winpthread
# are linked statically, so frosto.exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FROSTO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FROSTO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FROSTO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${FROSTO_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FROSTO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
