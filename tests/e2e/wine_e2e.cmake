# The Windows program's end-to-end tests: the same scripts as the Linux
# program's, with frosto.exe run by wine. A fixture makes one wine prefix for the
# run (wine's first start is its slowest part); every test copies it into a
# folder of its own and removes the copy. Included from tests/e2e/CMakeLists.txt
# when the Windows program is built.
set(FROSTO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
add_test(NAME wine_prefix_made COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh make ${FROSTO_WINE_PREFIX})
set_tests_properties(wine_prefix_made PROPERTIES FIXTURES_SETUP wine TIMEOUT 300 LABELS wine)
add_test(NAME wine_prefix_removed
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh remove ${FROSTO_WINE_PREFIX})
set_tests_properties(wine_prefix_removed PROPERTIES FIXTURES_CLEANUP wine LABELS wine)

foreach(name settings_refused opening_picture keys_and_score information_dialog web_page big_screen out_of_sight
             window_icon interface_scale dialog_frame scale_clamped rules_text_copy keyboard_menus)
  add_test(NAME wine_e2e_${name}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/${name}.sh ${FROSTO_WINDOWS_EXECUTABLE}
                   $<TARGET_FILE:frosto_opening_frame>)
  set_tests_properties(wine_e2e_${name} PROPERTIES
    ENVIRONMENT FROSTO_E2E_WINE_PREFIX=${FROSTO_WINE_PREFIX}
    FIXTURES_REQUIRED wine TIMEOUT 180 LABELS "e2e;wine")
endforeach()

add_test(NAME wine_e2e_replay_watch
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replay_watch.sh ${FROSTO_WINDOWS_EXECUTABLE}
                 $<TARGET_FILE:frosto_watched_replay>)
set_tests_properties(wine_e2e_replay_watch PROPERTIES
  ENVIRONMENT FROSTO_E2E_WINE_PREFIX=${FROSTO_WINE_PREFIX}
  FIXTURES_REQUIRED wine TIMEOUT 300 LABELS "e2e;wine")

# The registration, through wine's own WinINet to a score server on 127.0.0.1.
if(TARGET frosto_online_e2e)
  add_executable(frosto_wine_online_e2e ${CMAKE_CURRENT_LIST_DIR}/online_registration_e2e_test.cpp)
  target_link_libraries(frosto_wine_online_e2e PRIVATE frosto_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(frosto_wine_online_e2e PRIVATE FROSTO_EXECUTABLE="${FROSTO_WINDOWS_EXECUTABLE}"
    FROSTO_E2E_DIR="${CMAKE_CURRENT_LIST_DIR}" FROSTO_E2E_UNDER_WINE=1)
  add_dependencies(frosto_wine_online_e2e frosto_windows)
  add_test(NAME wine_e2e_registration COMMAND frosto_wine_online_e2e)
  set_tests_properties(wine_e2e_registration PROPERTIES
    ENVIRONMENT FROSTO_E2E_WINE_PREFIX=${FROSTO_WINE_PREFIX}
    FIXTURES_REQUIRED wine TIMEOUT 300 LABELS "e2e;wine")
endif()

# A game played to its end under wine, its score verified by the Linux service. A game
# of a minute or two alone takes several under wine on a machine busy with the other tests.
if(TARGET frosto_verified_e2e)
  frosto_add_verified_registration_e2e(frosto_wine_verified_e2e ${FROSTO_WINDOWS_EXECUTABLE} 1)
  add_dependencies(frosto_wine_verified_e2e frosto_windows)
  add_test(NAME wine_e2e_verified_registration COMMAND frosto_wine_verified_e2e)
  set_tests_properties(wine_e2e_verified_registration PROPERTIES
    ENVIRONMENT FROSTO_E2E_WINE_PREFIX=${FROSTO_WINE_PREFIX}
    FIXTURES_REQUIRED wine TIMEOUT 600 LABELS "e2e;wine")
endif()

# Every dialog's captions at every scale, in the dialogs of the Windows build.
add_test(NAME wine_e2e_dialog_captions
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/dialog_captions.sh
                 ${FROSTO_WINDOWS_BUILD}/tests/frosto_dialog_captions_test.exe)
set_tests_properties(wine_e2e_dialog_captions PROPERTIES
  ENVIRONMENT FROSTO_E2E_WINE_PREFIX=${FROSTO_WINE_PREFIX}
  FIXTURES_REQUIRED wine TIMEOUT 300 LABELS "e2e;wine")

# The core's unit tests, cross-built with GoogleTest, under wine.
add_test(NAME wine_unit_tests
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_unit_tests.sh ${FROSTO_WINDOWS_BUILD}/tests/frosto_tests.exe)
set_tests_properties(wine_unit_tests PROPERTIES
  ENVIRONMENT FROSTO_E2E_WINE_PREFIX=${FROSTO_WINE_PREFIX}
  FIXTURES_REQUIRED wine TIMEOUT 900 LABELS wine)
