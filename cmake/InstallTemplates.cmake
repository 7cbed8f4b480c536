# Install step for the output templates: copies FROM/<name>.xml to TO/<name>.fr3 for the
# map picture, point card, region point list and route steps, unless the file is there
# already (a template the user changed in the designer is never overwritten).
#   cmake -DFROM=platform/report/templates -DTO=stage/Kolvetra/Sablonlar -P InstallTemplates.cmake
if(NOT FROM OR NOT TO)
    message(FATAL_ERROR "InstallTemplates: FROM and TO must be given")
endif()
file(MAKE_DIRECTORY "${TO}")
foreach(name Ekran NoktaBilgileri Bolge YolPlani)
    if(NOT EXISTS "${TO}/${name}.fr3")
        file(COPY_FILE "${FROM}/${name}.xml" "${TO}/${name}.fr3")
    endif()
endforeach()
