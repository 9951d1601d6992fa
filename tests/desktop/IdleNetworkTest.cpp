// A window's undrawn frames still run the network: the game's TCP client on the engine's scheduler gets its
// connection, a pushed message and its timers while no frame is drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "game/app/EngineMCScheduler.h"
#include "game/network/MCClientImpl.h"
#include "game/network/ZubRequest.h"
#include "tests/network/PeerProcess.h"

namespace {

// The one key for both ends: the peer's config takes this text, and the client takes the bytes
// decoded from it. The 32 hex digits give 16 bytes.
constexpr char kKeyHex[] = "8899aabbccddeeff0011223344556677";

class Sink : public mc::MCClientNotify {
public:
    void onDataReceived(mc::MCClient*, _tagCONTEXT_HEAD*, REQUEST* r) override {
        if (r->nKind == MC_KIND_EVENT && r->nRequestID == MC_EVENT_CONNECTED) ++connected;
        // Events other than the connected one fall through both tests and leave no trace. The
        // payload is copied with its explicit length, so it needs no terminator, and a null one is
        // recorded as an empty string.
        if (r->nKind != MC_KIND_EVENT)
            pushes.push_back(r->pData ? std::string(r->pData, static_cast<size_t>(r->nDataLen)) : "");
    }
    int connected = 0;
    std::vector<std::string> pushes;
};

// The engine's adapter, counting the client's update entries so that the test can wait for its end.
class CountingScheduler : public mc::MCScheduler {
public:
    explicit CountingScheduler(mc::MCScheduler* engine) : engine_(engine) {}
    void scheduleUpdate(void* target, std::function<void(float)> update) override {
        // Keyed by target, so scheduling the same target twice still counts as one entry and a
        // single unschedule brings the count back down.
        targets_[target] = true;
        engine_->scheduleUpdate(target, std::move(update));
    }
    void unscheduleUpdate(void* target) override {
        targets_.erase(target);
        engine_->unscheduleUpdate(target);
    }
    int scheduleOnce(float seconds, std::function<void()> fired) override {
        return engine_->scheduleOnce(seconds, std::move(fired));
    }
    void cancel(int handle) override { engine_->cancel(handle); }
    std::size_t updates() const { return targets_.size(); }

private:
    mc::MCScheduler* engine_;
    std::map<void*, bool> targets_;
};

class IdleNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        ASSERT_TRUE(director->initHeadless(320, 180));
        director->setSkipUnchangedFrames(true);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(eng::Color4B(20, 40, 60, 255)));
        director->runWithScene(scene);
        // The new scene has to be drawn once here. This step bypasses stepUntil, so its frame is
        // not added to drawn and the test starts from zero.
        director->step(1.0f / 60);
        ASSERT_TRUE(director->lastStepDrew());
        engine = EngineMCScheduler::installOn(director->getScheduler());
        ASSERT_NE(engine, nullptr);
        scheduler.reset(new CountingScheduler(engine));
        peer.reset(new nettest::PeerProcess(config.path()));
        ASSERT_GT(peer->port(), 0) << "the Python peer did not start";
    }
    void TearDown() override {
        // The client's release needs further steps, so the director and the scheduler must still
        // be alive during the wait below; the director is destroyed only after it.
        if (client) client->destroy();
        // The client goes once the network thread reports its channel removed.
        stepUntil([&] { return scheduler->updates() == 0; });
        EXPECT_EQ(scheduler->updates(), 0u) << "the client was not freed";
        eng::Director::destroyInstance();
        eng::AutoreleasePool::current().drain();
    }
    // Steps frames (a millisecond apart, for the network thread) until done, at most 5000; counts the drawn.
    bool stepUntil(const std::function<bool()>& done) {
        // The condition is checked before each step, so one that already holds costs no frame. The
        // limit amounts to at least 5 seconds of sleeping and about 83 seconds of engine time.
        for (int i = 0; i < 5000 && !done(); ++i) {
            director->step(1.0f / 60);
            drawn += director->lastStepDrew();
            usleep(1000);
        }
        // Asked again so that a condition met by the very last step still counts; done must
        // therefore bear being called repeatedly.
        return done();
    }

    eng::Director* director = nullptr;
    EngineMCScheduler* engine = nullptr;
    std::unique_ptr<CountingScheduler> scheduler;
    // Declared before the peer, which is given its path, so it is destroyed after it.
    nettest::KeyConfig config{kKeyHex};
    std::unique_ptr<nettest::PeerProcess> peer;
    MCClientImpl* client = nullptr;
    Sink sink;
    int drawn = 0;
};

TEST_F(IdleNetwork, UndrawnFramesStillConnectDeliverAPushAndFireTimers) {
    const std::vector<unsigned char> key = nettest::fromHex(kKeyHex);
    client = MCClientImpl::create("127.0.0.1", peer->portText().c_str(), &sink, key.data(), scheduler.get());
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(stepUntil([&] { return sink.connected == 1; }));
    ASSERT_EQ(peer->command("accept"), "OK CONN 1");
    bool fired = false;
    // At 1/60 second a step, this takes about 15 steps to come due.
    scheduler->scheduleOnce(0.25f, [&] { fired = true; });
    // The last field is the payload in hex: 70 75 73 68 are the letters of "push", the text
    // expected below.
    peer->command("frame 3 500190 0 70757368");
    peer->command("flush");
    ASSERT_TRUE(stepUntil([&] { return !sink.pushes.empty() && fired; }));
    EXPECT_EQ(sink.pushes, std::vector<std::string>({"push"}));
    // Covers the steps of both waits above, for the connection and for the push with the timer.
    EXPECT_EQ(drawn, 0) << "nothing on the screen changed";
}

}  // namespace
