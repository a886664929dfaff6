# Compiler, linker and cache settings that hold for every target.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Kiln needs clang 19: g++ 12 frees temporaries inside co_await twice. Run scripts/build.sh.")
endif()

set(KILN_SANITIZE "" CACHE STRING "Value of -fsanitize=, or empty")

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Everything that must agree between a precompiled header and its users lives in these variables.
set(common_flags "-fPIC -pthread -fvisibility=hidden -ffunction-sections -fdata-sections -fdebug-compilation-dir=.")
string(APPEND common_flags " -Wall -Wextra -Werror -Wno-missing-field-initializers")
# libstdc++ 12 trips over its own deprecations in std::stable_sort.
string(APPEND common_flags " -Wno-deprecated-declarations")
if(KILN_SANITIZE)
    string(APPEND common_flags " -fsanitize=${KILN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer")
    string(APPEND common_flags " -fno-sanitize=vptr,alignment,pointer-overflow")
endif()
set(CMAKE_C_FLAGS "-std=c11 ${common_flags}")
set(CMAKE_CXX_FLAGS "-std=c++20 ${common_flags} -fvisibility-inlines-hidden")
foreach(language C CXX)
    set(CMAKE_${language}_FLAGS_RELEASE "-O2 -DNDEBUG")
    set(CMAKE_${language}_FLAGS_DEBUG "-O0 -gline-tables-only")
endforeach()
# Each segment starts on a page of its own: otherwise this mold may put a one-byte .tbss just below the first page of
# the writable segment, and the loader, which protects the relocated data from .tbss on, refuses the program.
add_link_options(-fuse-ld=mold -Wl,--gc-sections -Wl,--as-needed -Wl,-z,separate-loadable-segments)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_package(PkgConfig REQUIRED)
