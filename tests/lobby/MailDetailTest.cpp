// The mail detail: the award grid, the phone-number boxes, the receipt, each mail type's content, and the
// hall's unread count on a first opening and a cached one.
#include "engine/widgets/MenuItem.h"
#include "game/lobby/shop/ShopTip.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/MyScrollView.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/lobby/MailFixture.h"

namespace halltest {
namespace {

// Records the payloads of one notification.
class Catch : public eng::Ref {
public:
    // The observer holds the raw pointer this, so the object must stay at its address until its
    // destructor has taken the registration back.
    explicit Catch(const char* name) {
        eng::NotificationCenter::getInstance().addObserver(this, &Catch::fired, name);
    }
    // The observers go first, so no post can reach the object while its payloads are being
    // released.
    ~Catch() override {
        eng::NotificationCenter::getInstance().removeAllObservers(this);
        for (eng::Ref* p : payloads)
            if (p) p->release();
    }
    // A payload is retained because its poster may drop it right after the post, while the tests
    // read it frames later. A null payload is recorded too, so the vector's size equals the number
    // of posts.
    void fired(eng::Ref* payload) {
        if (payload) payload->retain();
        payloads.push_back(payload);
    }
    // One entry for each post, in order. Each non-null entry owns a reference that the destructor
    // gives back.
    std::vector<eng::Ref*> payloads;
};

// The state is a set of bits, so a control with other bits set still counts as enabled as long as
// the disabled bit is clear.
bool enabled(eng::Control* control) {
    return (control->getState() & eng::kControlStateDisabled) == 0;
}

// Award and plain mails share type 1. The rows below tell them apart by the award id, 7 against 0,
// and by the rewards in the detail reply.
constexpr int kAwardMail = 1, kPlainMail = 1, kPhoneMail = 3, kPrizeMail = 4;

// The expected geometry is worked out from the cell picture's size and the item count, so the
// cases hold for a picture of another size as well.
TEST_F(MailTest, AwardGridRowsAndHeightByItsItems) {
    struct Case {
        const char* what;
        // Positional values in the order diamond, gold, medal, exp, price, teleFee, coachId. In
        // the third case the 0 is the phone credit and the 9 is the coach.
        MailAward award;
        // One cell for each reward above zero and one for the coach: {1, 2, 3, 4, 5, 0, 9} gives 5
        // + 1 = 6.
        int items;
        float rowsHeightSteps;  // content height in rows below the first: 0 one row, 1 two rows
        float top;              // the grid's top over the visible centre
    } cases[] = {
        {"three items", {1, 2, 3, 0, 0, 0, 0}, 3, 0, 40},
        {"one item", {0, 0, 0, 4, 0, 0, 0}, 1, 0, 40},
        {"five items and a coach", {1, 2, 3, 4, 5, 0, 9}, 6, 1, 210},
        {"a coach alone", {0, 0, 0, 0, 0, 0, 9}, 1, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailLayer* screen = nullptr;
        MailInfoLayer* detail = openDetail(screen, {1, kAwardMail, 1, 7}, c.award);
        ASSERT_NE(detail, nullptr);
        MailInfoLayer_Award* grid = detail->getAward();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->getItemCount(), c.items);
        const eng::Size item = eng::SpriteFrameCache::getInstance()
                                   ->getSpriteFrameByName("mail_award_itembg.png")
                                   ->getRect()
                                   .size;
        // The distances from one cell's origin to the next, gaps included. A column is 2.4 item
        // widths, so 1.4 widths stay free between neighbours.
        const float column = 2.4f * item.width, row = 1.2f * item.height + 5;
        // The last column has no gap after it. Three items of width w span 3 * 2.4w - w = 6.2w and
        // one item spans 1.4w. From four items on the grid wraps, so the width stays that of three
        // columns.
        if (c.items < 4)
            EXPECT_FLOAT_EQ(grid->getContentSize().width, static_cast<float>(c.items) * column - item.width);
        else
            EXPECT_FLOAT_EQ(grid->getContentSize().width, 3 * column - item.width);
        EXPECT_FLOAT_EQ(grid->getContentSize().height, item.height + c.rowsHeightSteps * row);
        EXPECT_FLOAT_EQ(grid->getPositionY(), VisibleRect::center().y + c.top);
        // Cells fill three to a row. Item 4 has 4 % 3 = 1 and 4 / 3 = 1, so it stands one column
        // right and one row down, with y negative because rows grow downwards from the first. The
        // division must stay in integers, before the cast.
        for (int n = 0; n < c.items; ++n) {
            eng::Node* cell = grid->getItem(n);
            ASSERT_NE(cell, nullptr) << "item " << n;
            EXPECT_FLOAT_EQ(cell->getPositionX(), static_cast<float>(n % 3) * column) << "item " << n;
            EXPECT_FLOAT_EQ(cell->getPositionY(), -static_cast<float>(n / 3) * row) << "item " << n;
        }
        EXPECT_EQ(grid->getCoachButton() != nullptr, c.award.coachId > 0);
        // Each case reuses mail id 1. Closing everything empties the detail cache, so the next
        // case reads its own reply and not the mail of the case before.
        closeAll();
    }
}

// The coach's cell: its tip shows while the finger is down and goes when it lifts; reward cells show none.
TEST_F(MailTest, CoachCellShowsItsTipWhileHeld) {
    MailLayer* screen = nullptr;
    // Diamond 1, gold 2 and coach 9 with quality 4 and rare 2, so item 0 is a reward cell and the
    // coach has a cell of its own.
    MailInfoLayer* detail = openDetail(screen, {1, kAwardMail, 1, 7}, {1, 2, 0, 0, 0, 0, 9, 4, 2});
    ASSERT_NE(detail, nullptr);
    MailInfoLayer_Award* grid = detail->getAward();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->getCoachButton(), nullptr);
    // The check stands between the press and the lift, because a tip that showed only while held
    // would be gone after touchEnd.
    touchBegin(centreOf(grid->getItem(0)));
    EXPECT_EQ(grid->getChildByTag(MailInfoLayer_Award::kTagCoachTip), nullptr);
    touchEnd(centreOf(grid->getItem(0)));
    const eng::Point coach = centreOf(grid->getCoachButton());
    touchBegin(coach);
    auto* tip = dynamic_cast<CoachTip*>(grid->getChildByTag(MailInfoLayer_Award::kTagCoachTip));
    ASSERT_NE(tip, nullptr) << "no tip while the coach is held";
    EXPECT_EQ(tip->getPosition(), eng::Point(110, 0));
    EXPECT_EQ(tip->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_EQ(tip->getZOrder(), 10000);
    touchEnd(coach);
    EXPECT_EQ(grid->getChildByTag(MailInfoLayer_Award::kTagCoachTip), nullptr);
}

// The two boxes of a phone-credit mail: what the edited box holds decides the receive button and the toast.
TEST_F(MailTest, PhoneNumberEntryTable) {
    const std::string error = StringUtils::getStringByKey("Mail_TeleFee_Error");
    const std::string noSame = StringUtils::getStringByKey("Mail_TeleFee_NoSame");
    // The length of the finished box is judged before the other box is looked at: 7 characters
    // give the error even with an empty confirmation, while 11 characters with an empty
    // confirmation give no toast. Only two filled boxes are compared.
    struct Case {
        const char* what;
        const char* phone;
        const char* confirm;
        bool editConfirm;  // which box was finished
        bool enabled;
        std::string toast;
    } cases[] = {
        {"empty box", "", "", false, false, "<none>"},
        {"7 characters", "1380013", "", false, false, error},
        {"12 characters", "138001380001", "", false, false, error},
        {"8 equal", "13800138", "13800138", true, true, "<none>"},
        {"11 equal", "13800138000", "13800138000", true, true, "<none>"},
        {"11 unequal", "13800138000", "13800138001", true, false, noSame},
        {"8 unequal", "13800138", "13800139", false, false, noSame},
        {"the other box empty", "13800138000", "", false, false, "<none>"},
        {"an empty confirmation beside a number", "13800138000", "", true, false, "<none>"},
    };
    // The fixture deletes the saved number and the device's line1 is empty, so no case starts with
    // a number already in the boxes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailLayer* screen = nullptr;
        // The sixth value is the phone credit, 10; the rewards before it are zero.
        MailInfoLayer* detail = openDetail(screen, {1, kPhoneMail, 1, 0}, MailAward{0, 0, 0, 0, 0, 10});
        ASSERT_NE(detail, nullptr);
        ASSERT_NE(detail->getPhoneBox(), nullptr);
        ASSERT_NE(detail->getConfirmBox(), nullptr);
        ASSERT_NE(detail->getReceiveButton(), nullptr);
        EXPECT_FALSE(detail->getReceiveButton()->isEnabled()) << "no number known: the button waits";
        // A button left enabled by an earlier entry is disabled by any finished box.
        detail->getReceiveButton()->setEnabled(true);
        detail->getPhoneBox()->setText(c.phone);
        detail->getConfirmBox()->setText(c.confirm);
        // The handler is called directly with the box that counts as finished. Which one is passed
        // matters: an empty finished box ends quietly, even beside a full number.
        detail->editBoxReturn(c.editConfirm ? detail->getConfirmBox() : detail->getPhoneBox());
        EXPECT_EQ(detail->getReceiveButton()->isEnabled(), c.enabled);
        EXPECT_EQ(toastOf(detail), c.toast);
        closeAll();
    }
}

// What the boxes start with: the number saved at an earlier receipt, else the device's, else nothing; a
// received mail keeps both boxes shut and empty.
TEST_F(MailTest, KnownPhoneNumberFillsBothBoxesAndAReceivedMailIsShut) {
    struct Case {
        const char* what;
        const char* saved;
        const char* device;
        int status;
        const char* phone;
        const char* confirm;
        bool enabled, boxes;
        const char* disabledPicture;
    } cases[] = {
        {"saved", "13912345678", "", 1, "13912345678", "13912345678", true, true, "mail_receive_2.png"},
        {"saved before the device's", "13912345678", "13700000000", 1, "13912345678", "13912345678", true,
         true, "mail_receive_2.png"},
        {"the device's", "", "13700000000", 1, "13700000000", "13700000000", true, true,
         "mail_receive_2.png"},
        {"none (the desktop)", "", "", 1, "", "", false, true, "mail_receive_2.png"},
        {"received", "13912345678", "", 2, "", "", false, false, "mail_receive_3.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings store outlives a case, so a case without a saved number has to delete the
        // key or it would see the number of the case before.
        if (*c.saved)
            eng::UserDefault::getInstance().setStringForKey("Line1Number", c.saved);
        else
            eng::UserDefault::getInstance().deleteValueForKey("Line1Number");
        // Both sources of the number must be set before the detail opens, since the boxes are
        // filled during the opening.
        lineJava.line1 = c.device;
        MailLayer* screen = nullptr;
        MailInfoLayer* detail =
            openDetail(screen, {1, kPhoneMail, c.status, 0}, MailAward{0, 0, 0, 0, 0, 10});
        ASSERT_NE(detail, nullptr);
        ASSERT_NE(detail->getPhoneBox(), nullptr);
        EXPECT_EQ(detail->getPhoneBox()->getText(), c.phone);
        EXPECT_EQ(detail->getConfirmBox()->getText(), c.confirm);
        EXPECT_EQ(detail->getReceiveButton()->isEnabled(), c.enabled);
        EXPECT_EQ(enabled(detail->getPhoneBox()), c.boxes);
        EXPECT_EQ(enabled(detail->getConfirmBox()), c.boxes);
        // This is the picture kept for the disabled state, so it can be checked while the button
        // is enabled too. Status 2 swaps it for the received one.
        EXPECT_TRUE(shows(detail->getReceiveButton()->getDisabledImage(), c.disabledPicture));
        closeAll();
    }
}

// An unread mail's first opening lowers the hall's count once (and its badge goes with the last one); its
// status is read in the record and the list; opening it again from the cache asks nothing and changes
// nothing.
TEST_F(MailTest, UnreadOpeningLowersTheHallCountOnceAndACachedOneNothing) {
    Global::instance()->NoReadMailCount = 1;
    // The badge follows the count only when this callback runs, so it is called after the count is
    // set by hand. The badge must exist now for its removal to prove anything later.
    hall->getTipCountCallback(nullptr);
    ASSERT_NE(hall->getChildByTag(MainScene::kTagMailBadge), nullptr);
    MailLayer* screen = nullptr;
    MailInfoLayer* detail = openDetail(screen, {1, kPlainMail, 0, 0});
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->getMailInfo(), nullptr);
    EXPECT_EQ(Global::instance()->NoReadMailCount, 0);
    EXPECT_EQ(hall->getChildByTag(MainScene::kTagMailBadge), nullptr);
    // The detail record and the list's record each carry a status, and both must go from 0 to 1.
    EXPECT_EQ(detail->getMailInfo()->Status, 1);
    EXPECT_EQ(UserMail::instance()->getMailInfo(0)->Status, 1);
    EXPECT_EQ(UserMail::instance()->TempMailList.size(), 1u);
    // Only the detail is closed here. closeAll would also close the list and drop the cache that
    // the second half depends on.
    detail->OnBtnClose(nullptr);
    advance(0.5f);

    // The list screen lives on: the detail comes from the cache.
    Global::instance()->NoReadMailCount = 3;
    // With the count at 3, a second lowering would show as 2; left at 0, it could be hidden by a
    // floor at zero.
    hall->getTipCountCallback(nullptr);
    // Taken after the first opening, so mailRequests(mark) returns only what the second opening
    // asks.
    const std::size_t mark = requestCount();
    touchRow(screen, 0);
    advance(0.5f);
    detail = detailOf(screen);
    ASSERT_NE(detail, nullptr);
    // Pointers are compared, so the dialog must show the cached record itself and not an equal
    // copy.
    EXPECT_EQ(detail->getMailInfo(), UserMail::instance()->TempMailList[0]);
    EXPECT_EQ(mailRequests(mark), std::vector<std::string>{});
    EXPECT_EQ(Global::instance()->NoReadMailCount, 3);
    EXPECT_NE(hall->getChildByTag(MainScene::kTagMailBadge), nullptr);
    EXPECT_EQ(UserMail::instance()->TempMailList.size(), 1u);

    // Closing the list drops the cache: the next opening fetches again.
    closeAll();
    EXPECT_TRUE(UserMail::instance()->TempMailList.empty());
}

// Each flag says whether a part exists at all, so a part that belongs to another mail type fails
// the case even if it would be hidden.
TEST_F(MailTest, EachMailTypeShowsItsContent) {
    struct Case {
        const char* what;
        MailRow row;
        MailAward award;
        // The type outranks the rewards: the physical prize carries award id 7 and a diamond, yet
        // shows only the notice, with neither grid nor receive button.
        bool receive, sure, boxes, grid, scroll, notice;
    } cases[] = {
        {"physical prize", {1, kPrizeMail, 1, 7}, {1, 0, 0, 0, 0}, false, false, false, false, false, true},
        {"phone credit", {1, kPhoneMail, 1, 0}, {0, 0, 0, 0, 0, 20}, true, false, true, false, false, false},
        {"award", {1, kAwardMail, 1, 7}, {1, 2, 0, 0, 0}, true, false, false, true, false, false},
        {"plain", {1, kPlainMail, 1, 0}, {}, false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailLayer* screen = nullptr;
        MailInfoLayer* detail = openDetail(screen, c.row, c.award);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->getReceiveButton() != nullptr, c.receive);
        EXPECT_EQ(detail->getSureButton() != nullptr, c.sure);
        EXPECT_EQ(detail->getPhoneBox() != nullptr, c.boxes);
        EXPECT_EQ(detail->getAward() != nullptr, c.grid);
        EXPECT_EQ(detail->getTextView() != nullptr, c.scroll);
        EXPECT_EQ(detail->getChildByTag(MailInfoLayer::kTagNotice) != nullptr, c.notice);
        // The label is built from the reply's TeleFee, so the case's 20 must come out as "20元话费".
        if (c.boxes) {
            auto* amount = dynamic_cast<eng::LabelTTF*>(detail->getChildByTag(MailInfoLayer::kTagAmount));
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->getString(), "20元话费");
        }
        closeAll();
    }
}

