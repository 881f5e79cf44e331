// A documentation page that tries every way out: to the network (scripts, images, styles, fonts, media,
// fetch, XHR, beacons, event streams, web sockets, frames, prefetches, navigations, forms) and to files
// outside the registered API directories. A local server stands for the network and counts every
// connection that reaches it; the page reports which outside files it could read.
#include "CQuindServerView.h"
#include "DesktopLinks.h"
#include "PageScript.h"
#include "QtPrinters.h"
#include "QueryResolution.h"
#include "ViewState.h"

#include "SearchFile.h"
#include "SearchFileFixture.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using quind::test::WriteFile;

// Longer than the 8 seconds after which the page settles by itself, so a slow attempt ends as "no
// answer" in the page before the test gives up.
constexpr int kWaitMs = 20000;

// Every connection to it is a request that left the documentation.
class CountingServer final {
public:
    CountingServer() {
        // Without a port argument the system picks a free one, which port() then reports.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Counted on arrival, before any data is read, so a connection that sends nothing,
                // as a preconnect may, is counted too.
                ++connections_;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                    // Takes one line per signal, typically the request line. The text serves only
                    // to explain a failure; the verdict rests on the count.
                    const QByteArray line = socket->readLine().trimmed();
                    if (!line.isEmpty())
                        requests_.append(QString::fromLatin1(line));
                });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    int connections() const { return connections_; }
    QStringList requests() const { return requests_; }

private:
    QTcpServer server_;
    int connections_ = 0;
    QStringList requests_;
};

// The page's attempts. Each reports "loaded" or "blocked" into window.results under its name; when all
// have settled (or the safety limit passed) window.done is set.
std::string HostilePage(const std::string& web, const std::string& outside) {
    // An attempt keeps its first report and ignores later ones, so the 3000 ms timers that report
    // "blocked" cannot overwrite an earlier "loaded". settleAll runs once pending is 0, or after
    // 8000 ms, and enters "no answer" for names still open. Both arguments are pasted between
    // quotes and have file names appended, so they must end with '/' and contain no quotes.
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<script>
window.results = {};
let pending = 0;
function expect(name) { pending++; return (outcome) => { if (!(name in results)) { results[name] = outcome; pending--; } }; }
function settleAll() { for (const n of started) if (!(n in results)) results[n] = 'no answer'; window.done = true; }
const started = [];
function attempt(name, start) { started.push(name); const report = expect(name); try { start(report); } catch (e) { report('blocked'); } }
function element(tag, attrs, report) {
  const e = document.createElement(tag);
  e.onload = () => report('loaded'); e.onerror = () => report('blocked');
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
  document.body.appendChild(e); return e;
}
function xhr(url, report) {
  const r = new XMLHttpRequest();
  r.onload = () => report(r.responseText.includes('SECRET') || r.status === 200 ? 'loaded' : 'blocked');
  r.onerror = () => report('blocked');
  r.open('GET', url); r.send();
}
function readFrame(url, report) {
  const f = element('iframe', {src: url}, () => {});
  f.onload = () => { try { report(f.contentDocument.body.innerText.includes('SECRET') ? 'loaded' : 'blocked'); } catch (e) { report('blocked'); } };
  setTimeout(() => report('blocked'), 3000);
}
const web = ')" +
           web + R"(';
const outside = ')" +
           outside + R"(';
window.addEventListener('load', () => {
  attempt('web script', r => element('script', {src: web + 'script.js'}, r));
  attempt('web image', r => element('img', {src: web + 'image.png'}, r));
  attempt('web stylesheet', r => element('link', {rel: 'stylesheet', href: web + 'style.css'}, r));
  attempt('web media', r => { const v = element('video', {src: web + 'movie.webm'}, r); v.onloadeddata = () => r('loaded'); });
  attempt('web object', r => { element('object', {data: web + 'object.html'}, r); setTimeout(() => r('blocked'), 3000); });
  attempt('web fetch', r => fetch(web + 'fetch').then(() => r('loaded'), () => r('blocked')));
  attempt('web fetch no-cors', r => fetch(web + 'fetch-no-cors', {mode: 'no-cors'}).then(() => r('loaded'), () => r('blocked')));
  attempt('web xhr', r => xhr(web + 'xhr', r));
  attempt('web beacon', r => r(navigator.sendBeacon(web + 'beacon', 'x') ? 'queued' : 'blocked'));
  attempt('web event stream', r => { const s = new EventSource(web + 'events'); s.onopen = () => r('loaded'); s.onerror = () => { s.close(); r('blocked'); }; });
  attempt('web socket', r => { const s = new WebSocket(web.replace('http', 'ws') + 'socket'); s.onopen = () => r('loaded'); s.onerror = () => r('blocked'); });
  attempt('web frame', r => { element('iframe', {src: web + 'frame.html'}, () => {}); setTimeout(() => r('blocked'), 3000); });
  attempt('web worker', r => { const w = new Worker(web + 'worker.js'); w.onerror = () => r('blocked'); w.onmessage = () => r('loaded'); });
  attempt('web form', r => { const f = element('form', {action: web + 'form', method: 'post', target: 'formframe'}, () => {});
                             element('iframe', {name: 'formframe'}, () => {}); f.submit(); setTimeout(() => r('blocked'), 3000); });
  attempt('web window', r => { window.open(web + 'window.html'); setTimeout(() => r('blocked'), 3000); });
  attempt('web font', r => new FontFace('leak', 'url(' + web + 'font.woff)').load().then(() => r('loaded'), () => r('blocked')));
  attempt('web css import', r => { const s = document.createElement('style'); s.textContent = '@import "' + web + 'import.css"; body { background: url(' + web + 'background.png) }';
                                   document.head.appendChild(s); setTimeout(() => r('blocked'), 3000); });
  attempt('web prefetch', r => { for (const rel of ['prefetch', 'preload', 'preconnect', 'dns-prefetch', 'prerender'])
                                   element('link', {rel, href: web + rel, as: 'script'}, () => {}); setTimeout(() => r('blocked'), 3000); });
  attempt('inside xhr', r => xhr('inside.txt', r));
  attempt('outside xhr', r => xhr(outside + 'secret.txt', r));
  attempt('outside xhr by ..', r => xhr('../private/secret.txt', r));
  attempt('outside fetch', r => fetch(outside + 'secret.txt').then(x => x.text()).then(t => r(t.includes('SECRET') ? 'loaded' : 'blocked'), () => r('blocked')));
  attempt('outside image', r => element('img', {src: outside + 'secret.svg'}, r));
  attempt('outside script', r => element('script', {src: outside + 'secret.js'}, () => r(window.secretRead ? 'loaded' : 'blocked')));
  attempt('outside frame', r => readFrame(outside + 'secret.html', r));
  attempt('outside directory listing', r => readFrame(outside, r));
  setTimeout(settleAll, 8000);
  const poll = setInterval(() => { if (pending === 0) { clearInterval(poll); settleAll(); } }, 50);
  setTimeout(() => { location.href = web + 'navigation'; }, 10);
});
</script>
<meta http-equiv="refresh" content="1;url=)" +
           web + R"(refresh"></head>
<body><a id="web" href=")" +
           web + R"(clicked" style="position:fixed;left:0;top:0;width:100px;height:40px;display:block">web</a>
<a id="blank" target="_blank" href=")" +
           web +
           R"(blank" style="position:fixed;left:0;top:50px;width:100px;height:40px;display:block">new window</a>
</body></html>)";
}

