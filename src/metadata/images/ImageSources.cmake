# The image information reader, listed once for the engine and for the libFuzzer target
# image_fuzz, which compiles it on its own.
# Files outside this folder are named through "..": the engine has them already.
set(QUILLFEN_IMAGE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../../core/FileNameBytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../core/ReadAt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../ImageCodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../ImageInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExifResolution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GifReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeifBoxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeifBrands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeifMeta.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeifReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageResolution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PcxReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PngReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TiffReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebpReader.cpp
)
