# Helpers shared by the folders' CMakeLists: one library per folder, warnings on.

set(KOLVETRA_WARNINGS -Wall -Wextra -Wpedantic)
if(KOLVETRA_UNITY)
    # A batch includes the source files, so GCC takes a test fixture in an anonymous
    # namespace for one declared in a header and warns about every test derived from it.
    list(APPEND KOLVETRA_WARNINGS -Wno-subobject-linkage)
endif()

# kolvetra_library(<name> [SOURCES <files...>] [DEPS <targets...>])
# Creates the library kolvetra_<name> (static, or an interface library while the folder
# has no sources yet). The repository root is the include root: "map/xml/TGMXml.h".
function(kolvetra_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    set(target kolvetra_${name})
    if(ARG_SOURCES)
        add_library(${target} STATIC ${ARG_SOURCES})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_compile_options(${target} PRIVATE ${KOLVETRA_WARNINGS})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# kolvetra_test(<name> SOURCES <files...> [LIBS <targets...>] [DEFINITIONS <defs...>]
#               [DEPENDS <targets...>] [SERIAL] [WHOLE] [TIMEOUT s])
# A GoogleTest executable registered with CTest. Every case runs as its own CTest test
# unless WHOLE is given (browser suites, where starting the engine per case costs too much).
# Tests run offscreen; SERIAL keeps them from running beside other tests. With
# KOLVETRA_UNITY the suites of one folder (other than WHOLE ones) join one executable
# named after the folder; the cases and their CTest names stay the same.
function(kolvetra_test name)
    cmake_parse_arguments(ARG "SERIAL;WHOLE" "TIMEOUT" "SOURCES;LIBS;DEFINITIONS;DEPENDS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(KOLVETRA_UNITY AND NOT ARG_WHOLE)
        _kolvetra_test_group(${ARG_SERIAL} ${ARG_TIMEOUT} SOURCES ${ARG_SOURCES}
            LIBS ${ARG_LIBS} DEFINITIONS ${ARG_DEFINITIONS} DEPENDS ${ARG_DEPENDS})
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    _kolvetra_test_target(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    if(ARG_WHOLE)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
        if(ARG_SERIAL)
            set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
        endif()
    else()
        _kolvetra_test_discover(${name} ${ARG_SERIAL} ${ARG_TIMEOUT})
    endif()
endfunction()

# What every test executable shares: the test main and support, warnings, and in the quick
# build from clean, test code left unoptimised (it is mostly the test framework's macros).
function(_kolvetra_test_target target)
    target_compile_options(${target} PRIVATE ${KOLVETRA_WARNINGS})
    target_link_libraries(${target} PRIVATE kolvetra_testsupport)
    if(KOLVETRA_UNITY)
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

function(_kolvetra_test_discover target serial timeout)
    set(props TIMEOUT ${timeout})
    if(serial)
        list(APPEND props RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# Adds one suite to its folder's executable (a separate one for SERIAL suites), created on
# the folder's first suite. All its sources form one compilation unit, so two files of a
# folder that define the same name fail to compile instead of clashing unnoticed.
function(_kolvetra_test_group serial timeout)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINITIONS;DEPENDS" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" group "suites_${folder}")
    if(serial)
        string(APPEND group "_serial")
    endif()
    if(NOT TARGET ${group})
        add_executable(${group})
        _kolvetra_test_target(${group})
        set_target_properties(${group} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
        set_property(TARGET ${group} PROPERTY KOLVETRA_TIMEOUT ${timeout})
        cmake_language(EVAL CODE
            "cmake_language(DEFER CALL _kolvetra_test_group_done ${group} \"${serial}\")")
    endif()
    get_target_property(longest ${group} KOLVETRA_TIMEOUT)
    if(timeout GREATER longest)
        set_property(TARGET ${group} PROPERTY KOLVETRA_TIMEOUT ${timeout})
    endif()
    target_sources(${group} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${group} PRIVATE ${ARG_LIBS})
    target_compile_definitions(${group} PRIVATE ${ARG_DEFINITIONS})
    if(ARG_DEPENDS)
        add_dependencies(${group} ${ARG_DEPENDS})
    endif()
endfunction()

function(_kolvetra_test_group_done group serial)
    get_target_property(timeout ${group} KOLVETRA_TIMEOUT)
    _kolvetra_test_discover(${group} "${serial}" ${timeout})
endfunction()

# kolvetra_link_map_host(<executable> [DIRECT])
# Lets <executable> run the map component's browser host library, which takes the
# component's symbols from the program: the program exports its symbols and holds every
# member of kolvetra_map, used by the program itself or not. Without DIRECT the library
# is only built beside the executable and loaded on first use; DIRECT links it, so that
# its host is registered before main (tests and benchmarks of the real browser).
function(kolvetra_link_map_host target)
    cmake_parse_arguments(ARG "DIRECT" "" "" ${ARGN})
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
    target_link_options(${target} PRIVATE
        "LINKER:--whole-archive" "$<TARGET_FILE:kolvetra_map>" "LINKER:--no-whole-archive")
    if(ARG_DIRECT)
        # Nothing in the program calls the library: it is needed for its registration.
        target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
        target_link_libraries(${target} PRIVATE kolvetra_map_webengine kolvetra_map)
    else()
        target_link_libraries(${target} PRIVATE kolvetra_map)
        add_dependencies(${target} kolvetra_map_webengine)
    endif()
endfunction()
