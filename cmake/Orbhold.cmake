# Build helpers shared by every folder.
#
# orb_library([NAME n] [KIND product|testing|tool] [DEPS ...] [TEST_DEPS ...] [TEST_GROUP g])
#   Makes a library from the *.cpp files of the current folder (not *_test.cpp). Its name is the folder's
#   path with "/" turned into "_" (pombrel/ptlog -> pombrel_ptlog). Without sources it is an INTERFACE
#   library. Its files are compiled ORB_UNITY to a unit, as the tests are (below), except a card set's
#   (kestrane/spells/<set>: each card file is a unit of its own) and a file given options of its own. Its *_test.cpp files join the test program of its top folder (or of TEST_GROUP).
#   KIND says whom it serves: the program (product, the default), tests, fuzz targets, benchmarks and test
#   tools only (testing; a library whose name ends in "testing" is always one), or the build's tools
#   (tool, the default under tools/). A product library lists only product libraries of its own layer or
#   below (ORB_LAYERS) among its DEPS; orb_check_products() stops the configuration otherwise. TEST_DEPS
#   may name any library.
#
# orb_add_subfolders()
#   Adds every sub-folder of the current folder that has a CMakeLists.txt (one library each). Links between
#   libraries are resolved when the build is generated, so the order does not matter.
#
# orb_finish_tests()
#   Called once at the end: one GoogleTest program per test group, registered with CTest as ORB_TEST_SHARDS
#   shards (run one test with the program itself and --gtest_filter). The test files of one folder are
#   compiled ORB_UNITY to a unit: they see mostly the same headers, and reading those again for each file
#   was half the build. So names at file scope (anonymous namespaces, static functions, using declarations,
#   macros) must not clash between the files of one folder, tests and library files alike.

# The tests that draw on a real X server run through ORB_XVFB_RUN (xvfb-run's options): each gets a server
# whose free display number Xvfb chooses, so that runs side by side on one machine never share one.
find_program(ORB_XVFB Xvfb)
if(ORB_XVFB)
    set(ORB_XVFB_RUN "${PROJECT_SOURCE_DIR}/cmake/xvfb_run.sh")
else()
    set(ORB_XVFB_RUN "")
endif()
# The root of the folders of the same path on every machine that shots show (tools/golden/fixed_folder.h).
# A shot test sees one of its own there (ORB_XVFB_RUN -f), so runs side by side never share it.
set(ORB_FIXED_SHOT_ROOT "/tmp/orbhold-shots")

# The build's home is written by the shot programs (their logs) and read by the start checks and the install
# check, which must see only their own program's lines and a home that holds still. A test that writes there
# takes one of ORB_HOME_LOG_SLOTS locks, in turn (orb_home_logs_writer_lock), so that those tests run beside
# each other, each on a display and in a fixed folder of its own; a test that reads it takes them all
# (ORB_HOME_LOGS_ALL) and runs while none of them does.
set(ORB_HOME_LOG_SLOTS 4)
set(ORB_HOME_LOGS_ALL "")
foreach(slot RANGE 1 ${ORB_HOME_LOG_SLOTS})
    list(APPEND ORB_HOME_LOGS_ALL orb_home_logs_${slot})
endforeach()
set_property(GLOBAL PROPERTY ORB_HOME_LOG_NEXT 0)
function(orb_home_logs_writer_lock out)
    get_property(next GLOBAL PROPERTY ORB_HOME_LOG_NEXT)
    math(EXPR slot "${next} % ${ORB_HOME_LOG_SLOTS} + 1")
    math(EXPR next "${next} + 1")
    set_property(GLOBAL PROPERTY ORB_HOME_LOG_NEXT ${next})
    set(${out} orb_home_logs_${slot} PARENT_SCOPE)
endfunction()

set_property(GLOBAL PROPERTY ORB_TEST_GROUPS "")
set(ORB_TEST_SHARDS 4 CACHE STRING "How many CTest entries each test program is split into")
set(ORB_UNITY 8 CACHE STRING "How many source files of one folder are compiled as one unit, a library's or its tests' (1: each alone)")

