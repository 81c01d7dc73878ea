// Runs the PDF fuzz entry over files and folders given on the command line (the committed
// fixtures, a corpus, a crash file), and the descriptor-based reader over the same files,
// so a sanitizer build shows a fault without libFuzzer.
#include "ReplayFiles.h"

#include "metadata/documents/PdfDocument.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    return ReplayFiles::run(argc, argv, [](const QString &path, const QByteArray &bytes) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return 1;
        }
        DocumentInfo fromFile;
        DocumentInfo fromMemory;
        QString fileProblem;
        QString memoryProblem;
        const bool fileRead = readPdfDocument(fd, bytes.size(), &fromFile, &fileProblem);
        close(fd);
        const bool memoryRead = readPdfDocument(QByteArrayView(bytes), &fromMemory, &memoryProblem);
        // Both ways read the same bytes and must agree.
        if (fileRead != memoryRead || fileProblem != memoryProblem || fromFile.title != fromMemory.title
            || fromFile.pageCount != fromMemory.pageCount || fromFile.dateOfCreation != fromMemory.dateOfCreation) {
            std::fprintf(stderr, "file and memory reads differ for %s\n", qPrintable(path));
            return 1;
        }
        return 0;
    });
}
