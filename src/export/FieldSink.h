#pragma once

#include "export/LineSink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Where the values of an export go, file by file, before any format has made text of them:
// the caret lines of the window's export (and the workbooks made from them), CSV records,
// JSON objects. The loop that writes the found files reads each value once and hands the
// same list to every format.
class FieldSink
{
public:
    virtual ~FieldSink() = default;
    // The chosen columns' header texts, once, before any file.
    virtual bool writeHeader(const QStringList &names) = 0;
    // One file: the chosen columns' values in order, and the path's bytes as the file
    // system gives them (a name that is not UTF-8 shows U+FFFD in its values).
    virtual bool writeFields(const QStringList &values, const QByteArray &nativePath) = 0;
    // Why the last header or file could not be stored.
    virtual QString errorString() const = 0;
};

// The caret format over line sinks: the header and each file as one line of fields joined
// by "^", exactly as the window's export writes them.
class CaretFields : public FieldSink
{
public:
    explicit CaretFields(LineSink &lines) : m_lines(lines) {}
    bool writeHeader(const QStringList &names) override;
    bool writeFields(const QStringList &values, const QByteArray &nativePath) override;
    QString errorString() const override { return m_lines.errorString(); }

private:
    LineSink &m_lines;
};

// Every header and file to each of several sinks, in the order they were added. The first
// that fails stops there; failedName() then names it, as it was added.
class FieldSinks : public FieldSink
{
public:
    void add(FieldSink &sink, const QString &name) { m_sinks.push_back({&sink, name}); }

    bool writeHeader(const QStringList &names) override
    {
        return each([&](FieldSink &sink) { return sink.writeHeader(names); });
    }
    bool writeFields(const QStringList &values, const QByteArray &nativePath) override
    {
        return each([&](FieldSink &sink) { return sink.writeFields(values, nativePath); });
    }
    QString errorString() const override { return m_failed ? m_failed->sink->errorString() : QString(); }
    QString failedName() const { return m_failed ? m_failed->name : QString(); }

private:
    struct Named
    {
        FieldSink *sink;
        QString name;
    };
    template <class Write>
    bool each(Write write)
    {
        for (const Named &named : m_sinks) {
            if (!write(*named.sink)) {
                m_failed = &named;
                return false;
            }
        }
        return true;
    }
    std::vector<Named> m_sinks;
    const Named *m_failed = nullptr;
};
