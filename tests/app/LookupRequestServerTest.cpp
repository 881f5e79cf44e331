/*
 * The tests drive a LookupRequestServer over a real Unix socket from the sender's side, with
 * server and sender sharing one thread except where a child process is forked. The fixture points
 * XDG_RUNTIME_DIR at a fresh folder; a Sender connects to the socket there, writes bytes built by
 * Request and gathers the bytes that come back. Because the thread is shared, the server reads and
 * answers only while the test turns the event loop, usually through ProcessEventsUntil. Receive
 * notes the delivered texts in received_, which the tests compare with what was sent.
 */
#include "LookupRequestServer.h"

#include "ViewerEndpoint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quind {
namespace {

using namespace std::string_literals;

// Two characters in a braced list, so the string is the receipt byte followed by the handled byte.
// Comparing with it checks their order as well as their presence.
const std::string kBothAnswers{kReceiptByte, kHandledByte};

// Builds a whole request: four fixed bytes, the data size in four bytes with the lowest first,
// then the data. "Vector\0" has 7 bytes, so it becomes 01 00 00 00, 07 00 00 00 and the 7 bytes,
// 15 in all.
std::string Request(const std::string& data) {
    // The s suffix keeps the zero bytes; a plain literal would end at the first one and leave a
    // header of one byte.
    std::string bytes = "\x01\0\0\0"s;
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((size >> shift) & 0xFF);
    }
    return bytes + data;
}

// Runs the event loop until CONDITION holds; false after a generous safety limit.
bool ProcessEventsUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // handling any event.
    while (!condition()) {
        if (timer.elapsed() > 10000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A sender as the launcher is one, without blocking the test's event loop.
class Sender final {
public:
    // Connects while the socket still blocks, which works on the server's own thread because the
    // kernel completes the connection from the listen queue before the server accepts it. The path
    // has to fit sun_path; the fixture's has 34 characters.
    explicit Sender(const std::string& socketPath) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath.c_str());
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // From here on a read with nothing to fetch returns at once instead of stopping the event
        // loop that the server needs.
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~Sender() { close(fd_); }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    bool Connected() const { return connected_; }
    void Send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end
        // the test program. The assertion leaves only Send, so the calling test runs on after a
        // failure.
        ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // Everything the viewer wrote so far; "closed" turns true once it closed the connection.
    const std::string& Answers() {
        char buffer[16];
        // Zero means the server closed its end. A negative result, normally "nothing there yet",
        // ends the reading for now and leaves closed_ as it is. Bytes add up in answers_ over
        // several calls.
        for (ssize_t got; (got = recv(fd_, buffer, sizeof buffer, 0)) != 0;) {
            if (got < 0) {
                return answers_;
            }
            answers_.append(buffer, static_cast<std::size_t>(got));
        }
        closed_ = true;
        return answers_;
    }
    bool Closed() {
        // The end of the stream shows only after the waiting bytes have been read, so they are
        // collected first.
        Answers();
        return closed_;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string answers_;
};

class LookupRequestServerTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this array, so it can't be a pointer to a literal.
        char pattern[] = "/tmp/quind-server-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtimeDir_ = pattern;
        // Has to be set before a server listens, so that its socket appears at socketPath_ and not
        // in the user's own runtime folder.
        setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
        socketPath_ = runtimeDir_ + "/Quindaloo";
    }
    void TearDown() override { std::filesystem::remove_all(runtimeDir_); }

    // Records each request; ON_REQUEST runs inside the handler, as the main window's lookup would.
    void Receive(LookupRequestServer& server, std::function<void(const QByteArray&)> onRequest = {}) {
        QObject::connect(&server, &LookupRequestServer::LookupRequested, &server,
                         [this, onRequest](const QByteArray& text) {
                             // Noted before onRequest runs, so a handler that looks at received_
                             // already finds its own text there.
                             received_.push_back(text.toStdString());
                             if (onRequest) {
                                 onRequest(text);
                             }
                         });
    }

    std::string runtimeDir_;
    std::string socketPath_;
    std::vector<std::string> received_;
};

