/*
 * Builds a folder of sample files in many formats for the benchmarks, from fixed seeds and fixed
 * text, so each run yields the same pixels and words. Noise drives photo, which the JPEG, tiled
 * TIFF, BMP and PCX makers draw from. The TIFF, GIF and PCX makers write their formats directly
 * through libtiff, giflib or a byte buffer, while addCameraTags and makeDocuments hand the work to
 * exiftool and soffice through run. makeOriginals calls every maker in turn and stops at the first
 * that returns false, so a failed run can leave only part of the folder.
 */
#pragma once

// Files like the ones users review, made on the spot from the libraries the build has
// (Qt, libtiff, giflib), exiftool and LibreOffice:
//   - camera photos: 3000 x 2000 JPEGs of a few MB, baseline and progressive, with an EXIF
//     block of camera tags, a 160 x 120 thumbnail and a long user comment, plus XMP and
//     IPTC keywords;
//   - scanned documents: 8-page A4 TIFFs at 300 dpi, CCITT group 4; a tiled, deflated
//     2048 x 2048 RGB TIFF with EXIF tags;
//   - an animated GIF of 120 frames with a loop block and a comment;
//   - a full-HD 24-bit BMP, a 256-colour BMP and a 24-bit PCX scan;
//   - .doc, .xls and .ppt documents saved by LibreOffice from documents of many pages,
//     rows or slides, with long descriptions, 40 keywords and 60 custom properties.
// Each maker returns false, with a line on stderr, when a tool it needs is missing.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace RealisticFiles {

// Reproducible noise: the same files on every run.
class Noise
{
public:
    // A zero seed becomes 1, because the shifts and xors below map a zero state to zero forever.
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1) {}
    // A 32-bit xorshift step: each call updates the state in place and returns it, so two
    // generators with the same seed give the same sequence.
    uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

private:
    // The whole generator state; it is never zero once constructed.
    uint32_t m_state;
};

// A photograph's worth of detail: gradients with grain, so that JPEG sizes are a camera's.
inline QImage photo(int width, int height, uint32_t seed)
{
    // Format_RGB32 lets each scan line be written as an array of QRgb, one per pixel.
    QImage image(width, height, QImage::Format_RGB32);
    Noise noise(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Grain ranges from -12 to 11, and one draw is shared by all three channels of a
            // pixel.
            const int grain = int(noise.next() % 24) - 12;
            // Red follows x and green follows y, so x = 1500 in a 3000-wide image gives red 127
            // before grain; blue stays near 128, spread three times wider, from 92 to 161.
            line[x] = qRgb(qBound(0, x * 255 / width + grain, 255), qBound(0, y * 255 / height + grain, 255),
                           qBound(0, 128 + grain * 3, 255));
        }
    }
    return image;
}

// Repeats the sentence and cuts the result to exactly the given number of characters, so the size
// does not depend on the sentence length.
inline QString repeated(const QString &sentence, int bytes)
{
    QString text;
    while (text.size() < bytes)
        text += sentence;
    text.truncate(bytes);
    return text;
}

inline bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The child's errors reach this process's stderr, while its output is thrown away.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // Failure covers a child that does not finish within 600000 ms (ten minutes), one that
    // crashes, and one that exits with a nonzero code.
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return false;
    }
    return true;
}

// The EXIF, XMP and IPTC blocks a camera and a photo manager leave in a picture.
inline bool addCameraTags(const QString &file, const QString &thumbnail)
{
    // Looked up on PATH at each call, so a missing exiftool is reported by every maker that needs
    // it.
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty()) {
        std::fprintf(stderr, "exiftool not found (apt-get install libimage-exiftool-perl)\n");
        return false;
    }
    // -overwrite_original makes exiftool edit the file in place, and -m lets it go on past minor
    // warnings. The user comment is 16000 characters and the description 6000, made by repeated.
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("-overwrite_original"),
                          QStringLiteral("-Make=Canon"), QStringLiteral("-Model=Canon EOS 5D Mark IV"),
                          QStringLiteral("-DateTimeOriginal=2024:06:01 10:11:12"),
                          QStringLiteral("-CreateDate=2024:06:01 10:11:12"), QStringLiteral("-ExposureTime=1/250"),
                          QStringLiteral("-FNumber=5.6"), QStringLiteral("-ISO=400"), QStringLiteral("-FocalLength=50"),
                          QStringLiteral("-XResolution=300"), QStringLiteral("-YResolution=300"),
                          QStringLiteral("-ResolutionUnit=inches"), QStringLiteral("-Artist=Ana Mueller"),
                          QStringLiteral("-Copyright=(c) 2024 Ana Mueller"), QStringLiteral("-Software=Firmware 1.3.2"),
                          QStringLiteral("-UserComment=") + repeated(QStringLiteral("A long day by the lake. "), 16000),
                          QStringLiteral("-XMP-dc:Description=") + repeated(QStringLiteral("Lake, boats, evening light. "), 6000)};
    // An empty thumbnail path skips the thumbnail; makeTiledTiff passes one.
    if (!thumbnail.isEmpty())
        arguments << QStringLiteral("-ThumbnailImage<=") + thumbnail;
    // The += form appends a list item, so each run adds 40 keywords to both the XMP subject and
    // the IPTC keywords.
    for (int i = 0; i < 40; ++i) {
        arguments << QStringLiteral("-XMP-dc:Subject+=keyword %1").arg(i)
                  << QStringLiteral("-IPTC:Keywords+=keyword %1").arg(i);
    }
    // The file goes last, after every tag option.
    return run(exiftool, arguments << file);
}

