# Flags that every target shares, the compiler cache and the precompiled headers.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# The compiler cache can only share results between checkouts when it sees the include paths on the command line.
set(CMAKE_C_USE_RESPONSE_FILE_FOR_INCLUDES OFF)
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)

add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 NO_DSHOW_STRSAFE
    # Without this, std::recursive_mutex has no destructor and leaks the memory and event behind it.
    _GTHREAD_USE_RECURSIVE_MUTEX_INIT_FUNC)
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-O2;-fno-strict-aliasing>"
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Werror;-Wno-missing-field-initializers>"
    # GCC 12 raises these wrongly on short wide strings inside the standard library.
    "$<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds;-Wno-restrict;-Wno-stringop-overflow;-Wno-stringop-overread>"
    "$<$<COMPILE_LANGUAGE:CXX>:-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=;-fmacro-prefix-map=../../=>")
add_link_options(-static)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Hosts align the stack to four bytes only.
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-msse2;-mfpmath=sse;-mstackrealign>")
    add_link_options(LINKER:--enable-stdcall-fixup)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# Boost gets a folder of its own: /usr/include must never be on a cross build's include path.
find_path(BOOST_PARENT boost/version.hpp PATHS /usr/include REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/boost-root)
file(CREATE_LINK ${BOOST_PARENT}/boost ${PROJECT_BINARY_DIR}/boost-root/boost SYMBOLIC)
include_directories(SYSTEM ${PROJECT_BINARY_DIR}/boost-root)

set(QV_SYSTEM_HEADERS
    <winsock2.h> <windows.h> <objbase.h> <olectl.h> <shlwapi.h> <mmreg.h> <dshow.h> <dvdmedia.h> <d3d9.h> <vmr9.h>
    <mfapi.h> <mferror.h> <mfidl.h> <evr.h> <dxva2api.h> <evr9.h>
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <deque> <filesystem> <functional> <list> <map>
    <memory> <mutex> <optional> <set> <span> <string> <string_view> <thread> <utility> <variant> <vector>)

# qv_add_precompiled_header(NAME HEADER...): a target whose precompiled header other targets reuse.
function(qv_add_precompiled_header name)
    file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    target_precompile_headers(${name} PRIVATE ${ARGN})
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")

    # GCC never writes the same precompiled header twice, so the cache is given a checksum of what went into it.
    file(TIMESTAMP /usr/share/mingw-w64/include/windows.h headers_date)
    string(SHA256 checksum "${ARGN} ${CMAKE_CXX_COMPILER_VERSION} ${headers_date}")
    file(CONFIGURE OUTPUT CMakeFiles/${name}.dir/cmake_pch.hxx.gch.sum CONTENT ${checksum})
endfunction()

qv_add_precompiled_header(SystemHeaders ${QV_SYSTEM_HEADERS})