function(orb_library)
    cmake_parse_arguments(ARG "" "NAME;KIND;TEST_GROUP" "DEPS;TEST_DEPS" ${ARGN})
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
    if(name MATCHES "testing$")
        set(kind testing)
    elseif(ARG_KIND)
        set(kind ${ARG_KIND})
    elseif(rel MATCHES "^tools/")
        set(kind tool)
    else()
        set(kind product)
    endif()
    if(NOT kind MATCHES "^(product|testing|tool)$")
        message(FATAL_ERROR "${name}: KIND is product, testing or tool, not \"${kind}\"")
    endif()
    orb_record_target_(${name} ${kind} "${rel}" "${ARG_DEPS}" "${srcs}")
    if(srcs)
        add_library(${name} STATIC ${srcs})
        orb_only_when_needed_(${name} ${kind})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
        # A card set's files register their cards each in its own unit, as a new set's author expects.
        if(ORB_UNITY GREATER 1 AND NOT rel MATCHES "^kestrane/spells/[^_/][^/]*$")
            # Once the folder's CMakeLists.txt is read, which may give a file options of its own.
            cmake_language(EVAL CODE "cmake_language(DEFER CALL orb_unity_library_ [[${name}]])")
        endif()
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

# A program. orb_executable(name [PRODUCT] SOURCES ... DEPS ...)
#   PRODUCT: a program of the product (the client, the headless client, the servers), held to the rule of a
#   product library. Without it the program is a tool: a test helper, a shot program, a generator.
function(orb_executable name)
    cmake_parse_arguments(ARG "PRODUCT" "" "SOURCES;DEPS" ${ARGN})
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set(kind tool)
    if(ARG_PRODUCT)
        set(kind product)
    endif()
    set(srcs "")
    foreach(src ${ARG_SOURCES})
        get_filename_component(src "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND srcs "${src}")
    endforeach()
    orb_record_target_(${name} ${kind} "${rel}" "${ARG_DEPS}" "${srcs}")
    add_executable(${name} ${ARG_SOURCES})
    orb_only_when_needed_(${name} ${kind})
    if(kind STREQUAL "tool")
        orb_light_test_code_(${name})
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

# A sanitized build compiles the own files of the test tools and the fuzz replays with less optimisation than
# the libraries' -O1: they drive the libraries and do little themselves. gcc takes -Og, which inlines less,
# compiles them in about 0.7 of the time and keeps the warnings that need the optimiser's flow analysis (-O0
# would not). clang's -Og is its -O1, and its warnings do not depend on the optimiser: it takes -O0, about 0.4
# of the time.
function(orb_light_test_code_ target)
    if(ORB_SANITIZE)
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            target_compile_options(${target} PRIVATE -O0)
        else()
            target_compile_options(${target} PRIVATE -Og)
        endif()
    endif()
endfunction()

# Without the tests, a tool or a testing library is built only when what is built needs it (the generators
# of the home's art, cards, decks and boards).
function(orb_only_when_needed_ name kind)
    if(NOT BUILD_TESTING AND NOT kind STREQUAL "product")
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
endfunction()

# What orb_check_products() needs of each library and program: its kind, folder, DEPS and sources.
function(orb_record_target_ name kind folder deps srcs)
    set_property(GLOBAL APPEND PROPERTY ORB_TARGETS ${name})
    set_property(GLOBAL PROPERTY ORB_KIND_${name} ${kind})
    set_property(GLOBAL PROPERTY ORB_FOLDER_${name} "${folder}")
    set_property(GLOBAL PROPERTY ORB_DEPS_${name} "${deps}")
    set_property(GLOBAL PROPERTY ORB_SOURCES_${name} "${srcs}")
endfunction()

# The layer of a folder: the index in ORB_LAYERS of the group that holds its top folder, -1 for none.
function(orb_layer_of_ folder out)
    string(REGEX REPLACE "/.*$" "" top "${folder}")
    set(index 0)
    foreach(layer ${ORB_LAYERS})
        string(REPLACE "," ";" tops "${layer}")
        if(top IN_LIST tops)
            set(${out} ${index} PARENT_SCOPE)
            return()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} -1 PARENT_SCOPE)
endfunction()

