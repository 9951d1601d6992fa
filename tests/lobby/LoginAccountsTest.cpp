// The login dialog and the remembered accounts: the boxes filled on entry, the drop-down (pick,
// delete, scroll), the return key, and the local checks that send nothing.
#include "engine/services/HttpClient.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/Control.h"
#include "game/lobby/LoginDownBox.h"
#include "tests/lobby/LoginTestKit.h"

namespace logintest {
namespace {

using LoginAccounts = LoginFixture;

// Accounts are listed newest first, and a null password stands for one saved without it. Only the
// first entry may reach the boxes: with bert newest and no password kept, the password box stays
// empty rather than taking anna's.
TEST_F(LoginAccounts, EntryFillsTheBoxesWithTheNewestAccount) {
    const struct {
        const char* what;
        std::vector<Account> accounts;
        const char* name;
        const char* password;
    } cases[] = {
        {"no account", {}, "", ""},
        {"one account", {{"alice", "pw-alice"}}, "alice", "pw-alice"},
        {"four accounts",
         {{"dora", "pw-dora"}, {"carl", "pw-carl"}, {"bert", nullptr}, {"anna", "pw-anna"}},
         "dora",
         "pw-dora"},
        {"saved without its password", {{"bert", nullptr}, {"anna", "pw-anna"}}, "bert", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one store. Without this, dora from the third row would still be
        // remembered when the fourth expects bert.
        for (const std::string& name : rememberedNames()) UserData::deleteUser(name.c_str());
        remember(c.accounts);
        LoginLayer* dialog = openDialog();
        EXPECT_EQ(dialog->getNameBox()->getText(), c.name);
        EXPECT_EQ(dialog->getPasswordBox()->getText(), c.password);
        EXPECT_EQ(dialog->getNameBox()->getTag(), LoginLayer::kTagNameBox);
        EXPECT_EQ(dialog->getPasswordBox()->getTag(), LoginLayer::kTagPasswordBox);
        dialog->CloseLayer();
        advance(0.5f);
    }
}

// The rows follow the order of the list: 0 is dora, 1 carl, 2 bert.
TEST_F(LoginAccounts, PickingAnAccountInTheDropDownFillsBothBoxesAndClosesIt) {
    remember({{"dora", "pw-dora"}, {"carl", nullptr}, {"bert", "pw-bert"}});
    LoginLayer* dialog = openDialog();
    tapNode(dialog->getArrowDown());
    LoginDownBox* box = dialog->getDropDown();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(dialog->getArrowDown()->isVisible());
    EXPECT_TRUE(dialog->getArrowUp()->isVisible());
    // Three rows of 70 make a table of 210; the box around it adds 20 and is 230 high.
    EXPECT_EQ(box->getContentSize(), eng::Size(480, 3 * 70 + 20));
    EXPECT_EQ(box->getTable()->getViewSize(), eng::Size(480, 3 * 70));
    ASSERT_EQ(box->getTable()->usedCells().size(), 3u);
    // Hung under the name box, over the password box.
    EXPECT_LT(box->getPositionY() + box->getContentSize().height, dialog->getNameBox()->getPositionY());

    tapNode(box->getTable()->cellAtIndex(2)->getChildByTag(LoginDownBox::kTagName));
    EXPECT_EQ(dialog->getNameBox()->getText(), "bert");
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "pw-bert");
    // The boxes are filled by the tap itself, while the drop-down is looked for only after a
    // further frame.
    steps(1);
    EXPECT_EQ(dialog->getDropDown(), nullptr);
    EXPECT_TRUE(dialog->getArrowDown()->isVisible());
    EXPECT_FALSE(dialog->getArrowUp()->isVisible());

    // An account saved without its password empties the password box.
    tapNode(dialog->getArrowDown());
    // The password box still holds bert's password here, so the empty text expected below proves
    // it was overwritten and not just left alone.
    tapNode(dialog->getDropDown()->getTable()->cellAtIndex(1)->getChildByTag(LoginDownBox::kTagName));
    EXPECT_EQ(dialog->getNameBox()->getText(), "carl");
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "");

