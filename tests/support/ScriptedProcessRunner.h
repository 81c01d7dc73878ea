#pragma once

#include "export/ProcessRunner.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// A runner for tests: programs are found only when given a path, and each run is answered
// by the next scripted step (which may, for instance, write the output file the real
// program would have written). Every call is recorded.
class ScriptedProcessRunner : public ProcessRunner
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
        int timeoutMs = 0;
    };
    using Step = std::function<ProcessResult(const Call &)>;

    // The path findProgram(name) returns; a name never set is not installed.
    void setProgram(const QString &name, const QString &path);
    // Answers the next run; without a step left a run reports a program that did not start.
    void addStep(Step step);

    const QList<QString> &searched() const { return m_searched; }
    const QList<Call> &calls() const { return m_calls; }

    QString findProgram(const QString &name) override;
    ProcessResult run(const QString &program, const QStringList &arguments, int timeoutMs) override;

private:
    QList<QPair<QString, QString>> m_programs;
    QList<Step> m_steps;
    QList<QString> m_searched;
    QList<Call> m_calls;
};
