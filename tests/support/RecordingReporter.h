#pragma once

#include "export/ExportReporter.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// Keeps everything a writer reports, as the window would show it, and lets a test act at
// a yield (press Stop, remove a row) as window events would.
class RecordingReporter : public ExportReporter
{
public:
    QPair<int, int> range{-1, -1};
    QList<int> values;
    QStringList countLabels;
    QStringList fileNameLabels;
    int yields = 0;
    std::function<void(int yieldNumber)> onYield;

    void setProgressRange(int minimum, int maximum) override { range = {minimum, maximum}; }
    void setProgressValue(int value) override { values << value; }
    void setCountLabel(const QString &text) override { countLabels << text; }
    void setFileNameLabel(const QString &text) override { fileNameLabels << text; }
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield(yields);
    }

    int lastValue() const { return values.isEmpty() ? 0 : values.last(); }
    bool untouched() const
    {
        return range.second == -1 && values.isEmpty() && countLabels.isEmpty() && fileNameLabels.isEmpty()
            && yields == 0;
    }
};