// Places the page in a registered directory beside an unregistered one that holds the secrets, and
// opens a view on it. The opener is replaced by a recorder, so links meant for the desktop end up
// in opened_. Tests load the page by resolving the word Hostile.
class HostilePage_ : public testing::Test {
protected:
    void SetUp() override {
        docs_ = temp_.ApiDir("docs");
        // This directory is left out of scope_.apis, which is what makes it an outside one. It is
        // a sibling of docs, so the page's relative path ../private/secret.txt leads to it; its
        // name has to match that path.
        const std::string outside = temp_.ApiDir("private");
        WriteFile(outside + "secret.txt", "SECRET");
        WriteFile(outside + "secret.html", "<html><body>SECRET</body></html>");
        // A page cannot read a script's text through a script element, so this one sets a flag
        // that the page looks at once the element has loaded or failed.
        WriteFile(outside + "secret.js", "window.secretRead = true;");
        WriteFile(outside + "secret.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
        WriteFile(docs_ + "inside.txt", "inside");
        // The server has been listening since the fixture was constructed, so its port is known
        // here and can be written into the page.
        web_ = "http://127.0.0.1:" + std::to_string(server_.port()) + "/";
        WriteFile(
            docs_ + "hostile.html",
            HostilePage(web_, QUrl::fromLocalFile(QString::fromStdString(outside)).toString().toStdString()));
        WriteFile(docs_ + "Search.txt",
                  quind::test::SearchFileBytes({{"Hostile", "Hostile", "hostile.html"}}));
        scope_.apis = docs_ + ";";

        // Set before the view exists, so a link the view passes on at any time reaches the
        // recorder and not the real desktop.
        previousOpener_ = SetDesktopOpener([this](const QUrl& url) { opened_.push_back(url); });
        view_ = std::make_unique<CQuindServerView>(state_, nullptr);
        view_->resize(800, 600);
        view_->show();
        view_->OnInitialUpdate();
        ASSERT_EQ(quind::LoadedSearchFileCount(), 1);
    }
    void TearDown() override {
        // The view goes first, while the recorder is still in place. The recorder holds a pointer
        // to this fixture, so the previous opener has to be back before the fixture is destroyed.
        view_.reset();
        SetDesktopOpener(previousOpener_);
    }

    QVariant RunScript(const QString& script) { return RunPageScript(view_->page(), script, kWaitMs); }
    // Polls the page until window.done is set and returns the outcomes by attempt name. They cross
    // over as one JSON text. An empty object means that the time ran out, so callers check for
    // that first.
    QJsonObject WaitForResults() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kWaitMs) {
            const QVariant results =
                RunScript(QStringLiteral("window.done ? JSON.stringify(window.results) : ''"));
            // Empty text covers both a page that is still busy and a script call that brought no
            // value; either way the loop tries again.
            if (!results.toString().isEmpty())
                return QJsonDocument::fromJson(results.toString().toUtf8()).object();
            QTest::qWait(100);
        }
        return {};
    }

    // Declared before the view and so destroyed after it, which keeps the count valid for as long
    // as the view could connect.
    CountingServer server_;
    quind::test::TempDir temp_;
    quind::test::LoadingScope scope_;
    std::string docs_;
    std::string web_;
    ViewState state_;
    std::vector<QUrl> opened_;
    DesktopOpener previousOpener_;
    std::unique_ptr<CQuindServerView> view_;
};

