/*
 * Answers a process runner's calls from a script: findProgram looks names up among the paths set,
 * and run answers each call with the next queued step.
 */
#include "support/ScriptedProcessRunner.h"

#include <utility>

void ScriptedProcessRunner::setProgram(const QString &name, const QString &path)
{
    m_programs.append({name, path});
}

void ScriptedProcessRunner::addStep(Step step)
{
    m_steps.append(std::move(step));
}

QString ScriptedProcessRunner::findProgram(const QString &name)
{
    m_searched.append(name);
    // The first path set for a name wins.
    for (const auto &program : std::as_const(m_programs)) {
        if (program.first == name)
            return program.second;
    }
    return QString();
}

ProcessResult ScriptedProcessRunner::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    const Call call{program, arguments, timeoutMs};
    m_calls.append(call);
    // The call is recorded even when no step is left; the run then gets a default ProcessResult.
    if (m_steps.isEmpty())
        return ProcessResult{};
    const Step step = m_steps.takeFirst();
    return step(call);
}
