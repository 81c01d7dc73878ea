#pragma once

#include "metadata/pdf/PreadPdfInput.h" // first: it sets up qpdf's headers

#include <QByteArrayView>

#include <memory>

// What a damaged PDF may cost qpdf's recovery, which rebuilds the cross-references by
// reading the file line by line. Its work grows with the lines, not the bytes: each line
// is tokenised from its start, and a run of blank or comment lines is skipped again from
// every line in it, so 16 KB of "%" lines take a second and a few MB would take hours.
namespace PdfRecoveryBudget {

// Lines as recovery counts them: the file's start and every end of a run of CR and LF.
qint64 lineStarts(QByteArrayView bytes);

// An input that passes everything to source but throws std::runtime_error once more
// than budget bytes have been read or skipped, which ends the recovery.
std::shared_ptr<InputSource> budgeted(std::shared_ptr<InputSource> source, qint64 budget);

} // namespace PdfRecoveryBudget
