// Runs the document fuzz entry over files and folders given on the command line (the
// committed fixtures and stream seeds, a corpus, a crash file), so that a sanitizer build
// shows a memory, leak or undefined-behaviour fault on them without libFuzzer.
#include "ReplayFiles.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    return ReplayFiles::run(argc, argv, [](const QString &, const QByteArray &bytes) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        return 0;
    });
}