    // The arrow up and a touch elsewhere close it too, without touching the boxes.
    tapNode(dialog->getArrowDown());
    tapNode(dialog->getArrowUp());
    steps(1);
    EXPECT_EQ(dialog->getDropDown(), nullptr);
    tapNode(dialog->getArrowDown());
    tap(eng::Point(640, 120));
    steps(1);
    EXPECT_EQ(dialog->getDropDown(), nullptr);
    EXPECT_EQ(dialog->getNameBox()->getText(), "carl");
}

// The password is looked up on the return key, not while typing. A name that isn't remembered and
// one saved without a password both empty the box.
TEST_F(LoginAccounts, TheReturnKeyInTheNameBoxFillsItsRememberedPassword) {
    remember({{"dora", "pw-dora"}, {"carl", nullptr}, {"bert", "pw-bert"}});
    LoginLayer* dialog = openDialog();
    const struct {
        const char* typed;
        const char* password;
    } cases[] = {{"bert", "pw-bert"}, {"carl", ""}, {"nobody", ""}, {"dora", "pw-dora"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clear(dialog->getNameBox());
        // A text that no account has as its password, so that filling, emptying and leaving the
        // box alone can be told apart.
        dialog->getPasswordBox()->setText("typed-before");
        tapNode(dialog->getNameBox());
        type(c.typed);
        EXPECT_EQ(dialog->getPasswordBox()->getText(), "typed-before");  // not before the return key
        key(SDLK_RETURN);
        EXPECT_FALSE(dialog->getNameBox()->isEditing());
        EXPECT_EQ(dialog->getNameBox()->getText(), c.typed);
        EXPECT_EQ(dialog->getPasswordBox()->getText(), c.password);
    }
    // The return key closes an open drop-down; in the password box it changes no text.
    tapNode(dialog->getArrowDown());
    ASSERT_NE(dialog->getDropDown(), nullptr);
    // Editing is started by code because a touch outside the list would already close it, and the
    // return key would prove nothing.
    dialog->getNameBox()->beginEditing();
    key(SDLK_RETURN);
    steps(1);
    EXPECT_EQ(dialog->getDropDown(), nullptr);
    // The box holds "pw-dora" from the lookup for dora, and typing appends to it. Had the return
    // key looked the password up again here, the x would be gone.
    enter(dialog->getPasswordBox(), "x");
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "pw-dorax");
    EXPECT_EQ(dialog->getNameBox()->getText(), "dora");
}

// Null when the table has no cell for the row, as for one scrolled out of view.
eng::Node* deleteButtonOf(LoginDownBox* box, unsigned int row) {
    MyTableViewCell* cell = box->getTable()->cellAtIndex(row);
    return cell ? cell->getChildByTag(LoginDownBox::kTagDelete) : nullptr;
}

TEST_F(LoginAccounts, DeletingTheShownAccountShowsTheNextNewestAndTheLastLeavesOneEmptyRow) {
    remember({{"dora", "pw-dora"}, {"carl", nullptr}});
    LoginLayer* dialog = openDialog();
    tapNode(dialog->getArrowDown());
    LoginDownBox* box = dialog->getDropDown();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), eng::Size(480, 2 * 70 + 20));

    // Row 0 is dora, the account shown, so the boxes must move on to carl, who has no password.
    tapNode(deleteButtonOf(box, 0));
    EXPECT_EQ(rememberedNames(), std::vector<std::string>{"carl"});
    EXPECT_EQ(dialog->getNameBox()->getText(), "carl");
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "");
    EXPECT_EQ(dialog->getDropDown(), box);  // the list stays open, one row shorter
    EXPECT_EQ(box->getCount(), 1);
    // A single row gets a margin of 5 instead of 20: 70 + 5 = 75, after 2 * 70 + 20 = 160 with two
    // rows.
    EXPECT_EQ(box->getContentSize(), eng::Size(480, 1 * 70 + 5));
    steps(1);
    ASSERT_EQ(box->getTable()->usedCells().size(), 1u);
    // The box has become lower, and its upper edge must still end up under the name box.
    EXPECT_LT(box->getPositionY() + box->getContentSize().height, dialog->getNameBox()->getPositionY());

    // Carl has moved up, so row 0 is now the last account.
    tapNode(deleteButtonOf(box, 0));
    EXPECT_TRUE(rememberedNames().empty());
    EXPECT_EQ(dialog->getNameBox()->getText(), "");
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "");
    EXPECT_EQ(box->getCount(), 0);
    // An empty list keeps the height of one row, 75 with the margin, though its count is 0 and no
    // cell is in use.
    EXPECT_EQ(box->getContentSize(), eng::Size(480, 70 + 5));
    EXPECT_EQ(box->getTable()->getViewSize(), eng::Size(480, 70));
    steps(1);
    EXPECT_TRUE(box->getTable()->usedCells().empty());
}

