# Precompiled headers for the libraries under src/ (TAMARACK_PCH). Each library parses the Qt
# and standard headers once instead of once per file; single-file test programs would not gain, so they keep
# plain compiles. Window libraries (named *_ui, and the shell) get the widget set.
option(TAMARACK_PCH "Precompile the common Qt and standard headers of each library" OFF)

function(tamarack_precompile_libraries dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
        get_target_property(type ${t} TYPE)
        if(NOT type STREQUAL "STATIC_LIBRARY")
            continue()
        endif()
        if(t MATCHES "_ui$" OR t STREQUAL "tamarack_shell")
            target_precompile_headers(${t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/widgets.h)
        else()
            target_precompile_headers(${t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/core.h)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        tamarack_precompile_libraries(${sub})
    endforeach()
endfunction()
