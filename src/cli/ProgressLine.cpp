/*
 * Draws the progress line on standard error using a carriage return and an erase-to-end-of-line
 * escape, throttled by the coarse monotonic clock. m_shown records whether text stands on the
 * line, so clear erases only a drawn line.
 */
#include "cli/ProgressLine.h"

#include "metadata/DateTexts.h"
#include "core/Yielder.h"

#include <cstdio>

namespace {

constexpr qint64 IntervalNs = 100'000'000;

} // namespace

ProgressLine::ProgressLine(bool enabled) : m_enabled(enabled) {}

QString ProgressLine::text(qint64 walked, qint64 written, qint64 elapsedSeconds)
{
    return QStringLiteral("%1 files walked, %2 written, %3")
        .arg(walked)
        .arg(written)
        .arg(DateTexts::elapsed(elapsedSeconds));
}

void ProgressLine::update(qint64 walked, qint64 written, qint64 elapsedSeconds)
{
    if (!m_enabled)
        return;
    const qint64 now = Yielder::coarseNowNs();
    // The first draw after construction, clear or finish is never held back. After that, redraws
    // are at least 100 ms apart: updates at 0, 40 and 110 ms draw at 0 and 110.
    if (m_shown && now - m_lastNs < IntervalNs)
        return;
    m_lastNs = now;
    show(walked, written, elapsedSeconds);
}

void ProgressLine::clear()
{
    if (!m_enabled || !m_shown)
        return;
    std::fputs("\r\033[K", stderr);
    m_shown = false;
}

void ProgressLine::finish(qint64 walked, qint64 written, qint64 elapsedSeconds)
{
    if (!m_enabled)
        return;
    show(walked, written, elapsedSeconds);
    std::fputc('\n', stderr);
    m_shown = false;
}

void ProgressLine::show(qint64 walked, qint64 written, qint64 elapsedSeconds)
{
    // Back to the start of the line, the new text, and the rest of the old one rubbed out.
    std::fprintf(stderr, "\r%s\033[K", text(walked, written, elapsedSeconds).toLocal8Bit().constData());
    std::fflush(stderr);
    m_shown = true;
}
