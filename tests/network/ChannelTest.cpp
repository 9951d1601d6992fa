// Tests of the network thread and its channels against loopback sockets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "game/network/MCAsyncNobDataSource.h"
#include "game/network/MCAsyncNobTask.h"

namespace {

// Runs the shared network task against loopback sockets and checks what its channels report. The
// fixture opens channels with a Recorder as delegate and one data source for outgoing buffers,
// while the tests play the peer with plain sockets. Reports are stored as Events under a mutex,
// and each one wakes a waiting test. Removal is asynchronous, so teardown waits for its reports
// before the source and the Recorder go. The last test drives an MCLooper directly, without
// channels.
struct Event {
    char kind;  // d data, s sent, e exception, c connected, r removed
    int channel;
    int value;  // bytes for data, type for exceptions
    std::string bytes;
};

// Records what the network thread reports; waits are bounded.
class Recorder : public MCChannelDelegate {
public:
    // The piece is recorded before the answer is given, so a refused piece still counts as one 'd'
    // event.
    int onDataRecived(const char* data, int len, int id) override {
        add({'d', id, len, std::string(data, len)});
        return refuseData ? 1 : 0;
    }
    int onDataSent(int id) override { return add({'s', id, 0, ""}); }
    int onException(int id, int type) override { return add({'e', id, type, ""}); }
    int onConnected(int id) override { return add({'c', id, 0, ""}); }
    int onChannelRemoved(int id) override { return add({'r', id, 0, ""}); }
    int onResume() override { return add({'R', 0, 0, ""}); }
    int onPause() override { return add({'P', 0, 0, ""}); }
    bool isPaused() override { return false; }

    // The delegate's answer to every piece: 1 refuses it.
    std::atomic<bool> refuseData{false};

    // Counts every report since the Recorder was made, not just new ones, so a second wait for the
    // same kind and count returns at once. Gives false if the bound runs out first.
    bool waitFor(char kind, int count = 1, int boundMs = 5000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::milliseconds(boundMs),
                            [&] { return countLocked(kind) >= count; });
    }
    int count(char kind) {
        std::lock_guard<std::mutex> lock(mutex_);
        return countLocked(kind);
    }
    // Returns a copy, so a test can walk the events without the lock while more are being added.
    std::vector<Event> events() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }

private:
    int add(Event e) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(e);
        cv_.notify_all();
        return 0;
    }
    // The caller must hold mutex_. The wait's predicate runs with it locked, and calling count()
    // there would lock it a second time.
    int countLocked(char kind) {
        int n = 0;
        for (auto& e : events_) n += e.kind == kind;
        return n;
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Event> events_;
};

// A loopback listener on an ephemeral port.
struct Listener {
    explicit Listener(int backlog = 8) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        if (backlog >= 0) listen(fd, backlog);
        // The zeroed address asked for port 0, so the system chose the port and it has to be read
        // back.
        socklen_t len = sizeof(a);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = std::to_string(ntohs(a.sin_port));
    }
    ~Listener() { close(fd); }
    int acceptOne(int boundMs = 5000) {
        // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us. The
        // receive timeout also bounds accept(), which then gives -1 instead of hanging.
        timeval tv{boundMs / 1000, (boundMs % 1000) * 1000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        return accept(fd, nullptr, nullptr);
    }
    int fd;
    std::string port;
};