# Called once all folders are added. Stops the configuration when a product library or program lists a
# testing library or a tool among its DEPS (the program would link code that serves only tests), or a
# library of a higher layer (ORB_LAYERS: the top folders' layers, lowest first, "a,b" for folders of one
# layer). Then writes ORB_SOURCES_MANIFEST, what the include checks read: one line per source file of a
# library or program, "<kind> <path from the source folder>".
set(ORB_SOURCES_MANIFEST "${PROJECT_BINARY_DIR}/orb_generated/orb_sources.txt")
function(orb_check_products)
    get_property(targets GLOBAL PROPERTY ORB_TARGETS)
    set(faults "")
    set(manifest "")
    foreach(target ${targets})
        get_property(kind GLOBAL PROPERTY ORB_KIND_${target})
        get_property(folder GLOBAL PROPERTY ORB_FOLDER_${target})
        get_property(srcs GLOBAL PROPERTY ORB_SOURCES_${target})
        foreach(src ${srcs})
            file(RELATIVE_PATH src "${PROJECT_SOURCE_DIR}" "${src}")
            string(APPEND manifest "${kind} ${src}\n")
        endforeach()
        if(NOT kind STREQUAL "product")
            continue()
        endif()
        orb_layer_of_("${folder}" layer)
        get_property(deps GLOBAL PROPERTY ORB_DEPS_${target})
        foreach(dep ${deps})
            get_property(dep_kind GLOBAL PROPERTY ORB_KIND_${dep})
            if(dep MATCHES "testing$" OR dep_kind STREQUAL "testing")
                string(APPEND faults "  ${target} (${folder}) is product but lists ${dep} among its DEPS, a testing "
                       "library that serves tests only: move what the product uses into a product library\n")
            elseif(dep_kind STREQUAL "tool")
                string(APPEND faults "  ${target} (${folder}) is product but lists ${dep} among its DEPS, a tool of "
                       "the build or the tests\n")
            elseif(dep_kind STREQUAL "product")
                get_property(dep_folder GLOBAL PROPERTY ORB_FOLDER_${dep})
                orb_layer_of_("${dep_folder}" dep_layer)
                if(layer GREATER_EQUAL 0 AND dep_layer GREATER layer)
                    string(APPEND faults "  ${target} (${folder}) lists ${dep} (${dep_folder}) among its DEPS, "
                           "a library of a higher layer: move what it uses down to its own layer\n")
                endif()
            endif()
        endforeach()
    endforeach()
    if(faults)
        message(FATAL_ERROR "The product must not link test code or reach up a layer:\n${faults}")
    endif()
    file(CONFIGURE OUTPUT "${ORB_SOURCES_MANIFEST}" CONTENT "${manifest}" @ONLY)
endfunction()

# The sources of a test program: each folder's test files in sorted runs of ORB_UNITY, a run of more
# than one compiled as one generated file that includes them. A new test file changes only its folder's
# units. The includes are relative to the source folder, so that the generated file is the same in every
# checkout and the compiler cache can share it.
function(orb_unity_sources_ group tests out)
    set(units "")
    set(folders "")
    foreach(test ${tests})
        get_filename_component(folder "${test}" DIRECTORY)
        list(APPEND folders "${folder}")
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(folder ${folders})
        set(files "")
        foreach(test ${tests})
            get_filename_component(dir "${test}" DIRECTORY)
            if(dir STREQUAL folder)
                list(APPEND files "${test}")
            endif()
        endforeach()
        list(SORT files)
        list(LENGTH files count)
        if(ORB_UNITY LESS_EQUAL 1 OR count EQUAL 1)
            list(APPEND units ${files})
            continue()
        endif()
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${folder}")
        string(REPLACE "/" "_" stem "${rel}")
        set(index 0)
        set(members "")
        while(files)
            set(content "// Generated: test files compiled as one unit.\n")
            set(taken 0)
            while(files AND taken LESS ORB_UNITY)
                list(POP_FRONT files test)
                file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${test}")
                string(APPEND content "#include \"${path}\"\n")
                set_source_files_properties("${test}" PROPERTIES HEADER_FILE_ONLY ON)
                list(APPEND units "${test}")
                list(APPEND members "${test}")
                math(EXPR taken "${taken} + 1")
            endwhile()
            set(unit "${PROJECT_BINARY_DIR}/orb_unity/${group}/${stem}_${index}.cpp")
            file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
            list(APPEND units "${unit}")
            string(MD5 key "${unit}")
            set_property(GLOBAL APPEND PROPERTY ORB_UNITY_UNITS "${unit}")
            set_property(GLOBAL PROPERTY ORB_UNITY_MEMBERS_${key} "${members}")
            set(members "")
            math(EXPR index "${index} + 1")
        endwhile()
    endforeach()
    set(${out} "${units}" PARENT_SCOPE)
