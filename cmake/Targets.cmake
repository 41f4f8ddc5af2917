# The kinds of target that the project is made of. Each takes every source file in and below its folder.

function(qv_find_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
    if(NOT sources)
        set(sources ${PROJECT_BINARY_DIR}/SystemHeaders.cpp)
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# qv_add_layer(NAME DEPENDENCY...)
function(qv_add_layer name)
    qv_find_sources(sources *.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_precompile_headers(${name} REUSE_FROM SystemHeaders)
endfunction()

add_custom_target(Libraries)

# qv_add_dll(NAME DEPENDENCY...): its exports are those of NAME.def.
function(qv_add_dll name)
    qv_find_sources(sources *.cpp *.rc)
    add_library(${name} SHARED ${sources} ${name}.def)
    set_target_properties(${name} PROPERTIES PREFIX "")
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} REUSE_FROM SystemHeaders)
    add_dependencies(Libraries ${name})
    install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()
