# A player's round trips while others flood the chat server with password lines (a program of its own, not
# a Google Benchmark; its goal is written in the source). Needs the chat server module.
if(TARGET orbhold_chat_module)
    add_executable(login_flood ${CMAKE_CURRENT_LIST_DIR}/login_flood.cpp)
    target_link_libraries(login_flood PRIVATE pombrel_ptcommservice OpenSSL::SSL OpenSSL::Crypto)
    target_include_directories(login_flood PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_definitions(login_flood PRIVATE ORB_CHAT_MODULE="$<TARGET_FILE:orbhold_chat_module>"
                                                   ORB_ACCOUNTS_TOOL="$<TARGET_FILE:orbhold-accounts>")
    set_target_properties(login_flood PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(login_flood orbhold_chat_module orbhold-accounts)
    add_dependencies(benchmarks login_flood)
endif()
