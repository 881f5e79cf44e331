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
