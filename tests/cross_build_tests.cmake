# The core's unit and scenario tests in the Windows and the browser builds: for
# wine to run (the Linux build's tests/e2e/wine_e2e.cmake), the same cases on the
# Windows ABI, 32-bit long and the Windows C library; for Node to run, the same
# on WebAssembly. Left out are those that need what these builds do not have: the
# score server and libcurl, libpng files, the asset generator and the source
# tree's rules. Included from tests/CMakeLists.txt.
set(FROSTO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for the cross build")
if(NOT EXISTS ${FROSTO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${FROSTO_GOOGLETEST_SOURCE} (Debian package googletest)")
endif()
set(INSTALL_GTEST OFF)
set(BUILD_GMOCK OFF)
add_subdirectory(${FROSTO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB FROSTO_TEST_SOURCES CONFIGURE_DEPENDS *.cpp)
foreach(needs_linux asset_generator_test asset_icon_test seam_check_test game_opening_picture_test
        online_dialogs_test online_program_test online_submission_test)
  list(REMOVE_ITEM FROSTO_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${needs_linux}.cpp)
endforeach()
add_executable(frosto_tests ${FROSTO_TEST_SOURCES})
target_link_libraries(frosto_tests PRIVATE frosto_core frosto_headless frosto_formats frosto_resources gtest gtest_main)
if(WIN32)
  # And the Windows backend's own conversions, gamepad keys and gamepad reader (on
  # an XInput of the test's own, through the headless backend's libraries), which
  # only this build has.
  target_sources(frosto_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/win32/wide_text_test.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/win32/gamepad_keys_test.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/win32/gamepad_reader_test.cpp ${PROJECT_SOURCE_DIR}/platform/win32/gamepad.cpp)
  target_link_libraries(frosto_tests PRIVATE frosto_win32_text frosto_win32_gamepad_keys)
  # Every dialog's captions at every scale, in the program's own dialogs and resources.
  add_executable(frosto_dialog_captions_test ${CMAKE_CURRENT_SOURCE_DIR}/win32/dialog_captions_test.cpp)
  target_link_libraries(frosto_dialog_captions_test PRIVATE frosto_win32 frosto_win32_resources gtest gtest_main)
  target_compile_definitions(frosto_dialog_captions_test PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)
else()
  # Node runs the tests from their own folder; the memory grows as the soak test needs it.
  # The compression waits for Node's streams (ASYNCIFY).
  target_link_options(frosto_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sASYNCIFY)
  add_test(NAME frosto_tests COMMAND frosto_tests)
endif()
target_compile_definitions(frosto_tests PRIVATE
  FROSTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" FROSTO_BINARY_DIR="${PROJECT_BINARY_DIR}"
  FROSTO_VERSION="${PROJECT_VERSION}")
