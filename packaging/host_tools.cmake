# SPDX-License-Identifier: MIT
# The native programs a cross build (Windows, WebAssembly) runs to render its
# icons.
#
# A cross build cannot run its own programs, so the icon is rendered by a
# native build of this same source: by default one made here, in
# host-tools/ of the build folder, holding only the headless program and the
# icon maker; or, with -DZQ_HOST_TOOLS_DIR=FOLDER, an existing native build
# folder (with zephyrquill-headless and zq_icon_maker built) is used as it is;
# a folder that holds no configured build yet counts as none given.
set(ZQ_HOST_TOOLS_DIR "" CACHE PATH
    "A native build folder with zephyrquill-headless and zq_icon_maker built (empty: make one)")
if(ZQ_HOST_TOOLS_DIR AND EXISTS ${ZQ_HOST_TOOLS_DIR}/CMakeCache.txt)
    set(host ${ZQ_HOST_TOOLS_DIR})
    set(host_dependencies "")
else()
    include(ExternalProject)
    set(host ${CMAKE_BINARY_DIR}/host-tools)
    ExternalProject_Add(zq_host_tools
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${host}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_BENCH=OFF
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target zephyrquill-headless
                      zq_icon_maker
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${host}/zephyrquill-headless ${host}/zq_icon_maker)
    set(host_dependencies zq_host_tools)
endif()