inline bool makePhotos(const QString &folder)
{
    // Both JPEGs share one picture, so only their progressive setting and encoding differ.
    const QImage picture = photo(3000, 2000, 7);
    const QString thumbnail = folder + QStringLiteral("/thumbnail.tmp");
    // scaled keeps its default of ignoring the aspect ratio, so the 3:2 picture is squeezed to 160
    // x 120 for the thumbnail file.
    if (!picture.scaled(160, 120).save(thumbnail, "JPEG", 80))
        return false;
    bool made = true;
    for (const bool progressive : {false, true}) {
        const QString file = folder + (progressive ? QStringLiteral("/IMG_0002.JPG") : QStringLiteral("/IMG_0001.JPG"));
        QImageWriter writer(file, "jpeg");
        writer.setQuality(92);
        writer.setProgressiveScanWrite(progressive);
        // Once made is false, the && stops both the write and the tagging of the later file.
        made = made && writer.write(picture) && addCameraTags(file, thumbnail);
    }
    // Removed after the loop whatever the outcome, so the temporary thumbnail never stays in the
    // folder.
    QFile::remove(thumbnail);
    return made;
}

inline bool makeScannedTiff(const QString &file)
{
    // 2480 x 3508 pixels is A4 at 300 dpi.
    const uint32_t width = 2480, height = 3508, pages = 8;
    TIFF *tiff = TIFFOpen(QFile::encodeName(file).constData(), "w");
    if (!tiff)
        return false;
    // One bit per pixel, rounded up to whole bytes: (2480 + 7) / 8 = 310 bytes a row.
    std::vector<unsigned char> row((width + 7) / 8);
    Noise noise(11);
    for (uint32_t page = 0; page < pages; ++page) {
        // Each page's tags are set again because TIFFWriteDirectory ends one directory and the
        // next page starts a fresh one.
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        // One strip holds the whole page.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 300.0);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 300.0);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, page, pages);
        TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Scanner Utility 5.1");
        for (uint32_t y = 0; y < height; ++y) {
            // Lines of "text": dark specks on a third of the rows, white margins.
            std::fill(row.begin(), row.end(), 0);
            // Rows are grouped in bands of 40; bands whose index is a multiple of three stay
            // blank, as do the first and last 300 rows.
            if ((y / 40) % 3 != 0 && y > 300 && y < height - 300) {
                // Bytes 30 to 279 only, leaving 240 white pixels on each side; with MINISWHITE a 0
                // bit is white.
                for (size_t x = 30; x < row.size() - 30; ++x)
                    row[x] = (noise.next() % 5 == 0) ? static_cast<unsigned char>(noise.next()) : 0;
            }
            if (TIFFWriteScanline(tiff, row.data(), y, 0) < 0) {
                TIFFClose(tiff);
                return false;
            }
        }
        // Ends this page's directory, so the next TIFFSetField calls describe a new page.
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return true;
}

inline bool makeTiledTiff(const QString &file)
{
    // 2048 is a multiple of 256, so the image splits into 8 x 8 full tiles with no partial tiles
    // at the edges.
    const uint32_t size = 2048, tile = 256;
    TIFF *tiff = TIFFOpen(QFile::encodeName(file).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, size);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, size);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 240.0);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 240.0);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // RGB888 gives 3 bytes a pixel with no padding per pixel, matching the 8-bit, 3-sample
    // contiguous layout set above.
    const QImage picture = photo(int(size), int(size), 5).convertToFormat(QImage::Format_RGB888);
    // 256 x 256 x 3 = 196608 bytes, one tile.
    std::vector<unsigned char> buffer(size_t(tile) * tile * 3);
    for (uint32_t ty = 0; ty < size; ty += tile) {
        for (uint32_t tx = 0; tx < size; tx += tile) {
            for (uint32_t y = 0; y < tile; ++y)
                std::copy_n(picture.constScanLine(int(ty + y)) + tx * 3, tile * 3, buffer.data() + size_t(y) * tile * 3);
            TIFFWriteTile(tiff, buffer.data(), tx, ty, 0, 0);
        }
    }
    TIFFClose(tiff);
    // The EXIF tags are added by exiftool after libtiff has closed the file.
    return addCameraTags(file, QString());
}

