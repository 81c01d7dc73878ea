/*
 * Classifies an ISOBMFF file by the brands in its ftyp box, which must be the file's first box. A
 * codec brand as the major brand decides at once. Otherwise the first codec brand among the
 * compatible brands decides. Failing both, the result is Unnamed when mif1 or msf1 appears
 * anywhere, else NotHeif.
 */
#include "metadata/images/HeifBrands.h"

#include "metadata/images/HeifBoxes.h"
#include "metadata/images/ImageSource.h"

#include <cstring>

namespace HeifBrands {
namespace {

// Real ftyp boxes hold a handful of brands; a longer list is read no further.
constexpr qint64 MaxFtypSize = 4096;

Kind kindOf(const unsigned char *brand)
{
    const auto is = [brand](const char *name) { return std::memcmp(brand, name, 4) == 0; };
    if (is("heic") || is("heix") || is("hevc") || is("hevx") || is("heim") || is("heis"))
        return Kind::Hevc;
    if (is("avif") || is("avis"))
        return Kind::Av1;
    if (is("mif1") || is("msf1"))
        return Kind::Unnamed;
    return Kind::NotHeif;
}

} // namespace

Kind read(ImageSource &source)
{
    HeifBoxes::Box ftyp;
    if (!HeifBoxes::readBox(source, 0, source.size(), ftyp) || !ftyp.is("ftyp"))
        return Kind::NotHeif;
    // Major brand, minor version, then the compatible brands.
    const qint64 length = qMin(ftyp.end - ftyp.payload, MaxFtypSize);
    // Fewer than 8 bytes cannot hold the major brand and the minor version.
    if (length < 8)
        return Kind::NotHeif;
    // length is capped at MaxFtypSize, so the read always fits this buffer.
    unsigned char brands[MaxFtypSize];
    if (!source.readExact(ftyp.payload, brands, length))
        return Kind::NotHeif;
    const Kind major = kindOf(brands);
    if (major == Kind::Hevc || major == Kind::Av1)
        return major;
    Kind found = major;
    // Compatible brands start after the 4-byte minor version, and a trailing partial brand is
    // skipped. A length of 20 reads brands at 8, 12 and 16.
    for (qint64 at = 8; at + 4 <= length; at += 4) {
        const Kind compatible = kindOf(brands + at);
        if (compatible == Kind::Hevc || compatible == Kind::Av1)
            return compatible;
        if (compatible == Kind::Unnamed)
            found = Kind::Unnamed;
    }
    return found;
}

} // namespace HeifBrands
