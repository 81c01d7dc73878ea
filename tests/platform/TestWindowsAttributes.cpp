/*
 * Checks WindowsAttributes against real extended attributes on files in a temporary folder. Each
 * case stores a user attribute with setxattr and reads the attribute word through
 * WindowsAttributes::read. It then asks writeReadOnly to change the read-only bit and reads the
 * raw bytes back with getxattr to compare them. initTestCase skips every case when the folder's
 * file system refuses user attributes, so the later cases may assume setxattr works. sambaV5
 * builds the exact value expected in user.DOSATTRIB, so writes can be compared byte for byte.
 */
#include "platform/attributes/WindowsAttributes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

#include <sys/xattr.h>

namespace {

// Joins the attribute's text form, a null byte and a fixed binary block with the attribute word's
// hex spliced into it; text and word must be given as a matching pair, as "0x26" with "26000000",
// for the value to agree with itself.
QByteArray sambaV5(const char *text, const char *attributeHex)
{
    return QByteArray(text) + '\0'
        + QByteArray::fromHex(QByteArray("00" "0500" "0500" "0000" "11000000") + attributeHex + "0058c77401e7c201");
}

} // namespace

// The reading and writing of the words that live in user attributes (Samba's, the SMB
// client's), on files of the test's own folder: any Linux file system keeps user.*
// attributes, so the calls are exercised for real without a server or a share.
class TestWindowsAttributes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Creates an empty file under the temporary folder and returns its encoded path, setting the
    // named attribute on it when one is given. Any failure aborts the run rather than letting a
    // case test a file that is not as described.
    QByteArray makeFile(const char *name, const char *attribute = nullptr, const QByteArray &value = QByteArray())
    {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QString::fromLatin1(name)));
        QFile file(QFile::decodeName(path));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", path.constData());
        file.close();
        if (attribute && ::setxattr(path.constData(), attribute, value.constData(), size_t(value.size()), 0) != 0)
            qFatal("cannot set %s on %s", attribute, path.constData());
        return path;
    }

    // getxattr fails when the value is absent or longer than the 256-byte buffer, and both cases
    // come back as an empty array, so a missing attribute compares like an empty one.
    static QByteArray attribute(const QByteArray &path, const char *name)
    {
        char buffer[256];
        const ssize_t size = ::getxattr(path.constData(), name, buffer, sizeof buffer);
        return size < 0 ? QByteArray() : QByteArray(buffer, size);
    }

    // The FileRef borrows the bytes of path, so path must outlive the call.
    static std::optional<quint32> read(AttributeSource source, const QByteArray &path)
    {
        WindowsAttributes::FileRef file;
        file.path = path.constData();
        return WindowsAttributes::read(source, file, false);
    }

private Q_SLOTS:
    void initTestCase();
    void sambaExport();
    void smbClient();
};

void TestWindowsAttributes::initTestCase()
{
    const QByteArray probe = makeFile("probe");
    // Only ENOTSUP skips; any other failure is left for the cases themselves to show.
    if (::setxattr(probe.constData(), "user.probe", "1", 1, 0) != 0 && errno == ENOTSUP)
        QSKIP("the temporary folder's file system keeps no user attributes");
}

void TestWindowsAttributes::sambaExport()
{
    const QByteArray file = makeFile("hsa.doc", "user.DOSATTRIB", sambaV5("0x26", "26000000"));
    QCOMPARE(read(AttributeSource::SambaExport, file), std::optional<quint32>(0x26));

    using WindowsAttributes::WriteOutcome;
    QCOMPARE(WindowsAttributes::writeReadOnly(AttributeSource::SambaExport, file.constData(), true).outcome,
             WriteOutcome::Written);
    // Adding read-only sets the lowest bit, so 0x26 becomes 0x27 both in the text and in the
    // binary word while the rest of the value is kept; clearing it below restores 0x26.
    QCOMPARE(attribute(file, "user.DOSATTRIB"), sambaV5("0x27", "27000000"));
    QCOMPARE(WindowsAttributes::writeReadOnly(AttributeSource::SambaExport, file.constData(), false).outcome,
             WriteOutcome::Written);
    QCOMPARE(attribute(file, "user.DOSATTRIB"), sambaV5("0x26", "26000000"));

    // A file Samba never touched, or one in a form not known: the permissions speak for it.
    const QByteArray plain = makeFile("plain.doc");
    QCOMPARE(read(AttributeSource::SambaExport, plain), std::nullopt);
    QCOMPARE(WindowsAttributes::writeReadOnly(AttributeSource::SambaExport, plain.constData(), true).outcome,
             WriteOutcome::NotKept);
    // NotKept means nothing was written: the attribute is still absent, so no value is made up for
    // a file that had none.
    QVERIFY(attribute(plain, "user.DOSATTRIB").isEmpty());
    const QByteArray unknown = makeFile("unknown.doc", "user.DOSATTRIB",
                                        QByteArray("0x20\0\0\x09\0\x09\0", 10) + QByteArray(16, '\0'));
    QCOMPARE(read(AttributeSource::SambaExport, unknown), std::nullopt);
    QCOMPARE(WindowsAttributes::writeReadOnly(AttributeSource::SambaExport, unknown.constData(), true).outcome,
             WriteOutcome::NotKept);
}

void TestWindowsAttributes::smbClient()
{
    const QByteArray file = makeFile("share.doc", "user.cifs.dosattrib", QByteArray::fromHex("22000000"));
    QCOMPARE(read(AttributeSource::SmbClient, file), std::optional<quint32>(0x22));
    // The client turns permissions into the bit itself.
    QCOMPARE(WindowsAttributes::writeReadOnly(AttributeSource::SmbClient, file.constData(), true).outcome,
             WindowsAttributes::WriteOutcome::NotKept);
    QVERIFY(::setxattr(file.constData(), "user.cifs.creationtime", QByteArray::fromHex("0058c77401e7c201").constData(), 8, 0) == 0);
    // created reads the time from user.cifs.creationtime, which was set just above; the result is
    // dereferenced directly because it is expected to be present.
    QCOMPARE(WindowsAttributes::created(AttributeSource::SmbClient, file.constData())->toUTC(),
             QDateTime(QDate(2003, 3, 10), QTime(12, 34, 56), Qt::UTC));
}

QTEST_GUILESS_MAIN(TestWindowsAttributes)
#include "TestWindowsAttributes.moc"