inline bool makeAnimatedGif(const QString &file)
{
    const int width = 480, height = 270, frames = 120;
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(file).constData(), false, &error);
    if (!gif)
        return false;
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[size_t(i)] = {GifByteType(i), GifByteType(255 - i), GifByteType((i * 7) & 255)};
    ColorMapObject *map = GifMakeMapObject(256, colours.data());
    // Asks for the GIF89 header, which the extension blocks below belong to.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    GifByteType loop[3] = {1, 0, 0};
    // The application extension is written as leader, 11-byte identifier block, 3-byte data block
    // and trailer, then the comment follows as its own extension.
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
        && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK
        && EGifPutExtensionTrailer(gif) == GIF_OK && EGifPutComment(gif, "Made with a screen recorder") == GIF_OK;
    std::vector<GifPixelType> line(width);
    // ok stops the frame and row loops at the first failed write; the file is still closed below.
    for (int frame = 0; ok && frame < frames; ++frame) {
        GifByteType control[4] = {0x04, 4, 0, 0};   // 40 ms a frame, no transparency
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK
            && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < height; ++y) {
            for (int x = 0; x < width; ++x)
                line[size_t(x)] = GifPixelType((x + y + frame * 4) / 8);
            ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
        }
    }
    GifFreeMapObject(map);
    // Returns false if either closing fails or any earlier write failed.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// A 24-bit PCX of three colour planes, run-length encoded as scanners write them.
inline bool makePcx(const QString &file)
{
    const QImage picture = photo(1600, 1200, 3).convertToFormat(QImage::Format_RGB888);
    const int width = picture.width(), height = picture.height();
    // Rounds the width up to even: 1600 stays 1600, 1601 would become 1602.
    const int bytesPerLine = (width + 1) & ~1;
    // The 128-byte header starts zeroed; only the fields set below are nonzero.
    QByteArray data(128, '\0');
    // Writes a 16-bit field low byte first: put16(8, 1599) stores 0x3F at 8 and 0x06 at 9.
    auto put16 = [&](int at, int value) {
        data[at] = char(value & 0xFF);
        data[at + 1] = char(value >> 8);
    };
    data[0] = 10;
    data[1] = 5;
    data[2] = 1;
    data[3] = 8;
    put16(8, width - 1);
    put16(10, height - 1);
    put16(12, 300);
    put16(14, 300);
    data[65] = 3;
    put16(66, bytesPerLine);
    put16(68, 1);
    // Allocated once, so padding bytes past the width stay zero on every row.
    QByteArray plane(bytesPerLine, '\0');
    for (int y = 0; y < height; ++y) {
        const uchar *row = picture.constScanLine(y);
        // Each image row is stored as three planes in turn: all red bytes, then green, then blue.
        for (int channel = 0; channel < 3; ++channel) {
            for (int x = 0; x < width; ++x)
                plane[x] = char(row[x * 3 + channel]);
            for (int x = 0; x < bytesPerLine;) {
                int run = 1;
                // A run stops at the plane's end or at 63 bytes, the most the count byte's low six
                // bits can hold.
                while (x + run < bytesPerLine && run < 63 && plane[x + run] == plane[x])
                    ++run;
                const auto byte = static_cast<unsigned char>(plane[x]);
                // A lone byte of 0xC0 or more gets a count byte of 1, so a reader does not take it
                // for a count itself.
                if (run > 1 || byte >= 0xC0)
                    data += char(0xC0 | run);
                data += char(byte);
                x += run;
            }
        }
    }
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
}

inline bool makeBitmaps(const QString &folder)
{
    const QImage screen = photo(1920, 1080, 9).convertToFormat(QImage::Format_RGB888);
    // Indexed8 conversion leaves at most 256 colours, which makes the BMP a palette image.
    const QImage palette = photo(800, 600, 13).convertToFormat(QImage::Format_Indexed8);
    return screen.save(folder + QStringLiteral("/screenshot.bmp"), "BMP")
        && palette.save(folder + QStringLiteral("/palette.bmp"), "BMP") && makePcx(folder + QStringLiteral("/scan.pcx"));
}