TEST_F(LookupRequestServerTest, ConfirmsAtOnceAndReleasesTheSenderOnlyWhenTheHandlerHasReturned) {
    LookupRequestServer server(nullptr);
    ASSERT_TRUE(server.Listen());
    Sender sender(socketPath_);
    std::string answersDuringHandler;
    // Reads the sender's end from within the handler, which shows what had been written before the
    // handler returned.
    Receive(server, [&](const QByteArray&) { answersDuringHandler = sender.Answers(); });

    sender.Send(Request("Vector\0"s));
    ASSERT_TRUE(ProcessEventsUntil([&] { return sender.Closed(); }));
    // The data ended in a zero byte; the delivered text comes without it.
    EXPECT_EQ(received_, std::vector<std::string>{"Vector"});
    EXPECT_EQ(answersDuringHandler, std::string(1, kReceiptByte));
    EXPECT_EQ(sender.Answers(), kBothAnswers);
}

TEST_F(LookupRequestServerTest, PutsTogetherARequestThatArrivesInPieces) {
    LookupRequestServer server(nullptr);
    ASSERT_TRUE(server.Listen());
    Receive(server);
    Sender sender(socketPath_);
    const std::string request = Request("getName\0"s);
    // Eight header bytes and eight of data make sixteen writes. Turning the event loop after each
    // one lets the server meet the request cut at any point, inside the header too.
    for (const char byte : request) {
        sender.Send(std::string(1, byte));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return sender.Closed(); }));
    EXPECT_EQ(received_, std::vector<std::string>{"getName"});
}

TEST_F(LookupRequestServerTest, SilentHalfSentAndOversizedRequestsHoldUpNobody) {
    LookupRequestServer server(nullptr);
    ASSERT_TRUE(server.Listen());
    Receive(server);
    Sender silent(socketPath_);
    Sender halfSent(socketPath_);
    // Ten of the 15 bytes: the full header and "Ve", so the server is left waiting for five more.
    halfSent.Send(Request("Vector\0"s).substr(0, 10));
    Sender oversized(socketPath_);
    // Only the eight header bytes go out, announcing one byte more than the limit. The refusal
    // therefore has to come from the announced size, without waiting for data.
    oversized.Send(Request(std::string(kMaxRequestData + 1, 'x')).substr(0, 8));
    Sender good(socketPath_);
    good.Send(Request("x\0"s));

    ASSERT_TRUE(ProcessEventsUntil([&] { return good.Closed() && oversized.Closed(); }));
    EXPECT_EQ(good.Answers(), kBothAnswers);
    EXPECT_EQ(oversized.Answers(), "") << "refused without a receipt";
    EXPECT_EQ(received_, std::vector<std::string>{"x"});
    // Checked after the good request has been served: the two unfinished connections are still
    // open and did not delay it.
    EXPECT_FALSE(silent.Closed());
    EXPECT_FALSE(halfSent.Closed());
}

TEST_F(LookupRequestServerTest, ARequestWhoseSenderGaveUpBeforeItsReceiptIsNotHandled) {
    LookupRequestServer server(nullptr);
    ASSERT_TRUE(server.Listen());
    Receive(server);
    {
        // The request is complete and the connection closed before the event loop has run once, so
        // the server first meets it when its sender is already gone.
        Sender gaveUp(socketPath_);
        gaveUp.Send(Request("late\0"s));
    }
    Sender next(socketPath_);
    next.Send(Request("next\0"s));
    // The later request marks the point up to which to wait: once it is answered, the earlier
    // connection has had its turn.
    ASSERT_TRUE(ProcessEventsUntil([&] { return next.Closed(); }));
    EXPECT_EQ(received_, std::vector<std::string>{"next"});
}

