# The online end-to-end test: the real program, Xvfb, xdotool, a recording
# xdg-open and a score server on 127.0.0.1. Included from tests/e2e/CMakeLists.txt.
add_executable(frosto_online_e2e ${CMAKE_CURRENT_LIST_DIR}/online_registration_e2e_test.cpp)
target_link_libraries(frosto_online_e2e PRIVATE frosto_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(frosto_online_e2e PRIVATE
  FROSTO_EXECUTABLE="$<TARGET_FILE:frosto>" FROSTO_E2E_DIR="${CMAKE_CURRENT_LIST_DIR}" FROSTO_E2E_UNDER_WINE=0)
add_dependencies(frosto_online_e2e frosto)
gtest_discover_tests(frosto_online_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS e2e)

# A game played to its end and registered with the real service, which plays its
# replay again: `target` tests `executable` (under wine when `under_wine` is 1).
if(TARGET frosto_service)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
function(frosto_add_verified_registration_e2e target executable under_wine)
  add_executable(${target} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/verified_registration_e2e_test.cpp
                           ${PROJECT_SOURCE_DIR}/tests/fresh_start.cpp)
  target_link_libraries(${target} PRIVATE frosto_service_parts frosto_core frosto_test_support frosto_resources
                                          PkgConfig::HTTPLIB GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE FROSTO_EXECUTABLE="${executable}"
    FROSTO_E2E_DIR="${CMAKE_CURRENT_FUNCTION_LIST_DIR}" FROSTO_E2E_UNDER_WINE=${under_wine}
    FROSTO_SERVICE_EXECUTABLE="$<TARGET_FILE:frosto_service>" FROSTO_SMTP_CATCHER="$<TARGET_FILE:frosto_smtp_catcher>")
  add_dependencies(${target} frosto_service)
endfunction()
if(TARGET frosto_service)
  frosto_add_verified_registration_e2e(frosto_verified_e2e $<TARGET_FILE:frosto> 0)
  add_dependencies(frosto_verified_e2e frosto)
  # A minute or two of play at the game's own pace, then the registration.
  gtest_discover_tests(frosto_verified_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS e2e)
endif()
