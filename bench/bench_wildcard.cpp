// Compares the wildcard matcher with glibc's fnmatch(3) (FNM_CASEFOLD) on the same names in
// the same run and prints the ratio; needs nothing beyond the build. Run:
//   /work/build-platform/bin/bench_wildcard [names]
// The last lines show the cost of a pattern of many stars against a long near-miss, which
// must grow no faster than the name's length times the pattern's.
// Hit counts differ where a pattern ends in ".*": the matcher also finds the names without
// an extension there, as Windows users expect; fnmatch does not.

#include "search/Wildcard.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>

#include <fnmatch.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QStringList makeNames(int count)
{
    static const char *const extensions[] = {"doc", "DOC", "xls", "txt", "jpeg", "tif", ""};
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const char *extension = extensions[i % 7];
        QString name = QStringLiteral("%1report_%2").arg(i % 3 ? QStringLiteral("") : QStringLiteral("Q3 "))
                           .arg(i * 7919 % 1000003);
        if (*extension)
            name += QLatin1Char('.') + QLatin1String(extension);
        names.append(name);
    }
    return names;
}

template <typename Match>
double nanosecondsPerName(int rounds, int count, Match match, qint64 &hits)
{
    QElapsedTimer timer;
    timer.start();
    hits = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < count; ++i)
            hits += match(i) ? 1 : 0;
    }
    return double(timer.nsecsElapsed()) / (double(rounds) * count);
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QStringList names = makeNames(count);
    std::vector<QByteArray> utf8;
    utf8.reserve(size_t(count));
    for (const QString &name : names)
        utf8.push_back(name.toUtf8());

    std::printf("%d names; ns per name (lower is better)\n", count);
    std::printf("%-22s %10s %10s %8s\n", "pattern", "Quillfen", "fnmatch", "ratio");
    for (const char *pattern : {"*.doc", "report_1*", "*a*b*c*", "q3 report_?????.*"}) {
        const WildcardPattern ours{QString::fromLatin1(pattern)};
        qint64 ourHits = 0;
        qint64 peerHits = 0;
        const double ourTime = nanosecondsPerName(3, count, [&](int i) {
            return ours.matches(names.at(i));
        }, ourHits);
        const double peerTime = nanosecondsPerName(3, count, [&](int i) {
            return fnmatch(pattern, utf8[size_t(i)].constData(), FNM_CASEFOLD) == 0;
        }, peerHits);
        std::printf("%-22s %10.1f %10.1f %8.2f   (hits %lld / %lld)\n", pattern, ourTime, peerTime,
                    ourTime / peerTime, static_cast<long long>(ourHits / 3),
                    static_cast<long long>(peerHits / 3));
    }

    const char *manyStars = "*a*a*a*a*a*a*b";
    const WildcardPattern ours{QString::fromLatin1(manyStars)};
    for (int length : {16, 24, 32, 255}) {
        const QString name(length, QLatin1Char('a'));
        const QByteArray bytes = name.toLatin1();
        qint64 hits = 0;
        const double ourTime = nanosecondsPerName(1, 1000, [&](int) { return ours.matches(name); }, hits);
        const double peerTime = nanosecondsPerName(1, 1000, [&](int) {
            return fnmatch(manyStars, bytes.constData(), FNM_CASEFOLD) == 0;
        }, hits);
        std::printf("%s vs %3d x 'a': %10.1f ns %10.1f ns   ratio %.2f\n", manyStars, length,
                    ourTime, peerTime, ourTime / peerTime);
    }
    return 0;
}
