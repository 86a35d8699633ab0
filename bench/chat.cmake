# The chat server under load (a program of its own, not a Google Benchmark): game messages between 100
# pairs of clients through a private server. Needs the chat server module.
if(TARGET orbhold_chat_module)
    add_executable(chat_load ${CMAKE_CURRENT_LIST_DIR}/chat_load.cpp)
    target_link_libraries(chat_load PRIVATE pombrel_ptcommservice OpenSSL::SSL OpenSSL::Crypto)
    target_include_directories(chat_load PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_definitions(chat_load PRIVATE ORB_CHAT_MODULE="$<TARGET_FILE:orbhold_chat_module>"
                                                 ORB_ACCOUNTS_TOOL="$<TARGET_FILE:orbhold-accounts>")
    set_target_properties(chat_load PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(chat_load orbhold_chat_module orbhold-accounts)
    add_dependencies(benchmarks chat_load)
endif()

# The lobby under load (a program of its own, not run by CI): 500 lobby clients chatting in the realms of a
# private server. Run by scripts/lobby-load.
if(TARGET orbhold_chat_module)
    add_executable(lobby_load ${CMAKE_CURRENT_LIST_DIR}/lobby_load.cpp)
    target_link_libraries(lobby_load PRIVATE pombrel_ptcommservice OpenSSL::SSL OpenSSL::Crypto)
    target_include_directories(lobby_load PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_definitions(lobby_load PRIVATE ORB_CHAT_MODULE="$<TARGET_FILE:orbhold_chat_module>"
                                                  ORB_ACCOUNTS_TOOL="$<TARGET_FILE:orbhold-accounts>")
    set_target_properties(lobby_load PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(lobby_load orbhold_chat_module orbhold-accounts)
    add_dependencies(benchmarks lobby_load)
endif()

# An evening on one chat server or several linked ones over one PostgreSQL store (a program of its own):
# players in the realms, games, logins and game starts arriving. Built with the rest, so that CI runs a small
# evening (the CTest entry evening_load_small); the big one is run by hand (README).
if(TARGET orbhold_chat_module)
    add_executable(evening_load ${CMAKE_CURRENT_LIST_DIR}/evening_load.cpp)
    target_link_libraries(evening_load PRIVATE pombrel_ptcommservice servers_accounts OpenSSL::SSL OpenSSL::Crypto
                                               GTest::gtest)
    target_include_directories(evening_load PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_definitions(evening_load PRIVATE ORB_CHAT_MODULE="$<TARGET_FILE:orbhold_chat_module>"
                                                    ORB_ACCOUNTS_TOOL="$<TARGET_FILE:orbhold-accounts>")
    add_dependencies(evening_load orbhold_chat_module orbhold-accounts)
    add_test(NAME evening_load_small
             COMMAND evening_load --players 300 --games 100 --servers 2 --seconds 15 --turn 2 --workers 2
                     --addresses 4 --realms 3 --chat-every 10 --logins-per-second 2 --game-turns 4)
    set_tests_properties(evening_load_small PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()

# A burst of logins (a program of its own, not run by CI): 200 clients logging in at once to a private server,
# each coming back a second after a refusal as the client's renewal does.
if(TARGET orbhold_chat_module)
    add_executable(login_burst ${CMAKE_CURRENT_LIST_DIR}/login_burst.cpp)
    target_link_libraries(login_burst PRIVATE pombrel_ptcommservice OpenSSL::SSL OpenSSL::Crypto)
    target_include_directories(login_burst PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_definitions(login_burst PRIVATE ORB_CHAT_MODULE="$<TARGET_FILE:orbhold_chat_module>"
                                                   ORB_ACCOUNTS_TOOL="$<TARGET_FILE:orbhold-accounts>")
    set_target_properties(login_burst PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(login_burst orbhold_chat_module orbhold-accounts)
    add_dependencies(benchmarks login_burst)
endif()

# TLS handshakes without end from one address (a program of its own, not run by CI): a player's round trip
# quiet and while another address floods the chat port or the link port with handshakes.
if(TARGET orbhold_chat_module)
    add_executable(handshake_flood ${CMAKE_CURRENT_LIST_DIR}/handshake_flood.cpp)
    target_link_libraries(handshake_flood PRIVATE pombrel_ptcommservice OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
    target_include_directories(handshake_flood PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_definitions(handshake_flood PRIVATE ORB_CHAT_MODULE="$<TARGET_FILE:orbhold_chat_module>"
                                                       ORB_ACCOUNTS_TOOL="$<TARGET_FILE:orbhold-accounts>")
    set_target_properties(handshake_flood PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(handshake_flood orbhold_chat_module orbhold-accounts)
    add_dependencies(benchmarks handshake_flood)
endif()
