// libFuzzer target for the ZIP reader of today's office packages (ZipArchive): each input is
// opened in memory and every member read with a cap of 1 MiB, as the document reader reads
// its property parts. The input is also read as a whole package (OOXML or OpenDocument
// properties), and its bytes handed straight to the property-part parsers and to the date
// and duration parsers, so that mutations reach them without a valid archive around. The members read stop once 64 MiB of output have been allowed in all:
// an input of a few thousand directory entries all pointing at one small bomb would
// otherwise inflate gigabytes, which the readers of the program never do (they read two or
// three members of an archive).
#include "metadata/documents/DocumentDates.h"
#include "metadata/documents/OoxmlProperties.h"
#include "metadata/documents/OpenDocumentMeta.h"
#include "metadata/documents/PackageDocument.h"
#include "metadata/documents/ZipArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr qint64 cap = 1024 * 1024;
    constexpr qint64 mostOutput = 64 * 1024 * 1024;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    DocumentInfo info;
    QString why;
    readPackageDocument(ZipArchive::inMemory(bytes), bytes.size(), &info, &why);
    OoxmlProperties::readCore(bytes, &info, &why);
    OoxmlProperties::readApp(bytes, &info, &why);
    OpenDocumentMeta::read(bytes, &info, &why);
    const QString text = QString::fromUtf8(bytes.first(qMin<qsizetype>(256, bytes.size())));
    volatile bool parsed = DocumentDates::fromIso8601(text, DocumentDates::WithoutZone::WallClock).isValid()
                           || !DocumentDates::minutesOfDuration(text).isEmpty();
    (void)parsed;

    ZipArchive archive;
    if (!archive.open(ZipArchive::inMemory(bytes), bytes.size()))
        return 0;
    QByteArray member;
    QString problem;
    qint64 allowed = 0;
    for (const ZipArchive::Member &entry : archive.members()) {
        allowed += qint64(qMin<quint64>(entry.size, quint64(cap)));
        if (allowed > mostOutput)
            break;
        archive.read(entry, cap, &member, &problem);
    }
    // Looking up by name, as the document reader does; touch the results so that nothing is
    // optimised away.
    const ZipArchive::Member *core = archive.find("docProps/core.xml");
    volatile qsizetype sink = member.size() + problem.size() + (core ? core->name.size() : 0);
    (void)sink;
    return 0;
}
