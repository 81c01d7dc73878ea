#pragma once

#include <QString>

namespace TextCase {

// What ends a word. The folder label breaks only at blanks, so a path's slashes and tabs
// stay inside a word; the extension list breaks at any white space.
enum class WordBreaks {
    Blanks,      // " " only
    WhiteSpace,  // every character QChar::isSpace() accepts (tab, no-break space, ...)
};

// The text in lower case with the first character of every word in upper case. A
// character is mapped one for one, so the text keeps its length: a letter outside the
// basic plane is mapped whole, and one whose capital would need a different length keeps
// its small form.
QString properCase(const QString &text, WordBreaks breaks);

} // namespace TextCase
