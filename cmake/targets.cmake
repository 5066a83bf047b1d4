include(GoogleTest)

# Every .cpp under FOLDERS (default: the current folder), less those whose path matches EXCLUDE.
function(glimmock_sources result folders exclude)
    if(NOT folders)
        set(folders .)
    endif()
    list(TRANSFORM folders APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folders})
    if(exclude)
        list(FILTER sources EXCLUDE REGEX ${exclude})
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Records the FOLDERS that TARGET was made from, so that the layer check knows whose headers they hold.
function(glimmock_own_folders target folders)
    if(NOT folders)
        set(folders .)
    endif()
    list(TRANSFORM folders PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    foreach(folder ${folders})
        cmake_path(NORMAL_PATH folder)
        string(REGEX REPLACE "/$" "" folder ${folder})
        set_property(TARGET ${target} APPEND PROPERTY GLIMMOCK_FOLDERS ${folder})
    endforeach()
endfunction()

# glimmock_library(<name> [FOLDERS ...] [EXCLUDE <regex>] [PUBLIC <libraries>] [PRIVATE <libraries>])
function(glimmock_library name)
    cmake_parse_arguments(arg "" EXCLUDE "FOLDERS;PUBLIC;PRIVATE" ${ARGN})
    glimmock_sources(sources "${arg_FOLDERS}" "${arg_EXCLUDE}")
    add_library(${name} STATIC ${sources})
    glimmock_own_folders(${name} "${arg_FOLDERS}")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# glimmock_test_headers(<name> [FOLDERS ...] LINK <libraries>): helpers written only in headers, which tests of
# other folders link to include them.
function(glimmock_test_headers name)
    cmake_parse_arguments(arg "" "" "FOLDERS;LINK" ${ARGN})
    add_library(${name} INTERFACE)
    glimmock_own_folders(${name} "${arg_FOLDERS}")
    target_link_libraries(${name} INTERFACE ${arg_LINK})
endfunction()

# glimmock_test(<name> [FOLDERS ...] [EXCLUDE <regex>] LINK <libraries>)
# CTest runs each case in a process of its own, and test_support's main() resets the game's statics before each
# case, so that none leaks into the next even when one process runs several.
function(glimmock_test name)
    cmake_parse_arguments(arg "" EXCLUDE "FOLDERS;LINK" ${ARGN})
    glimmock_sources(sources "${arg_FOLDERS}" "${arg_EXCLUDE}")
    add_executable(${name} ${sources})
    glimmock_own_folders(${name} "${arg_FOLDERS}")
    target_link_libraries(${name} PRIVATE ${arg_LINK} test_support)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX ${name}. NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 900)
    add_dependencies(${name} content)
    add_dependencies(tests ${name})
    if(name MATCHES "^(host_|desktop_test$)")
        add_dependencies(threaded_tests ${name})
    endif()
endfunction()

# glimmock_bench(<name> [FOLDERS ...] LINK <libraries>): a program that prints "name value unit" lines.
function(glimmock_bench name)
    cmake_parse_arguments(arg "" "" "FOLDERS;LINK" ${ARGN})
    glimmock_sources(sources "${arg_FOLDERS}" "")
    add_executable(${name} ${sources})
    glimmock_own_folders(${name} "${arg_FOLDERS}")
    target_link_libraries(${name} PRIVATE ${arg_LINK} bench_support)
    add_dependencies(${name} content)
    add_dependencies(benchmarks ${name})
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt.
function(glimmock_add_subfolders)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
    foreach(list ${lists})
        cmake_path(GET list PARENT_PATH folder)
        if(folder)
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

add_custom_target(tests)
# The tests of the code that hands work between threads, which the thread sanitizer runs: the launcher's, whose
# test programs are named host_*, and the desktop layer's, which draws sprites on a thread of its own.
add_custom_target(threaded_tests)
add_custom_target(benchmarks)

# Everything that the build generates into content/.
add_custom_target(content ALL)
