# SPDX-License-Identifier: MIT
# The .exe's icon and version resources (zephyrquill.rc, compiled by windres),
# with the icon rendered by the native programs of host_tools.cmake.
include(${CMAKE_CURRENT_SOURCE_DIR}/host_tools.cmake)
zq_make_icons(${host}/zephyrquill-headless ${host}/zq_icon_maker ${host_dependencies})

set(ZQ_ICO_FILE ${ZQ_ICON_DIR}/zephyrquill.ico)
configure_file(zephyrquill.rc.in ${CMAKE_CURRENT_BINARY_DIR}/zephyrquill.rc @ONLY)
# Linked into the program as an object library, so that the dependency on
# the icon file stays with the source in this folder.
add_library(zq_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/zephyrquill.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/zephyrquill.rc PROPERTIES
    OBJECT_DEPENDS ${ZQ_ICO_FILE})
add_dependencies(zq_resources zq_icons)