endfunction()

# Compiles a library's files in sorted runs of ORB_UNITY, each run one generated file that includes them by
# their path under the source folder (the same in every checkout, for the compiler cache). A file with
# options, definitions or include folders of its own is compiled alone, as it was written to be.
function(orb_unity_library_ name)
    get_property(srcs GLOBAL PROPERTY ORB_SOURCES_${name})
    get_property(folder GLOBAL PROPERTY ORB_FOLDER_${name})
    set(files "")
    foreach(src ${srcs})
        set(own "")
        foreach(property COMPILE_OPTIONS COMPILE_FLAGS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES)
            get_source_file_property(value "${src}" ${property})
            if(value)
                set(own 1)
            endif()
        endforeach()
        if(NOT own)
            list(APPEND files "${src}")
        endif()
    endforeach()
    list(SORT files)
    list(LENGTH files count)
    if(count LESS 2)
        return()
    endif()
    string(REPLACE "/" "_" stem "${folder}")
    # Runs of about equal size: nine files are two units of five and four, not eight and one.
    math(EXPR units "(${count} + ${ORB_UNITY} - 1) / ${ORB_UNITY}")
    set(index 0)
    while(files)
        math(EXPR size "(${count} + ${units} - ${index} - 1) / (${units} - ${index})")
        math(EXPR count "${count} - ${size}")
        set(content "// Generated: library files compiled as one unit.\n")
        foreach(taken RANGE 1 ${size})
            list(POP_FRONT files src)
            file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${src}")
            string(APPEND content "#include \"${path}\"\n")
            set_source_files_properties("${src}" PROPERTIES HEADER_FILE_ONLY ON)
        endforeach()
        set(unit "${PROJECT_BINARY_DIR}/orb_unity/libraries/${stem}_${index}.cpp")
        file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
        target_sources(${name} PRIVATE "${unit}")
        math(EXPR index "${index} + 1")
    endwhile()
    # A type of an anonymous namespace in a member of a named one, harmless within one file, is warned
    # about by gcc once that file is included (clang has no such warning, nor its switch).
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# A test file's own definitions (the paths of the programs only its tests start, set once every folder is
# added) go to the unit that compiles it.
function(orb_unity_definitions_)
    get_property(units GLOBAL PROPERTY ORB_UNITY_UNITS)
    foreach(unit ${units})
        string(MD5 key "${unit}")
        get_property(members GLOBAL PROPERTY ORB_UNITY_MEMBERS_${key})
        foreach(member ${members})
            get_source_file_property(definitions "${member}" COMPILE_DEFINITIONS)
            if(definitions)
                set_property(SOURCE "${unit}" APPEND PROPERTY COMPILE_DEFINITIONS ${definitions})
            endif()
        endforeach()
    endforeach()
endfunction()

# orb_test_entry(GROUP g NAME n FILTER pattern [SERIAL])
#   The tests of group g that the GoogleTest filter names run as a CTest entry of their own, g_n, and not in
#   the group's shards: a slow fixture runs beside the shards instead of lengthening one of them, and is run
#   alone by its name (ctest -R g_n). SERIAL: ctest runs it while no other test runs (a measure of time).
function(orb_test_entry)
    cmake_parse_arguments(ARG "SERIAL" "GROUP;NAME;FILTER" "" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY ORB_TEST_ENTRIES_${ARG_GROUP} "${ARG_NAME}=${ARG_FILTER}")
    if(ARG_SERIAL)
        set_property(GLOBAL APPEND PROPERTY ORB_TEST_SERIAL_ENTRIES "${ARG_GROUP}_${ARG_NAME}")
    endif()
endfunction()

