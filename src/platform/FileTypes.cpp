#include "platform/FileTypes.h"

#include <QHash>
#include <QMimeDatabase>

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct TypeFacts
{
    QString description;
    QStringList iconNames;
};

// The extension of a name or path, or an empty text when it has none.
QStringView extensionOf(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return QStringView();
    return QStringView(fileName).sliced(dot + 1);
}

TypeFacts lookUp(const QString &extension)
{
    static const QString genericIcon = QStringLiteral("text-x-generic");
    const QMimeDatabase database;
    TypeFacts facts;
    QMimeType type;
    if (!extension.isEmpty()) {
        // A made-up name with only this extension: whole-name globs ("Makefile",
        // "README*") must not decide the type of a file that merely shares the name.
        type = database.mimeTypeForFile(QStringLiteral("x.") + extension,
                                        QMimeDatabase::MatchExtension);
    }
    const bool known = type.isValid() && !type.isDefault() && !type.comment().isEmpty();
    if (known)
        facts.description = type.comment();
    else if (!extension.isEmpty())
        facts.description = extension.toUpper() + QStringLiteral(" File");
    else
        facts.description = QStringLiteral("File");

    if (!type.isValid())
        type = database.mimeTypeForName(QStringLiteral("application/octet-stream"));
    for (const QString &name : {type.iconName(), type.genericIconName(), genericIcon}) {
        if (!name.isEmpty() && !facts.iconNames.contains(name))
            facts.iconNames.append(name);
    }
    return facts;
}

// Enough for every extension a tree commonly holds. Names whose last dot starts no real
// extension ("syslog.17", mail files ending in ".host,S=4711:2,S") give one entry each, so
// past this size the cache starts afresh rather than grow with the number of files.
constexpr qsizetype MaximumCachedExtensions = 1024;

// A copy, not a reference: a later insertion may move the cached entries.
TypeFacts factsFor(const QString &fileName)
{
    static QHash<QString, TypeFacts> cache;
    // Files are read side by side for slow drives; the lookup of a new extension is rare,
    // so one lock around the whole cache costs nothing worth sharding.
    static std::mutex mutex;
    // Windows ignores case in extensions; so do the cache and the lookup
    // ("FILE.C" is C source, like "file.c").
    const QString key = extensionOf(fileName).toString().toLower();
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        if (cache.size() >= MaximumCachedExtensions)
            cache.clear();
        it = cache.insert(key, lookUp(key));
    }
    return *it;
}

} // namespace

QString typeDescription(const QString &fileName)
{
    // Asked for every file read, on each reading thread. Each thread keeps the descriptions
    // it has had, by the extension in lower case, so that a known extension takes neither
    // the shared cache's lock nor a copy of its facts. Only plain ASCII extensions are kept
    // here: lower case is then the same letter for letter as the shared cache's key.
    const QStringView extension = extensionOf(fileName);
    constexpr qsizetype LongestKept = 15;   // within std::string's own buffer
    if (extension.size() > LongestKept)
        return factsFor(fileName).description;
    std::string key;
    for (const QChar c : extension) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return factsFor(fileName).description;
        key += (u >= 'A' && u <= 'Z') ? char(u + ('a' - 'A')) : char(u);
    }
    thread_local std::unordered_map<std::string, QString> known;
    const auto it = known.find(key);
    if (it != known.end())
        return it->second;
    if (qsizetype(known.size()) >= MaximumCachedExtensions)
        known.clear();
    return known.emplace(std::move(key), factsFor(fileName).description).first->second;
}

QStringList iconNamesFor(const QString &fileName)
{
    return factsFor(fileName).iconNames;
}
