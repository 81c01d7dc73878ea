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

# The package's own documents, where Debian's policy puts them: the copyright and licence
# (machine-readable format) and the changelog. Quillfen is its own upstream (a native
# package), so the changelog has one entry for the version of project(), dated on its
# release date and signed by the package's maintainer; gzipped like the manual pages.
# (CMAKE_INSTALL_DOCDIR would take the capitalised project name.)
set(QUILLFEN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillfen)
execute_process(COMMAND date -u -R -d "${QUILLFEN_RELEASE_DATE} 00:00:00"
                OUTPUT_VARIABLE QUILLFEN_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE date_status)
if(NOT date_status EQUAL 0)
  message(FATAL_ERROR "date could not read the release date ${QUILLFEN_RELEASE_DATE}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/changelog.in ${QUILLFEN_DESKTOP_BUILD}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${QUILLFEN_DESKTOP_BUILD}/doc/changelog.gz
                   COMMAND gzip -9 -n -f -k ${QUILLFEN_DESKTOP_BUILD}/doc/changelog
                   DEPENDS ${QUILLFEN_DESKTOP_BUILD}/doc/changelog
                   VERBATIM)
add_custom_target(quillfen_changelog ALL DEPENDS ${QUILLFEN_DESKTOP_BUILD}/doc/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/resources/debian/copyright ${QUILLFEN_DESKTOP_BUILD}/doc/changelog.gz
        DESTINATION ${QUILLFEN_DOC_DIR})
# What lintian reports on the package and is not so; the file says why.
install(FILES ${CMAKE_SOURCE_DIR}/resources/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillfen)

# ---- Debian package ----

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillfen)
set(CPACK_PACKAGE_VENDOR "The Quillfen developers")
set(CPACK_PACKAGE_CONTACT "${QUILLFEN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripping and the dependencies on the libraries the programs link are left to
# PackageStaging.cmake, which cpack runs on the staged files (it says why).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStaging.cmake)
set(CPACK_QUILLFEN_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# One string: the synopsis, then the long description as `apt show` prints it, each line
# under 80 characters. (Several strings would make a CMake list, joined with ";".)
# The install tests compare the package's field with the copy written here.
string(CONCAT QUILLFEN_PACKAGE_DESCRIPTION
  "review the metadata of many files at once\n"
  "Quillfen walks a folder and lists every file whose name matches the chosen\n"
  "patterns, optionally within a date range, in a grid of 42 columns: general\n"
  "file facts, the summary properties stored in office documents and the facts\n"
  "of images. Chosen columns are exported to a caret-delimited text file or a\n"
  "spreadsheet workbook. The command-line tool quillfen-export makes the same\n"
  "export for scripts.")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${QUILLFEN_PACKAGE_DESCRIPTION}")
file(WRITE ${CMAKE_BINARY_DIR}/package/description.txt "${QUILLFEN_PACKAGE_DESCRIPTION}\n")
# The libraries the programs link are found by dpkg-shlibdeps; what they load or read at
# run time it cannot see: the SVG icon engine and image plug-ins, the MIME database that
# names file types, and the icon themes of the file-type icons and the application icon.
# (A font comes with fontconfig, which Qt's GUI library depends on.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, qt6-image-formats-plugins, shared-mime-info, hicolor-icon-theme, adwaita-icon-theme")
# The workbook conversion runs LibreOffice Calc; without it the program runs and says so.
# On a Wayland session Qt runs natively with its Wayland plug-in, else through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc-nogui | libreoffice-calc, qt6-wayland")

include(CPack)
