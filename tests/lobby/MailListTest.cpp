// The mail list: the tick decides whether the list is fetched again, the rows and their icons, the empty
// mailbox, touching a row, and the hall's mail button.
#include "game/session/HttpCallBackInfo.h"
#include "tests/lobby/MailFixture.h"

namespace halltest {
namespace {

using Paths = std::vector<std::string>;

// The held list of the first opening, as the service sent it: read, unread, received, unread.
const std::vector<MailRow> kHeld = {
    {1, 1, 1, 0, "甲"}, {2, 1, 0, 7, "乙"}, {3, 1, 2, 7, "丙"}, {4, 3, 0, 0, "丁"}};

TEST_F(MailTest, HallMailButtonStacksTheListWithTheSlideEntrance) {
    const std::size_t before = hall->getStack().size();
    const std::size_t mark = requestCount();
    eng::MenuItem* button = hall->MenuItem(MainScene::kTagMail);
    ASSERT_NE(button, nullptr);
    tap(centreOf(button));
    ASSERT_EQ(hall->getStack().size(), before + 1);
    auto* screen = topLayer<MailLayer>(hall);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getEntranceKind(), CTopLayer::kEntranceSlide);
    EXPECT_TRUE(screen->wantsMask());
    // The first load starts 0.1 s after entry, with the tick.
    EXPECT_EQ(mailRequests(mark), Paths{});
    advance(0.2f);
    EXPECT_EQ(mailRequests(mark), (Paths{"/Mail/GetMailTick"}));
}

// The second opening, by what the tick request answers: only a changed tick fetches the list again; every
// other answer shows the held list, unread first (the list screen's close sorted it).
TEST_F(MailTest, SecondOpeningByTheTickAnswer) {
    struct Case {
        const char* what;
        int tick;  // -1: no response at all; -3: the service refuses
        Paths asked;
        std::vector<std::string> shown;
    } cases[] = {
        {"unchanged tick", 5, {"/Mail/GetMailTick"}, {"乙", "丁", "甲", "丙"}},
        {"no reply", -1, {"/Mail/GetMailTick"}, {"乙", "丁", "甲", "丙"}},
        {"refused", -3, {"/Mail/GetMailTick"}, {"乙", "丁", "甲", "丙"}},
        {"changed tick", 6, {"/Mail/GetMailTick", "/Mail/GetUserMailList"}, {"新"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserMail::instance()->removeALL();
        MailLayer* first = open(kHeld);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(titles(first), (std::vector<std::string>{"甲", "乙", "丙", "丁"}));
        closeAll();
        const std::size_t mark = requestCount();
        if (c.tick == -1)
            http->queueNullResponse("/Mail/GetMailTick");
        else if (c.tick == -3)
            http->queueAnswer(200, R"({"Success":-1,"MsgNo":7,"Message":"busy"})", "/Mail/GetMailTick");
        else
            http->queueAnswer(200, tickReply(c.tick), "/Mail/GetMailTick");
        // The list is there to be fetched; a case that does not fetch it leaves it unasked (and unqueued,
        // so that it answers no later request).
        if (c.asked.size() > 1)
            http->queueAnswer(200, mailListReply({{9, 1, 0, 0, "新"}}, c.tick), "/Mail/GetUserMailList");
        MailLayer* second = openQueued();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(mailRequests(mark), c.asked);
        EXPECT_EQ(titles(second), c.shown);
        EXPECT_FALSE(second->IsLoadingIconVisible());
        closeAll();
    }
}

TEST_F(MailTest, EmptyMailboxShowsNoTableAndHidesAnEarlierOne) {
    MailLayer* screen = open({});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTable(), nullptr);
    EXPECT_EQ(screen->getMailCount(), 0);
    EXPECT_FALSE(screen->IsLoadingIconVisible());
    // One mail: one row; then the service empties the box while the screen shows.
    http->queueAnswer(200, tickReply(6), "/Mail/GetMailTick");
    http->queueAnswer(200, mailListReply({{1}}, 6), "/Mail/GetUserMailList");
    screen->MyInitLoad(0);
    steps(3);
    ASSERT_NE(screen->getTable(), nullptr);
    EXPECT_TRUE(screen->getTable()->isVisible());
    EXPECT_EQ(screen->getTable()->usedCells().size(), 1u);
    http->queueAnswer(200, tickReply(7), "/Mail/GetMailTick");
    http->queueAnswer(200, mailListReply({}, 7), "/Mail/GetUserMailList");
    screen->MyInitLoad(0);
    steps(3);
    ASSERT_NE(screen->getTable(), nullptr);
    EXPECT_FALSE(screen->getTable()->isVisible());
}

TEST_F(MailTest, RowIconByTypeStatusAndAward) {
    struct Case {
        int type, award, status;
        const char* icon;
    } cases[] = {
        {3, 0, 0, "mail_telefee.png"},
        {3, 0, 1, "mail_telefee.png"},
        {3, 7, 2, "mail_telefee_receive.png"},
        {1, 0, 0, "mail_noread.png"},
        {1, 0, 1, "mail_read.png"},
        {4, 0, 2, "mail_read.png"},
        {1, 7, 0, "mail_award_noread.png"},
        {1, 7, 1, "mail_award_read.png"},
        {1, 7, 2, "mail_award_receive.png"},
        {1, 7, 5, "mail_award_receive.png"},
        {1, -1, 3, "mail_read.png"},
    };
    std::vector<MailRow> rows;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        rows.push_back({i + 1, cases[i].type, cases[i].status, cases[i].award});
    MailLayer* screen = open(rows);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getMailCount(), static_cast<int>(rows.size()));
    MyTableView* table = screen->getTable();
    ASSERT_NE(table, nullptr);
    for (unsigned int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].icon + std::string(" at row ") + std::to_string(i));
        EXPECT_STREQ(MailLayer::iconFrame(UserMail::instance()->getMailInfo(static_cast<int>(i))),
                     cases[i].icon);
        // Rows come into view as the list moves: every row is built with its icon and its stripe.
        table->setContentOffset(eng::Point(0, -table->getContentSize().height + table->getViewSize().height +
                                                  static_cast<float>(i) * screen->getCellSize().height),
                                false);
        MyTableViewCell* cell = cellOf(screen, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(shows(cell->getChildByTag(MailLayer::kTagIcon), cases[i].icon));
        eng::Node* stripe = cell->getChildByTag(MailLayer::kTagRowBack);
        EXPECT_EQ(stripe && stripe->isVisible(), i % 2 == 0);
    }
}

