#pragma once

// The command line of the replay programs: every file named, and every file below every
// folder named, goes to one check; the program fails when a check fails or nothing was
// replayed, so a sanitizer build shows a fault on the committed inputs without libFuzzer.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <functional>

namespace ReplayFiles {

// check gets the path and the bytes of one file and returns the number of faults found.
inline int run(int argc, char **argv, const std::function<int(const QString &, const QByteArray &)> &check)
{
    int files = 0;
    int faults = 0;
    auto replay = [&](const QString &path) {
        QFile file(path);
        ++files;
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            ++faults;
            return;
        }
        faults += check(path, file.readAll());
    };
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        if (!QFileInfo(arg).isDir()) {
            replay(arg);
            continue;
        }
        QDirIterator it(arg, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).isFile())
                replay(path);
        }
    }
    std::printf("%d files replayed, %d faults\n", files, faults);
    return (files == 0 || faults != 0) ? 1 : 0;
}

} // namespace ReplayFiles