TEST_F(LoginAccounts, DeletingAnotherAccountKeepsTheBoxesAndItsPasswordIsNotFilledAnyMore) {
    remember({{"dora", "pw-dora"}, {"carl", nullptr}, {"bert", "pw-bert"}});
    LoginLayer* dialog = openDialog();
    tapNode(dialog->getArrowDown());
    tapNode(deleteButtonOf(dialog->getDropDown(), 2));
    EXPECT_EQ(rememberedNames(), (std::vector<std::string>{"dora", "carl"}));
    EXPECT_EQ(dialog->getNameBox()->getText(), "dora");
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "pw-dora");
    // Closes the list first, so that the touches and keys that follow go to the dialog's boxes.
    tap(eng::Point(640, 120));
    clear(dialog->getNameBox());
    enter(dialog->getNameBox(), "bert");
    // The box held "pw-dora" until the return key, so an empty text means the lookup ran and found
    // nothing for bert.
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "");
}

TEST_F(LoginAccounts, TheFourthAccountIsReachedByScrollingTheThreeRowList) {
    remember({{"dora", "pw-dora"}, {"carl", nullptr}, {"bert", "pw-bert"}, {"anna", "pw-anna"}});
    LoginLayer* dialog = openDialog();
    tapNode(dialog->getArrowDown());
    LoginDownBox* box = dialog->getDropDown();
    ASSERT_NE(box, nullptr);
    MyTableView* table = box->getTable();
    EXPECT_EQ(box->getCount(), 4);
    // Cells exist only for rows in view: the fourth begins at 210, just where the three-row view
    // ends.
    EXPECT_EQ(table->cellAtIndex(3), nullptr);
    ASSERT_TRUE(box->getScrollBar()->isVisible());
    // Four rows are 280 high and 70 of that is out of view, which gives the bar a scale of 0.75.
    EXPECT_FLOAT_EQ(box->getScrollBar()->getScaleY(), 1 - 70.0f / 280);

    const eng::Point middle = centreOf(table);
    // Dragging up by 150 goes well past the 70 that are hidden, so the list overshoots and needs
    // the time below to come back to its end.
    drag(middle, middle + eng::Point(0, 150));
    advance(1.0f);  // the list settles at its end
    ASSERT_NE(table->cellAtIndex(3), nullptr);
    EXPECT_FLOAT_EQ(box->getScrollBar()->getScaleY(), 1);
    eng::Node* fourth = table->cellAtIndex(3)->getChildByTag(LoginDownBox::kTagName);
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(fourth)->getString(), "anna");
    tapNode(fourth);
    EXPECT_EQ(dialog->getNameBox()->getText(), "anna");
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "pw-anna");
}

// Each row breaks a single rule, so its toast shows which check refused. The name is tested for
// being empty and for characters that aren't allowed, here a space and a quote.
TEST_F(LoginAccounts, TheLocalChecksRefuseWithTheirMessageAndSendNothing) {
    LoginLayer* dialog = openDialog();
    const struct {
        const char* name;
        const char* password;
        const char* toast;
    } cases[] = {
        {"", "secret", "请输入用户名"},
        {"has space", "secret", "用户名只能包含字母、数字、汉字和下划线"},
        {"quote'", "secret", "用户名只能包含字母、数字、汉字和下划线"},
        {"alice", "", "请输入密码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        dialog->getNameBox()->setText(c.name);
        dialog->getPasswordBox()->setText(c.password);
        // Two rows in a row expect the same message; a toast left standing would let the second
        // pass unearned.
        Toast::dismiss(dialog);
        sound.presses = 0;
        tapNode(dialog->getLoginButton());
        // The press sound belongs to the button and plays even when the login is refused.
        EXPECT_EQ(sound.presses, 1);
        EXPECT_EQ(eng::HttpClient::getInstance()->pendingCount(), 0u);
        EXPECT_EQ(toastOn(dialog), c.toast);
        EXPECT_FALSE(dialog->getWaitingLayer()->isVisible());
    }
    // No pending request could also mean one already answered, so the requests made are searched
    // for a login as well, once for all rows.
    EXPECT_EQ(requests().find("/LogIn/"), std::string::npos);
}

}  // namespace
}  // namespace logintest
