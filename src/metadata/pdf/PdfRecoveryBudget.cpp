/*
 * Wraps another qpdf input so that every byte it reads, and every byte a line-end search passes
 * over, is charged against one running allowance; the first charge that takes it below zero
 * throws. It also counts line starts in a buffer, so a caller can refuse a file before reading any
 * of it.
 */
#include "metadata/pdf/PdfRecoveryBudget.h"

#include <stdexcept>

namespace {

class BudgetedInput : public InputSource
{
public:
    BudgetedInput(std::shared_ptr<InputSource> source, qint64 budget)
        : m_source(std::move(source)), m_left(budget)
    {
    }

    qpdf_offset_t findAndSkipNextEOL() override
    {
        const qpdf_offset_t from = m_source->tell();
        const qpdf_offset_t lineEnd = m_source->findAndSkipNextEOL();
        spend(m_source->tell() - from);
        return lineEnd;
    }
    std::string const &getName() const override { return m_source->getName(); }
    qpdf_offset_t tell() override { return m_source->tell(); }
    void seek(qpdf_offset_t offset, int whence) override { m_source->seek(offset, whence); }
    void rewind() override { m_source->rewind(); }
    size_t read(char *into, size_t length) override
    {
        const size_t count = m_source->read(into, length);
        // last_offset is the base class's field; copying the source's value makes getLastOffset on
        // this wrapper report where the wrapped read began.
        last_offset = m_source->getLastOffset();
        spend(qint64(count));
        return count;
    }
    void unreadCh(char ch) override { m_source->unreadCh(ch); }

private:
    void spend(qint64 bytes)
    {
        // A negative movement, such as the source ending behind where it started, costs nothing
        // and never refunds the allowance.
        m_left -= qMax<qint64>(bytes, 0);
        if (m_left < 0)
            throw std::runtime_error("too costly to recover");
    }

    std::shared_ptr<InputSource> m_source;
    qint64 m_left;
};

} // namespace

qint64 PdfRecoveryBudget::lineStarts(QByteArrayView bytes)
{
    qint64 starts = 1;
    bool inLineEnd = false;
    // "a\r\n\nb" gives 2: the run of CR, LF and LF is one line end, and 'b' opens the second line.
    // "a\n" gives 1, because a trailing run has no byte after it.
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') {
            inLineEnd = true;
        } else if (inLineEnd) {
            ++starts;
            inLineEnd = false;
        }
    }
    return starts;
}

std::shared_ptr<InputSource> PdfRecoveryBudget::budgeted(std::shared_ptr<InputSource> source, qint64 budget)
{
    return std::make_shared<BudgetedInput>(std::move(source), budget);
}