TEST_F(LookupRequestServerTest, ARequestDuringARunningHandlerWaitsForItAndIsAnsweredInTurn) {
    LookupRequestServer server(nullptr);
    ASSERT_TRUE(server.Listen());
    Sender first(socketPath_);
    Sender second(socketPath_);
    std::vector<std::string> seenDuringFirst;
    std::string secondAnswersDuringFirst;
    Receive(server, [&](const QByteArray& text) {
        // The second request comes through this same handler; it returns at once so that only the
        // first one holds things up.
        if (text != "first") {
            return;
        }
        // The first handler's dialog: an event loop that runs until the second request is confirmed.
        second.Send(Request("second\0"s));
        EXPECT_TRUE(ProcessEventsUntil([&] { return !second.Answers().empty(); }));
        // Copied while the first handler still runs. At this point the second request has its
        // receipt but must not have been delivered.
        seenDuringFirst = received_;
        secondAnswersDuringFirst = second.Answers();
    });

    first.Send(Request("first\0"s));
    ASSERT_TRUE(ProcessEventsUntil([&] { return first.Closed() && second.Closed(); }));
    EXPECT_EQ(seenDuringFirst, std::vector<std::string>{"first"}) << "the second waited";
    EXPECT_EQ(secondAnswersDuringFirst, std::string(1, kReceiptByte));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(received_, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(second.Answers(), kBothAnswers);
}

TEST_F(LookupRequestServerTest, OnlyOneViewerListens) {
    LookupRequestServer owner(nullptr);
    ASSERT_TRUE(owner.Listen());
    LookupRequestServer second(nullptr);
    EXPECT_FALSE(second.Listen());
    EXPECT_FALSE(second.IsListening());
    Receive(owner);
    // Connecting after the refused Listen shows that the attempt left the owner's socket in place
    // and working.
    Sender sender(socketPath_);
    sender.Send(Request("x\0"s));
    ASSERT_TRUE(ProcessEventsUntil([&] { return sender.Closed(); }));
    EXPECT_EQ(received_, std::vector<std::string>{"x"});
}

TEST_F(LookupRequestServerTest, TakesOverTheSocketOfAKilledViewerAndRemovesItWhenItEnds) {
    {
        // What a killed viewer leaves: the socket file, with nobody listening and the lock free.
        const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath_.c_str());
        ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Closing a bound socket leaves its file behind, so a plain bind to the same path would
        // fail until the file is removed.
        close(dead);
    }
    {
        LookupRequestServer server(nullptr);
        ASSERT_TRUE(server.Listen());
        Receive(server);
        Sender sender(socketPath_);
        ASSERT_TRUE(sender.Connected());
        sender.Send(Request("x\0"s));
        ASSERT_TRUE(ProcessEventsUntil([&] { return sender.Closed(); }));
        EXPECT_EQ(received_, std::vector<std::string>{"x"});
    }
    EXPECT_FALSE(std::filesystem::exists(socketPath_));
    LookupRequestServer next(nullptr);
    EXPECT_TRUE(next.Listen()) << "the ended viewer released its lock";
}

TEST_F(LookupRequestServerTest, KeepsTheLockThatItsLauncherHandedOver) {
    const std::string lockPath = runtimeDir_ + "/Quindaloo.lock";
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    // The descriptor number travels as decimal text. Listen has to succeed although the lock is
    // already taken, because it is taken through this very descriptor.
    setenv(kLockFdVariable, std::to_string(lock).c_str(), 1);
    LookupRequestServer server(nullptr);
    EXPECT_TRUE(server.Listen());
    EXPECT_EQ(getenv(kLockFdVariable), nullptr) << "not passed on to programs the viewer starts";

    // A flock lock belongs to the opened file, not to the process. Opening the path again gives a
    // separate claim, which conflicts even within this one program.
    const int other = open(lockPath.c_str(), O_RDWR);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "still held for this viewer";
    close(other);
}

TEST_F(LookupRequestServerTest, RefusesSendersOfAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    LookupRequestServer server(nullptr);
    ASSERT_TRUE(server.Listen());
    Receive(server);
    // Let the other user reach the socket at all, so that only the peer check stands in the way.
    chmod(runtimeDir_.c_str(), 0711);
    chmod(socketPath_.c_str(), 0666);
    const pid_t child = fork();
    if (child == 0) {
        // The group changes first, since after setuid the process no longer has the right to
        // change it. Exit code 2 reports that this step failed, 3 that the connection did, 1 that
        // an answer came and 0 a close without any answer.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            // _exit skips destructors and exit handlers, so the child's copies of the server and
            // the fixture clean up nothing that the parent still uses.
            _exit(2);
        }
        Sender stranger(socketPath_);
        if (!stranger.Connected()) {
            _exit(3);
        }
        stranger.Send(Request("x\0"s));
        while (!stranger.Closed()) {
            usleep(10000);
        }
        _exit(stranger.Answers().empty() ? 0 : 1);
    }
    int status = -1;
    // WNOHANG keeps the parent serving events. A blocking wait would never end, because the child
    // waits for the server in this process to close the connection.
    ASSERT_TRUE(ProcessEventsUntil([&] { return waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(received_.empty());
}

} // namespace
} // namespace quind
