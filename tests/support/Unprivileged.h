#pragma once

#include <QByteArray>

// File permissions stop every user but root, and CI runs the tests as root. A case about a
// file or folder that the user may not read or change therefore runs, where the tests run
// as root, once more in a child of the test program as an unprivileged user, where the
// permissions hold; the case passes only when the child ran it and it passed there:
//
//     if (Unprivileged::isRoot()) {
//         QUILLFEN_VERIFY_UNPRIVILEGED();
//         return;
//     }
namespace Unprivileged {

// Whether file permissions do not stop this process.
bool isRoot();

// Runs the current test function, with its current data row, in a child of this test
// program as user and group 65534 (nobody, nogroup) with no other groups, through setpriv,
// with a temporary folder and home of its own.
// True when the child ran that one case and it passed; report holds the child's output
// under a line that says where it comes from.
bool runCurrentCase(QByteArray &report);

} // namespace Unprivileged

#define QUILLFEN_VERIFY_UNPRIVILEGED()                                                                             \
    do {                                                                                                           \
        QByteArray unprivilegedReport;                                                                             \
        QVERIFY2(Unprivileged::runCurrentCase(unprivilegedReport), unprivilegedReport.constData());                \
    } while (false)
