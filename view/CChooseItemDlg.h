#pragma once

#include "LookUp.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class ChooseItemList;

// "Choose Item": the user picks one of several hits. With more than one index loaded, each index's hits
// stand under a header line naming its directory; headers are never the answer.
class CChooseItemDlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CChooseItemDlg)

public:
    // Keeps its own copy of ROWS, so a query nested in its modal loop cannot change what it shows.
    CChooseItemDlg(const quind::LookupResults& rows, int loadedIndexCount, QWidget* parent);

    // The chosen row's position in the rows given, or -1 while nothing is chosen (and after Cancel).
    int answer() const { return answer_; }

    // The list's lines and, per line, the row it shows or -1 for a header.
    QStringList listTexts() const;
    const std::vector<int>& listRowMap() const { return ListRowMap; }
    int selectedPosition() const;

    void accept() override;

private:
    const quind::LookupResults rows_;
    std::vector<int> ListRowMap;
    ChooseItemList* list_;
    int answer_ = -1;
};
