#pragma once

class ImageSource;

// Whether a HEIF or AVIF file's primary image has colour (chroma planes) or is monochrome.
// libheif 1.15 cannot tell: it reports the chroma depth of the codec configuration, which a
// monochrome stream carries too. The answer comes from the item's properties: the channel
// count of pixi, else the chroma format in hvcC or av1C, else (for a grid) those of its
// first tile. True when nothing says otherwise.
namespace HeifChroma {

bool primaryHasChroma(ImageSource &source);

} // namespace HeifChroma