function(orb_finish_tests)
    # After the deferred calls of the folders, which set those definitions.
    cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL orb_unity_definitions_)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/orb_generated/orb_test_paths.h" CONTENT
         "#pragma once\n#define ORB_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\"\n#define ORB_BINARY_DIR \"${PROJECT_BINARY_DIR}\"\n")
    get_property(groups GLOBAL PROPERTY ORB_TEST_GROUPS)
    list(REMOVE_DUPLICATES groups)
    foreach(group ${groups})
        get_property(tests GLOBAL PROPERTY ORB_TESTS_${group})
        get_property(libs GLOBAL PROPERTY ORB_TEST_LIBS_${group})
        list(REMOVE_DUPLICATES libs)
        orb_unity_sources_(${group} "${tests}" units)
        add_executable(${group}_tests ${units})
        target_link_libraries(${group}_tests PRIVATE ${libs} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
        target_include_directories(${group}_tests PRIVATE "${PROJECT_SOURCE_DIR}")
        if(ORB_UNITY GREATER 1)
            # A fixture in an anonymous namespace is what a test file has; in a unit it is in an included file.
            target_compile_options(${group}_tests PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        endif()
        if(ORB_SANITIZE)
            # Test code is mostly expanded assertion macros; optimising it costs minutes and buys nothing.
            target_compile_options(${group}_tests PRIVATE -O0)
        endif()
        # The two paths live in a generated header that only the tests needing them include, so every other
        # test file compiles the same in any checkout and the compiler cache can share it.
        target_include_directories(${group}_tests PRIVATE "${PROJECT_BINARY_DIR}/orb_generated")
        # A sound-device stand-in (SDL's dummy driver) for every test: the tests that mean a machine without
        # sound name a driver of their own.
        # The entries of their own (orb_test_entry), left out of the shards.
        get_property(entries GLOBAL PROPERTY ORB_TEST_ENTRIES_${group})
        set(left_out "")
        set(left_out_sep "")
        foreach(entry ${entries})
            string(REGEX REPLACE "=.*" "" name "${entry}")
            string(REGEX REPLACE "^[^=]*=" "" filter "${entry}")
            add_test(NAME ${group}_${name} COMMAND ${group}_tests "--gtest_filter=${filter}"
                     WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
            set_tests_properties(${group}_${name} PROPERTIES TIMEOUT 900 ENVIRONMENT
                "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
            get_property(serial GLOBAL PROPERTY ORB_TEST_SERIAL_ENTRIES)
            if("${group}_${name}" IN_LIST serial)
                set_tests_properties(${group}_${name} PROPERTIES RUN_SERIAL TRUE)
            endif()
            string(APPEND left_out "${left_out_sep}${filter}")
            set(left_out_sep ":")
        endforeach()
        set(shard_filter "")
        if(left_out)
            set(shard_filter ";GTEST_FILTER=-${left_out}")
        endif()
        # A few shards per program rather than one process per test: starting a sanitized program costs
        # more than most tests, and the shards still keep every core busy. A group may ask for more
        # (ORB_TEST_SHARDS_<group>), so that none of its shards takes minutes.
        get_property(shards GLOBAL PROPERTY ORB_TEST_SHARDS_${group})
        if(NOT shards)
            set(shards ${ORB_TEST_SHARDS})
        endif()
        foreach(shard RANGE 1 ${shards})
            math(EXPR index "${shard} - 1")
            add_test(NAME ${group}_tests_${shard} COMMAND ${group}_tests WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
            # A sanitized shard on two cores beside the other tests may take minutes: its own time limit.
            set_tests_properties(${group}_tests_${shard} PROPERTIES TIMEOUT 900 ENVIRONMENT
                "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}${shard_filter}")
        endforeach()
    endforeach()
endfunction()

# Pictures compared with golden hashes (the shot tests and the art they show) are drawn with only the fonts
# scripts/install-deps installs, whatever else the machine or the user has: pass this file to those
# programs as FONTCONFIG_FILE.
set(ORB_FONTCONFIG_CACHE "${PROJECT_BINARY_DIR}/fontconfig/cache")
set(ORB_SHOT_FONTCONFIG "${PROJECT_BINARY_DIR}/fontconfig/fonts.conf")
configure_file("${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in" "${ORB_SHOT_FONTCONFIG}" @ONLY)

# A program's command line: its version (for --version), and with the tests a check that it answers --help
# and --version, and refuses an unknown option and each malformed one given (a quoted list of its words)
# with one line and exit code 2.   orb_command_line(program "--port abc" ...)
function(orb_command_line name)
    target_compile_definitions(${name} PRIVATE ORB_VERSION="${PROJECT_VERSION}")
    if(BUILD_TESTING)
        add_test(NAME ${name}_command_line
                 COMMAND "${PROJECT_SOURCE_DIR}/cmake/command_line_check.sh" $<TARGET_FILE:${name}> "${PROJECT_VERSION}" ${ARGN})
    endif()
endfunction()
