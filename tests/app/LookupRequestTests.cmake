# The lookup request's receiving end, built on its own: the decoder, the lock and the server, with a
# test receiver standing in for the main window.
add_executable(lookup_request_tests
    ${CMAKE_CURRENT_LIST_DIR}/LookupRequestDecoderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LookupRequestServerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtTestMain.cpp
    ${PROJECT_SOURCE_DIR}/app/LookupRequestDecoder.cpp
    ${PROJECT_SOURCE_DIR}/app/LookupRequestServer.cpp
    ${PROJECT_SOURCE_DIR}/app/ViewerLock.cpp
    ${PROJECT_SOURCE_DIR}/launcher/ViewerEndpoint.cpp
)
target_include_directories(lookup_request_tests PRIVATE ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/launcher)
target_link_libraries(lookup_request_tests PRIVATE quind_flags Qt6::Core GTest::gtest)
set_target_properties(lookup_request_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
gtest_discover_tests(lookup_request_tests NO_PRETTY_VALUES)

# The main window and its server reached by the real CallQuind; uses the app tests' support library.
add_executable(lookup_request_window_tests ${CMAKE_CURRENT_LIST_DIR}/LookupRequestWindowTest.cpp)
target_link_libraries(lookup_request_window_tests PRIVATE app_test_support)
target_compile_definitions(lookup_request_window_tests PRIVATE CALLQUIND_PATH="$<TARGET_FILE:CallQuind>")
add_dependencies(lookup_request_window_tests CallQuind)
add_test(NAME lookup_request_window_tests COMMAND lookup_request_window_tests)
set_tests_properties(lookup_request_window_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

# The real programs as separate processes.
add_executable(viewer_process_tests
    ${CMAKE_CURRENT_LIST_DIR}/ViewerProcessTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OneWordPerPageApi.cpp
)
target_link_libraries(viewer_process_tests PRIVATE quind_flags GTest::gtest_main)
target_compile_definitions(viewer_process_tests PRIVATE
    CALLQUIND_PATH="$<TARGET_FILE:CallQuind>"
    QUINDSERVER_PATH="$<TARGET_FILE:QuindServer>")
add_dependencies(viewer_process_tests CallQuind QuindServer)
set_target_properties(viewer_process_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
gtest_discover_tests(viewer_process_tests)
