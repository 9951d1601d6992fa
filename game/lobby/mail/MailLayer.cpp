// The mailbox screen.
#include "game/lobby/mail/MailLayer.h"

#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/mail/MailInfoLayer.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/UserMail.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Shows the mailbox as a table of reused rows and opens the detail dialog for a touched one.
// Entering schedules an update check; its answer either fetches the mail anew or goes straight to
// the held list, and both ways end in GetMail, which builds or reloads the table. Rows are filled
// from the mail service's list by row number. After a claim the dialog posts a notification that
// changes the touched row's icon, and leaving the screen for good releases the details the dialogs
// cached.
const eng::Color4B kBackColor(49, 105, 169, 255);
const eng::Color4B kListFill(0, 0, 0, 80);
const eng::Color4B kListLine(0, 0, 0, 0);
const eng::Color3B kTitleColor(244, 245, 5);
const eng::Color3B kLineColor(207, 207, 88);

// Has to stay equal to MailInfoLayer::kTypePhoneCredit, or a row's icon and the dialog it opens
// would disagree.
enum { kMailPhoneCredit = 3 };

eng::Sprite* frameSprite(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// Finds the label in a reused cell or makes it. Size, colour, place and dimensions therefore count
// just the first time for a cell, and the caller sets the text at each filling.
eng::LabelTTF* rowLabel(MyTableViewCell* cell, int tag, float size, const eng::Color3B& color, eng::Point at,
                        const eng::Size& dimensions = eng::Size(0, 0)) {
    auto* label = dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(tag));
    if (label) return label;
    label = eng::LabelTTF::create("", "Arial", size, dimensions, eng::TextHAlignment::Left,
                                  eng::TextVAlignment::Center);
    if (!label) return nullptr;
    label->setColor(color);
    label->setAnchorPoint(eng::Point(0, 0.5f));
    label->setPosition(at);
    cell->addChild(label, 1, tag);
    return label;
}

}  // namespace

MailLayer* MailLayer::create() {
    auto* layer = new MailLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MailLayer::~MailLayer() {
    // The frames go before the texture they were cut from, so that the frame cache does not keep
    // using a texture the texture cache has dropped.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("mail.plist");
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* texture = textures ? textures->textureForKey("mail.pvr.ccz") : nullptr)
        textures->removeTexture(texture);
    // The next opening that finds the tick unchanged shows the held list unread first; the details go,
    // so that the next detail view fetches again.
    UserMail* box = UserMail::instance();
    box->sortALL();
    for (UserMailInfo* detail : box->TempMailList) {
        if (!detail) continue;
        // Lets go of the coach, then gives back the reference that MailInfoLayer took when it
        // cached the detail.
        detail->setCoach(nullptr);
        detail->release();
    }
    // The pointers may be dead after the releases, so none may stay for a later lookup by id.
    box->TempMailList.clear();
}

bool MailLayer::init() {
    if (!BaseLayer::init()) return false;
    // Comes before the first sprite made from the mail pictures, such as the title below.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mail.plist");
    const eng::Rect visible = VisibleRect::getVisibleRect();
    if (eng::LayerColor* back = eng::LayerColor::create(kBackColor)) {
        back->setContentSize(visible.size);
        back->setPosition(visible.origin);
        addChild(back, -2);
    }
    eng::Sprite* top = frameSprite("all_top.png");
    top->setAnchorPoint(eng::Point(0.5f, 1));
    top->setPosition(VisibleRect::top());
    addChild(top);
    eng::Sprite* title = frameSprite("mail_title.png");
    title->setAnchorPoint(eng::Point(0.5f, 1));
    title->setPosition(VisibleRect::top() + eng::Point(0, -12));
    addChild(title);
    MyMenuItemSprite* close = MyMenuItemSprite::create(frameSprite("all_back_0.png"), nullptr, nullptr, this,
                                                       menu_selector(MailLayer::onClose));
    if (!close) return false;
    close->setAnchorPoint(eng::Point(1, 1));
    close->setPosition(VisibleRect::rightTop() + eng::Point(-20, -15));
    AddMenuItem(close, 0, -1);
    // Stays until GetMail hides it, even when the list turns out to be empty.
    showLoadingIcon(VisibleRect::center());

    // On a visible area of 1136 by 640 the list is 1106 by 540, and each row is 540 / kVisibleRows
    // high, so exactly that many fill it.
    m_fListWidth = visible.size.width - 30;
    m_fListHeight = visible.size.height - 100;
    m_fCellWidth = m_fListWidth;
    m_fCellHeight = m_fListHeight / kVisibleRows;
    if (RectLayer* list = RectLayer::create(m_fListWidth, m_fListHeight, 2, kListFill, kListLine)) {
        const eng::Point centre = VisibleRect::center() + eng::Point(0, -40);
        list->setPosition(centre - eng::Point(m_fListWidth / 2, m_fListHeight / 2));
        addChild(list, -1);
    }
    return true;
}

