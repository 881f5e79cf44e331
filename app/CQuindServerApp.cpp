#include "CQuindServerApp.h"

#include "CMainFrame.h"
#include "CQuindServerView.h"
#include "Images.h"
#include "SettingsFile.h"
#include "TextSize.h"

#include <QRect>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <array>
#include <optional>

namespace {

const QString kFrames = QStringLiteral("Frames");
const QString kMaximized = QStringLiteral("Maximized");
const QString kWRect = QStringLiteral("WRect");
const QString kTextSize = QStringLiteral("TextSize");
const QString kWebPage = QStringLiteral("WebPage");
const QString kDefaultWebPage = QStringLiteral("https://www.tessal.example/quindaloo/Quindaloo.htm");

// A value counts only when it holds what its setting needs; anything else reads as absent.
std::optional<int> ReadInteger(const QSettings& settings, const QString& key) {
    QVariant value = settings.value(key);
    if (!value.isValid() || value.typeId() == QMetaType::QStringList ||
        value.typeId() == QMetaType::QVariantList)
        return std::nullopt;
    bool ok = false;
    int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Written by the viewer WRect is a list of integers; written by hand it reads back as a list of texts.
std::optional<ScreenRect> ReadRect(const QSettings& settings) {
    QVariant value = settings.value(kWRect);
    QVariantList items;
    if (value.typeId() == QMetaType::QStringList) {
        for (const QString& item : value.toStringList())
            items.append(item);
    } else if (value.typeId() == QMetaType::QVariantList) {
        items = value.toList();
    }
    if (items.size() != 4)
        return std::nullopt;
    std::array<int, 4> numbers{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = items[i].toString().trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return ScreenRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

} // namespace

CQuindServerApp::CQuindServerApp() {
    State.TextSizeLevel = kDefaultTextSizeLevel;
    State.FramesMode = ReadSettings();
}

bool CQuindServerApp::ReadSettings() {
    SettingsFile settings;
    std::optional<int> frames = ReadInteger(settings, kFrames);
    if (!frames)
        return false;
    std::optional<int> maximized = ReadInteger(settings, kMaximized);
    if (!maximized)
        return false;
    WindowMaximized = *maximized != 0;
    std::optional<ScreenRect> rect = ReadRect(settings);
    if (!rect)
        return false;
    WindowRectValid = true;
    WindowRect = *rect;
    std::optional<int> textSize = ReadInteger(settings, kTextSize);
    if (!textSize)
        return false;
    State.TextSizeLevel = *textSize;
    return *frames == 1;
}

void CQuindServerApp::WriteSettings() const {
    SettingsFile settings;
    settings.setValue(kFrames, State.FramesMode ? 1 : 0);
    settings.setValue(kMaximized, WindowMaximized ? 1 : 0);
    if (!WindowMinimized)
        settings.setValue(kWRect,
                          QVariantList{WindowRect.left, WindowRect.top, WindowRect.right, WindowRect.bottom});
    settings.setValue(kTextSize, State.TextSizeLevel);
    // Losing the placement at exit is not worth a message box after the window has gone.
    settings.save();
}

void CQuindServerApp::InitInstance(CMainFrame& frame) const {
    frame.activeView()->OnInitialUpdate();
    frame.setWindowTitle(QStringLiteral("Quindaloo"));
    frame.setWindowIcon(quind::ProgramIcon());
    RestorePlacement(frame);
}

void CQuindServerApp::RestorePlacement(QWidget& window) const {
    if (WindowMaximized) {
        window.showMaximized();
        return;
    }
    // A rectangle without area would make the window unusable: the window system's default place is kept.
    if (WindowRectValid && WindowRect.right > WindowRect.left && WindowRect.bottom > WindowRect.top) {
        window.move(WindowRect.left, WindowRect.top);
        window.resize(WindowRect.right - WindowRect.left, WindowRect.bottom - WindowRect.top);
    }
    window.show();
}

void CQuindServerApp::RecordPlacement(const QWidget& window) {
    WindowMaximized = window.isMaximized();
    WindowMinimized = window.isMinimized();
    // The position is the frame's, as move() takes it; the size is the window's own, as resize() takes it,
    // so that a window put back where it was keeps its size across runs.
    QPoint place = window.frameGeometry().topLeft();
    QSize size = window.geometry().size();
    WindowRect = {place.x(), place.y(), place.x() + size.width(), place.y() + size.height()};
}

QUrl CQuindServerApp::WebPage() const {
    SettingsFile settings;
    QVariant value = settings.value(kWebPage);
    QUrl page(value.typeId() == QMetaType::QString ? value.toString() : QString(), QUrl::StrictMode);
    return page.isValid() && !page.isRelative() ? page : QUrl(kDefaultWebPage);
}
