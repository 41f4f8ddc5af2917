# Compiles IDL files with widl into headers, identifier definitions and proxies.

find_program(WIDL ${QV_TRIPLE}-widl REQUIRED)
find_path(SYSTEM_IDL_DIR oaidl.idl PATHS /usr/include/wine/wine/windows /usr/include/wine/windows REQUIRED)

# qv_add_idl(FOLDER): makes the library <FOLDER>Interfaces, which brings the headers "<FOLDER>/<name>.h" and defines
# their identifiers, and <FOLDER>Proxies, the merged proxy/stub that a DLL serves through CProxyStub.
function(qv_add_idl folder)
    file(GLOB files CONFIGURE_DEPENDS ${folder}/*.idl)
    file(GLOB importable */*.idl)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${folder})
    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch)
    file(MAKE_DIRECTORY ${out} ${scratch})
    math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
    set(widl ${WIDL} -m${bits} -Oif -I${SYSTEM_IDL_DIR})

    foreach(file ${files})
        cmake_path(GET file STEM name)
        if(folder STREQUAL "Outside" AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Public/${name}.idl)
            message(FATAL_ERROR "${name}.idl is in Public and in Outside: their headers would share one include guard.")
        endif()
        # widl finds "Public/Other.idl" only from the working directory. An unchanged output keeps its date, so that a
        # change to one file does not rebuild the whole project.
        add_custom_command(OUTPUT ${out}/${name}.h ${out}/${name}_i.c ${out}/${name}_p.c
            COMMAND ${widl} -h -o ${scratch}/${name}.h ${folder}/${name}.idl
            COMMAND ${widl} -u -o ${scratch}/${name}_i.c ${folder}/${name}.idl
            COMMAND ${widl} -p -o ${scratch}/${name}_p.c ${folder}/${name}.idl
            COMMAND ${CMAKE_COMMAND} -E copy_if_different
                ${scratch}/${name}.h ${scratch}/${name}_i.c ${scratch}/${name}_p.c ${out}
            WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            DEPENDS ${importable}
            COMMENT "Compiling ${folder}/${name}.idl")
        list(APPEND headers ${out}/${name}.h)
        list(APPEND identifiers ${out}/${name}_i.c)
        list(APPEND proxies ${out}/${name}_p.c)
        string(APPEND declarations "EXTERN_PROXY_FILE(${name})\n")
        string(APPEND references "    REFERENCE_PROXY_FILE(${name}),\n")
    endforeach()

    add_library(${folder}Interfaces STATIC ${identifiers} ${headers})
    # The generated headers include each other without their folder.
    target_include_directories(${folder}Interfaces PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR} ${out})

    file(CONFIGURE OUTPUT ${out}/ProxyFiles.c CONTENT
        "#include <rpcproxy.h>\n${declarations}const ProxyFileInfo* g_proxyFiles[] = {\n${references}    0};\n")
    add_library(${folder}Proxies OBJECT ${proxies} ${out}/ProxyFiles.c)
    target_compile_options(${folder}Proxies PRIVATE -w -include ${CMAKE_CURRENT_SOURCE_DIR}/ProxyPrelude.h)
    target_link_libraries(${folder}Proxies PUBLIC Interfaces rpcrt4 oleaut32 ole32 uuid)

    install(FILES ${files} ${headers} ${identifiers} DESTINATION include/${folder})
endfunction()
