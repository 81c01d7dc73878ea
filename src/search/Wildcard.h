#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The one wildcard matcher of the program: file-name patterns as the user types them, with
// the rules Windows users expect:
//   *      any run of characters, also none
//   ?      exactly one character (a character, not a UTF-16 unit)
//   case   ignored, by simple Unicode case folding, so "*.DOC" finds "Résumé.doc"
//   *.*    every name, also names without a dot
//   blanks leading and trailing blanks are part of the pattern (" *.doc" finds only names
//          that begin with a blank), because the pattern list is split at commas untrimmed
//   ""     the empty pattern matches nothing (a pattern text ending in a comma finds nothing)
// A pattern without wildcards matches that one name only.
//
// Two further classic rules are followed, because a Windows user types
// them expecting exactly this and would otherwise get nothing (or everything):
//   "name.*"  a pattern ending in a dot and stars also matches the name without that dot,
//             so "readme.*" finds "readme" as well as "readme.txt" (and "*.*" is its
//             general case)
//   "*."      a pattern ending in a star and a dot matches names without an extension: names
//             without any dot that match the pattern before the final dot ("*." finds
//             "Makefile" but not "a.txt"); names that really end in a dot still match
//             literally
// Nothing else of the old short-name machinery is copied ("?" never matches nothing).
//
// Matching is a single pass with one backtracking point (the last star), so its cost is
// bounded by name length times pattern length even for "*a*a*a*b"; it allocates nothing.
class WildcardPattern
{
public:
    explicit WildcardPattern(const QString &pattern);

    bool matches(QStringView name) const;

private:
    // Case-folded code points of the pattern; the two wildcards are stored as values that
    // no code point can take, so a literal character never stands for a wildcard.
    std::vector<char32_t> m_tokens;
    // The second chance of the two classic rules: a prefix of m_tokens tried when the whole
    // pattern fails (-1: none), and whether that try is only for names without a dot.
    qsizetype m_alternativeLength = -1;
    bool m_alternativeNeedsNoDot = false;
};

// One-off test of a name against a pattern; loops build a WildcardPattern once instead.
bool matchesWildcard(const QString &pattern, const QString &name);
