#pragma once

#include <QString>

#include <vector>

// Where the lines of an export go: a text file, an .xlsx workbook written as the lines
// come, or several of them at once. The loop that writes the found files knows nothing
// else of its target.
class LineSink
{
public:
    virtual ~LineSink() = default;
    // False when the line could not be stored; errorString() then says why.
    virtual bool writeLine(const QString &line) = 0;
    virtual QString errorString() const = 0;
};

// A sink over any writer that offers writeLine() and errorString() (TextFileWriter,
// XlsxSheetWriter), which stays the caller's to open and close.
template <class Writer>
class LineSinkOver : public LineSink
{
public:
    explicit LineSinkOver(Writer &writer) : m_writer(writer) {}
    bool writeLine(const QString &line) override { return m_writer.writeLine(line); }
    QString errorString() const override { return m_writer.errorString(); }

private:
    Writer &m_writer;
};

// Every line to each of several sinks, in the order they were added. The first that fails
// stops the line there; failedName() then names it, as it was added, for the message.
class LineSinks : public LineSink
{
public:
    void add(LineSink &sink, const QString &name) { m_sinks.push_back({&sink, name}); }

    bool writeLine(const QString &line) override
    {
        for (const Named &named : m_sinks) {
            if (!named.sink->writeLine(line)) {
                m_failed = &named;
                return false;
            }
        }
        return true;
    }
    QString errorString() const override { return m_failed ? m_failed->sink->errorString() : QString(); }
    QString failedName() const { return m_failed ? m_failed->name : QString(); }

private:
    struct Named
    {
        LineSink *sink;
        QString name;
    };
    std::vector<Named> m_sinks;
    const Named *m_failed = nullptr;
};
