// The updater's screen: its first state, the bar and label at a held share, leaving during a download
// without any report afterwards, the error dialogs' answers, the back key and touches, and the MD5 check.
#include <gtest/gtest.h>

#include "game/lobby/update/UpdateFiles.h"
#include "tests/lobby/UpdateFixture.h"
#include "tests/support/GoldenFrame.h"

namespace updatetest {
namespace {

class UpdateLayerTest : public UpdateFixture {};

TEST(UpdateFiles, OnlyLowerCaseHexOf32CharactersIsAnMd5) {
    const struct {
        const char* text;
        bool md5;
    } rows[] = {
        {"900150983cd24fb0d6963f7d28e17f72", true},  {"900150983CD24FB0D6963F7D28E17F72", false},
        {"900150983cd24fb0d6963f7d28e17f7", false},  {"900150983cd24fb0d6963f7d28e17f722", false},
        {"900150983cd24fb0d6963f7d28e17f7g", false}, {"", false},
        {" 900150983cd24fb0d6963f7d28e17f7", false},
    };
    for (const auto& row : rows) EXPECT_EQ(updatefiles::isMd5Text(row.text), row.md5) << row.text;
}

TEST(UpdateFiles, TheCheckStreamsTheWholeFile) {
    const ddztest::ScratchDir scratch("ddz_update_md5");
    const struct {
        std::string bytes;
        const char* md5;
    } rows[] = {
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {served(1000), "a24f1e3ef66950e1327f210e3997ba2c"},
        // Longer than one read of the check, and not a whole number of reads.
        {served(200000), "415d6e662118c229c6ad3f950c24702a"},
    };
    for (const auto& row : rows) {
        const std::string path = scratch.file("f.apk");
        std::ofstream(path, std::ios::binary) << row.bytes;
        EXPECT_EQ(updatefiles::fileMd5(path), row.md5) << row.bytes.size();
        EXPECT_TRUE(updatefiles::checkMD5(path, row.md5));
        std::string upper = row.md5;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_FALSE(updatefiles::checkMD5(path, upper));
    }
    EXPECT_EQ(updatefiles::fileMd5(scratch.file("missing")), "");
    EXPECT_FALSE(updatefiles::checkMD5(scratch.file("missing"), "d41d8cd98f00b204e9800998ecf8427e"));
}

TEST_F(UpdateLayerTest, FirstStateOfAForcedAndAnOptionalUpdate) {
    for (bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "forced" : "optional");
        CUpdateLayer* layer = open(forced, false, address("/dl/ok/10"), "", "x");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->isForced(), forced);
        EXPECT_TRUE(layer->downloadButton()->isVisible());
        EXPECT_TRUE(layer->leftButton()->isVisible());
        EXPECT_FALSE(layer->rightButton()->isVisible());
        EXPECT_FALSE(layer->barFrame()->isVisible());
        EXPECT_EQ(layer->getNoticeText(), "");
        EXPECT_EQ(layer->getDownloadDirectory(), directory());
        EXPECT_EQ(layer->getUpdateLog(), "log");
        EXPECT_TRUE(layer->isFullPackage());
        layer->CloseLayer();
        steps(30);
    }
    EXPECT_TRUE(peer().requests().find("/dl/") == std::string::npos);
}

// The offer as the player first meets it over the start of the game: the message on the board, the download
// and cancel buttons, no bar yet. The golden guards against change; it was looked at when it was made.
TEST_F(UpdateLayerTest, TheOfferGivesMessageAndButtonsEachTheirPlace) {
    CUpdateLayer* layer = open(false, false, address("/dl/ok/10"), "", "x");
    ASSERT_NE(layer, nullptr);
    ddztest::expectGoldenFrame("lobby", "updater_offer");
}

// The download held after 1 MiB of 4 MiB: the bar and its label show that share, the leave button is there.
TEST_F(UpdateLayerTest, TheBarAndLabelShowTheHeldShare) {
    CUpdateLayer* layer = open(false, false, address("/dl/held/4194304/1048576/pkg.apk"), "", "x");
    ASSERT_NE(layer, nullptr);
    layer->onDownloadClicked(layer->downloadButton());
    EXPECT_EQ(layer->getNoticeText(), StringUtils::getStringByKey("UPDATE_READY_DOWNLOAD"));
    EXPECT_FALSE(layer->downloadButton()->isVisible());
    EXPECT_TRUE(layer->barFrame()->isVisible());
    EXPECT_FALSE(layer->isDownloading());  // it starts on the next frame
    ASSERT_TRUE(stepUntil([&] { return layer->getPercent() >= 25.0; }));
    steps(1);
    EXPECT_DOUBLE_EQ(layer->getPercent(), 25.0);
    EXPECT_FLOAT_EQ(layer->getBarPercent(), 25.0f);
    EXPECT_EQ(layer->getProgressText(), "1.00MB/4.00MB");
    EXPECT_EQ(layer->getNoticeText(), StringUtils::getStringByKey("UPDATE_START_DOWNLOAD"));
    EXPECT_TRUE(layer->rightButton()->isVisible());
    EXPECT_TRUE(layer->isDownloading());
    peer().command("{\"cmd\": \"held\", \"then\": \"reset\"}");
}

