# SPDX-License-Identifier: MIT
# The icons, rendered by the program itself: the headless program runs
# icon.script, and zq_icon_maker turns the picture into the desktop theme's
# PNGs and the Windows .ico. zq_make_icons(HEADLESS ICON_MAKER DEPENDS...)
# defines the target zq_icons and sets ZQ_ICON_DIR (for every folder) to
# the folder they land in.
function(zq_make_icons headless icon_maker)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons)
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/icon.script)
    set(outputs ${folder}/zephyrquill.ico ${folder}/window_icon.inc)
    # 192 and 512 are the web page's.
    foreach(size 16 32 48 64 128 192 256 512)
        list(APPEND outputs ${folder}/zephyrquill-${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${folder}/icon.ppm
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND sh -c "cd \"$1\" && \"$2\" --seed 1 < \"$3\"" sh ${folder} ${headless} ${script}
        DEPENDS ${script} ${ARGN}
        COMMENT "Rendering the icon picture"
        VERBATIM)
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${icon_maker} ${folder}/icon.ppm ${folder}
        DEPENDS ${folder}/icon.ppm ${ARGN}
        COMMENT "Making the icons"
        VERBATIM)
    add_custom_target(zq_icons ALL DEPENDS ${outputs})
    set(ZQ_ICON_DIR ${folder} CACHE INTERNAL "The folder of the rendered icons")
endfunction()