void MailLayer::onEnter() {
    BaseLayer::onEnter();
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    nc.addObserver(this, &MailLayer::checkUpdateTimeCallback, "MailLayer::checkUpdateTimeCallback");
    nc.addObserver(this, &MailLayer::getMailCallback, "MailLayer::getMailCallback");
    nc.addObserver(this, &MailLayer::updateMailCallback, "MailLayer::updateMailCallback");
    // The observers are registered first, so the answer to the check that MyInitLoad starts finds
    // them.
    scheduleOnce(schedule_selector(MailLayer::MyInitLoad), kLoadDelay);
}

void MailLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    BaseLayer::onExit();
}

void MailLayer::setTouchPriority(int priority) {
    BaseLayer::setTouchPriority(priority);
    if (MyTableView* table = getTable()) table->setTouchPriority(priority);
}

void MailLayer::MyInitLoad(float) {
    UserMail::instance()->checkUpdateTime();
}

// Success leads to a fetch, whose answer comes to getMailCallback. A failure or an object of
// another type shows the mail already held, so the player is not left with the loading icon.
void MailLayer::checkUpdateTimeCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (info && info->success)
        UserMail::instance()->updateUserMailByUrl();
    else
        GetMail();
}

// The answer itself is not looked at: whatever the service holds by now is shown.
void MailLayer::getMailCallback(eng::Ref*) {
    GetMail();
}

MyTableView* MailLayer::getTable() const {
    return dynamic_cast<MyTableView*>(getChildByTag(kTagTable));
}

void MailLayer::GetMail() {
    hideLoadingIcon();
    // Kept in a member because the table asks numberOfCellsInTableView for it during reloadData;
    // it has to be fresh before either reload below.
    m_nMailCount = static_cast<int>(UserMail::instance()->getMail()->count());
    if (MyTableView* table = getTable()) {
        // An emptied mailbox hides the table and skips the reload; later mail shows the same table
        // again.
        table->setVisible(m_nMailCount >= 1);
        if (m_nMailCount >= 1) table->reloadData();
        return;
    }
    // No table is made for an empty mailbox; a later call with mail in it makes one.
    if (m_nMailCount < 1) return;
    MyTableView* table = MyTableView::create(this, eng::Size(m_fListWidth, m_fListHeight));
    if (!table) return;
    table->setDelegate(static_cast<MyTableViewDelegate*>(this));
    table->setDirection(MyScrollView::kDirectionVertical);
    table->setVerticalFillOrder(MyTableView::kFillTopDown);
    table->setItemSize(m_fCellHeight);
    table->setAnchorPoint(eng::Point(0, 0));
    table->setTouchPriority(getTouchPriority());
    // The same corner as the background panel: at 1136 by 640 its centre is (568, 280), and less
    // half of 1106 by 540 that is (15, 10). A change to the panel's place or size has to be made
    // here too.
    table->setPosition(VisibleRect::leftBottom() + eng::Point(15, 10));
    addChild(table, 0, kTagTable);
    // Last, once the delegate, direction, fill order and row size that decide the layout are set.
    table->reloadData();
}

eng::Size MailLayer::tableCellSizeForIndex(MyTableView*, unsigned int) {
    return eng::Size(m_fCellWidth, m_fCellHeight);
}

unsigned int MailLayer::numberOfCellsInTableView(MyTableView*) {
    // A negative count would turn into a huge unsigned number, so it is cut to 0.
    return m_nMailCount > 0 ? static_cast<unsigned int>(m_nMailCount) : 0;
}

// Picks the picture by type first, then award id, then status. Phone credit shows just received or
// not; a mail with an award id below 1 is plain and knows unread and read; an award mail has all
// three. So award id 5 with status 1 gives mail_award_read.png.
const char* MailLayer::iconFrame(const UserMailInfo* mail) {
    if (!mail) return "mail_noread.png";
    if (mail->MailType == kMailPhoneCredit)
        return mail->Status == 2 ? "mail_telefee_receive.png" : "mail_telefee.png";
    if (mail->UserAwardID < 1) return mail->Status == 0 ? "mail_noread.png" : "mail_read.png";
    if (mail->Status == 0) return "mail_award_noread.png";
    return mail->Status == 1 ? "mail_award_read.png" : "mail_award_receive.png";
}

void MailLayer::setIcon(MyTableViewCell* cell, const char* frame) {
    auto* icon = cell ? dynamic_cast<eng::Sprite*>(cell->getChildByTag(kTagIcon)) : nullptr;
    if (icon) icon->setDisplayFrameWithName(frame);
}

// A cell from dequeueCell still has the children and texts of its former row, so fillCell has to
// set everything that differs between rows.
MyTableViewCell* MailLayer::tableCellAtIndex(MyTableView* table, unsigned int index) {
    MyTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = MyTableViewCell::create();
    if (!cell) return nullptr;
    fillCell(cell, index);
    return cell;
}

