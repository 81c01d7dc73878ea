#pragma once

#include <QString>

// A message the engine asks the window to show in a modal box with an OK button. The
// engine cannot name the widgets' icon type, so it says which of the three it means.
struct ExportMessage
{
    enum Icon { Information, Warning, Critical };

    QString text;                                 // empty: nothing to show
    Icon icon = Information;
    QString title = QStringLiteral("Quillfen");   // the program's title

    bool isEmpty() const { return text.isEmpty(); }
};
