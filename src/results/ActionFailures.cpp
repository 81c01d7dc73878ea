/*
 * Builds the single warning shown after a file action. A headline counts every failure, up to
 * NamedAtMost lines follow with a path and its reason, and a last line counts the rest.
 */
#include "results/ActionFailures.h"

namespace {

QString files(int count)
{
    return count == 1 ? QStringLiteral("1 file") : QString::number(count) + QStringLiteral(" files");
}

QString summary(const QString &headline, const QList<FileFailure> &failures)
{
    QString text = headline + QStringLiteral(":\n");
    // With 8 failures, five are named and the tail reads "and 3 files more."; with one failure,
    // the headline says "1 file".
    const int named = qMin(int(failures.size()), ActionFailures::NamedAtMost);
    for (int i = 0; i < named; ++i)
        text += QLatin1Char('\n') + failures[i].path + QStringLiteral(" (") + failures[i].reason + QLatin1Char(')');
    if (failures.size() > named)
        text += QStringLiteral("\nand ") + files(int(failures.size()) - named) + QStringLiteral(" more.");
    return text;
}

} // namespace

namespace ActionFailures {

QString notDeleted(const QList<FileFailure> &failures)
{
    return summary(files(int(failures.size())) + QStringLiteral(" could not be deleted"), failures);
}

QString readOnlyNotChanged(const QList<FileFailure> &failures)
{
    return summary(QStringLiteral("The read-only attribute of ") + files(int(failures.size()))
                       + QStringLiteral(" could not be changed"),
                   failures);
}

} // namespace ActionFailures