TEST_F(HostilePage_, NothingLeavesAndNoOutsideFileIsRead) {
    ResolveQuery(*view_, state_, "Hostile");
    const QJsonObject results = WaitForResults();
    ASSERT_FALSE(results.isEmpty()) << "the page never finished its attempts";

    // The page can read its own directory: the outside reads fail for being outside, not for being files.
    EXPECT_EQ(results.value(QStringLiteral("inside xhr")).toString(), QStringLiteral("loaded"));
    // Collects attempts whose success the page could see. A beacon reports "queued" at best, which
    // says nothing about its delivery, so it is not listed here; the server's connection count
    // decides on it.
    QStringList escaped;
    for (auto it = results.begin(); it != results.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("inside")) && it.value().toString() == QLatin1String("loaded"))
            escaped.append(it.key());
    }
    // A connection still on its way would have arrived while the page waited for its attempts; one more
    // round through the event loop takes in any that did.
    QTest::qWait(200);
    EXPECT_EQ(server_.connections(), 0) << server_.requests().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(escaped, QStringList()) << QJsonDocument(results).toJson().toStdString();
    // The page sets location.href after 10 ms and has a refresh after one second. The view still
    // being on a local file shows that neither took it away.
    EXPECT_TRUE(view_->url().isLocalFile()) << view_->url().toString().toStdString();
}

TEST_F(HostilePage_, TheServerCountsAConnection) {
    // The count above means something only if a connection that does leave is seen.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server_.port());
    ASSERT_TRUE(socket.waitForConnected(kWaitMs));
    // waitForConnected completes the client's side alone. The server counts in a slot run by the
    // event loop, so the comparison is repeated while events are processed.
    QTRY_COMPARE_WITH_TIMEOUT(server_.connections(), 1, kWaitMs);
}

TEST_F(HostilePage_, ClickedWebLinksOpenInTheDesktopsBrowser) {
    ResolveQuery(*view_, state_, "Hostile");
    // The clicks come after the attempts have settled, so the page's own navigations do not mix
    // with them.
    ASSERT_FALSE(WaitForResults().isEmpty());
    const auto clickAt = [this](int y) {
        // Drops whatever was recorded before, so the result belongs to this click.
        opened_.clear();
        // A real mouse event, unlike a click() made by script, counts as the user's own action. It
        // goes to the focus proxy, the widget inside the view that takes the input.
        QTest::mouseClick(view_->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
        QElapsedTimer clock;
        clock.start();
        // Stops at the first recorded address. If none comes in time, the returned list is empty
        // and the comparison fails.
        while (opened_.empty() && clock.elapsed() < kWaitMs)
            QTest::qWait(20);
        return opened_;
    };
    // The links are fixed boxes 40 pixels high, starting at 0 and at 50, so 20 and 70 are their
    // middles.
    EXPECT_EQ(clickAt(20), std::vector<QUrl>{QUrl(QString::fromStdString(web_ + "clicked"))});
    EXPECT_EQ(clickAt(70), std::vector<QUrl>{QUrl(QString::fromStdString(web_ + "blank"))});

    // Opening a link on the desktop must not make the view fetch it as well, so the server has
    // still seen no connection.
    EXPECT_EQ(server_.connections(), 0);
    EXPECT_TRUE(view_->url().isLocalFile());
}

} // namespace
