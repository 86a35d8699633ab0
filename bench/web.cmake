# The web service under load (a program of its own, not a Google Benchmark): another player's wait while
# others stall the service, burst its tokens or guess passwords from many addresses, each with its goal.
# Run by hand: build/bench/web_load (or web_load stall|burst|guessing).
if(TARGET orbhold-web)
    add_executable(web_load ${CMAKE_CURRENT_LIST_DIR}/web_load.cpp)
    target_link_libraries(web_load PRIVATE servers_accounts platform_net platform_core PkgConfig::ORB_HTTPLIB
                                           OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
    target_include_directories(web_load PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_definitions(web_load PRIVATE ORB_WEB_SERVICE="$<TARGET_FILE:orbhold-web>"
                                                ORB_ACCOUNTS_TOOL="$<TARGET_FILE:orbhold-accounts>")
    set_target_properties(web_load PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(web_load orbhold-web orbhold-accounts)
    add_dependencies(benchmarks web_load)
endif()
