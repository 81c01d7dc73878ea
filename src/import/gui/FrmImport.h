#pragma once

#include "core/Failure.h"

#include <QDialog>

#include <memory>

class FoundFiles;
class LinkListModel;
class QFrame;
class QLabel;
class QListView;
class QPushButton;

// The link file import dialog: the links a link file lists, sorted, with their count, and
// the two commands "&Import Text File" (the review) and "&Close".
class FrmImport : public QDialog
{
    Q_OBJECT

public:
    // owner: the main window, whose icon the dialog takes and over which it is centred.
    explicit FrmImport(QWidget *owner);
    ~FrmImport() override;

    // Reads the link file at path into a new LinkList and the list box and sets both
    // labels. A file that cannot be read is not caught here: the failure goes back to the
    // caller, and the list and the list box keep what they held.
    Failure IMportFile(const QString &path);
    // The links of the last reading (an empty list before the first), keyed "1", "2", ... in
    // file order. It outlives the dialog's closing.
    std::shared_ptr<FoundFiles> GetCollection();

    QFrame *fraimport = nullptr;
    QLabel *lblFilePath = nullptr;
    QListView *lstFilesLink = nullptr;
    QLabel *lblTotalLinks = nullptr;
    QPushButton *cmdControl[2] = {};

Q_SIGNALS:
    // "&Import Text File": the review of these links is wanted (it closes the dialog first).
    void reviewRequested(std::shared_ptr<FoundFiles> links);
    // Either command has been handled; the main window's Import commands are free again.
    void commandHandled();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void cmdControl_Click(int index);

    LinkListModel *m_model = nullptr;
    std::shared_ptr<FoundFiles> m_linkList;
};
