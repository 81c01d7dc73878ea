# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the files staged for the Debian package, before
# they are packed; it does what CPack's own stripping and dependency scan would do, as the
# Debian tools do it:
# - Binaries lose their symbols and the .comment and .note sections (compiler versions),
#   as dh_strip strips them.
# - dpkg-shlibdeps names the packages of the libraries they link in Depends. CPack's own
#   scan would also take every shared object one folder below /usr/lib for a system library
#   and add maintainer scripts that run ldconfig; the modules in /usr/lib/quillfen are the
#   programs' own, loaded by path, and the linker cache has no business with them.
# Inputs from CPackConfig.cmake: CPACK_TEMPORARY_DIRECTORY (the staged tree, set by cpack),
# CPACK_QUILLFEN_STRIP (the toolchain's strip).

set(staged "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${staged}/usr/bin/*" "${staged}/usr/lib/*")
set(binaries)
foreach(file IN LISTS candidates)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")   # "\x7fELF"
    list(APPEND binaries "${file}")
  endif()
endforeach()
if(NOT binaries)
  message(FATAL_ERROR "PackageStaging: no program or module under ${staged}/usr")
endif()

foreach(file IN LISTS binaries)
  # Shared objects keep the symbols their loader needs (--strip-unneeded); programs keep
  # none (strip's default, --strip-all).
  set(what)
  if(file MATCHES "\\.so(\\.[0-9.]+)?$")
    set(what --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_QUILLFEN_STRIP}" ${what} --remove-section=.comment --remove-section=.note "${file}"
                  RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "PackageStaging: ${CPACK_QUILLFEN_STRIP} ${file}: ${error}")
  endif()
endforeach()

# dpkg-shlibdeps wants a debian/control where it runs and a DEBIAN folder at the root of the
# package (to resolve $ORIGIN); neither is packed.
find_program(QUILLFEN_SHLIBDEPS dpkg-shlibdeps REQUIRED)
file(MAKE_DIRECTORY "${staged}/debian" "${staged}/DEBIAN")
file(WRITE "${staged}/debian/control" "")
execute_process(COMMAND "${QUILLFEN_SHLIBDEPS}" --ignore-missing-info -O ${binaries}
                WORKING_DIRECTORY "${staged}"
                OUTPUT_VARIABLE substvars ERROR_VARIABLE error RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${staged}/debian" "${staged}/DEBIAN")
if(NOT status EQUAL 0 OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "PackageStaging: dpkg-shlibdeps failed (${status}): ${error}")
endif()
if(CPACK_DEBIAN_PACKAGE_DEPENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ")
endif()
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
