/*
 * Lets the user edit API directories in a list widget, which is the working copy until OK turns
 * its rows into the stored setting. Adding and refreshing go through BuildIndex, which closes the
 * search files before the builder runs; ReloadNeeded remembers that, so both ways out of the
 * dialog load them again. Paths are QString in the widgets and encoded bytes in calls to the index
 * and settings code, with LocalPath converting on the way. Delete and Refresh follow the selection
 * through OnSelchangeApiList.
 */
#include "CApiListDlg.h"

#include "ApiList.h"
#include "BusyIndexBuild.h"
#include "CFolderDialog.h"
#include "DocSet.h"
#include "Message.h"
#include "ProcessExit.h"
#include "SearchFile.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kApiFileTypes =
    QStringLiteral("HTML and Text files (*.html;*.htm;*.txt)|*.html;*.htm;*.txt|All Files (*.*)|*.*||");

// Encodes a path with Qt's file name encoding for the std::string interfaces; the constructor's
// decodeName is the reverse step.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

CApiListDlg::CApiListDlg(QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_btnDelete(new QPushButton(tr("&Delete"), this)),
      m_btnRefresh(new QPushButton(tr("&Refresh"), this)) {
    setWindowTitle(QStringLiteral("Quindaloo - APIs To Be Searched"));
    auto* ok = new QPushButton(tr("&OK"), this);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    auto* addNew = new QPushButton(tr("&Add New"), this);
    auto* help = new QPushButton(tr("&Help"), this);
    ok->setDefault(true);
    m_list->setObjectName(QStringLiteral("apiList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(320);
    // Only the first entry spells out std::pair. The list's element type is deduced from it, so at
    // least one entry must keep the full form.
    for (auto [button, name] : {std::pair{ok, "ok"},
                                {cancel, "cancel"},
                                {addNew, "addNew"},
                                {m_btnDelete, "delete"},
                                {m_btnRefresh, "refresh"},
                                {help, "help"}})
        button->setObjectName(QString::fromLatin1(name));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {addNew, m_btnDelete, m_btnRefresh, help, ok, cancel})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // Tab follows this chain, not the top-to-bottom order of the buttons: OK, Cancel, the list,
    // then the four editing and help buttons.
    setTabOrder(ok, cancel);
    setTabOrder(cancel, m_list);
    setTabOrder(m_list, addNew);
    setTabOrder(addNew, m_btnDelete);
    setTabOrder(m_btnDelete, m_btnRefresh);
    setTabOrder(m_btnRefresh, help);

    connect(ok, &QPushButton::clicked, this, &CApiListDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CApiListDlg::reject);
    connect(addNew, &QPushButton::clicked, this, &CApiListDlg::OnAddNew);
    connect(m_btnDelete, &QPushButton::clicked, this, &CApiListDlg::OnDelete);
    connect(m_btnRefresh, &QPushButton::clicked, this, &CApiListDlg::OnRefresh);
    connect(help, &QPushButton::clicked, this, &CApiListDlg::OnHelp);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CApiListDlg::OnSelchangeApiList);

    for (const std::string& directory : quind::CurrentApiList().directories)
        m_list->addItem(QFile::decodeName(QByteArray::fromStdString(directory)));
    // Filling the list selects no row, so this first call leaves Delete and Refresh disabled.
    OnSelchangeApiList();
}

// Tests the selection, not the current row: after RemoveEntry a row can still be current while
// none is selected.
bool CApiListDlg::HasSelection() const {
    return !m_list->selectedItems().isEmpty();
}

void CApiListDlg::OnSelchangeApiList() {
    m_btnDelete->setEnabled(HasSelection());
    m_btnRefresh->setEnabled(HasSelection());
}

// Gets a directory from the picker, makes sure it has a search file or that the user accepts an
// old one, and only then lists it. An early return adds nothing, though a build that was tried
// still leaves ReloadNeeded set.
void CApiListDlg::OnAddNew() {
    if (m_list->count() >= quind::kMaxApis) {
        quind::ShowMessage("You can't add more than 20 APIs.\nThere has to be SOME limit, after all!");
        return;
    }
    // The picker opens at the selected API, which helps when adding a neighbour of it, and at the
    // root when nothing is selected.
    const QString initial = HasSelection() ? m_list->selectedItems().front()->text() : QStringLiteral("/");
    CFolderDialog picker(initial, kApiFileTypes, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    const QString picked = picker.GetFolder();

    // A directory already listed, or one that a listed directory lies in, is selected, not added.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text().startsWith(picked)) {
            m_list->setCurrentRow(row);
            return;
        }
    }

    const std::string directory = LocalPath(picked);
    // A current search file needs no question and goes straight to AddEntry. For an outdated one,
    // Yes rebuilds, No lists the directory with the old file, and Cancel gives up.
    if (quind::SearchFileExists(directory)) {
        if (!quind::IsSearchFileCurrent(directory)) {
            const auto answer =
                quind::ShowMessage("The search file appears to be out of date.\nThis may be because you "
                                   "regenerated the API.\nYou "
                                   "want to update the search file?",
                                   quind::MessageButtons::YesNoCancel, quind::MessageIcon::Question);
            if (answer == quind::MessageAnswer::Cancel)
                return;
            if (answer == quind::MessageAnswer::Yes && !BuildIndex(picked))
                return;
        }
    } else {
        // The question appears only when the index page is missing; an answer other than Yes stops
        // before the builder runs.
        if (!quind::IndexPageExists(directory) &&
            quind::ShowMessage(
                "This directory doesn't contain Index.html.\nAre you sure this is an API directory?",
                quind::MessageButtons::YesNo, quind::MessageIcon::Question) != quind::MessageAnswer::Yes)
            return;
        if (!BuildIndex(picked))
            return;
    }
    AddEntry(picked);
}

