# Build helpers shared by every folder.
#
# orb_library([NAME n] [DEPS ...] [TEST_DEPS ...] [TEST_GROUP g])
#   Makes a library from the *.cpp files of the current folder (not *_test.cpp). Its name is the folder's
#   path with "/" turned into "_" (pombrel/ptlog -> pombrel_ptlog). Without sources it is an INTERFACE
#   library. Its *_test.cpp files join the test program of its top folder (or of TEST_GROUP).
#
# orb_add_subfolders()
#   Adds every sub-folder of the current folder that has a CMakeLists.txt (one library each). Links between
#   libraries are resolved when the build is generated, so the order does not matter.
#
# orb_finish_tests()
#   Called once at the end: one GoogleTest program per test group, registered with CTest as ORB_TEST_SHARDS
#   shards (run one test with the program itself and --gtest_filter).

set_property(GLOBAL PROPERTY ORB_TEST_GROUPS "")
set(ORB_TEST_SHARDS 4 CACHE STRING "How many CTest entries each test program is split into")

function(orb_library)
    cmake_parse_arguments(ARG "" "NAME;TEST_GROUP" "DEPS;TEST_DEPS" ${ARGN})
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    if(ARG_NAME)
        set(name ${ARG_NAME})
    else()
        string(REPLACE "/" "_" name "${rel}")
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
    if(tests)
        list(REMOVE_ITEM srcs ${tests})
    endif()
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    if(tests)
        if(ARG_TEST_GROUP)
            set(group ${ARG_TEST_GROUP})
        else()
            string(REGEX REPLACE "/.*$" "" group "${rel}")
        endif()
        set_property(GLOBAL APPEND PROPERTY ORB_TEST_GROUPS ${group})
        set_property(GLOBAL APPEND PROPERTY ORB_TESTS_${group} ${tests})
        set_property(GLOBAL APPEND PROPERTY ORB_TEST_LIBS_${group} ${name} ${ARG_TEST_DEPS})
    endif()
    set(ORB_LIBRARY_NAME ${name} PARENT_SCOPE)
endfunction()

function(orb_add_subfolders)
    file(GLOB lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
    list(SORT lists)
    foreach(list ${lists})
        get_filename_component(dir "${list}" DIRECTORY)
        add_subdirectory("${dir}")
    endforeach()
endfunction()

# A small program (test helpers, tools). orb_executable(name SOURCES ... DEPS ...)
function(orb_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

function(orb_finish_tests)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/orb_generated/orb_test_paths.h" CONTENT
         "#pragma once\n#define ORB_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\"\n#define ORB_BINARY_DIR \"${PROJECT_BINARY_DIR}\"\n")
    get_property(groups GLOBAL PROPERTY ORB_TEST_GROUPS)
    list(REMOVE_DUPLICATES groups)
    foreach(group ${groups})
        get_property(tests GLOBAL PROPERTY ORB_TESTS_${group})
        get_property(libs GLOBAL PROPERTY ORB_TEST_LIBS_${group})
        list(REMOVE_DUPLICATES libs)
        add_executable(${group}_tests ${tests})
        target_link_libraries(${group}_tests PRIVATE ${libs} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
        target_include_directories(${group}_tests PRIVATE "${PROJECT_SOURCE_DIR}")
        if(ORB_SANITIZE)
            # Test code is mostly expanded assertion macros; optimising it costs minutes and buys nothing.
            target_compile_options(${group}_tests PRIVATE -O0)
        endif()
        # The two paths live in a generated header that only the tests needing them include, so every other
        # test file compiles the same in any checkout and the compiler cache can share it.
        target_include_directories(${group}_tests PRIVATE "${PROJECT_BINARY_DIR}/orb_generated")
        # A few shards per program rather than one process per test: starting a sanitized program costs
        # more than most tests, and the shards still keep every core busy.
        foreach(shard RANGE 1 ${ORB_TEST_SHARDS})
            math(EXPR index "${shard} - 1")
            add_test(NAME ${group}_tests_${shard} COMMAND ${group}_tests WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
            set_tests_properties(${group}_tests_${shard} PROPERTIES ENVIRONMENT
                "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ORB_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
        endforeach()
    endforeach()
endfunction()

# Pictures compared with golden hashes (the shot tests and the art they show) are drawn with only the fonts
# scripts/install-deps installs, whatever else the machine or the user has: pass this file to those
# programs as FONTCONFIG_FILE.
set(ORB_FONTCONFIG_CACHE "${PROJECT_BINARY_DIR}/fontconfig/cache")
set(ORB_SHOT_FONTCONFIG "${PROJECT_BINARY_DIR}/fontconfig/fonts.conf")
configure_file("${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in" "${ORB_SHOT_FONTCONFIG}" @ONLY)
