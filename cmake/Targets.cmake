# How a folder becomes a target. In all of these, USES names our own targets, and PACKAGES names pkg-config modules.

# The checksum file stands for the header in ccache's key, so that several checkouts share their objects.
function(kiln_add_precompiled_header name)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
    separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}} ${ARGN}")
    set(header ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
    set(output ${PROJECT_BINARY_DIR}/${name}.pch)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_CXX_COMPILER} ${flags} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
                -x c++-header ${header} -MD -MF ${output}.d -o ${output}
        COMMAND ${CMAKE_CXX_COMPILER} ${flags} -E -P -x c++-header ${header} | sha256sum > ${output}.sum
        DEPENDS ${header}
        DEPFILE ${output}.d
        COMMENT "Precompiling the ${name} headers")
    add_custom_target(kiln_${name}_pch DEPENDS ${output})
endfunction()
kiln_add_precompiled_header(common)
kiln_add_precompiled_header(tests -DKILN_PRECOMPILE_TESTS)

function(kiln_use_precompiled_header target name)
    add_dependencies(${target} kiln_${name}_pch)
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include-pch ${name}.pch>")
endfunction()

function(kiln_link_packages target)
    foreach(package IN LISTS ARGN)
        if(NOT TARGET PkgConfig::${package})
            pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${package})
        endif()
        target_link_libraries(${target} PRIVATE PkgConfig::${package})
    endforeach()
endfunction()

# kiln_library(NAME [USES ...] [PACKAGES ...]): a static library of every source in and below this folder but main.cpp.
function(kiln_library name)
    cmake_parse_arguments(arg "" "" "USES;PACKAGES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC
        ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/apps)
    target_link_libraries(${name} PUBLIC ${arg_USES})
    kiln_link_packages(${name} ${arg_PACKAGES})
    kiln_use_precompiled_header(${name} common)
endfunction()

# kiln_program(NAME [USES ...] [PACKAGES ...]): a program made of this folder's main.cpp.
function(kiln_program name)
    cmake_parse_arguments(arg "" "" "USES;PACKAGES" ${ARGN})
    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${arg_USES})
    kiln_link_packages(${name} ${arg_PACKAGES})
    kiln_use_precompiled_header(${name} common)
endfunction()

# kiln_tests(NAME [THREADED] [USES ...] [PACKAGES ...] [NEEDS ...]): a test program of the sources in this folder alone.
# NEEDS names targets to build first, such as the content. THREADED tests also run under TSan.
function(kiln_tests name)
    cmake_parse_arguments(arg "THREADED" "" "USES;PACKAGES;NEEDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${arg_USES} kiln_test_main)
    kiln_link_packages(${name} ${arg_PACKAGES})
    kiln_use_precompiled_header(${name} tests)
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    set(label plain)
    if(arg_THREADED)
        set(label threaded)
        add_dependencies(threaded_tests ${name})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label} TIMEOUT 600)
endfunction()

# Adds every folder below this one that has a CMakeLists.txt.
function(kiln_add_folders_below)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CMakeLists.txt)
    list(REMOVE_ITEM lists CMakeLists.txt)
    list(TRANSFORM lists REPLACE "/CMakeLists.txt$" "")
    list(SORT lists)
    foreach(folder IN LISTS lists)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# kiln_add_schemas(TARGET PUBLIC|PRIVATE SCHEMA...): compiles protobuf schemas, named relative to this folder, into TARGET.
# The generated code stays in this folder's own build folder, so that schemas of one name do not collide.
function(kiln_add_schemas target visibility)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
    list(TRANSFORM ARGN REPLACE "\\.proto$" "" OUTPUT_VARIABLE stems)
    list(TRANSFORM stems PREPEND ${generated}/)
    list(TRANSFORM stems APPEND .pb.cc OUTPUT_VARIABLE sources)
    list(TRANSFORM stems APPEND .pb.h OUTPUT_VARIABLE headers)
    add_custom_command(
        OUTPUT ${sources} ${headers}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
        COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/RunProtoc.cmake -- --proto_path=.
                --cpp_out=${generated} ${ARGN}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        DEPENDS ${ARGN} ${PROJECT_SOURCE_DIR}/cmake/RunProtoc.cmake)
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS -w)
    target_sources(${target} PRIVATE ${sources} ${headers})
    target_include_directories(${target} ${visibility} ${generated})
    kiln_link_packages(${target} protobuf)
endfunction()
