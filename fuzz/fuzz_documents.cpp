// libFuzzer target for the document property reader. Each input is read two ways: as a
// whole compound file (libgsf's container, then our property-set decoder on the streams
// it finds), and directly as the bytes of the two property streams and the CompObj stream,
// so that mutations reach the decoder without having to keep a container valid.
#include "metadata/DocumentProperties.h"
#include "metadata/DocumentReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    DocumentInfo fromFile = documentInfoFromCompoundFile(bytes);
    DocumentInfo fromStreams = DocumentProperties::fromStreams(bytes, bytes, bytes);
    // Touch the results so that nothing is optimised away.
    volatile qsizetype sink = fromFile.title.size() + fromStreams.title.size()
                              + fromStreams.company.size() + fromStreams.creator.size();
    (void)sink;
    return 0;
}
