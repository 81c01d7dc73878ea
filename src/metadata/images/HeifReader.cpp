#include "metadata/images/ImageFacts.h"

#include "metadata/images/ExifResolution.h"
#include "metadata/images/HeifBrands.h"
#include "metadata/images/HeifChroma.h"
#include "metadata/images/HeifFacts.h"
#include "metadata/images/ImageSource.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The HEIF module lies beside the program's folder, in lib/quillfen: the build tree and an
// installation are laid out alike (bin/ and lib/quillfen/ side by side).
QByteArray modulePath()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFile::encodeName(QFileInfo(program).absolutePath() + QStringLiteral("/../lib/quillfen/quillfen-heif.so"));
}

struct Module
{
    ReadHeifFacts read = nullptr;
    QString problem;  // why it could not be loaded
};

// Loaded once, on the first HEIF or AVIF file; never unloaded.
const Module &module()
{
    static const Module loaded = [] {
        Module m;
        const QByteArray path = modulePath();
        void *handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            m.problem = QStringLiteral("the HEIF reader cannot be loaded: ") + QString::fromLocal8Bit(::dlerror());
            return m;
        }
        m.read = reinterpret_cast<ReadHeifFacts>(::dlsym(handle, QUILLFEN_HEIF_ENTRY));
        if (!m.read)
            m.problem = QStringLiteral("the HEIF reader cannot be loaded: no entry point in ") + QFile::decodeName(path);
        return m;
    }();
    return loaded;
}

qint32 imageTypeOf(int lumaBits, bool chroma)
{
    switch (lumaBits) {
    case 8:
        return chroma ? ImageCodes::TypeRgb24 : ImageCodes::TypeGray8;
    case 10:
        return chroma ? ImageCodes::TypeRgb30 : ImageCodes::TypeGray10;
    case 12:
        return chroma ? ImageCodes::TypeRgb36 : ImageCodes::TypeGray12;
    default:
        // Left unknown: the row then fails at the colour representation.
        return ImageCodes::TypeUnknown;
    }
}

qint32 compressionOf(HeifBrands::Kind kind)
{
    switch (kind) {
    case HeifBrands::Kind::Hevc:
        return ImageCodes::CompressionHevc;
    case HeifBrands::Kind::Av1:
        return ImageCodes::CompressionAv1;
    default:
        return ImageCodes::CompressionUnknown;
    }
}

// The Exif item starts with the offset of the TIFF header from the end of that field
// (0, or 6 when "Exif\0\0" comes first).
void readExifResolution(const QByteArray &exif, ImageFacts &facts)
{
    if (exif.size() < 4)
        return;
    const auto *bytes = reinterpret_cast<const unsigned char *>(exif.constData());
    const quint32 offset = ImageBytes::be32(bytes);
    if (offset > quint32(exif.size() - 4))
        return;
    const ExifResolution resolution = readTiffResolution(bytes + 4 + offset, std::size_t(exif.size()) - 4 - offset);
    if (resolution.found) {
        facts.horizontalResolution = resolution.horizontal;
        facts.verticalResolution = resolution.vertical;
    }
}

} // namespace

namespace ImageReaders {

bool readHeif(ImageSource &source, ImageFacts &facts, QString &problem)
{
    const Module &m = module();
    if (!m.read) {
        problem = m.problem;
        return false;
    }
    HeifFacts heif;
    if (!m.read(&source, &heif, &problem))
        return false;
    facts.width = heif.width;
    facts.height = heif.height;
    facts.compression = compressionOf(HeifBrands::read(source));
    facts.imageType = imageTypeOf(heif.lumaBits, HeifChroma::primaryHasChroma(source));
    readExifResolution(heif.exif, facts);
    facts.pages = 1;
    return true;
}

} // namespace ImageReaders