// The document properties of every office document made here: long texts, 40 keywords
// and 60 custom properties, in flat OpenDocument form.
inline QString officeMeta(const QString &title)
{
    // %1 is the title and %2 a 2000-character description.
    QString meta = QStringLiteral("<office:meta><dc:title>%1</dc:title><dc:subject>Quarterly review of the "
                                  "northern region</dc:subject><dc:creator>Ana Mueller</dc:creator>"
                                  "<meta:initial-creator>Jonas Berg</meta:initial-creator>"
                                  "<meta:creation-date>2023-02-01T09:30:00</meta:creation-date>"
                                  "<dc:date>2024-05-06T17:45:00</dc:date><meta:editing-cycles>57</meta:editing-cycles>"
                                  "<meta:editing-duration>PT14H32M</meta:editing-duration>"
                                  "<dc:description>%2</dc:description>")
                       .arg(title, repeated(QStringLiteral("Figures, forecasts and the notes of the review board. "), 2000));
    for (int i = 0; i < 40; ++i)
        meta += QStringLiteral("<meta:keyword>topic %1</meta:keyword>").arg(i);
    for (int i = 0; i < 60; ++i)
        meta += QStringLiteral("<meta:user-defined meta:name=\"Field %1\">Value of custom field %1</meta:user-defined>").arg(i);
    return meta + QStringLiteral("</office:meta>");
}

inline QString flatDocument(const QString &mimeType, const QString &title, const QString &body)
{
    // The three-argument arg fills %1, %2 and %3 in one pass, so a percent sign inside the
    // metadata or body is not taken as a marker.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
               "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
               "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
               "office:version=\"1.2\" office:mimetype=\"%1\">%2<office:body>%3</office:body></office:document>\n")
        .arg(mimeType, officeMeta(title), body);
}

inline bool makeDocuments(const QString &folder)
{
    // Checked first, so nothing is built or written when soffice is missing.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::fprintf(stderr, "soffice not found (apt-get install libreoffice-calc-nogui)\n");
        return false;
    }
    QString text, rows, slides;
    // One 900-character paragraph, used 120 times in the text and cut to 400 characters for each
    // of the 30 slides.
    const QString paragraph = repeated(QStringLiteral("The review found the figures in line with the plan. "), 900);
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("<text:p>%1</text:p>").arg(paragraph);
    for (int r = 0; r < 3000; ++r) {
        rows += QStringLiteral("<table:table-row>");
        for (int c = 0; c < 12; ++c)
            rows += QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"/>").arg(r * 12 + c);
        rows += QStringLiteral("</table:table-row>");
    }
    for (int s = 0; s < 30; ++s) {
        slides += QStringLiteral("<draw:page draw:name=\"Slide %1\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" "
                                 "svg:width=\"20cm\" svg:height=\"10cm\"><draw:text-box><text:p>%2</text:p>"
                                 "</draw:text-box></draw:frame></draw:page>")
                      .arg(s)
                      .arg(paragraph.left(400));
    }
    // The filter is the extension soffice converts each flat document to, so report.fodt,
    // budget.fods and slides.fodp become report.doc, budget.xls and slides.ppt in folder.
    const struct {
        const char *name, *mimeType, *filter;
        QString body;
    } documents[] = {
        {"report.fodt", "application/vnd.oasis.opendocument.text", "doc",
         QStringLiteral("<office:text>%1</office:text>").arg(text)},
        {"budget.fods", "application/vnd.oasis.opendocument.spreadsheet", "xls",
         QStringLiteral("<office:spreadsheet><table:table table:name=\"Budget\">%1</table:table></office:spreadsheet>").arg(rows)},
        {"slides.fodp", "application/vnd.oasis.opendocument.presentation", "ppt",
         QStringLiteral("<office:presentation>%1</office:presentation>").arg(slides)},
    };
    // Holds the flat sources and the soffice profile, and is removed with them when the function
    // returns.
    QTemporaryDir work;
    for (const auto &document : documents) {
        const QString source = work.filePath(QLatin1String(document.name));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The title names the source file, for example Review report.fodt.
        file.write(flatDocument(QLatin1String(document.mimeType), QStringLiteral("Review %1").arg(QLatin1String(document.name)),
                                document.body)
                       .toUtf8());
        file.close();
        // The UserInstallation option points soffice at a profile inside the temporary folder
        // rather than the user's own.
        if (!run(soffice, {QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QLatin1String(document.filter),
                           QStringLiteral("--outdir"), folder, source}))
            return false;
    }
    return true;
}

// Every kind of file above, once each, in folder.
inline bool makeOriginals(const QString &folder)
{
    // The folder is made first because every maker writes straight into it.
    QDir().mkpath(folder);
    return makePhotos(folder) && makeScannedTiff(folder + QStringLiteral("/scan-8-pages.tif"))
        && makeTiledTiff(folder + QStringLiteral("/tiled.tif")) && makeAnimatedGif(folder + QStringLiteral("/animated.gif"))
        && makeBitmaps(folder) && makeDocuments(folder);
}

} // namespace RealisticFiles
