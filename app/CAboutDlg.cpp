/*
 * Builds a small fixed dialog in its constructor; the widgets belong to the dialog, and OK closes
 * it through QDialog::accept.
 */
#include "CAboutDlg.h"

#include "Images.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Quindaloo"));
    // Blocks input to the parent window rather than to the whole application.
    setWindowModality(Qt::WindowModal);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(quind::ProgramIcon().pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("Quindaloo Version 2.0"), this);
    name->setObjectName(QStringLiteral("version"));
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    name->setMinimumWidth(190);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(name, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 12, 18, 14);
    layout->addLayout(top);
    layout->addSpacing(64);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Ties the dialog to its layout's size hint, so the user cannot resize it; the label's minimum
    // width and the spacing above therefore shape the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
