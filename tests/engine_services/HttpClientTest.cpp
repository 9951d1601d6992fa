// Tests of the HTTP client against the local test web server and with the scripted transport.
#include "engine/services/HttpClient.h"

#include <sys/socket.h>
#include <netinet/in.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/services/FakeHttpTransport.h"
#include "engine/services/MainThreadQueue.h"
#include "tests/engine_services/HttpPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Exercises eng::HttpClient in two ways: over real sockets against a local server process, and
// with a fake transport that answers from a queue. A request goes out through sendAndForget, and
// its completion runs when the test pumps the MainThreadQueue; it calls Receiver::onDone, which
// copies what the response holds for the checks that follow. Requests and receivers are reference
// counted. A Receiver on the stack keeps its own first reference, so the requests that hold it
// must be finished or dropped before it goes out of scope.
class Receiver : public eng::Ref {
public:
    // The flag must outlive the receiver, since the destructor writes through it; it lets a test
    // see the deletion of an object it may no longer read.
    explicit Receiver(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Receiver() override {
        if (destroyed_) *destroyed_ = true;
    }
    void onDone(eng::HttpClient* from, eng::HttpResponse* response) {
        ++calls;
        client = from;
        refsDuringCall = getReferenceCount();
        onMainThread = std::this_thread::get_id() == mainThread;
        hadResponse = response != nullptr;
        // After a null response the fields keep their initial values: code stays -1, which differs
        // from the 0 of a response without a status.
        if (!response) return;
        succeeded = response->isSucceed();
        code = response->getResponseCode();
        // Copied into strings of its own, because the receiver takes no reference to the response.
        body = response->getResponseDataString();
        error = response->getErrorBuffer();
        tag = response->getHttpRequest()->getTag();
        userData = response->getHttpRequest()->getUserData();
    }

    int calls = 0;
    eng::HttpClient* client = nullptr;
    unsigned refsDuringCall = 0;
    bool onMainThread = false;
    bool hadResponse = false;
    bool succeeded = false;
    long code = -1;
    std::string body, error, tag;
    void* userData = nullptr;
    // Taken at construction, so a receiver must be created on the thread that pumps the queue, or
    // onMainThread comes out false.
    std::thread::id mainThread = std::this_thread::get_id();

private:
    bool* destroyed_;
};

// The caller owns the one reference of the returned request, and sendAndForget gives it up. The
// request holds its target until it is done with it.
eng::HttpRequest* makeRequest(const std::string& url, Receiver* target, const std::string& tag = "") {
    eng::HttpRequest* request = new eng::HttpRequest();
    request->setUrl(url);
    request->setTag(tag);
    request->setResponseCallback(target, httpresponse_selector(Receiver::onDone));
    return request;
}

// Sends and drops our reference: the client holds the request until the completion.
void sendAndForget(eng::HttpClient& client, eng::HttpRequest* request) {
    client.send(request);
    request->release();
}

class HttpClientPeerTest : public ::testing::Test {
protected:
    // One server process serves the whole suite, while each test has its own queue and client.
    static void SetUpTestSuite() { peer_ = new HttpPeer(); }
    static void TearDownTestSuite() {
        delete peer_;
        peer_ = nullptr;
    }
    // A fatal failure here keeps the test body from running against port 0.
    void SetUp() override { ASSERT_NE(peer_->port(), 0) << "test web server did not start"; }

