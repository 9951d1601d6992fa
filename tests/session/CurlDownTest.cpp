// File download against the test web service: resume, progress, error statuses, refused ranges,
// reset connections, stalls, a stop request, and the checks made before any transfer.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "game/session/CurlDown.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/ScratchDir.h"

namespace {

// The byte pattern the service is expected to send. Its period, 251, is a prime, so a piece
// written at the wrong place rarely matches: byte 1000 must be 1000 % 251 = 247, while a body
// restarted there would begin with 0.
std::string expected(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
    return s;
}

// A file that cannot be opened reads as "", the same as an empty one. Tests that expect ""
// therefore accept both.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps the reports in the order they arrive, so that tests can check their number as well as
// their content. The downloader holds a pointer to it, so it must outlive the download.
class Listener : public CurlDownDelegate {
public:
    void onError(CurlDown::ErrorCode code) override { errors.push_back(code); }
    void onProgress(double percent, void* downloader, std::string) override {
        progress.push_back(percent);
        // The stop is requested from inside the progress report, while the transfer is running. A
        // stopAt of 0 turns this off.
        if (stopAt > 0 && percent >= stopAt) static_cast<CurlDown*>(downloader)->setStopDown();
    }
    void onSuccess(std::string path) override { successes.push_back(path); }

    std::vector<int> errors;
    std::vector<double> progress;
    std::vector<std::string> successes;
    double stopAt = 0;
};

// Gives each test a fresh listener and scratch directory, while the web service and the stored
// file length are shared by the suite and have to be put back between tests.
class Download : public ::testing::Test {
protected:
    // One service for the whole suite: starting the interpreter is the slow part.
    static void SetUpTestSuite() { shared_ = new sessiontest::WebPeer(); }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so a service without a
        // port is reported once and not as a string of download errors.
        ASSERT_GT(peer.port(), 0) << "the test web service did not start";
        // Some tests compare the request list or a hit count exactly, so requests of an earlier
        // test must not be in it.
        peer.reset();
        // This is just a path; nothing is created yet. The trailing slash matters because the file
        // name is appended directly to it.
        directory = scratch.file("pkg/");
    }
    void TearDown() override {
        // The expected length is static in CurlDown and would otherwise carry over to the next
        // test.
        CurlDown::setDownloadFileLenth(0);
        // The downloaders are released here, while the listener they point to still exists:
        // fixture members are destroyed after TearDown.
        eng::AutoreleasePool::current().drain();
    }
    // The result belongs to the autorelease pool and stays valid until the drain in TearDown, so
    // callers do not delete it. The pause of 0 keeps repeated tries from slowing the tests.
    CurlDown* make(const std::string& path) {
        auto* down = new CurlDown(peer.address() + path, directory, "game.apk");
        down->autorelease();
        down->setDelegate(&listener);
        down->setRetryPause(0);
        return down;
    }
    void partial(std::size_t n) {
        ::mkdir(directory.c_str(), 0700);
        // The first n bytes of the same pattern the service sends, so a resumed file can be
        // compared as a whole with expected(5000).
        std::ofstream(directory + "game.apk", std::ios::binary) << expected(5000).substr(0, n);
    }

    static sessiontest::WebPeer* shared_;
    // Bound when the fixture object is constructed for a test, which comes after SetUpTestSuite
    // has set the pointer.
    sessiontest::WebPeer& peer = *shared_;
    Listener listener;
    ddztest::ScratchDir scratch{"ddz_down"};
    std::string directory;
};

sessiontest::WebPeer* Download::shared_ = nullptr;

TEST_F(Download, SizeProbe) {
    // The probe has two failure values: -1 for an empty address and 0 when the service answers
    // with an error.
    EXPECT_EQ(CurlDown::GetDownloadFileLength(""), -1.0);
    EXPECT_EQ(CurlDown::GetDownloadFileLength(peer.address() + "/dl/ok/5000"), 5000.0);
    EXPECT_EQ(CurlDown::getDownloadFileLength(), 5000.0);
    EXPECT_EQ(CurlDown::GetDownloadFileLength(peer.address() + "/dl/status/404"), 0.0);
    // A failed probe leaves the stored length alone, so the 5000 from the successful one is still
    // there.
    EXPECT_EQ(CurlDown::getDownloadFileLength(), 5000.0);
}

