#pragma once

#include "HelpBrowser.h"

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// Records what query resolution asks of the browser. A navigation without history starts a load that
// lasts until the next pump, as a frameset's load does.
class RecordingBrowser final : public HelpBrowser {
public:
    struct Navigation {
        QUrl url;
        QString targetFrame;
        bool noHistory;
        bool operator==(const Navigation&) const = default;
        friend void PrintTo(const Navigation& n, std::ostream* out) {
            *out << n.url.toString(QUrl::FullyEncoded).toStdString() << " frame '"
                 << n.targetFrame.toStdString() << "'" << (n.noHistory ? " no history" : "");
        }
    };

    void navigate(const QUrl& url, const QString& targetFrame, bool noHistory) override {
        navigations.push_back({url, targetFrame, noHistory});
        loading_ = noHistory;
    }
    bool isLoading() const override { return loading_; }
    void pump() override {
        ++pumps;
        if (duringPump) {
            auto run = std::exchange(duringPump, {});
            run();
        }
        loading_ = false;
    }
    QWidget* dialogParent() override { return nullptr; }

    std::vector<Navigation> navigations;
    int pumps = 0;
    std::function<void()> duringPump; // runs once, inside the next pump

private:
    bool loading_ = false;
};