    // Pumps the queue as the director's step would, until the client is idle or 10 s pass.
    bool pumpUntilIdle(eng::HttpClient& client) {
        // The steady clock keeps the limit right even if the system time is changed meanwhile.
        Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        // A request stays pending until its completion has run on the queue, so once this loop
        // ends with a count of 0 the receivers can be read.
        while (client.pendingCount() > 0 && Clock::now() < deadline) {
            queue.runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return client.pendingCount() == 0;
    }

    static HttpPeer* peer_;
    // As a member of the fixture it outlives the clients, which are locals of the test bodies.
    eng::MainThreadQueue queue;
};

HttpPeer* HttpClientPeerTest::peer_ = nullptr;

TEST_F(HttpClientPeerTest, AnswersCarryStatusBodyAndTheRequest) {
    struct Case {
        const char* path;
        bool succeeded;
        long code;
        std::string body;
    };
    // Success is narrower than the 2xx range: 204 with its empty body counts as failed. The
    // redirect is followed, so the receiver sees the final 200 and not the redirect's own status.
    const Case cases[] = {
        {"/status/200?body=hello", true, 200, "hello"},
        {"/status/404", false, 404, "status 404"},
        {"/nowhere", false, 404, "not found"},
        {"/status/500", false, 500, "status 500"},
        {"/status/204", false, 204, ""},
        {"/redirect?to=/status/200", true, 200, "status 200"},
    };
    eng::HttpClient client(nullptr, queue);
    int userValue = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Receiver receiver;
        eng::HttpRequest* request = makeRequest(peer_->url(c.path), &receiver, c.path);
        request->setUserData(&userValue);
        sendAndForget(client, request);
        // Waiting inside the loop matters: the receiver and the request's tag are checked per
        // case, and the receiver ends with the iteration.
        ASSERT_TRUE(pumpUntilIdle(client));
        EXPECT_EQ(receiver.calls, 1);
        EXPECT_TRUE(receiver.onMainThread);
        EXPECT_EQ(receiver.client, &client);
        ASSERT_TRUE(receiver.hadResponse);
        EXPECT_EQ(receiver.succeeded, c.succeeded);
        EXPECT_EQ(receiver.code, c.code);
        EXPECT_EQ(receiver.body, c.body);
        EXPECT_EQ(receiver.tag, c.path);
        EXPECT_EQ(receiver.userData, &userValue);
        EXPECT_EQ(receiver.getReferenceCount(), 1u);  // the request let its target go
    }
}

TEST_F(HttpClientPeerTest, BinaryBodiesArriveWholeAndInSendingOrder) {
    eng::HttpClient client(nullptr, queue);
    std::vector<std::string> order;
    struct Ordered : Receiver {
        std::vector<std::string>* order;
        void onOrdered(eng::HttpClient* c, eng::HttpResponse* r) {
            onDone(c, r);
            // Must follow onDone, which fills in the tag.
            order->push_back(tag);
        }
    };
    Ordered slow, fast;
    slow.order = fast.order = &order;
    for (auto* target : {&slow, &fast}) {
        eng::HttpRequest* request = new eng::HttpRequest();
        // The slow request is sent first. Had the two exchanges run side by side and completed as
        // their answers came in, the order would be "bytes", "slow".
        request->setUrl(peer_->url(target == &slow ? "/slow/150" : "/bytes/70000"));
        request->setTag(target == &slow ? "slow" : "bytes");
        request->setResponseCallback(static_cast<Ordered*>(target), &Ordered::onOrdered);
        sendAndForget(client, request);
    }
    ASSERT_TRUE(pumpUntilIdle(client));
    EXPECT_EQ(order, (std::vector<std::string>{"slow", "bytes"}));
    ASSERT_EQ(fast.body.size(), 70000u);
    // Byte i of the body is i modulo 256, so the values wrap 273 times and the last one, at index
    // 69999, is 111. Zero bytes occur from the start, so a body treated as a C string would be cut
    // short.
    for (std::size_t i = 0; i < fast.body.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(fast.body[i]), i % 256);
}

TEST_F(HttpClientPeerTest, RefusedPortFailsWithoutStatus) {
    // A port that was free a moment ago: bind, read the port, close.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which asks the kernel to pick a free one; getsockname then reads which it
    // was. The socket never listens, so a connection to that port is refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);

    eng::HttpClient client(nullptr, queue);
    client.setTimeoutForConnect(15);
    Receiver receiver;
    sendAndForget(
        client, makeRequest("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", &receiver));
    ASSERT_TRUE(pumpUntilIdle(client));
    ASSERT_TRUE(receiver.hadResponse);
    EXPECT_FALSE(receiver.succeeded);
    // 0 and not the receiver's initial -1: a response did arrive, but it carries no HTTP status.
    EXPECT_EQ(receiver.code, 0);
    EXPECT_FALSE(receiver.error.empty());
}

TEST_F(HttpClientPeerTest, SlowAnswerEndsAtTheOverallTimeOut) {
    eng::HttpClient client(nullptr, queue);
    client.setTimeoutMs(300);
    Receiver receiver;
    Clock::time_point start = Clock::now();
    sendAndForget(client, makeRequest(peer_->url("/slow/5000"), &receiver));
    ASSERT_TRUE(pumpUntilIdle(client));
    // The bound lies well above the 300 ms limit, to allow for a slow machine, and still below the
    // 5 s the answer itself would take.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    ASSERT_TRUE(receiver.hadResponse);
    EXPECT_FALSE(receiver.succeeded);
    EXPECT_EQ(receiver.code, 0);
    EXPECT_TRUE(receiver.body.empty());
}

TEST_F(HttpClientPeerTest, OversizedBodyFailsInsteadOfFillingMemory) {
    eng::HttpClient client(nullptr, queue);
    client.setMaxResponseBytes(1000);
    Receiver receiver;
    sendAndForget(client, makeRequest(peer_->url("/bytes/5000"), &receiver));
    ASSERT_TRUE(pumpUntilIdle(client));
    EXPECT_FALSE(receiver.succeeded);
    // The body is dropped whole, not cut to the first 1000 bytes.
    EXPECT_TRUE(receiver.body.empty());
}

TEST_F(HttpClientPeerTest, CompletionReachesATargetReleasedElsewhere) {
    eng::HttpClient client(nullptr, queue);
    bool destroyed = false;
    Receiver* screen = new Receiver(&destroyed);
    sendAndForget(client, makeRequest(peer_->url("/slow/100"), screen));
    screen->release();  // the screen closes while its request is out
    // The request's reference is now the only thing keeping the receiver alive; it goes once the
    // completion has run.
    EXPECT_FALSE(destroyed);
    // The receiver cannot be read after the completion, so watch it through the destructor flag.
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (!destroyed && Clock::now() < deadline) {
        queue.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientPeerTest, DestroyingTheClientDropsOutstandingWorkWithoutCalling) {
    Receiver receiver;
    Clock::time_point start = Clock::now();
    {
        eng::HttpClient client(nullptr, queue);
        for (int i = 0; i < 3; ++i) sendAndForget(client, makeRequest(peer_->url("/slow/3000"), &receiver));
        // Gives the first exchange time to start, so that the client's destructor meets a running
        // exchange as well as waiting requests.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The running exchange was aborted rather than waited out.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
    // Runs whatever the client may have left in the queue; a completion that got through would
    // show in calls. The reference count of 1 below shows that the dropped requests let go of
    // their target.
    queue.runPending();
    EXPECT_EQ(receiver.calls, 0);
    EXPECT_EQ(receiver.getReferenceCount(), 1u);
}

class HttpClientFakeTest : public ::testing::Test {
protected:
    // Shared with the client, so the test can queue answers and read the recorded requests while
    // the client uses it.
    std::shared_ptr<eng::FakeHttpTransport> fake = std::make_shared<eng::FakeHttpTransport>();
    eng::MainThreadQueue queue;
};

TEST_F(HttpClientFakeTest, AnswersByUrlArriveAtTheNextPumpNeverInsideSend) {
    eng::HttpClient client(fake, queue);
    client.setTimeoutForConnect(15);
    // Bound to a part of the URL: the first request, for /User/Get, does not match it and takes
    // the 404 queued after it, leaving this one for the second request.
    fake->queueAnswer(200, "{\"Success\":true}", "/Other/GetGlobalParam");
    fake->queueAnswer(404, "missing");
    Receiver first, second;
    sendAndForget(client, makeRequest("http://service/User/Get?x=1", &first));
    sendAndForget(client, makeRequest("http://service/Other/GetGlobalParam?sign=s", &second));
    EXPECT_EQ(first.calls + second.calls, 0);
    EXPECT_EQ(client.pendingCount(), 2u);

    queue.runPending();
    EXPECT_EQ(first.code, 404);
    EXPECT_FALSE(first.succeeded);
    EXPECT_TRUE(second.succeeded);
    EXPECT_EQ(second.body, "{\"Success\":true}");
    ASSERT_EQ(fake->requests().size(), 2u);
    EXPECT_EQ(fake->requests()[0].url, "http://service/User/Get?x=1");
    // The limit is set in seconds and reaches the transport in milliseconds: 15 becomes 15000.
    EXPECT_EQ(fake->requests()[0].connectTimeoutMs, 15000);
}

TEST_F(HttpClientFakeTest, NullResponsesAndMissingAnswersReachTheCompletion) {
    eng::HttpClient client(fake, queue);
    // The first request uses up this only entry. The second finds the queue empty and gets a real
    // response, marked as failed and carrying an error text, instead of a null one.
    fake->queueNullResponse();
    Receiver nullOne, unanswered;
    sendAndForget(client, makeRequest("http://a/", &nullOne));
    sendAndForget(client, makeRequest("http://b/", &unanswered));
    queue.runPending();
    EXPECT_EQ(nullOne.calls, 1);
    EXPECT_FALSE(nullOne.hadResponse);
    EXPECT_EQ(unanswered.calls, 1);
    EXPECT_FALSE(unanswered.succeeded);
    EXPECT_EQ(unanswered.error, "no queued answer");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientFakeTest, RequestWithoutCompletionIsStillReleased) {
    eng::HttpClient client(fake, queue);
    fake->queueAnswer(200, "x");
    bool destroyed = false;
    struct Watched : eng::HttpRequest {
        // Must be set before the last release, as the destructor writes through it unchecked.
        bool* flag;
        ~Watched() override { *flag = true; }
    };
    Watched* request = new Watched();
    request->flag = &destroyed;
    request->setUrl("http://a/");
    sendAndForget(client, request);
    // The test's own reference is already gone, so the client alone keeps the request alive until
    // the pump.
    EXPECT_FALSE(destroyed);
    queue.runPending();
    EXPECT_TRUE(destroyed);
}

}  // namespace
