#pragma once

#include <QString>
#include <QStringView>

// The tests the folder walk applies to each directory entry, kept apart from the file
// system so that cases no Linux file system can produce (DOS attributes) are checked too.
namespace WalkRules {

// Windows recycle bins ("RECYCLER", "$RECYCLE.BIN") are never entered.
// The test is case-sensitive on purpose: "Recycled" is an ordinary folder.
bool isRecycleBinName(QStringView name);

// "." or "..".
bool isDotEntry(QStringView name);

// A pattern match that may be a file: not a dot entry, and the attribute bits read by path
// carry some bit besides the directory bit. A plain folder fails; a folder with more bits
// passes and is dropped later by the folder test; a failed lookup (all bits) passes.
bool isCandidate(QStringView name, quint32 attributesByPath);

// The attribute bits the enumeration reported are exactly hidden + system + archive (38):
// such an entry is left out. Read-only added, or archive missing, keeps it.
bool isHiddenSystemArchive(quint32 enumeratedAttributes);

// The folder label: the first character of every word (words are separated by blanks) in
// upper case, every other character in lower case.
QString properCase(const QString &text);

} // namespace WalkRules
