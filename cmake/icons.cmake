# The program's icon. It is drawn as SVG at 48 px and above; at 16, 22, 24 and 32 px a variant drawn on the
# pixel grid is used instead, since the large drawing scaled down is soft and its thin lines smear.
set(TARROWIN_APP_ID org.brisquel.Tarrowin)
set(TARROWIN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TARROWIN_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/${TARROWIN_APP_ID}.svg)
find_program(TARROWIN_RSVG_CONVERT rsvg-convert REQUIRED)

# tarrowin_icon_png(SIZE FOLDER VARIABLE): renders the icon at SIZE px into FOLDER/SIZExSIZE/ and sets
# VARIABLE to the PNG's path.
function(tarrowin_icon_png size folder variable)
    set(source ${TARROWIN_ICON_SVG})
    set(pixel_drawn ${PROJECT_SOURCE_DIR}/data/icons/${TARROWIN_APP_ID}-${size}.svg)
    if(EXISTS ${pixel_drawn})
        set(source ${pixel_drawn})
    endif()
    set(png ${folder}/${size}x${size}/${TARROWIN_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${size}x${size}
        COMMAND ${TARROWIN_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${source}
        DEPENDS ${source}
        VERBATIM)
    set(${variable} ${png} PARENT_SCOPE)
endfunction()
