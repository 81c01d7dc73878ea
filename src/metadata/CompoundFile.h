#pragma once

// The first eight bytes of every compound file (the container of .doc, .xls, .ppt... and of
// fax .awd images). Both the document reader and the image format probe test for them.
inline constexpr unsigned char kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
