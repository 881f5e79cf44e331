// Time from ResolveQuery on a one-hit word to the page shown, in a warm view, alone and in frames mode,
// and the part of it that the view spends on its own (the call itself, before the engine works).
#include "CQuindServerView.h"
#include "QueryResolution.h"
#include "ViewState.h"

#include "SearchFile.h"
#include "SearchFileFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace {

using quind::test::WriteFile;

struct Fixture {
    Fixture() {
        dir = temp.ApiDir("api");
        std::filesystem::create_directories(dir + "pkg");
        WriteFile(dir + "index.html",
                  "<html><frameset cols=\"20%,80%\"><frame src=\"list.html\" name=\"packageFrame\">"
                  "<frame src=\"overview.html\" name=\"classFrame\"></frameset></html>");
        WriteFile(dir + "list.html", "<html><body>classes</body></html>");
        WriteFile(dir + "overview.html", "<html><body>overview</body></html>");
        std::vector<quind::test::FixtureEntry> entries;
        for (const char* name : {"Widget", "Gadget"}) {
            std::string body =
                "<html><head><title>" + std::string(name) + "</title></head><body><h1>" + name + "</h1>";
            for (int i = 0; i < 200; ++i) {
                body += "<p id=\"m" + std::to_string(i) + "\">member " + std::to_string(i) + "</p>";
            }
            WriteFile(dir + "pkg/" + name + ".html", body + "</body></html>");
            entries.push_back({name, name, std::string("pkg/") + name + ".html#m100"});
        }
        WriteFile(dir + "Search.txt", quind::test::SearchFileBytes(entries));
        scope.apis = dir + ";";
        view.resize(1000, 700);
        view.show();
        view.OnInitialUpdate();
    }

    quind::test::TempDir temp;
    quind::test::LoadingScope scope;
    std::string dir;
    ViewState state;
    CQuindServerView view{state, nullptr};
};

// Made in main, after the application object, and gone before it.
Fixture* shared = nullptr;

Fixture& Shared() {
    return *shared;
}

// Waits for SIGNAL of SENDER, at most ten seconds; false on timeout.
template <typename Sender, typename Signal> bool WaitFor(const Sender* sender, Signal signal) {
    QEventLoop wait;
    bool arrived = false;
    QObject::connect(sender, signal, &wait, [&] {
        arrived = true;
        wait.quit();
    });
    QTimer::singleShot(10000, &wait, &QEventLoop::quit);
    wait.exec();
    return arrived;
}

void ReportSpread(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p10_ms"] = at(0.1);
    state.counters["p90_ms"] = at(0.9);
    state.counters["max_ms"] = samples.back();
}

// Alternates between two pages, so each query is a real navigation of a warm view.
void ResolveToShown(benchmark::State& state, bool framesMode) {
    Fixture& f = Shared();
    f.state.FramesMode = framesMode;
    f.state.CurrentApiDir.clear();
    ResolveQuery(f.view, f.state, "Gadget"); // the frameset, when there is one, and a first page
    WaitFor(&f.view, &CQuindServerView::navigationCompleted);
    std::vector<double> total, own;
    int round = 0;
    for (auto _ : state) {
        const char* word = (round++ % 2 == 0) ? "Widget" : "Gadget";
        QElapsedTimer clock;
        clock.start();
        ResolveQuery(f.view, f.state, word);
        const qint64 called = clock.nsecsElapsed();
        // Alone the page's own loadFinished ends it; in a frame the engine reports no load of the page, and
        // the frame's document being ready is the end the view sees.
        const bool shown = framesMode ? WaitFor(&f.view, &CQuindServerView::navigationCompleted)
                                      : WaitFor(f.view.page(), &QWebEnginePage::loadFinished);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (!shown) {
            state.SkipWithError("the page did not finish loading");
            break;
        }
        state.SetIterationTime(seconds);
        total.push_back(seconds * 1e3);
        own.push_back(static_cast<double>(called) / 1e6);
    }
    if (!total.empty()) {
        ReportSpread(state, total);
        std::sort(own.begin(), own.end());
        state.counters["call_median_ms"] = own[own.size() / 2];
        state.counters["call_max_ms"] = own.back();
    }
}

void BM_ResolveToPageAlone(benchmark::State& state) {
    ResolveToShown(state, false);
}
void BM_ResolveToPageInFrame(benchmark::State& state) {
    ResolveToShown(state, true);
}
BENCHMARK(BM_ResolveToPageAlone)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveToPageInFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The engine throttles a frame that scripts navigate hundreds of times in a few seconds, as this does
    // and no reader does.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-ipc-flooding-protection";
    if (::geteuid() == 0) {
        flags += " --no-sandbox";
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    shared = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
