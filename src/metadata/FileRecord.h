#pragma once

#include "metadata/DocumentInfo.h"
#include "metadata/ImageInfo.h"
#include "platform/FileFacts.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What a set of columns needs read from a file. The general columns that the path alone
// gives (title, name, extension, location, url) need nothing; the others the file facts;
// the document and image columns their reader as well.
struct RecordNeeds
{
    bool facts = false;
    bool document = false;
    bool image = false;

    // What the chosen columns (numbers of the catalogue) need.
    static RecordNeeds of(const QList<int> &columns);
    // What a grid row needs: everything.
    static RecordNeeds everything() { return RecordNeeds{true, true, true}; }
};

// Told of every file whose facts or properties could not be read while its record was
// read. The window passes none (its rows and exports report nothing per file); the
// command-line export passes one that names each such file on standard error.
class ReadProblems
{
public:
    virtual ~ReadProblems() = default;
    virtual void fileNotRead(const QString &path, const QString &reason) = 0;
};

// Everything the program reads from one file, read once, for a grid row and for every
// export alike. Only what the needs ask for is read, and the document and image readers
// run only for files whose type names a document or an image.
struct FileRecord
{
    QByteArray nativePath;     // the path the file is opened by
    QString path;              // the path as the program shows it: decoded, or the facts'
                               // absolute path when they were read
    bool hasFacts = false;     // facts were asked for and read
    FileFacts facts;
    bool hasDocument = false;  // a document whose properties were asked for (fields empty
                               // when it cannot be opened, as for one without properties)
    DocumentInfo document;
    QString documentProblem;   // why the document's properties could not be read, or empty
    bool imageAsked = false;   // an image whose facts were asked for; image.ok says if read
    ImageInfoResult image;

    const FileFacts *factsOrNull() const { return hasFacts ? &facts : nullptr; }
    const DocumentInfo *documentOrNull() const { return hasDocument ? &document : nullptr; }
    // A failed image read leaves every image field empty.
    const ImageInfo *imageOrNull() const { return imageAsked && image.ok ? &image.info : nullptr; }
};

// Reads the record of the file at nativePath as far as needs asks. A file whose facts
// cannot be read gets a record with its path alone.
FileRecord readFileRecord(const QByteArray &nativePath, const RecordNeeds &needs,
                          ReadProblems *problems = nullptr);
