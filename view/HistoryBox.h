#pragma once

#include <QString>

// The list of found words, as query resolution sees it. The main window's search box is one
// (ComboHistoryBox); anything else that keeps such a list can be.
class HistoryBox {
public:
    virtual ~HistoryBox() = default;

    // Position of the item equal to WORD ignoring letter case, or -1.
    virtual int findExact(const QString& word) const = 0;
    // Inserts WORD where the sorted order puts it; its position, or -1 when it could not be added.
    virtual int addSorted(const QString& word) = 0;
    // Makes the item at POSITION the current one and shows its text in the box.
    virtual void select(int position) = 0;
};
