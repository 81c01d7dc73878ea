// Runs the fuzz entry over files and folders given on the command line (the committed
// fixtures, a corpus, a crash file), and the file-based reader over the same files, so a
// sanitizer build shows a fault without libFuzzer.
#include "metadata/ImageInfo.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

int replayFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    const ImageInfoResult fromFile = GetImageInfo(path);
    const ImageInfoResult fromMemory = GetImageInfoFromMemory(bytes.constData(), size_t(bytes.size()),
                                                              QFileInfo(path).fileName());
    // Both ways read the same bytes and must agree.
    if (fromFile.ok != fromMemory.ok || fromFile.failure.number != fromMemory.failure.number
        || fromFile.info.width != fromMemory.info.width || fromFile.info.pageCount != fromMemory.info.pageCount) {
        std::fprintf(stderr, "file and memory reads differ for %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int files = 0;
    int faults = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (!QFileInfo(path).isFile())
                    continue;
                faults += replayFile(path);
                ++files;
            }
        } else {
            faults += replayFile(arg);
            ++files;
        }
    }
    std::printf("%d files replayed, %d faults\n", files, faults);
    return (files == 0 || faults != 0) ? 1 : 0;
}
