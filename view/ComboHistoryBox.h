#pragma once

#include "HistoryBox.h"

#include <QPointer>

class QComboBox;

// The search box's history over a QComboBox, kept in alphabetical order (letter case ignored first).
// Changes made here emit none of the box's selection signals, so a handler bound to them (for example the
// main window's reaction to a pick from the list, which should use QComboBox::activated) does not run again.
class ComboHistoryBox final : public HistoryBox {
public:
    explicit ComboHistoryBox(QComboBox* box);

    int findExact(const QString& word) const override;
    int addSorted(const QString& word) override;
    void select(int position) override;

private:
    QPointer<QComboBox> box_;
};
