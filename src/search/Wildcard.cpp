#include "search/Wildcard.h"

namespace {

// Beyond the last Unicode code point, so no character of a name can equal them.
constexpr char32_t StarToken = 0xFFFFFFFFu;
constexpr char32_t AnyToken = 0xFFFFFFFEu;

// The code point starting at index i and the number of UTF-16 units it takes. A lone
// surrogate counts as a character of its own, so a damaged name still matches "?" and "*".
inline char32_t codePointAt(QStringView text, qsizetype i, qsizetype &units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    units = 1;
    return c.unicode();
}

inline char32_t folded(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// Plain "*" and "?" matching. On a mismatch only the most recent star takes one more
// character and the rest is tried again; earlier stars never need to, because whatever
// they could still take the later star can take as well. That keeps the cost at most
// length(name) * count(tokens), never exponential.
bool globMatches(const char32_t *tokens, qsizetype count, QStringView name)
{
    qsizetype t = 0;
    qsizetype n = 0;
    qsizetype starToken = -1;   // token after the last star seen
    qsizetype starName = 0;     // where the text taken by that star ends
    while (n < name.size()) {
        if (t < count) {
            if (tokens[t] == StarToken) {
                starToken = ++t;
                starName = n;
                continue;
            }
            qsizetype units = 1;
            const char32_t c = codePointAt(name, n, units);
            if (tokens[t] == AnyToken || tokens[t] == folded(c)) {
                ++t;
                n += units;
                continue;
            }
        }
        if (starToken < 0)
            return false;
        qsizetype units = 1;
        codePointAt(name, starName, units);
        starName += units;
        n = starName;
        t = starToken;
    }
    while (t < count && tokens[t] == StarToken)
        ++t;
    return t == count;
}

} // namespace

WildcardPattern::WildcardPattern(const QString &pattern)
{
    m_tokens.reserve(size_t(pattern.size()));
    for (qsizetype i = 0; i < pattern.size();) {
        qsizetype units = 1;
        const char32_t c = codePointAt(pattern, i, units);
        i += units;
        if (c == '*')
            m_tokens.push_back(StarToken);
        else if (c == '?')
            m_tokens.push_back(AnyToken);
        else
            m_tokens.push_back(folded(c));
    }

    const qsizetype count = qsizetype(m_tokens.size());
    qsizetype stars = 0;
    while (stars < count && m_tokens[size_t(count - 1 - stars)] == StarToken)
        ++stars;
    if (stars > 0 && stars < count && m_tokens[size_t(count - 1 - stars)] == U'.') {
        // "name.*": also the name without the dot and what follows it.
        m_alternativeLength = count - 1 - stars;
    } else if (count >= 2 && m_tokens[size_t(count - 1)] == U'.'
               && m_tokens[size_t(count - 2)] == StarToken) {
        // "*.": also names without a dot, matched against the pattern before the dot.
        m_alternativeLength = count - 1;
        m_alternativeNeedsNoDot = true;
    }
}

bool WildcardPattern::matches(QStringView name) const
{
    if (m_tokens.empty())
        return false;
    if (globMatches(m_tokens.data(), qsizetype(m_tokens.size()), name))
        return true;
    if (m_alternativeLength < 0)
        return false;
    if (m_alternativeNeedsNoDot && name.contains(QLatin1Char('.')))
        return false;
    return globMatches(m_tokens.data(), m_alternativeLength, name);
}

bool matchesWildcard(const QString &pattern, const QString &name)
{
    return WildcardPattern(pattern).matches(name);
}
