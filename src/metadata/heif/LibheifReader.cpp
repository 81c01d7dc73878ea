/*
 * Reads a HEIF or AVIF file's primary image size, luma bit depth and Exif block through libheif,
 * which pulls its bytes from an ImageSource. SourceReader holds the read position, and the Reader
 * table hands libheif its static callbacks, with the SourceReader passed back as userdata.
 * quillfen_read_heif_facts allocates a context, reads the file through that table, takes the
 * primary image handle and fills HeifFacts from it. The unique_ptr deleters free the handle and
 * the context on every return path.
 */
#include "metadata/images/HeifFacts.h"
#include "metadata/images/ImageSource.h"

#include <libheif/heif.h>

#include <memory>

namespace {

// Exif items larger than this are left unread: the resolution sits in the first directory,
// and the item's size is the file's word.
constexpr size_t MaxExifSize = 1024 * 1024;

// libheif reads through this: a position over the source, never past its size. The source
// serves the many small reads libheif makes (box headers a few bytes at a time) from its
// block.
struct SourceReader
{
    ImageSource *source;
    // The next byte libheif will read; only read() and seek() move it.
    qint64 position = 0;

    static SourceReader &of(void *userdata) { return *static_cast<SourceReader *>(userdata); }

    static int64_t getPosition(void *userdata) { return of(userdata).position; }

    static int read(void *data, size_t size, void *userdata)
    {
        SourceReader &r = of(userdata);
        // libheif asks for empty reads with no buffer.
        if (size == 0)
            return 0;
        // A read that would run past the end fails whole instead of returning a short count, since
        // the callback reports only 0 or -1. For example, with a size of 100, a position of 96 and
        // a request for 8, 8 > 4 gives -1.
        if (qint64(size) > r.source->size() - r.position
            || !r.source->readExact(r.position, data, qint64(size)))
            return -1;
        r.position += qint64(size);
        return 0;
    }

    static int seek(int64_t position, void *userdata)
    {
        SourceReader &r = of(userdata);
        // A seek to exactly the size, the end of the file, is allowed; negative positions or
        // positions past it fail.
        if (position < 0 || position > r.source->size())
            return -1;
        r.position = position;
        return 0;
    }

    static heif_reader_grow_status waitForFileSize(int64_t target, void *userdata)
    {
        // The whole size is known from the start, so nothing is waited for: a target inside the
        // file is reached, and any other lies beyond its end.
        return target <= of(userdata).source->size() ? heif_reader_grow_status_size_reached
                                                     : heif_reader_grow_status_size_beyond_eof;
    }
};

// Reader interface version 1, followed by the four callbacks in the order libheif's struct
// declares them.
const heif_reader Reader = {1, &SourceReader::getPosition, &SourceReader::read, &SourceReader::seek,
                            &SourceReader::waitForFileSize};

// Deleters so that unique_ptr releases through libheif's own free and release calls.
struct ContextFree { void operator()(heif_context *c) const { heif_context_free(c); } };
struct HandleRelease { void operator()(heif_image_handle *h) const { heif_image_handle_release(h); } };

QByteArray exifOf(const heif_image_handle *handle)
{
    heif_item_id id = 0;
    // Only one Exif block ID is asked for, so a file with several yields its first.
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1)
        return QByteArray();
    const size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size == 0 || size > MaxExifSize)
        return QByteArray();
    QByteArray exif(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(handle, id, exif.data()).code != heif_error_Ok)
        return QByteArray();
    return exif;
}

} // namespace

extern "C" __attribute__((visibility("default")))
bool quillfen_read_heif_facts(ImageSource *source, HeifFacts *facts, QString *problem)
{
    *facts = HeifFacts();
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) {
        *problem = QStringLiteral("out of memory");
        return false;
    }
    SourceReader reader{source};
    heif_error error = heif_context_read_from_reader(context.get(), &Reader, &reader, nullptr);
    heif_image_handle *rawHandle = nullptr;
    if (error.code == heif_error_Ok)
        error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok) {
        *problem = QString::fromUtf8(error.message);
        return false;
    }
    // Declared after the context, so the handle is released before the context is freed.
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    facts->width = heif_image_handle_get_width(handle.get());
    facts->height = heif_image_handle_get_height(handle.get());
    facts->lumaBits = heif_image_handle_get_luma_bits_per_pixel(handle.get());
    // An empty array when the primary image has no Exif block, when it is over 1 MiB, or when it
    // cannot be fetched.
    facts->exif = exifOf(handle.get());
    return true;
}