// The bound applies to each recv, not to the whole call. The result is shorter than n if the peer
// closes, an error occurs or a wait runs out, and may be longer, since whatever a recv returns is
// appended whole.
std::string readAll(int fd, size_t n, int boundMs = 5000) {
    timeval tv{boundMs / 1000, (boundMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    std::string out;
    char buf[8192];
    while (out.size() < n) {
        ssize_t r = recv(fd, buf, sizeof(buf), 0);
        if (r <= 0) break;
        out.append(buf, static_cast<size_t>(r));
    }
    return out;
}

CBuffer* bufferOf(const std::string& s) {
    CBuffer* b = new CBuffer();
    b->Write(s.data(), static_cast<uint32_t>(s.size()));
    return b;
}

// Stands in for the resolver and fails at once, so the test does not depend on the machine's name
// service.
int failingLookup(const char*, const char*, const addrinfo*, addrinfo** res) {
    *res = nullptr;
    return EAI_NONAME;
}

class Channels : public ::testing::Test {
protected:
    void SetUp() override {
        task_ = MCAsyncNobTask::getSharedAsyncNobTask();
        ASSERT_NE(task_, nullptr);
        source_ = new MCAsyncNobDataSource(task_);
    }
    // The order matters: the Recorder and the source must outlive the channels that were given
    // them, so the 'r' reports are awaited before the delete. The task is shared, so the lookup
    // and countdown are set back for the next test.
    void TearDown() override {
        for (int id : opened_) task_->removeChannelAsync(id);
        rec_.waitFor('r', static_cast<int>(opened_.size()));
        task_->setLookup(nullptr);
        task_->setConnectCountdown(MCNoBlockTcpChannel::kConnectCountdown);
        delete source_;
    }
    int open(const std::string& host, const std::string& port) {
        int id = task_->addChannelAsync(host.c_str(), port.c_str(), &rec_, source_);
        // Only ids above 0 are kept, so teardown does not wait for the removal of a channel that
        // was never added.
        if (id > 0) opened_.push_back(id);
        return id;
    }
    MCAsyncNobTask* task_ = nullptr;
    MCAsyncNobDataSource* source_ = nullptr;
    Recorder rec_;
    std::vector<int> opened_;
};

TEST_F(Channels, KeptFigures) {
    EXPECT_EQ(MCNoBlockTcpChannel::kConnectCountdown, 1000);
    EXPECT_EQ(MCNoBlockTcpChannel::kRecvPiece, 2047);
}

TEST_F(Channels, RefusedPieceBreaksTheLink) {
    Listener server;
    int id = open("127.0.0.1", server.port);
    int peer = server.acceptOne();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(rec_.waitFor('c'));
    rec_.refuseData = true;
    // 6000 bytes need at least three pieces of up to 2047, so a single 'd' event shows that
    // reading stopped. The refusal is switched on before the send so that it meets the first
    // piece.
    std::string bytes(6000, 'x');
    ASSERT_EQ(send(peer, bytes.data(), bytes.size(), 0), 6000);
    ASSERT_TRUE(rec_.waitFor('e'));
    usleep(100 * 1000);
    // The stream has a hole after the refused piece: nothing more of it is read.
    EXPECT_EQ(rec_.count('d'), 1);
    auto ev = rec_.events();
    EXPECT_EQ(ev.back().channel, id);
    EXPECT_EQ(ev.back().value, MC_EXC_SOCKET);
    close(peer);
}

TEST_F(Channels, UnresolvableHostIsReportedOnce) {
    task_->setLookup(failingLookup);
    int id = open("no.such.host", "1");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(rec_.waitFor('e'));
    // Leaves time for a wrong second report to arrive before the events are counted.
    usleep(100 * 1000);
    auto ev = rec_.events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].channel, id);
    EXPECT_EQ(ev[0].value, MC_EXC_SOCKET);
}

TEST_F(Channels, RefusedPortIsReportedOnce) {
    Listener bound(-1);  // bound, not listening: connects are refused
    int id = open("127.0.0.1", bound.port);
    ASSERT_TRUE(rec_.waitFor('e'));
    usleep(100 * 1000);
    EXPECT_EQ(rec_.count('e'), 1);
    EXPECT_EQ(rec_.count('c'), 0);
    EXPECT_EQ(rec_.events()[0].channel, id);
}

TEST_F(Channels, ConnectThatNeverCompletesTimesOut) {
    Listener full(0);
    // One connection fills the accept queue; further handshakes are left unanswered.
    int filler = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(std::stoi(full.port)));
    ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    usleep(50 * 1000);
    // Must be set before the channel is opened. 20 instead of the usual 1000 brings the failure
    // within the five-second wait.
    task_->setConnectCountdown(20);
    int id = open("127.0.0.1", full.port);
    ASSERT_TRUE(rec_.waitFor('e', 1, 5000));
    EXPECT_EQ(rec_.count('c'), 0);
    EXPECT_EQ(rec_.events()[0].channel, id);
    EXPECT_EQ(rec_.events()[0].value, MC_EXC_SOCKET);
    close(filler);
}

TEST_F(Channels, ConnectReceiveInPiecesAndPeerClose) {
    Listener server;
    int id = open("127.0.0.1", server.port);
    int peer = server.acceptOne();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(rec_.waitFor('c'));
    std::string message(5000, '\0');
    // The pattern repeats every 253 bytes, which does not divide 2047, so a lost or swapped full
    // piece shifts it and shows in the comparison.
    for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>(i % 253);
    ASSERT_EQ(send(peer, message.data(), message.size(), 0), 5000);
    close(peer);
    // The close is reported after the last data, so once 'e' is here the list of pieces is
    // complete.
    ASSERT_TRUE(rec_.waitFor('e'));
    std::string got;
    int pieces = 0;
    for (auto& e : rec_.events()) {
        if (e.kind != 'd') continue;
        EXPECT_LE(e.value, 2047);
        got += e.bytes;
        ++pieces;
    }
    // Two full pieces hold only 4094 of the 5000 bytes, so there must be at least three.
    EXPECT_GE(pieces, 3);
    EXPECT_EQ(got, message);
    auto ev = rec_.events();
    EXPECT_EQ(ev.back().kind, 'e');
    EXPECT_EQ(ev.back().value, MC_EXC_CLOSED);
    EXPECT_EQ(ev.back().channel, id);
    EXPECT_EQ(rec_.count('c'), 1);
}

