# SPDX-License-Identifier: MIT
# Install rules and the Debian package (cpack -G DEB). cmake --install puts
# the programs in bin (zephyrquill-deep's window and videos, a program of
# their own, in libexec/zephyrquill), the menu entries and the software
# centres' entries (AppStream metainfo) of the classic window and of the deep
# explorer's window, the icon in the hicolor theme's sizes, the manual pages
# (gzipped, as Debian wants them) and the copyright and changelog under
# share/doc/zephyrquill (changelog.gz: the version has no Debian revision,
# which makes it a native package).
include(GNUInstallDirs)

install(TARGETS zephyrquill zephyrquill-headless zephyrquill-deep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zephyrquill-deep-media
        RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zephyrquill)
install(FILES ${ZQ_APP_ID}.desktop ${ZQ_DEEP_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
    install(FILES ${ZQ_ICON_DIR}/zephyrquill-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME zephyrquill.png)
endforeach()

# The changelog's newest entry names the version being built.
file(STRINGS changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^zephyrquill \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog: the newest entry is not for version "
                        "${PROJECT_VERSION}: ${changelog_top}")
endif()

# The software centres' entry (AppStream): the release's date is the date of
# the changelog's newest entry (" -- NAME <MAIL>  Thu, 24 Dec 2026 ..."). It
# names no web address and no screenshots: the project publishes none.
file(STRINGS changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog: no date in the newest entry's trailer line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(month LESS 10)
    set(month 0${month})
endif()
if(day LESS 10)
    set(day 0${day})
endif()
set(ZQ_RELEASE_DATE ${year}-${month}-${day})
# The classic program's entry and the deep explorer's window's.
foreach(id ${ZQ_APP_ID} ${ZQ_DEEP_APP_ID})
    configure_file(${id}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${id}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${id}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

# The Debian package's Maintainer field and the changelog's signature name
# whoever makes the package, "Name <address>": the project has no address of
# its own to put there. Debian's tools read that person from DEBFULLNAME and
# DEBEMAIL; -DZQ_DEB_MAINTAINER overrides them. Without either, cpack refuses.
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    set(maintainer "")
endif()
set(ZQ_DEB_MAINTAINER "${maintainer}"
    CACHE STRING "Who makes the Debian package: its Maintainer field, \"Name <address>\"")
if(ZQ_DEB_MAINTAINER STREQUAL "")
    message(STATUS "No package maintainer: cpack -G DEB needs DEBFULLNAME and DEBEMAIL "
                   "(who makes the package) or -DZQ_DEB_MAINTAINER")
endif()

# Manual pages and the changelog, compressed without a name or time stamp.
set(compressed "")
foreach(page zephyrquill.1 zephyrquill-headless.1 zephyrquill-deep.1)
    configure_file(${page} ${CMAKE_CURRENT_BINARY_DIR}/man/${page} @ONLY)
    list(APPEND compressed man/${page})
endforeach()
configure_file(changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog @ONLY)
list(APPEND compressed doc/changelog)
set(compressed_outputs "")
foreach(file ${compressed})
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz
        COMMAND gzip -9nkf ${file}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file}
        VERBATIM)
    list(APPEND compressed_outputs ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(zq_compressed_docs ALL DEPENDS ${compressed_outputs})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/zephyrquill.1.gz
              ${CMAKE_CURRENT_BINARY_DIR}/man/zephyrquill-headless.1.gz
              ${CMAKE_CURRENT_BINARY_DIR}/man/zephyrquill-deep.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES copyright ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: zephyrquill_VERSION_amd64.deb, dependencies from the
# binaries (dpkg-shlibdeps: libmpfr6 and libgmp10 for zephyrquill-deep
# among them), binaries stripped, files owned by root.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zephyrquill)
set(CPACK_PACKAGE_VENDOR "The Zephyrquill developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small fractal explorer roamed by an autopilot")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zephyrquill shows the Mandelbrot set in a small window and lets an\n"
    "autopilot roam it, zooming toward the edge of the set until single\n"
    "precision runs out. Switched off, the view pans and zooms by hand; six\n"
    "colour schemes, two stopping rules, target markers and the Julia set of\n"
    "the view's centre are a key away. With --sharp the window shows the\n"
    "picture computed at its own size instead of stretched.\n"
    "\n"
    "zephyrquill --record keeps a session in a file, and\n"
    "zephyrquill-headless --replay plays it again exactly. The headless\n"
    "program, the same program driven by a script, writes pictures as PNG or\n"
    "PPM, posters of the view up to 16384 x 16384 pixels, and videos of a\n"
    "flight as WebM or MP4. The same explorer runs as a web page that works\n"
    "offline (built from the same source, not part of this package).\n"
    "\n"
    "zephyrquill-deep renders deep zooms (1e1000 and beyond) by perturbation\n"
    "against a high-precision reference orbit.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZQ_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_THREADS 1)
include(CPack)