// Touching a row opens its detail and, for a mail that is no phone credit and not yet received, shows it
// read at once, before any detail has come (this one never comes).
TEST_F(MailTest, TouchingARowChangesItsIconBeforeTheDetailArrives) {
    struct Case {
        MailRow row;
        const char* icon;
    } cases[] = {
        {{1, 1, 0, 7}, "mail_award_read.png"},
        {{2, 1, 0, 0}, "mail_read.png"},
        {{3, 3, 0, 0}, "mail_telefee.png"},
        {{4, 1, 2, 7}, "mail_award_receive.png"},
    };
    std::vector<MailRow> rows;
    for (const Case& c : cases) rows.push_back(c.row);
    MailLayer* screen = open(rows);
    ASSERT_NE(screen, nullptr);
    for (unsigned int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].icon);
        http->queueNullResponse("/Mail/GetUserMailInfo");
        touchRow(screen, i);
        MailInfoLayer* detail = detailOf(screen);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->getMailInfo(), nullptr);
        EXPECT_EQ(screen->getTouchedCell(), cellOf(screen, i));
        EXPECT_TRUE(shows(iconOf(screen, i), cases[i].icon));
        EXPECT_EQ(UserMail::instance()->getMailInfo(static_cast<int>(i))->Status, cases[i].row.status);
        detail->OnBtnClose(nullptr);
        advance(0.5f);
    }
}

// The answer to a dialog closed before it came is another mail's: the open dialog waits for its own.
TEST_F(MailTest, TheDetailDialogTakesOnlyItsOwnMailsAnswer) {
    MailLayer* screen = open({{1, 1, 0, 0, "甲"}, {2, 1, 0, 0, "乙"}});
    ASSERT_NE(screen, nullptr);
    http->queueNullResponse("/Mail/GetUserMailInfo");
    touchRow(screen, 1);
    MailInfoLayer* detail = detailOf(screen);
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->getMailInfo(), nullptr);
    const auto answer = [](int id) {
        UserMailInfo* mail = UserMailInfo::create();
        mail->ID = id;
        mail->Detail = "第" + std::to_string(id) + "封";
        eng::NotificationCenter::getInstance().postNotification("MailInfoLayer::getMailInfoCallback",
                                                                HttpCallBackInfo::create(true, "", mail));
    };
    answer(1);
    EXPECT_EQ(detail->getMailInfo(), nullptr) << "the first mail's answer was taken for the second";
    EXPECT_TRUE(UserMail::instance()->TempMailList.empty());
    answer(2);
    ASSERT_NE(detail->getMailInfo(), nullptr);
    EXPECT_EQ(detail->getMailInfo()->ID, 2);
    EXPECT_EQ(UserMail::instance()->TempMailList.size(), 1u);
}

}  // namespace
}  // namespace halltest
