#pragma once

#include <QListWidget>

#include <vector>

// The Choose Item dialog's list: after the list has handled a click or a key, a header line that became
// the selection gives way to a hit next to it, so that the choice stays off headers.
class ChooseItemList final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseItemList)

public:
    // ROWMAP holds, per list position, the row it shows, or -1 for a header; it must outlive the list.
    ChooseItemList(const std::vector<int>& rowMap, QWidget* parent);

    bool isHeader(int position) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const std::vector<int>& rowMap_;
};