// A long plain text shows its top first and scrolls; the OK button closes the dialog.
TEST_F(MailTest, PlainTextShowsItsTopFirstAndOkCloses) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "第" + std::to_string(i) + "行的正文。";
    MailLayer* screen = nullptr;
    MailInfoLayer* detail = openDetail(screen, {1, kPlainMail, 1, 0}, MailAward(), text);
    ASSERT_NE(detail, nullptr);
    MyScrollView* view = detail->getTextView();
    ASSERT_NE(view, nullptr);
    const float height = view->getContentSize().height;
    // A text that fitted the view would have no hidden part, and the offset check below would say
    // nothing about which end shows first.
    ASSERT_GT(height, view->getViewSize().height) << "the text fills more than the view";
    // The offset is measured from the bottom edge, so the top shows when the content is shifted
    // down by its excess. A view of 200 over a text of 500 gives -300.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->getViewSize().height - height);
    tap(centreOf(detail->getSureButton()));
    advance(0.5f);
    EXPECT_EQ(detailOf(screen), nullptr);
}

// A receipt: the rewards the mail held fly (its coach does not), the mail and its row are received, the
// toast stands over the list and the dialog closes; a refusal shows the server's text and keeps everything.
TEST_F(MailTest, ReceiptPostsTheRewardsMarksTheMailAndCloses) {
    // Listening starts before the detail opens, so a post made too early, on the opening or on the
    // refusal, is caught as well.
    Catch awards("BaseScene::showAwardReceive");
    MailLayer* screen = nullptr;
    MailInfoLayer* detail = openDetail(screen, {1, kAwardMail, 1, 7}, {1, 2, 3, 4, 5, 0, 9});
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->getReceiveButton()->isEnabled());
    // The refusal comes first, on the same mail, so the later success also proves that a refused
    // receipt can be tried again.
    http->queueAnswer(200, R"({"Success":-1,"MsgNo":7,"Message":"稍后再试"})", "/Mail/GetMailAward");
    tap(centreOf(detail->getReceiveButton()));
    advance(0.2f);
    EXPECT_EQ(dialogText(detail),
              StringUtils::getStringByKey("Mail_GetAward_Failure") + std::string("稍后再试"));
    EXPECT_EQ(detailOf(screen), detail);
    // The record keeps status 1, read but not received, and nothing has been posted for the
    // animation.
    EXPECT_EQ(UserMail::instance()->getMailInfo(0)->Status, 1);
    EXPECT_TRUE(awards.payloads.empty());
    // The refusal's dialog is cleared away from the detail, so the second attempt starts without
    // it.
    detail->CloseAllLayer(true);
    detail->removeChildByTag(ui::kTagMustDialog);
    advance(0.5f);

    http->queueAnswer(200, mailEnvelope(Json::Value(Json::objectValue)), "/Mail/GetMailAward");
    const std::size_t mark = requestCount();
    // The button's handler is called directly this time; the tap on the button was covered by the
    // refusal.
    detail->onReceive(detail->getReceiveButton());
    advance(0.5f);
    EXPECT_EQ(mailRequests(mark), std::vector<std::string>{"/Mail/GetMailAward"});
    // The size is asserted before the first payload is read, and exactly one means the rewards fly
    // once.
    ASSERT_EQ(awards.payloads.size(), 1u);
    auto* award = dynamic_cast<AwardReceiveActionInfo*>(awards.payloads[0]);
    ASSERT_NE(award, nullptr);
    // The rewards are 1 to 5, all different, so two swapped fields cannot pass.
    EXPECT_EQ(award->Diamond, 1);
    EXPECT_EQ(award->Gold, 2);
    EXPECT_EQ(award->Medal, 3);
    EXPECT_EQ(award->Exp, 4);
    EXPECT_EQ(award->Price, 5);
    // The mail's coach was sent with AvatarID 102, so 0 here shows that the coach was left out of
    // the payload.
    EXPECT_EQ(award->Coach.AvatarID, 0);
    EXPECT_EQ(UserMail::instance()->getMailInfo(0)->Status, 2);
    EXPECT_TRUE(shows(iconOf(screen, 0), "mail_award_receive.png"));
    EXPECT_EQ(toastOf(screen), StringUtils::getStringByKey("Mail_GetAward_Success"));
    EXPECT_EQ(detailOf(screen), nullptr);
}

