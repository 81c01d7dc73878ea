#pragma once

#include <QString>

// A failure passed on to the caller: its number, its description and the name of what
// failed ("GetImageInfo", "Quillfen", a component's name).
struct Failure
{
    int number = 0;
    QString description;
    QString source;

    bool isFailure() const { return number != 0; }
};