void MailLayer::fillCell(MyTableViewCell* cell, unsigned int index) {
    UserMailInfo* mail = UserMail::instance()->getMailInfo(static_cast<int>(index));
    const bool even = index % 2 == 0;
    // Even rows have a stripe. A cell that showed row 4 and now shows row 7 keeps the stripe but
    // hides it; one that has served odd rows alone has none yet.
    eng::Node* back = cell->getChildByTag(kTagRowBack);
    if (back) {
        back->setVisible(even);
    } else if (even) {
        if (eng::Scale9Sprite* stripe =
                eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("mail_item_bg.png")) {
            stripe->setPreferredSize(eng::Size(m_fCellWidth, m_fCellHeight));
            stripe->setPosition(m_fCellWidth / 2, m_fCellHeight / 2);
            cell->addChild(stripe, 0, kTagRowBack);
        }
    }
    auto* icon = dynamic_cast<eng::Sprite*>(cell->getChildByTag(kTagIcon));
    if (!icon) {
        icon = frameSprite(iconFrame(mail));
        icon->setAnchorPoint(eng::Point(0, 0.5f));
        icon->setPosition(30, m_fCellHeight / 2);
        cell->addChild(icon, 1, kTagIcon);
    }
    // Set for a reused icon, which still shows its former row's picture; a new one merely gets the
    // same frame again.
    icon->setDisplayFrameWithName(iconFrame(mail));
    // The title is limited to a box 420 points narrower than the visible area, 716 on a width of
    // 1136.
    const float titleWidth = VisibleRect::getVisibleRect().size.width - 420;
    if (eng::LabelTTF* title = rowLabel(cell, kTagTitle, 34, kTitleColor,
                                        eng::Point(175, m_fCellHeight * 0.67f), eng::Size(titleWidth, 50)))
        title->setString(mail ? mail->Title : "");
    if (eng::LabelTTF* sender =
            rowLabel(cell, kTagSender, 28, kLineColor, eng::Point(540, m_fCellHeight * 0.3f)))
        sender->setString(mail ? mail->SenderName : "");
    if (eng::LabelTTF* time = rowLabel(cell, kTagTime, 28, kLineColor, eng::Point(175, m_fCellHeight * 0.3f)))
        time->setString(mail ? mail->Time : "");
    // The arrow is the same in each row, so a cell that has one is finished.
    if (cell->getChildByTag(kTagArrow)) return;
    eng::Sprite* arrow = frameSprite("mail_show_0.png");
    arrow->setAnchorPoint(eng::Point(1, 0.5f));
    arrow->setPosition(m_fCellWidth - 50, m_fCellHeight / 2);
    cell->addChild(arrow, 1, kTagArrow);
}

void MailLayer::tableCellTouched(MyTableView*, MyTableViewCell* cell) {
    if (!cell) return;
    // Kept for updateMailCallback, which has no other way to know which row the claimed mail was
    // in.
    m_pTouchedCell = cell;
    const int index = static_cast<int>(cell->getIdx());
    UserMailInfo* mail = UserMail::instance()->getMailInfo(index);
    if (!mail) return;
    // The dialog gets the row number, not the record. Below, phone credit keeps its icon because
    // it has no separate picture for read, and a received mail keeps its received one.
    if (MailInfoLayer* detail = MailInfoLayer::create(index))
        AddTopLayer(detail, kEntrancePop, nullptr, true);
    // The row reads as opened at once; the record's status is the dialog's to change.
    if (mail->MailType != kMailPhoneCredit && (mail->Status == 0 || mail->Status == 1))
        setIcon(cell, mail->UserAwardID >= 1 ? "mail_award_read.png" : "mail_read.png");
}

void MailLayer::updateMailCallback(eng::Ref*) {
    MyTableView* table = getTable();
    if (!m_pTouchedCell || !table) return;
    // A cell the table has let go of since the touch is another row's now.
    bool used = false;
    // Compares pointers without reading the touched cell, which may be gone by now; its row number
    // is read after it has been found among the cells in use.
    for (MyTableViewCell* cell : table->usedCells()) used = used || cell == m_pTouchedCell;
    if (!used) return;
    UserMailInfo* mail = UserMail::instance()->getMailInfo(static_cast<int>(m_pTouchedCell->getIdx()));
    if (!mail) return;
    // The notification follows a successful claim, so the received picture is set without asking
    // for the status; a plain mail has no such picture and stays as it is.
    if (mail->MailType == kMailPhoneCredit)
        setIcon(m_pTouchedCell, "mail_telefee_receive.png");
    else if (mail->UserAwardID >= 1)
        setIcon(m_pTouchedCell, "mail_award_receive.png");
}

void MailLayer::onClose(eng::Ref*) {
    ui::audio().playPressEffect();
    CloseLayer();
}
