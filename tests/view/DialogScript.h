#pragma once

#include "CChooseItemDlg.h"

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs ACT on the next Choose Item dialog that opens, from inside its modal loop.
inline void OnNextChooseItemDlg(std::function<void(CChooseItemDlg&)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CChooseItemDlg*>(widget);
            if (dialog != nullptr && dialog->isVisible() && !dialog->property("scripted").toBool()) {
                dialog->setProperty("scripted", true);
                poll->deleteLater();
                act(*dialog);
                return;
            }
        }
    });
    poll->start(5);
}
