#pragma once

// The trees of copies the benchmarks time: copies of the test fixtures, 100 to a folder,
// and sets of users' kinds of file, each original in the share of the set its kind has.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <cstddef>
#include <functional>
#include <initializer_list>

namespace CopySets {

// count copies of the fixtures in the given folders of tests/data, 100 to a folder of
// root, named 00000-<fixture> and on. Scripts are left out, and so are the fixtures made
// to inflate past every limit: they are attacks, not documents.
inline void copyFixtures(const QString &root, int count, std::initializer_list<const char *> dataFolders)
{
    QStringList sources;
    for (const char *sub : dataFolders) {
        const QDir dir(QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/") + QLatin1String(sub));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            if (!name.endsWith(QLatin1String(".py")) && !name.endsWith(QLatin1String(".sh"))
                && !name.contains(QLatin1String("inflates-too-far")) && !name.contains(QLatin1String("lying-size")))
                sources << dir.filePath(name);
        }
    }
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("%1/folder %2").arg(root).arg(i / 100, 3, 10, QLatin1Char('0'));
        if (i % 100 == 0)
            QDir().mkpath(folder);
        const QString source = sources.at(i % sources.size());
        QFile::copy(source, QStringLiteral("%1/%2-%3").arg(folder).arg(i, 5, 10, QLatin1Char('0')).arg(QFileInfo(source).fileName()));
    }
}

enum class Copies { Files, HardLinks };

// copies files made of the kinds' originals (each a struct with original and share): a
// kind's files go to folderOf(its original's path), named 00000-<original> and on, as
// many of every sum-of-shares files as its share says. Files already there are kept, so
// that a set is made once and timed again and again. HardLinks: each name a file of its
// own for both programs, and thousands of 4 MB photos cost no disk (a copy where no link
// can be made). False when a file cannot be made.
template <typename Kind, std::size_t N>
bool makeKindSet(const QString &originals, int copies, const Kind (&kinds)[N],
                 const std::function<QString(const QString &source)> &folderOf, Copies how)
{
    int shares = 0;
    for (const Kind &kind : kinds)
        shares += kind.share;
    for (const Kind &kind : kinds) {
        const QString source = originals + QLatin1Char('/') + QLatin1String(kind.original);
        const QString folder = folderOf(source);
        QDir().mkpath(folder);
        const int count = copies * kind.share / shares;
        for (int i = 0; i < count; ++i) {
            const QString target = QStringLiteral("%1/%2-%3").arg(folder).arg(i, 5, 10, QLatin1Char('0')).arg(QLatin1String(kind.original));
            if (QFile::exists(target))
                continue;
            const bool linked = how == Copies::HardLinks
                && ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
            if (!linked && !QFile::copy(source, target))
                return false;
        }
    }
    return true;
}

} // namespace CopySets
