# Turns the ISO 639-2 list of the iso-codes package into the rows of a C++ table.

find_file(ISO_639_2_LIST iso_639-2.json PATHS /usr/share /usr/local/share PATH_SUFFIXES iso-codes/json
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# qv_write_language_codes(FILE): one row {bibliographic, terminologic, two letters} a language; "" for a code it lacks.
function(qv_write_language_codes file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ISO_639_2_LIST})
    file(READ ${ISO_639_2_LIST} json)
    # One entry at a time is much faster than indexing the whole list. The semicolons in names would split them.
    string(REPLACE ";" "," json "${json}")
    string(REGEX MATCHALL "{[^{}]*}" entries "${json}")

    foreach(entry IN LISTS entries)
        string(JSON terminologic GET "${entry}" alpha_3)
        string(JSON bibliographic ERROR_VARIABLE missing GET "${entry}" bibliographic)
        if(missing)
            set(bibliographic ${terminologic})
            set(terminologic "")
        endif()
        string(JSON short ERROR_VARIABLE missing GET "${entry}" alpha_2)
        if(missing)
            set(short "")
        endif()
        list(APPEND rows "{L\"${bibliographic}\", L\"${terminologic}\", L\"${short}\"},\n")
    endforeach()

    list(SORT rows)
    list(JOIN rows "" rows)
    file(CONFIGURE OUTPUT ${file} CONTENT "${rows}")
endfunction()
