// The worth ranking, the code and help dialogs and the feedback page on the desktop, from the hall by clicks
// as a player goes: the ranking entry, the tool bar's code and help buttons, the help dialog's feedback
// button and a message typed and sent, with the service's answer in the conversation.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/DesktopDriver.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/CToolBar.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/help/CallHelpLayer.h"
#include "game/lobby/help/CodeLayer.h"
#include "game/lobby/help/FeedBackLayer.h"
#include "game/lobby/help/FeedBackMsg.h"
#include "game/lobby/ranking/TopLayer.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/TourSteps.h"

namespace ddztest {

// What a player writes to the service on the tour.
constexpr const char* kFeedBackMessage = "金币没有到账，请帮忙查一下";

// The messages a feedback page shows, bottom first (the welcome last).
inline std::vector<std::string> feedBackTexts(FeedBackLayer* page) {
    std::vector<std::string> texts;
    if (!page || !page->getContainer()) return texts;
    for (eng::Node* child : page->getContainer()->getChildren())
        if (auto* msg = dynamic_cast<FeedBackMsg*>(child)) texts.push_back(msg->getText()->getString());
    return texts;
}

inline void foldToolBar(DesktopDriver& driver, MainScene* hall, bool shown) {
    if (hall->isToolBarShown() == shown) return;
    driver.click(shown ? hall->getArrowDown() : hall->getArrowUp());
    ASSERT_TRUE(settle(driver, 10));
    ASSERT_EQ(hall->isToolBarShown(), shown);
}

// ownGoldens: each photograph against tests/desktop/golden/<name>.png (the screens' own test) rather than
// the tour's.
inline void helpTour(DesktopDriver& driver, Album& album, bool ownGoldens = false) {
    auto shot = [&](const char* name, const char* caption) {
        album.shot(name, caption, ownGoldens ? name : "");
    };
    MainScene* hall = driver.hall();
    ASSERT_NE(hall, nullptr);
    foldToolBar(driver, hall, false);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    // The ranking entry: the dialog asks for the list and shows its rows.
    driver.click(hall->getEntryPicture(MainScene::kTargetRanking));
    TopLayer* top = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            top = topOf<TopLayer>(hall);
            return top && top->getTopInfo(0) && !top->IsLoadingIconVisible();
        },
        600))
        << "the ranking entry showed no ranking";
    ASSERT_TRUE(settle(driver, 20));
    shot("help_ranking", "worth ranking");
    ASSERT_TRUE(backCloses(driver, hall));
    ASSERT_TRUE(hall->getStack().empty());

    // The tool bar's code button, and a click beside the dialog.
    foldToolBar(driver, hall, true);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::vector<eng::MenuItem*> tools = toolBarButtons(hall->getToolBar());
    ASSERT_EQ(tools.size(), 5u);
    driver.click(tools[2]);
    ASSERT_TRUE(settle(driver, 20));
    ASSERT_NE(topOf<CodeLayer>(hall), nullptr) << "the code button opened no code dialog";
    shot("help_code", "code dialog");
    driver.click(eng::Point(40, 40));
    ASSERT_TRUE(settle(driver, 20));
    ASSERT_TRUE(hall->getStack().empty());

    // The help button; its feedback button puts the feedback page in the dialog's place.
    driver.click(tools[3]);
    ASSERT_TRUE(settle(driver, 20));
    CallHelpLayer* help = topOf<CallHelpLayer>(hall);
    ASSERT_NE(help, nullptr) << "the help button opened no help dialog";
    ASSERT_NE(help->MenuItem(CallHelpLayer::kTagFeedBack), nullptr)
        << "a logged-in user has no feedback button";
    shot("help_dialog", "help dialog");
    driver.click(help->MenuItem(CallHelpLayer::kTagFeedBack));
    help = nullptr;
    FeedBackLayer* page = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            page = topOf<FeedBackLayer>(hall);
            return page && !feedBackTexts(page).empty();
        },
        600))
        << "the feedback button opened no conversation";
    ASSERT_EQ(hall->getStack().size(), 1u);
    ASSERT_TRUE(settle(driver, 30));

    // A message typed and sent: the service takes it and answers, and the conversation shows both.
    const std::size_t before = feedBackTexts(page).size();
    driver.click(page->getEditBox());
    driver.frame();
    driver.typeText(kFeedBackMessage);
    ASSERT_TRUE(settle(driver, 4));
    ASSERT_EQ(page->getEditBox()->getText(), kFeedBackMessage);
    driver.click(page->MenuItem(FeedBackLayer::kTagSend));
    ASSERT_TRUE(driver.stepUntil([&] { return feedBackTexts(page).size() >= before + 2; }, 600))
        << "the sent message did not come back in the conversation";
    const std::vector<std::string> texts = feedBackTexts(page);
    EXPECT_EQ(texts[1], kFeedBackMessage);
    EXPECT_EQ(texts.back(), FeedBackLayer::kWelcome);
    EXPECT_EQ(page->getEditBox()->getText(), "");
    ASSERT_TRUE(settle(driver, 30));
    shot("help_feedback", "feedback page with a short conversation");
    driver.click(page->MenuItem(FeedBackLayer::kTagClose));
    ASSERT_TRUE(driver.stepUntil([&] { return hall->getStack().empty(); }, 200))
        << "closing the feedback page did not lead to the hall";
    ASSERT_TRUE(settle(driver, 20));
    foldToolBar(driver, hall, false);
}

}  // namespace ddztest
