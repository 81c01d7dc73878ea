# Installing Quillfen as a desktop application, and its Debian package (cpack -G DEB).
#
# Layout under the prefix: the two programs in bin/, the files the program reads from its
# own folder in share/quillfen/ (ProgramFolder::readOnlyFile() looks there, relative to the
# executable, when they are not beside it), and the desktop entry, icon, AppStream
# metainfo and manual pages where the desktop and man look for them.

include(GNUInstallDirs)

# One id names the desktop entry, the icon and the metainfo, and is what the window tells
# the desktop (QGuiApplication::desktopFileName), so that a running window is matched to
# its menu entry and icon.
set(QUILLFEN_APP_ID io.github.quillfen.Quillfen)
# The date of the release named by project(VERSION); moves with it.
set(QUILLFEN_RELEASE_DATE 2026-12-13)
set(QUILLFEN_PACKAGE_MAINTAINER "The Quillfen developers <maintainers@quillfen.invalid>"
    CACHE STRING "Maintainer field of the Debian package (name <address>)")

set(QUILLFEN_DESKTOP_SOURCE ${CMAKE_SOURCE_DIR}/resources/desktop)
set(QUILLFEN_DESKTOP_BUILD ${CMAKE_BINARY_DIR}/desktop)

# The metainfo and the manual pages state the version; it is filled in from project().
configure_file(${QUILLFEN_DESKTOP_SOURCE}/${QUILLFEN_APP_ID}.metainfo.xml.in
               ${QUILLFEN_DESKTOP_BUILD}/${QUILLFEN_APP_ID}.metainfo.xml @ONLY)

install(FILES ${QUILLFEN_DESKTOP_SOURCE}/${QUILLFEN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLFEN_DESKTOP_SOURCE}/${QUILLFEN_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QUILLFEN_DESKTOP_BUILD}/${QUILLFEN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, gzipped as Debian ships them (-n: no name or time stamp, so that the
# same source gives the same bytes).
set(QUILLFEN_MANUALS)
foreach(page quillfen.1 quillfen-export.1)
  configure_file(${CMAKE_SOURCE_DIR}/doc/man/${page}.in ${QUILLFEN_DESKTOP_BUILD}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${QUILLFEN_DESKTOP_BUILD}/man/${page}.gz
                     COMMAND gzip -9 -n -f -k ${QUILLFEN_DESKTOP_BUILD}/man/${page}
                     DEPENDS ${QUILLFEN_DESKTOP_BUILD}/man/${page}
                     VERBATIM)
  list(APPEND QUILLFEN_MANUALS ${QUILLFEN_DESKTOP_BUILD}/man/${page}.gz)
endforeach()
add_custom_target(quillfen_manuals ALL DEPENDS ${QUILLFEN_MANUALS})
install(FILES ${QUILLFEN_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# ---- Debian package ----

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillfen)
set(CPACK_PACKAGE_VENDOR "The Quillfen developers")
set(CPACK_PACKAGE_CONTACT "${QUILLFEN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A RelWithDebInfo build carries its debugging symbols; the package does not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "review the metadata of many files at once\n"
    "Quillfen walks a folder and lists every file whose name matches the chosen patterns,\n"
    "optionally within a date range, in a grid of 42 columns: general file facts, the\n"
    "summary properties stored in office documents and the facts of images. Chosen\n"
    "columns are exported to a caret-delimited text file or a spreadsheet workbook.\n"
    "The command-line tool quillfen-export makes the same export for scripts.")
# The libraries the programs link are found by dpkg-shlibdeps; what they load or read at
# run time it cannot see: the SVG icon engine and image plug-ins, the MIME database that
# names file types, and the icon themes of the file-type icons and the application icon.
# (A font comes with fontconfig, which Qt's GUI library depends on.)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, qt6-image-formats-plugins, shared-mime-info, hicolor-icon-theme, adwaita-icon-theme")
# The workbook conversion runs LibreOffice Calc; without it the program runs and says so.
# On a Wayland session Qt runs natively with its Wayland plug-in, else through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc-nogui | libreoffice-calc, qt6-wayland")

include(CPack)
