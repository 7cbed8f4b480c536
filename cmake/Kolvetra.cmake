# Helpers shared by the folders' CMakeLists: one library per folder, warnings on.

set(KOLVETRA_WARNINGS -Wall -Wextra -Wpedantic)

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

# kolvetra_test(<name> SOURCES <files...> [LIBS <targets...>] [SERIAL] [WHOLE] [TIMEOUT s])
# A GoogleTest executable registered with CTest. Every case runs as its own CTest test
# unless WHOLE is given (browser suites, where starting the engine per case costs too much).
# Tests run offscreen; SERIAL keeps them from running beside other tests.
function(kolvetra_test name)
    cmake_parse_arguments(ARG "SERIAL;WHOLE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${KOLVETRA_WARNINGS})
    target_link_libraries(${name} PRIVATE kolvetra_testsupport ${ARG_LIBS})
    # The shared test main sets the offscreen platform and the engine's sandbox switch.
    if(ARG_WHOLE)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
        if(ARG_SERIAL)
            set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
        endif()
    else()
        set(props TIMEOUT ${ARG_TIMEOUT})
        if(ARG_SERIAL)
            list(APPEND props RUN_SERIAL TRUE)
        endif()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
    endif()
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
