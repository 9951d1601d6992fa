// Image cache: cache hits without a request, downloads stored and shown, failures and bad bytes
// that still end the request, and records that are not shown twice.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/scene/Sprite.h"
#include "game/session/ImageLoader.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/ScratchDir.h"

namespace {

using sessiontest::kPng;
// The explicit length is needed because a PNG holds zero bytes, and a string built from the
// pointer alone would end at the first of them.
const std::string kPngText(reinterpret_cast<const char*>(kPng), sizeof kPng);

// Counts how often the loader reports an ended request. It is a fixture member and the loader is
// handed its address, so it has to outlive the requests.
class Heard : public ImageLoaderCompleteListener {
public:
    void onImageLoaderComplete() override { ++calls; }
    int calls = 0;
};

class ImageCache : public ::testing::Test {
protected:
    // The loader and the target are retained here so that they survive the frames a test runs. The
    // releases in TearDown balance these calls.
    void SetUp() override {
        loader_ = ImageLoader::createImageLoader(&heard_);
        loader_->retain();
        target_ = eng::Sprite::create();
        target_->retain();
    }
    // A last frame runs before anything is let go, so that work still queued meets a live loader,
    // target and records.
    void TearDown() override {
        sessiontest::runFrame();
        loader_->release();
        target_->release();
        for (ImageStruct* r : records_) delete r;
    }
    // The fixture owns the record and TearDown deletes it. Use this only for records that the
    // loader does not free itself.
    ImageStruct* record(bool force, eng::Node* target) {
        auto* r = new ImageStruct();
        r->forceDownload = force;
        r->url = "http://img.test/pic.png";
        r->directory = dir_;
        r->fileName = "pic.png";
        r->target = target;
        records_.push_back(r);
        return r;
    }
    // Gives an empty string when the file does not exist, so a missing cache file fails a
    // comparison rather than stopping the test.
    std::string cached() {
        std::ifstream in(dir_ + "/pic.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    sessiontest::FakeWeb web;
    Heard heard_;
    ImageLoader* loader_ = nullptr;
    eng::Sprite* target_ = nullptr;
    ddztest::ScratchDir scratch_{"ddz_img"};
    // Initialised from scratch_, so it must stay declared after it.
    const std::string dir_ = scratch_.path();
    std::vector<ImageStruct*> records_;
};

TEST_F(ImageCache, ACachedPictureIsShownWithoutARequest) {
    // The stream is a temporary, so the file is flushed and closed before loadImage reads it.
    std::ofstream(dir_ + "/pic.png", std::ios::binary) << kPngText;
    ImageStruct* r = record(false, target_);
    loader_->loadImage(r);
    // No frame is run before these checks: a cache hit is shown and reported within loadImage
    // itself.
    EXPECT_TRUE(web.fake->requests().empty());
    EXPECT_EQ(r->state, 2);
    EXPECT_EQ(target_->getChildrenCount(), 1u);
    EXPECT_EQ(target_->getContentSize().width, 2);
    EXPECT_EQ(heard_.calls, 1);
}

TEST_F(ImageCache, AForcedDownloadRewritesTheCacheAndShows) {
    // These bytes are no picture, so the child found later can only come from the download.
    std::ofstream(dir_ + "/pic.png", std::ios::binary) << "old";
    web.fake->queueAnswer(200, kPngText, "img.test");
    ImageStruct* r = record(true, target_);
    loader_->loadImage(r);
    sessiontest::runFrame();
    ASSERT_EQ(web.fake->requests().size(), 1u);
    EXPECT_EQ(cached(), kPngText);
    EXPECT_EQ(target_->getChildrenCount(), 1u);
    EXPECT_EQ(heard_.calls, 1);
}

TEST_F(ImageCache, AShownRecordIsNotShownAgainButItsListenerHears) {
    std::ofstream(dir_ + "/pic.png", std::ios::binary) << kPngText;
    ImageStruct* r = record(false, target_);
    // State 2 is what the loader sets after showing a picture. With it preset, the cached file
    // must not be added to the target.
    r->state = 2;
    loader_->loadImage(r);
    EXPECT_EQ(target_->getChildrenCount(), 0u);
    EXPECT_EQ(heard_.calls, 1);
}

TEST_F(ImageCache, FailuresBadBytesAndMissingResponsesEndTheRequest) {
    web.fake->queueAnswer(404, "no", "img.test");
    web.fake->queueAnswer(200, "not a picture", "img.test");
    web.fake->queueNullResponse("img.test");
    // Each record takes one queued answer, in order: the 404, the undecodable body, the null
    // response.
    for (int i = 0; i < 3; ++i) loader_->loadImage(record(true, target_));
    sessiontest::runFrame();
    EXPECT_EQ(heard_.calls, 3);
    EXPECT_EQ(target_->getChildrenCount(), 0u);
}

TEST_F(ImageCache, WithoutListenerOrTargetTheRecordIsFreedByTheLoader) {
    ImageLoader* quiet = ImageLoader::createImageLoader(nullptr);
    web.fake->queueAnswer(200, kPngText, "img.test");
    // Not made with record(), because TearDown would then delete it a second time.
    auto* r = new ImageStruct();  // the loader deletes it (ASan would report a leak otherwise)
    r->url = "http://img.test/pic.png";
    r->directory = dir_;
    r->fileName = "pic.png";
    quiet->loadImage(r);
    sessiontest::runFrame();
    EXPECT_EQ(cached(), kPngText);
}

TEST_F(ImageCache, FileNamesThatClimbOutAreNeverWritten) {
    web.fake->queueAnswer(200, kPngText, "img.test");
    ImageStruct* r = record(true, target_);
    r->fileName = "../escape.png";
    loader_->loadImage(r);
    sessiontest::runFrame();
    // The picture is still shown, so a refused file name costs only the cache copy.
    EXPECT_EQ(target_->getChildrenCount(), 1u);
    struct stat st;
    EXPECT_NE(::stat((dir_ + "/../escape.png").c_str(), &st), 0);
}

TEST_F(ImageCache, FileToSpriteHelpers) {
    std::ofstream(dir_ + "/pic.png", std::ios::binary) << kPngText;
    eng::Sprite* holder = eng::Sprite::create();
    loader_->displayImage(holder, dir_ + "/pic.png", eng::Color3B(10, 20, 30));
    ASSERT_NE(holder->getChildByTag(1), nullptr);
    EXPECT_EQ(holder->getChildByTag(1)->getColor().g, 20);
    EXPECT_EQ(holder->getContentSize().height, 3);
    // A missing file leaves the child from the call before in place.
    loader_->displayImage(holder, dir_ + "/missing.png", eng::Color3B(1, 1, 1));
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    // Here a missing file gives an empty sprite of width 0, not null.
    eng::Sprite* empty = loader_->displayImageEx(dir_ + "/missing.png");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize().width, 0);
    EXPECT_EQ(loader_->displayImageEx(dir_ + "/pic.png")->getContentSize().width, 2);
}

}  // namespace