void CApiListDlg::OnDelete() {
    if (!HasSelection())
        return;
    RemoveEntry(m_list->currentRow());
}

// Rebuilds the selected directory's search file, asking first if it is still current. An outdated
// or absent file is rebuilt without a question.
void CApiListDlg::OnRefresh() {
    if (!HasSelection())
        return;
    // The files are closed before the question, so they are reloaded on closing whatever the answer.
    quind::CloseSearchFiles();
    ReloadNeeded = true;
    const int row = m_list->currentRow();
    const QString directory = m_list->item(row)->text();
    if (quind::IsSearchFileCurrent(LocalPath(directory)) &&
        quind::ShowMessage("The search file appears to be current.\nStill you want to regenerate it?",
                           quind::MessageButtons::YesNo,
                           quind::MessageIcon::Question) != quind::MessageAnswer::Yes)
        return;
    // With no search file there after the build, the entry is taken out, as a listed directory is
    // expected to have one.
    if (!BuildIndex(directory))
        RemoveEntry(row);
}

void CApiListDlg::OnHelp() {
    quind::OpenProgramDocument("Adding APIs.htm");
}

// Saves before reloading, and closes the dialog last, so a failed write or a declined exit leaves
// it open with its rows intact.
void CApiListDlg::accept() {
    if (m_list->count() == 0) {
        if (quind::ShowMessage("You need to specify at least one API directory\nin order to use Quindaloo. "
                               "You want to exit?",
                               quind::MessageButtons::OkCancel,
                               quind::MessageIcon::Question) != quind::MessageAnswer::Ok)
            return;
        // ExitProcess returns only when a replacement handler is bound; the return below then
        // keeps the dialog open.
        if (WriteApis({}))
            quind::ExitProcess(-1);
        return;
    }
    quind::ApiList list;
    for (int row = 0; row < m_list->count(); ++row)
        list.directories.push_back(LocalPath(m_list->item(row)->text()));
    if (!WriteApis(quind::FormatApiList(list)))
        return;
    if (ReloadNeeded)
        quind::LoadSearchFiles();
    QDialog::accept();
}

// Drops the edits by not writing them. The reload is still needed, because a build or refresh has
// closed the search files.
void CApiListDlg::reject() {
    if (ReloadNeeded)
        quind::LoadSearchFiles();
    QDialog::reject();
}

// F1 is handled here because the main window's key filter ignores keys sent to other windows. The
// base class turns Enter into the default button and Escape into reject().
void CApiListDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The search files must be closed before the builder starts, and the flag is set whatever the
// outcome. The builder call returns no status, so the result is whether a search file exists
// afterwards, not whether this run wrote it.
bool CApiListDlg::BuildIndex(const QString& directory) {
    quind::CloseSearchFiles();
    ReloadNeeded = true;
    const std::string path = LocalPath(directory);
    quind::RunIndexBuilderBusy(path);
    return quind::SearchFileExists(path);
}

void CApiListDlg::AddEntry(const QString& directory) {
    m_list->addItem(directory);
    // Selecting the new row lets Delete and Refresh act on it at once.
    m_list->setCurrentRow(m_list->count() - 1);
    ReloadNeeded = true;
    OnSelchangeApiList();
}

void CApiListDlg::RemoveEntry(int row) {
    // takeItem() removes the item from the widget and hands over ownership, so it has to be
    // deleted here.
    delete m_list->takeItem(row);
    // Qt may make a neighbouring row current after the removal. Clearing the selection keeps a
    // second Delete from hitting a row the user did not choose.
    m_list->clearSelection();
    ReloadNeeded = true;
    OnSelchangeApiList();
}

bool CApiListDlg::WriteApis(const std::string& value) {
    // A missing store counts as a failed write. The false result matters only when a replacement
    // exit handler returns.
    quind::ApiListStore* store = quind::CurrentApiListStore();
    if (store && store->WriteApis(value))
        return true;
    quind::ShowMessage("Failed to update settings");
    quind::ExitProcess(-2);
    return false;
}
