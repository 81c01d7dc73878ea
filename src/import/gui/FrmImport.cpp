/*
 * Builds the link-file import dialog, laid out in twips, and reads a link file into a new shared
 * list that a LinkListModel shows in the list view. A successful IMportFile replaces m_linkList
 * and the model together; "&Import Text File" then hands that same list out through
 * reviewRequested, and GetCollection returns it afterwards. The click disables the import button
 * until the next successful read. resizeEvent stretches the frame and the list to the window and
 * keeps the count label and both buttons on one row under the list.
 */
#include "import/gui/FrmImport.h"

#include "import/LinkFile.h"
#include "import/gui/LinkListModel.h"
#include "platform/gui/Twips.h"
#include "search/FoundFiles.h"

#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPushButton>

FrmImport::FrmImport(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmImport"));
    setWindowTitle(QStringLiteral("Import Txt File"));
    setModal(true);
    if (owner)
        setWindowIcon(owner->windowIcon());

    fraimport = new QFrame(this);
    fraimport->setObjectName(QStringLiteral("fraimport"));
    fraimport->setFrameShape(QFrame::Box);
    Twips::place(fraimport, 15, -60, 8580, 6270);

    lblFilePath = new QLabel(QStringLiteral("File Path :"), fraimport);
    lblFilePath->setObjectName(QStringLiteral("lblFilePath"));
    lblFilePath->move(Twips::toPixels(90), Twips::toPixels(195));
    lblFilePath->adjustSize();

    m_model = new LinkListModel(this);
    lstFilesLink = new QListView(fraimport);
    lstFilesLink->setObjectName(QStringLiteral("lstFilesLink"));
    // Every entry is one line of text: the view need not measure a million of them.
    lstFilesLink->setUniformItemSizes(true);
    lstFilesLink->setModel(m_model);
    Twips::place(lstFilesLink, 45, 420, 8460, 5325);

    lblTotalLinks = new QLabel(QStringLiteral("Total links :"), fraimport);
    lblTotalLinks->setObjectName(QStringLiteral("lblTotalLinks"));
    lblTotalLinks->move(Twips::toPixels(60), Twips::toPixels(5895));
    lblTotalLinks->adjustSize();

    const QString captions[2] = {QStringLiteral("&Import Text File"), QStringLiteral("&Close")};
    const int lefts[2] = {5820, 7200};
    for (int i = 0; i < 2; ++i) {
        cmdControl[i] = new QPushButton(captions[i], fraimport);
        cmdControl[i]->setObjectName(QStringLiteral("cmdControl"));
        cmdControl[i]->setProperty("index", i);
        cmdControl[i]->setAutoDefault(false);
        Twips::place(cmdControl[i], lefts[i], 5880, 1290, 300);
        connect(cmdControl[i], &QPushButton::clicked, this, [this, i] { cmdControl_Click(i); });
    }

    resize(Twips::toPixels(8580), Twips::toPixels(6210));
}

FrmImport::~FrmImport() = default;

// The path label changes before the read, so it shows the new path even when the read fails, while
// the list, the model and the count keep the last good file.
Failure FrmImport::IMportFile(const QString &path)
{
    lblFilePath->setText(QStringLiteral("File Path : ") + path);
    lblFilePath->adjustSize();
    // A fresh list on every read means a list already handed out by reviewRequested or
    // GetCollection is never changed by a later read.
    auto links = std::make_shared<FoundFiles>();
    const Failure failure = ::IMportFile(path, *links);
    if (failure.isFailure())
        return failure;
    m_linkList = links;
    m_model->setLinks(*links);
    lblTotalLinks->setText(QStringLiteral("Total links :") + QString::number(m_model->rowCount()));
    lblTotalLinks->adjustSize();
    // The click on this button disabled it, so only a successful read brings it back.
    cmdControl[0]->setEnabled(true);
    return Failure{};
}

std::shared_ptr<FoundFiles> FrmImport::GetCollection()
{
    // Made on demand, so callers always get a list, empty before any successful read, and never
    // nullptr.
    if (!m_linkList)
        m_linkList = std::make_shared<FoundFiles>();
    return m_linkList;
}

void FrmImport::cmdControl_Click(int index)
{
    if (index == 0) {
        cmdControl[0]->setEnabled(false);
        // The list is shared and not copied: the review and the dialog hold the same links.
        Q_EMIT reviewRequested(GetCollection());
    } else {
        close();
    }
    // Emitted after either command, including Close, so the owner can free its commands in both
    // cases.
    Q_EMIT commandHandled();
}

void FrmImport::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Lengths in twips, as designed; a window too small for a step leaves that step out.
    const int innerWidth = Twips::fromPixels(width());
    const int innerHeight = Twips::fromPixels(height());
    // A frame 75 twips narrower than the window; for example, a 8580-twip window gives a 8505-twip
    // frame.
    if (innerWidth - 75 > 0 && innerHeight > 0)
        fraimport->resize(Twips::toPixels(innerWidth - 75), Twips::toPixels(innerHeight));
    const int frameWidth = Twips::width(fraimport);
    const int frameHeight = Twips::height(fraimport);
    const int listTop = Twips::top(lstFilesLink);
    const int listWidth = frameWidth - 100;
    // The list leaves 100 twips at the side and 400 below for the label row, so an 8505-twip frame
    // gives an 8405-twip list.
    const int listHeight = frameHeight - listTop - 400;
    if (listWidth > 0 && listHeight > 0)
        lstFilesLink->resize(Twips::toPixels(listWidth), Twips::toPixels(listHeight));
    // Uses the list's current height, which is the old one when the resize above was skipped, so
    // the row never overlaps the list.
    const int labelTop = listTop + Twips::height(lstFilesLink) + 50;
    lblTotalLinks->move(lblTotalLinks->x(), Twips::toPixels(labelTop));
    const int buttonWidth = Twips::width(cmdControl[0]);
    // Both buttons end 200 twips from the frame's right edge. With 1290-twip buttons in an
    // 8505-twip frame, the lefts are 5725 and 7015.
    const int left0 = frameWidth - (2 * buttonWidth + 200);
    const int left1 = frameWidth - (buttonWidth + 200);
    // A negative left keeps the button's old x, but it still moves to the label's row.
    if (left0 >= 0)
        cmdControl[0]->move(Twips::toPixels(left0), Twips::toPixels(labelTop));
    else
        cmdControl[0]->move(cmdControl[0]->x(), Twips::toPixels(labelTop));
    if (left1 >= 0)
        cmdControl[1]->move(Twips::toPixels(left1), Twips::toPixels(labelTop));
    else
        cmdControl[1]->move(cmdControl[1]->x(), Twips::toPixels(labelTop));
}
