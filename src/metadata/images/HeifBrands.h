#pragma once

class ImageSource;

// Which codec an ISOBMFF file's ftyp box names: the major brand, or for the structural
// brands (mif1, msf1) the first compatible brand that names a codec. The brands are what
// every HEIF writer sets.
namespace HeifBrands {

enum class Kind {
    NotHeif,      // no ftyp box, or no HEIF brand in it (an MP4 video, say)
    Hevc,
    Av1,
    Unnamed,      // a HEIF structure whose codec no brand names
};

Kind read(ImageSource &source);

} // namespace HeifBrands
