#pragma once

#include "export/ExportReporter.h"

// A reporter for tests that only want what a writer writes.
class SilentReporter : public ExportReporter
{
public:
    void setProgressRange(int, int) override {}
    void setProgressValue(int) override {}
    void setCountLabel(const QString &) override {}
    void setFileNameLabel(const QString &) override {}
    void yield() override {}
};
