#include "metadata/ImageInfo.h"

#include "core/FileNameBytes.h"
#include "core/UniqueFd.h"
#include "metadata/ImageCodes.h"
#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageFormat.h"
#include "metadata/images/ImageSource.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString SourceName = QStringLiteral("GetImageInfo");

// The most the kernel reads ahead of a first read by default.
constexpr qint64 ReadAheadBytes = 128 * 1024;

ImageInfoResult failure(qint32 number, const QString &description)
{
    ImageInfoResult result;
    result.failure.number = number;
    // The description ends up on one line of the error log.
    QString text = description;
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    result.failure.description = text.trimmed();
    result.failure.source = SourceName;
    return result;
}

bool readFacts(ImageSource &source, qint32 fileType, ImageFacts &facts, QString &problem)
{
    switch (fileType) {
    case ImageCodes::FileTif:
        return ImageReaders::readTiff(source, true, facts, problem);
    case ImageCodes::FileXif:
        return ImageReaders::readTiff(source, false, facts, problem);
    case ImageCodes::FileBmp:
        return ImageReaders::readBmp(source, facts, problem);
    case ImageCodes::FilePcx:
        return ImageReaders::readPcx(source, 0, source.size(), facts, problem);
    case ImageCodes::FileDcx:
        return ImageReaders::readDcx(source, facts, problem);
    case ImageCodes::FileJpg:
        return ImageReaders::readJpeg(source, facts, problem);
    case ImageCodes::FileGif:
        return ImageReaders::readGif(source, facts, problem);
    case ImageCodes::FilePng:
        return ImageReaders::readPng(source, facts, problem);
    case ImageCodes::FileWebp:
        return ImageReaders::readWebp(source, facts, problem);
    case ImageCodes::FileHeif:
    case ImageCodes::FileAvif:
        return ImageReaders::readHeif(source, facts, problem);
    default:
        problem = QStringLiteral("no reader");
        return false;
    }
}

// Turns the component's codes into the record's texts, in the order the record is built.
ImageInfoResult describe(const ImageFacts &facts)
{
    ImageInfoResult result;
    ImageInfo &info = result.info;
    info.fileType = ImageCodes::fileTypeName(facts.fileType);
    info.compression = ImageCodes::compressionName(facts.compression);
    info.imageType = ImageCodes::imageTypeText(facts.imageType);
    info.width = QString::number(facts.width);
    info.height = QString::number(facts.height);
    info.horizontalResolution = QString::number(facts.horizontalResolution);
    info.verticalResolution = QString::number(facts.verticalResolution);

    // "Unknown" and the empty text of an unlisted code have no third word: the record
    // cannot be completed, so the whole read fails.
    const QStringView text(info.imageType);
    const qsizetype first = text.indexOf(QLatin1Char(' '));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(' '), first + 1);
    if (second < 0)
        return failure(ImageErrors::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    const qsizetype third = text.indexOf(QLatin1Char(' '), second + 1);
    info.colourRepresentation = text.sliced(second + 1, (third < 0 ? text.size() : third) - second - 1).toString();

    if (info.fileType == QLatin1String("TIF"))
        info.pageCount = facts.pages >= 0 ? QString::number(facts.pages) : QString();
    result.ok = true;
    return result;
}

ImageInfoResult readImage(ImageSource &source, const QString &fileName)
{
    const qint32 fileType = ImageFormat::recognise(source, fileName);
    if (fileType == ImageCodes::FileUnknown)
        return failure(ImageErrors::NotAnImage, QStringLiteral("Not an image file"));
    if (fileType == ImageCodes::FileAwd || fileType == ImageCodes::FileWif) {
        return failure(ImageErrors::UnsupportedFormat,
                       QStringLiteral("Unsupported image format: %1").arg(ImageCodes::fileTypeName(fileType)));
    }
    ImageFacts facts;
    QString problem;
    if (!readFacts(source, fileType, facts, problem))
        return failure(ImageErrors::DamagedImage, QStringLiteral("Damaged image file: %1").arg(problem));
    facts.fileType = fileType;
    return describe(facts);
}

} // namespace

ImageInfoResult GetImageInfo(const QByteArray &nativePath)
{
    if (nativePath.isEmpty() || nativePath.contains('\0'))
        return failure(ImageErrors::CannotOpen, QStringLiteral("Cannot open the file: no such file"));
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const UniqueFd fd(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        return failure(ImageErrors::CannotOpen,
                       QStringLiteral("Cannot open the file: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        return failure(ImageErrors::CannotOpen,
                       QStringLiteral("Cannot open the file: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!S_ISREG(st.st_mode))
        return failure(ImageErrors::NotRegularFile, QStringLiteral("Not a regular file"));
    return GetImageInfo(fd.get(), qint64(st.st_size), nativePath);
}

ImageInfoResult GetImageInfo(int fd, qint64 size, const QByteArray &nativePath)
{
    // The readers fetch a header and jump to the few blocks they need; the kernel's
    // read-ahead would fetch the next 128 KB of image data besides, which on a file server
    // is requests and bytes for nothing. A smaller file comes in one request either way,
    // and is spared the call.
    if (size > ReadAheadBytes)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    FdImageSource source(fd, size);
    const qsizetype slash = nativePath.lastIndexOf('/');
    return readImage(source, FileNameBytes::decoded(QByteArrayView(nativePath).sliced(slash + 1)));
}

ImageInfoResult GetImageInfo(const QString &path)
{
    return GetImageInfo(FileNameBytes::encoded(path));
}

ImageInfoResult GetImageInfoFromMemory(const void *data, std::size_t size, const QString &fileName)
{
    MemoryImageSource source(size ? data : "", size);
    return readImage(source, fileName);
}
