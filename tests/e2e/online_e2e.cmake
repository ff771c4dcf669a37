# The online end-to-end test: the real program, Xvfb, xdotool, a recording
# xdg-open and a score server on 127.0.0.1. Included from tests/e2e/CMakeLists.txt.
add_executable(frosto_online_e2e ${CMAKE_CURRENT_LIST_DIR}/online_registration_e2e_test.cpp)
target_link_libraries(frosto_online_e2e PRIVATE frosto_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(frosto_online_e2e PRIVATE
  FROSTO_EXECUTABLE="$<TARGET_FILE:frosto>" FROSTO_E2E_DIR="${CMAKE_CURRENT_LIST_DIR}" FROSTO_E2E_UNDER_WINE=0)
add_dependencies(frosto_online_e2e frosto)
gtest_discover_tests(frosto_online_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS e2e)
