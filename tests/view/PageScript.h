#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>

// Runs SCRIPT in PAGE and waits for its result; an invalid value when none came within TIMEOUTMS.
inline QVariant RunPageScript(QWebEnginePage* page, const QString& script, int timeoutMs) {
    QVariant result;
    QEventLoop wait;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        wait.quit();
    });
    QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
    wait.exec();
    return result;
}
