# The hardening Debian builds its packages with (dpkg-buildflags): checked buffer and
# string calls where the compiler knows the sizes, a guard on the stack of functions that
# hold arrays, and relocations resolved at start and then made read-only. Every target
# gets them through quillfen_settings, so the tests run the code that ships.
#
# _FORTIFY_SOURCE works only on optimised code (glibc warns otherwise), hence only the
# optimising build types. The sanitizer and fuzzing builds leave it out: the fortified
# calls would hide the very calls AddressSanitizer intercepts.
if(NOT QUILLFEN_FUZZ AND NOT QUILLFEN_SANITIZE)
  target_compile_definitions(quillfen_settings INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  target_compile_options(quillfen_settings INTERFACE -fstack-protector-strong)
  target_link_options(quillfen_settings INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