TEST_F(Channels, LargeFrameToASlowReaderIsSentWholeWithOneReport) {
    Listener server;
    open("127.0.0.1", server.port);
    int peer = server.acceptOne();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(rec_.waitFor('c'));
    // Larger than the socket's largest send buffer plus the reader's window.
    std::string frame(12 << 20, '\0');
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 7 % 256);
    source_->dataPushBackAsync(bufferOf(frame));
    source_->dataPushBackAsync(bufferOf("second"));
    usleep(200 * 1000);  // the reader is slow: the first frame cannot be through yet
    // A send is reported only when its whole buffer has gone out, so a partly written frame must
    // not count.
    EXPECT_EQ(rec_.count('s'), 0);
    std::string got = readAll(peer, frame.size() + 6);
    ASSERT_TRUE(rec_.waitFor('s', 2));
    EXPECT_EQ(got.size(), frame.size() + 6);
    EXPECT_TRUE(got.compare(0, frame.size(), frame) == 0);
    EXPECT_EQ(got.substr(frame.size()), "second");
    close(peer);
}

TEST_F(Channels, BurstOfPostsGoesOutWholeAndInOrder) {
    Listener server;
    open("127.0.0.1", server.port);
    int peer = server.acceptOne();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(rec_.waitFor('c'));
    // Posted faster than the thread takes them: one wake-up stands for many queued messages.
    std::string expected;
    // The frames are numbered, as in <0><1><2>, so a lost, repeated or reordered one changes the
    // joined text.
    for (int i = 0; i < 200; ++i) {
        std::string frame = "<" + std::to_string(i) + ">";
        expected += frame;
        source_->dataPushBackAsync(bufferOf(frame));
    }
    EXPECT_EQ(readAll(peer, expected.size()), expected);
    ASSERT_TRUE(rec_.waitFor('s', 200));
    EXPECT_EQ(rec_.count('e'), 0);
    close(peer);
}

TEST_F(Channels, RemovalAndPause) {
    Listener server;
    int id = open("127.0.0.1", server.port);
    int peer = server.acceptOne();
    ASSERT_TRUE(rec_.waitFor('c'));
    task_->removeChannelAsync(987654);  // unknown: nothing
    task_->removeChannelAsync(id);
    // The channel is already being removed, so teardown must not ask for it again.
    opened_.clear();
    ASSERT_TRUE(rec_.waitFor('r'));
    auto ev = rec_.events();
    EXPECT_EQ(ev.back().channel, id);
    EXPECT_EQ(rec_.count('r'), 1);
    EXPECT_EQ(readAll(peer, 1, 2000), "");  // the socket was closed with the channel
    close(peer);

    task_->notifyPauseAsync(&rec_);
    task_->notifyResumeAsync(&rec_);
    // The pause was posted first, so once the resume has arrived the pause must already be
    // recorded and needs no wait of its own.
    ASSERT_TRUE(rec_.waitFor('R'));
    EXPECT_EQ(rec_.count('P'), 1);
}

TEST_F(Channels, SendToAClosedPeerIsAnErrorNotASignal) {
    Listener server;
    open("127.0.0.1", server.port);
    int peer = server.acceptOne();
    ASSERT_TRUE(rec_.waitFor('c'));
    // Lingering with a zero timeout makes close() send a reset instead of an orderly end.
    linger off{1, 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &off, sizeof(off));
    close(peer);  // reset
    usleep(50 * 1000);
    // Writing to a reset socket would by default raise SIGPIPE and end the process. Five large
    // buffers are queued, yet the broken link must give one report, not one per buffer.
    for (int i = 0; i < 5; ++i) source_->dataPushBackAsync(bufferOf(std::string(100000, 'x')));
    ASSERT_TRUE(rec_.waitFor('e'));
    EXPECT_EQ(rec_.count('e'), 1);
}

TEST(MCLooper, FirstInFirstOutAndPayloadsFreed) {
    MCLooper* looper = MCLooper::create();
    ASSERT_NE(looper, nullptr);
    struct Handler : MCHandler {
        int handleMessage(MCMessage* m) override {
            seen.push_back(m->first);
            return m->first;
        }
        std::vector<int> seen;
    } h;
    for (int i = 1; i <= 3; ++i) {
        MCMessage* m = new MCMessage();
        m->first = i;
        m->data = mc_memndup("abc", 3);
        m->freeData = mc_freeBytes;
        looper->pushMessage(m);
    }
    // Each call handles one message and passes back the handler's result, here the message's
    // number, which shows the order.
    EXPECT_EQ(looper->excute(h), 1);
    EXPECT_EQ(looper->excute(h), 2);
    EXPECT_EQ(h.seen, (std::vector<int>{1, 2}));
    delete looper;  // the third message and its bytes go with it
    char* copy = mc_memndup("xy", 2);
    // The copy has a zero byte after the two requested ones, so it can be used as a C string.
    EXPECT_EQ(copy[2], '\0');
    mc_freeBytes(copy);
}

}  // namespace
