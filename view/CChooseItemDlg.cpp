/*
 * Lists the hits of a query and turns the line the user picks into that hit's position. The
 * constructor fills list_ and ListRowMap in step, so every line has a map entry: -1 for a header,
 * otherwise an index into rows_. OK and a double click both reach accept(), which stores the
 * answer before the dialog closes.
 */
#include "CChooseItemDlg.h"

#include "ChooseItemList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CChooseItemDlg::CChooseItemDlg(const quind::LookupResults& rows, int loadedIndexCount, QWidget* parent)
    : QDialog(parent), rows_(rows), list_(new ChooseItemList(ListRowMap, this)) {
    setWindowTitle(QStringLiteral("Choose Item"));

    const bool withHeaders = loadedIndexCount > 1;
    std::string previousHeader;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const quind::ResultFields fields = quind::SplitResultRow(rows_[i]);
        const std::string header = "       " + fields.directory;
        // Comparing with the previous header alone relies on hits of one directory being adjacent.
        // Directories a, a, b give the map -1, 0, 1, -1, 2.
        if (withHeaders && header != previousHeader) {
            ListRowMap.push_back(-1);
            list_->addItem(Utf8(header));
            previousHeader = header;
        }
        ListRowMap.push_back(static_cast<int>(i));
        list_->addItem(Utf8(fields.display));
    }
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setCurrentRow(withHeaders ? 1 : 0);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CChooseItemDlg::accept);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CChooseItemDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CChooseItemDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(390, 400);
    list_->setFocus();
}

QStringList CChooseItemDlg::listTexts() const {
    QStringList texts;
    for (int i = 0; i < list_->count(); ++i) {
        texts << list_->item(i)->text();
    }
    return texts;
}

int CChooseItemDlg::selectedPosition() const {
    return list_->currentRow();
}

void CChooseItemDlg::accept() {
    int position = list_->currentRow();
    if (list_->isHeader(position)) {
        ++position; // the first hit under that header
    }
    // Outside the map the answer stays -1, though the dialog still closes as accepted.
    if (position >= 0 && static_cast<std::size_t>(position) < ListRowMap.size()) {
        answer_ = ListRowMap[static_cast<std::size_t>(position)];
    }
    QDialog::accept();
}