// Leaving while the download runs ends it there: the layer goes, the game starts once, and nothing of the
// download reaches anyone afterwards, even when the service goes on sending.
TEST_F(UpdateLayerTest, LeavingDuringADownloadEndsItWithoutAReport) {
    const struct {
        const char* what;
        const char* path;
        bool byButton;  // else the layer is destroyed (its scene goes) without a button
    } rows[] = {
        {"cancel while held", "/dl/held/200000/64000/pkg.apk", true},
        {"cancel while slow", "/dl/slow/200000/5", true},
        {"destroyed while held", "/dl/held/200000/64000/pkg.apk", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        peer().reset();
        std::filesystem::remove_all(data.path() + "/common");
        host->cancels = 0;
        java->calls.clear();
        CUpdateLayer* layer = open(false, false, address(row.path), "", "x");
        ASSERT_NE(layer, nullptr);
        layer->retain();
        tapItem(layer->downloadButton());
        ASSERT_TRUE(stepUntil([&] { return layer->getPercent() > 0; }));
        if (row.byButton) {
            tapItem(layer->rightButton());
            EXPECT_FALSE(layer->isDownloading());
            steps(30);
            EXPECT_EQ(host->cancels, 1);
            layer->release();
        } else {
            // Its scene goes at once: off the stack, out of the tree, and the last reference dropped here.
            host->RemoveTopLayerFromParent(layer);
            layer->removeFromParentAndCleanup(true);
            eng::AutoreleasePool::current().drain();
            EXPECT_EQ(layer->getReferenceCount(), 1u);
            layer->release();
        }
        steps(2);
        EXPECT_TRUE(host->getStack().empty());
        peer().command("{\"cmd\": \"held\", \"then\": \"go\"}");
        for (int i = 0; i < 20; ++i) {
            steps(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(java->count("rename"), 0);
        EXPECT_EQ(java->count("initallApk"), 0);
        EXPECT_EQ(host->cancels, row.byButton ? 1 : 0);
        EXPECT_EQ(eng::MainThreadQueue::shared().pendingCount(), 0u);
    }
}

// The OK of an error dialog: a forced update ends the game, an optional one closes and the game starts.
TEST_F(UpdateLayerTest, AnErrorDialogQuitsAForcedUpdateAndClosesAnOptionalOne) {
    for (bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "forced" : "optional");
        host->cancels = 0;
        java->exits.clear();
        CUpdateLayer* layer = open(forced, false, address("/dl/ok/5000/pkg.apk"), "", "wrong");
        ASSERT_NE(layer, nullptr);
        tapItem(layer->downloadButton());
        ASSERT_TRUE(settle(layer));
        InfoDialog* dialog = dialogOn(layer);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialogText(layer), kindText(3));
        EXPECT_EQ(dialog->MenuItem(InfoDialog::kTagCancel), nullptr);
        steps(30);
        tapItem(dialog->MenuItem(InfoDialog::kTagOk));
        steps(40);
        EXPECT_EQ(java->exits, forced ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(host->cancels, forced ? 0 : 1);
        EXPECT_EQ(host->getStack().empty(), !forced);
        host->CloseAllLayer(true);
        steps(30);
    }
}

// The leave buttons of the first state: quit for a forced update, cancel (the game starts) for an optional
// one.
TEST_F(UpdateLayerTest, TheLeaveButtonQuitsOrCancels) {
    for (bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "forced" : "optional");
        host->cancels = 0;
        java->exits.clear();
        CUpdateLayer* layer = open(forced, false, address("/dl/ok/10"), "", "x");
        ASSERT_NE(layer, nullptr);
        tapItem(layer->leftButton());
        steps(40);
        EXPECT_EQ(java->exits, forced ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(host->cancels, forced ? 0 : 1);
        host->CloseAllLayer(true);
        steps(30);
    }
}

TEST_F(UpdateLayerTest, TheBackKeyAndStrayTouchesDoNothing) {
    CUpdateLayer* layer = open(false, false, address("/dl/ok/10"), "", "x");
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 3; ++i) back();
    tap(eng::Point(20, 20));
    tap(eng::Point(1260, 700));
    steps(30);
    EXPECT_EQ(host->getStack().size(), 1u);
    EXPECT_FALSE(layer->isClosing());
    EXPECT_EQ(host->backKeys, 0);
    EXPECT_EQ(host->touches, 0);
    EXPECT_EQ(host->cancels, 0);
    EXPECT_TRUE(java->exits.empty());
}

}  // namespace
}  // namespace updatetest
