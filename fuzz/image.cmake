# Robustness of the image information reader.
#
# Every build: image_fuzz_replay runs the fuzz entry over the committed image fixtures,
# with AddressSanitizer and UndefinedBehaviorSanitizer where the compiler has them, as a
# ctest test.
#
# With -DQUILLFEN_FUZZ=ON and CMAKE_CXX_COMPILER=clang++: the libFuzzer target image_fuzz
# (see fuzz/image_fuzz.sh for a campaign).
include(${CMAKE_SOURCE_DIR}/src/metadata/images/ImageSources.cmake)
option(QUILLFEN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(QF_IMAGE_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=address,undefined")
set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=address,undefined")
check_cxx_source_compiles("int main() { return 0; }" QF_IMAGE_HAVE_SANITIZERS)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

add_executable(image_fuzz_replay ${QUILLFEN_IMAGE_SOURCES}
  ${CMAKE_SOURCE_DIR}/fuzz/image_fuzz.cpp ${CMAKE_SOURCE_DIR}/fuzz/image_replay.cpp)
target_include_directories(image_fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(image_fuzz_replay PRIVATE Qt6::Core PkgConfig::QF_TIFF PkgConfig::QF_JPEG PkgConfig::QF_GIF)
if(QF_IMAGE_HAVE_SANITIZERS)
  target_compile_options(image_fuzz_replay PRIVATE ${QF_IMAGE_SANITIZE})
  target_link_options(image_fuzz_replay PRIVATE -fsanitize=address,undefined)
endif()
add_test(NAME image_fuzz_replay COMMAND image_fuzz_replay ${CMAKE_SOURCE_DIR}/tests/data/images)
set_tests_properties(image_fuzz_replay PROPERTIES TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

if(QUILLFEN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUILLFEN_FUZZ needs clang++ (libFuzzer)")
  endif()
  add_executable(image_fuzz ${QUILLFEN_IMAGE_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/image_fuzz.cpp)
  target_include_directories(image_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(image_fuzz PRIVATE Qt6::Core PkgConfig::QF_TIFF PkgConfig::QF_JPEG PkgConfig::QF_GIF)
  target_compile_options(image_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer -g)
  target_link_options(image_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
