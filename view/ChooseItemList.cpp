/*
 * Both handlers let QListWidget move the selection first, then use the row map to see whether it
 * landed on a header and, if so, move it to a neighbouring row.
 */
#include "ChooseItemList.h"

#include <QKeyEvent>
#include <QMouseEvent>

ChooseItemList::ChooseItemList(const std::vector<int>& rowMap, QWidget* parent)
    : QListWidget(parent), rowMap_(rowMap) {}

bool ChooseItemList::isHeader(int position) const {
    return position >= 0 && static_cast<std::size_t>(position) < rowMap_.size() &&
           rowMap_[static_cast<std::size_t>(position)] < 0;
}

void ChooseItemList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    const int position = currentRow();
    // With nothing selected, position is -1 and isHeader is false, so the list stays as it is.
    if (event->button() == Qt::LeftButton && isHeader(position) && position + 1 < count()) {
        setCurrentRow(position + 1);
    }
}

void ChooseItemList::keyPressEvent(QKeyEvent* event) {
    QListWidget::keyPressEvent(event);
    const int position = currentRow();
    if (position < 0 || count() == 0 || !isHeader(position)) {
        return;
    }
    // With the map {-1, 0, 1, -1, 2}, Up from position 4 lands on header 3 and goes on to 2, while
    // Down from 2 goes on to 4.
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Home:
    case Qt::Key_Up:
        // Upwards onto a header: the last hit above it, or at the top the first hit below.
        setCurrentRow(position == 0 ? 1 : position - 1);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Down:
        if (position + 1 < count()) {
            setCurrentRow(position + 1);
        }
        break;
    default:
        break;
    }
}