TEST_F(Download, ResumesFromAPartialFileAndReportsWholeFilePercentages) {
    partial(1000);
    // The full length has to be stored before the download starts; with 0 or a negative value the
    // controller reports kUnknownLength instead.
    CurlDown::setDownloadFileLenth(5000);
    make("/dl/ok/5000")->downloadControler();
    ASSERT_EQ(listener.successes, std::vector<std::string>{directory + "game.apk"});
    EXPECT_TRUE(listener.errors.empty());
    EXPECT_EQ(readFile(directory + "game.apk"), expected(5000));
    ASSERT_FALSE(listener.progress.empty());
    // 1000 of 5000 bytes are already on disk, which is 20 percent. The first report must lie above
    // that, or the percentages would count just the resumed part.
    EXPECT_GT(listener.progress.front(), 20.0);
    EXPECT_DOUBLE_EQ(listener.progress.back(), 100.0);
    for (std::size_t i = 1; i < listener.progress.size(); ++i)
        EXPECT_GE(listener.progress[i], listener.progress[i - 1]);
    EXPECT_NE(peer.requests().find("/dl/ok/5000"), std::string::npos);
}

TEST_F(Download, ErrorPagesAreNeverSavedAsThePackage) {
    for (const char* path : {"/dl/status/404", "/dl/status/500"}) {
        SCOPED_TRACE(path);
        // Assigned in place, so the errors of the first path are not counted for the second.
        listener = Listener();
        CurlDown::setDownloadFileLenth(5000);
        make(path)->downloadControler();
        // However many tries were made, the listener hears of the failure once, at the end.
        EXPECT_EQ(listener.errors, std::vector<int>{CurlDown::kAllTriesFailed});
        EXPECT_TRUE(listener.successes.empty());
        EXPECT_EQ(readFile(directory + "game.apk"), "");
    }
}

TEST_F(Download, ARefusedRangeStartsAfresh) {
    // The service answers this path without honouring the range. Adding its whole body to the
    // partial file would give 1000 + 5000 = 6000 bytes, so the old part has to be dropped first.
    partial(1000);
    CurlDown::setDownloadFileLenth(5000);
    make("/dl/norange/5000")->downloadControler();
    ASSERT_EQ(listener.successes.size(), 1u);
    EXPECT_EQ(readFile(directory + "game.apk"), expected(5000));
}

TEST_F(Download, ResetConnectionsAreResumed) {
    CurlDown::setDownloadFileLenth(5000);
    // No file exists at the start. Later tries build on what the broken ones left, and comparing
    // the full content finds both gaps and repeated pieces.
    make("/dl/flaky/5000/2")->downloadControler();
    ASSERT_EQ(listener.successes.size(), 1u);
    EXPECT_EQ(readFile(directory + "game.apk"), expected(5000));
}

TEST_F(Download, AStalledTransferEndsTheTry) {
    CurlDown::setDownloadFileLenth(5000);
    CurlDown* down = make("/dl/slow/5000/3000");
    down->setTimeout(1);
    // download() is called directly, without the controller that otherwise makes the directory, so
    // the test makes it.
    ASSERT_TRUE(CurlDown::createDirectory(directory.c_str()));
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(down->download());  // one try: 64 bytes, then three silent seconds
    // The service stays silent for 3000 ms and the timeout is 1 second. Ending before 2900 ms
    // shows that the timeout ended the try, not the next piece of data.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2900));
    // The bytes that did arrive stay in the file, where a later try can resume from them.
    EXPECT_EQ(readFile(directory + "game.apk"), expected(64));
}

TEST_F(Download, AStopRequestEndsWithoutAnyReport) {
    CurlDown::setDownloadFileLenth(200000);
    // One percent of 200000 is 2000 bytes, so the stop comes early in a transfer that still has
    // most of its data to come.
    listener.stopAt = 1;
    make("/dl/slow/200000/5")->downloadControler();
    EXPECT_TRUE(listener.errors.empty());
    EXPECT_TRUE(listener.successes.empty());
    // Shows that the transfer had begun, so the silence about errors and success comes from the
    // stop and not from a download that did not start.
    EXPECT_FALSE(listener.progress.empty());
}