// A phone credit goes to the number typed, which the settings store keeps for the next one.
TEST_F(MailTest, PhoneCreditReceiptSendsAndKeepsTheNumber) {
    MailLayer* screen = nullptr;
    MailInfoLayer* detail = openDetail(screen, {1, kPhoneMail, 1, 0}, MailAward{0, 0, 0, 0, 0, 10});
    ASSERT_NE(detail, nullptr);
    detail->getPhoneBox()->setText("13912345678");
    detail->getConfirmBox()->setText("13912345678");
    // Setting the texts is followed by the finish of a box, because that is the step that compares
    // the numbers and enables the button.
    detail->editBoxReturn(detail->getConfirmBox());
    ASSERT_TRUE(detail->getReceiveButton()->isEnabled());
    http->queueAnswer(200, mailEnvelope(Json::Value(0)), "/Mail/GetMailTeleFee");
    const std::size_t mark = requestCount();
    tap(centreOf(detail->getReceiveButton()));
    advance(0.5f);
    ASSERT_EQ(mailRequests(mark), std::vector<std::string>{"/Mail/GetMailTeleFee"});
    // The mark is the request count before the tap, so it is also the index of the first request
    // sent after it.
    EXPECT_NE(http->requests()[mark].url.find("&teleNo=13912345678"), std::string::npos);
    // The fixture deleted this key before the test, so the value can only come from this receipt.
    EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Line1Number"), "13912345678");
    EXPECT_TRUE(shows(iconOf(screen, 0), "mail_telefee_receive.png"));
    EXPECT_EQ(detailOf(screen), nullptr);
}

}  // namespace
}  // namespace halltest
