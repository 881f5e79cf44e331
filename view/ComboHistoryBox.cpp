/*
 * Keeps a combo box's words in order by scanning for the insertion point, and does nothing or
 * returns -1 once the box is destroyed, since the QPointer then reads null.
 */
#include "ComboHistoryBox.h"

#include <QComboBox>
#include <QSignalBlocker>

ComboHistoryBox::ComboHistoryBox(QComboBox* box) : box_(box) {}

int ComboHistoryBox::findExact(const QString& word) const {
    if (!box_) {
        return -1;
    }
    // MatchFixedString without MatchCaseSensitive compares the whole text ignoring case.
    return box_->findText(word, Qt::MatchFixedString);
}

int ComboHistoryBox::addSorted(const QString& word) {
    if (!box_) {
        return -1;
    }
    int position = 0;
    const int count = box_->count();
    while (position < count) {
        const QString item = box_->itemText(position);
        // Words differing only in case get a fixed order: "List" goes before "list".
        int order = QString::compare(item, word, Qt::CaseInsensitive);
        if (order == 0) {
            order = QString::compare(item, word, Qt::CaseSensitive);
        }
        if (order > 0) {
            break;
        }
        ++position;
    }
    // Inserting into an empty box or above the current item changes the current index, which would
    // emit a signal.
    const QSignalBlocker quiet(box_);
    box_->insertItem(position, word);
    return box_->count() > count ? position : -1;
}

void ComboHistoryBox::select(int position) {
    if (!box_ || position < 0 || position >= box_->count()) {
        return;
    }
    const QSignalBlocker quiet(box_);
    box_->setCurrentIndex(position);
    // Typed "LIST" is replaced by the stored spelling, such as "List".
    if (box_->isEditable()) {
        box_->setEditText(box_->itemText(position));
    }
}
