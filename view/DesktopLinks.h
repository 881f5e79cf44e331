#pragma once

#include <QUrl>

#include <functional>

// Addresses that leave the documentation go to the desktop's browser; tests bind a recorder.
using DesktopOpener = std::function<void(const QUrl& url)>;

// Returns the opener bound before. The default is QDesktopServices::openUrl.
DesktopOpener SetDesktopOpener(DesktopOpener opener);
void OpenOnDesktop(const QUrl& url);

// Schemes the desktop's browser or mail program is asked to open from a clicked link; links with any
// other scheme than file: are not followed at all.
bool IsDesktopScheme(const QUrl& url);