// Four downloads are refused in turn, and the shared listener collects one code from each: length
// 0, length -1, an empty file name, and a directory that cannot be made.
TEST_F(Download, ChecksBeforeAnyTransfer) {
    CurlDown::setDownloadFileLenth(0);
    make("/dl/ok/10")->downloadControler();
    CurlDown::setDownloadFileLenth(-1);
    make("/dl/ok/10")->downloadControler();
    CurlDown::setDownloadFileLenth(10);
    CurlDown* noName = new CurlDown(peer.address() + "/dl/ok/10", directory, "");
    noName->autorelease();
    noName->setDelegate(&listener);
    noName->downloadControler();
    // A plain file in the middle of the path makes creating the directory fail whatever the user's
    // rights are, so this works for root too.
    std::ofstream(scratch.file("plainfile")) << "x";
    CurlDown* noDir = new CurlDown(peer.address() + "/dl/ok/10", scratch.file("plainfile/sub/"), "a");
    noDir->autorelease();
    noDir->setDelegate(&listener);
    noDir->downloadControler();
    EXPECT_EQ(listener.errors, (std::vector<int>{CurlDown::kUnknownLength, CurlDown::kUnknownLength,
                                                 CurlDown::kNoFileName, CurlDown::kNoDirectory}));
    // The service saw no request at all, so the refusals came before any contact with it.
    EXPECT_EQ(peer.requests(), "{\"requests\": []}");
}

// A listening socket on the loopback that only counts who connects to it.
class CountingListener {
public:
    // Binding with port 0 lets the system choose a free port, which getsockname then reads back.
    // If a step fails, port_ stays 0 and the test's assertion stops there.
    CountingListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(at);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&at), size) == 0 && ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) == 0)
            port_ = ntohs(at.sin_port);
    }
    ~CountingListener() { ::close(fd_); }
    int port() const { return port_; }
    // Connections waiting to be taken (none are ever taken otherwise).
    int connections() {
        // The system completes connections in the backlog before accept is called, so a client
        // that has already gone quiet still counts. Each call takes what is waiting, so the result
        // covers the time since the previous call.
        int n = 0;
        for (;;) {
            fd_set ready;
            // select changes the set it is given, so it is filled anew each round. The zero
            // timeout makes it a poll, and accept is reached when a connection is waiting.
            FD_ZERO(&ready);
            FD_SET(fd_, &ready);
            timeval none{0, 0};
            if (::select(fd_ + 1, &ready, nullptr, nullptr, &none) <= 0) return n;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return n;
            ::close(c);
            ++n;
        }
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Only http and https are fetched, also where a redirect leads: a local file (which libcurl would read
// at once) and an ftp server get nothing, and the package file stays empty.
TEST_F(Download, OnlyWebAddressesAreFetchedRedirectsIncluded) {
    CountingListener ftp;
    ASSERT_GT(ftp.port(), 0);
    const std::string secret = scratch.file("secret.txt");
    // The file has real content, so reading it would be visible in the package file.
    std::ofstream(secret) << "not for the updater";
    const std::string ftpAddress = "ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/pkg.apk";
    // Each of the two targets appears twice: addressed directly, and as the place a permitted http
    // address redirects to.
    const std::vector<std::string> addresses = {
        "file://" + secret,
        ftpAddress,
        peer.address() + "/dl/to?url=file://" + secret,
        peer.address() + "/dl/to?url=" + ftpAddress,
    };
    ASSERT_TRUE(CurlDown::createDirectory(directory.c_str()));
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // The 7 is a marker: a probe that stored a length would overwrite it, including one that
        // stored 0.
        CurlDown::setDownloadFileLenth(7);
        EXPECT_EQ(CurlDown::GetDownloadFileLength(address), 0.0);
        EXPECT_EQ(CurlDown::getDownloadFileLength(), 7.0);
        CurlDown* down = new CurlDown(address, directory, "game.apk");
        down->autorelease();
        EXPECT_FALSE(down->download());
        EXPECT_EQ(readFile(directory + "game.apk"), "");
        EXPECT_EQ(ftp.connections(), 0);
    }
    // The redirect itself was asked for (so the limit, not a missing path, kept the rest away).
    EXPECT_NE(peer.command("{\"cmd\": \"hits\", \"path\": \"/dl/to\"}").find("\"hits\": 4"),
              std::string::npos);
}

TEST_F(Download, TheDirectoryIsOwnerOnlyAndTheUmaskStays) {
    // A known mask makes the mode check mean something: under 022 a directory made with 0777 would
    // come out as 0755, not 0700.
    mode_t before = ::umask(022);
    ASSERT_TRUE(CurlDown::createDirectory(directory.c_str()));
    // A directory that already exists counts as success, while a null path is refused.
    EXPECT_TRUE(CurlDown::createDirectory(directory.c_str()));
    EXPECT_FALSE(CurlDown::createDirectory(nullptr));
    struct stat st;
    ASSERT_EQ(::stat(directory.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // umask returns the mask it replaces, so this one call restores the old mask and shows that
    // createDirectory left 022 in place.
    EXPECT_EQ(::umask(before), 022u);
}

}  // namespace
