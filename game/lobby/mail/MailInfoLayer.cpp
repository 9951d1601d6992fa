// The mail detail dialog.
#include "game/lobby/mail/MailInfoLayer.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/mail/MailInfoLayerAward.h"
#include "game/platform/JniUtils.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/UserMail.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/MyScrollView.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Shows one mail of the list. Entering looks its row up, then takes the detail from the mail
// service's cache or requests it and waits for the notification; either way one of four contents
// is built by type and award id. The receive button sends a claim, and the answer, a second
// notification, posts the reward pop-up, marks the mail as received and closes the dialog.
// m_pMailInfo ties these steps together: it is null until a detail is accepted, and binding,
// claiming and the claim's answer do nothing while it is null.
const eng::Color3B kInk(8, 8, 8);
// The highlight of the amount and the failure: a dark amber, since a bright yellow fades on the light board.
const eng::Color3B kAmber(196, 112, 0);
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kPlaceholder(185, 185, 185);
// The fixed box of the prize notice and of the text above an amount or an award grid; plain mail
// scrolls in kTextView instead.
const eng::Size kTextSize(700, 78);
const eng::Size kBoxSize(270, 50);
const eng::Size kTextView(700, 200);
// More than kPhoneMax on purpose of the check: a number of 12 to 16 characters can be typed and
// gets the length message instead of being cut to one that looks valid.
constexpr int kBoxChars = 16;
constexpr float kSplitOffset = 125;
// The key of the settings store that keeps the number typed for phone credit.
const char* const kLine1Key = "Line1Number";
// Sends the player to the web version's mailbox for physical prizes, which is why the prize
// content has this text and no receive button.
const char* const kPrizeNotice = "手机端暂不支持领取实物奖，请前往网页端游戏邮箱领取奖励。";

// The callers here use the result without a null check, so it has to be a sprite even for a frame
// name that is not loaded.
eng::Sprite* frameSprite(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

}  // namespace

// Takes the row in the list, not the mail's id. A row without a mail still gives a dialog, since
// the lookup waits for onEnter. The result is autoreleased, so the caller has to add it to a
// parent to keep it.
MailInfoLayer* MailInfoLayer::create(int index) {
    auto* layer = new MailInfoLayer(index);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MailInfoLayer::init() {
    if (!CDlgBaseDialog::init(2, false, nullptr)) return false;
    // The lines stand 125 points above and below the frame's centre: with the frame at y = 320, at
    // 445 and 195.
    for (float dy : {kSplitOffset, -kSplitOffset}) {
        eng::Sprite* split = frameSprite("all_split.png");
        split->setPosition(m_pFrame->getPosition() + eng::Point(0, dy));
        addChild(split);
    }
    return true;
}

void MailInfoLayer::onEnter() {
    CDlgBaseDialog::onEnter();
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    // Both observers are in place before the request at the end of this method, so an answer
    // posted during that call is not missed. They are added on every entry, ahead of the early
    // return, because onExit removes them.
    nc.addObserver(this, &MailInfoLayer::getMailInfoCallback, "MailInfoLayer::getMailInfoCallback");
    nc.addObserver(this, &MailInfoLayer::getMailAwardCallback, "MailInfoLayer::getMailAwardCallback");
    // Entered once: a dialog whose detail is bound keeps it.
    if (m_pMailInfo) return;
    UserMail* box = UserMail::instance();
    UserMailInfo* mail = box->getMailInfo(m_nIndex);
    if (!mail) {
        eng::log("mail detail: no mail at row %d of the list; nothing to show", m_nIndex);
        addText(StringUtils::getStringByKey("Mail_GetInfo_Failure"), 38, kAmber, VisibleRect::center(),
                eng::Point(0.5f, 0.5f), eng::Size(0, 0), kTagFailure);
        return;
    }
    // The status at opening is kept because the detail may arrive much later; getMailInfoCallback
    // uses it to decide whether the unread count goes down.
    m_nOpenStatus = mail->Status;
    m_nMailID = mail->ID;
    // A cached detail is bound at once, with no request and no change to the unread count.
    m_pMailInfo = box->getTempMailInfoID(mail->ID);
    if (m_pMailInfo) {
        bindMailInfo();
        return;
    }
    // Stays up until getMailInfoCallback hides it, whether the answer is a success or a failure.
    showLoadingIcon(VisibleRect::center());
    box->getMailInfoByUrl(mail->ID);
}

void MailInfoLayer::onExit() {
    // An answer still under way no longer reaches this dialog, but it does reach the next one that
    // is open, hence the id comparison in getMailInfoCallback.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    CDlgBaseDialog::onExit();
}

// Passes a new priority to the parts already built; parts built later read getTouchPriority()
// themselves. Each is checked for null because a dialog holds the parts of one content at most,
// and none before the detail is bound.
void MailInfoLayer::setTouchPriority(int priority) {
    CDlgBaseDialog::setTouchPriority(priority);
    for (eng::EditBox* box : {m_pPhoneBox, m_pConfirmBox})
        if (box) box->setTouchPriority(priority);
    if (MyScrollView* view = getTextView()) view->setTouchPriority(priority);
    if (MailInfoLayer_Award* award = getAward()) award->setTouchPriority(priority);
}

// Found by tag and cast, so it is null unless the award content was built; getTextView does the
// same for plain text.
MailInfoLayer_Award* MailInfoLayer::getAward() const {
    return dynamic_cast<MailInfoLayer_Award*>(getChildByTag(kTagAward));
}

MyScrollView* MailInfoLayer::getTextView() const {
    return dynamic_cast<MyScrollView*>(getChildByTag(kTagTextView));
}

void MailInfoLayer::getMailInfoCallback(eng::Ref* object) {
    // Comes before the checks so that each way out, a dropped answer included, stops the icon.
    hideLoadingIcon();
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    // A failed request and a payload of another type both end as null and show the same failure
    // text.
    auto* detail = info && info->success ? dynamic_cast<UserMailInfo*>(info->getData()) : nullptr;
    if (!detail) {
        // The tag keeps a second failed answer from stacking another label on the first.
        if (!getChildByTag(kTagFailure))
            addText(StringUtils::getStringByKey("Mail_GetInfo_Failure"), 38, kAmber, VisibleRect::center(),
                    eng::Point(0.5f, 0.5f), eng::Size(0, 0), kTagFailure);
        return;
    }
    // One detail per dialog, and only its own mail's: the answer to a dialog closed before it came is
    // another mail's. A detail without an id cannot be told apart and is taken.
    if (m_pMailInfo || (detail->ID != 0 && detail->ID != m_nMailID)) {
        eng::log("mail detail: an answer for mail %d, not for mail %d; it is dropped", detail->ID, m_nMailID);
        return;
    }
    // The cache is a list of bare pointers, so this retain is the reference it lives on.
    // MailLayer's destructor releases it when it empties the list; without the retain the list and
    // m_pMailInfo could point at a freed detail.
    detail->retain();
    UserMail::instance()->TempMailList.push_back(detail);
    m_pMailInfo = detail;
    if (m_nOpenStatus == kStatusUnread) {
        Global* g = Global::instance();
        // The count comes from the server; a mail opened before it arrived does not take it below zero.
        g->NoReadMailCount = std::max(0, g->NoReadMailCount - 1);
        // Posted after the count is lowered, so that a listener reading it gets the new value: 3
        // has become 2, and 0 has stayed 0.
        eng::NotificationCenter::getInstance().postNotification("MainScene::getTipCountCallback");
        m_pMailInfo->Status = kStatusRead;
        // The list's record is updated besides the detail, so that the row also reads as opened
        // when the table fills it again.
        UserMail::instance()->updateStatusByIndex(m_nIndex, kStatusRead);
    }
    bindMailInfo();
}

// A dimension of 0 leaves that side to the text's own size; a fixed box such as kTextSize wraps
// it. The tag matters just for labels looked up later, such as the failure text.
eng::LabelTTF* MailInfoLayer::addText(const std::string& text, float size, const eng::Color3B& color,
                                      eng::Point at, eng::Point anchor, const eng::Size& dimensions,
                                      int tag) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", size, dimensions, eng::TextHAlignment::Left,
                                                 eng::TextVAlignment::Top);
    if (!label) return nullptr;
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    addChild(label, 1, tag);
    return label;
}

// A null disabled name leaves the button without a picture for that state, which suits the sure
// button, as it is not disabled here. The caller keeps the result to switch it on and off.
MyMenuItemSprite* MailInfoLayer::addButton(const char* normal, const char* disabled, eng::Point at,
                                           eng::SEL_MenuHandler action) {
    MyMenuItemSprite* button = MyMenuItemSprite::create(
        frameSprite(normal), nullptr, disabled ? frameSprite(disabled) : nullptr, this, action);
    if (!button) return nullptr;
    button->setPosition(at);
    AddMenuItem(button, 0, -1);
    return button;
}

// The box starts at the given point and grows to the right, while its caption is anchored by its
// right edge at the same point, so the two meet there. With the dialog as delegate, the end of an
// editing leads to checkPhoneNumber.
eng::EditBox* MailInfoLayer::addPhoneBox(eng::Point at, int tag, const char* placeholderKey) {
    eng::EditBox* box = eng::EditBox::create(
        kBoxSize, eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("mail_textedit.png"));
    if (!box) return nullptr;
    box->setFont("Arial", 30);
    box->setFontColor(kWhite);
    box->setPlaceholderFontColor(kPlaceholder);
    box->setPlaceHolder(StringUtils::getStringByKey(placeholderKey));
    box->setMaxLength(kBoxChars);
    box->setReturnType(eng::KeyboardReturnType::Done);
    box->setInputMode(eng::EditBoxInputMode::PhoneNumber);
    box->setDelegate(this);
    box->setTouchPriority(getTouchPriority());
    box->setAnchorPoint(eng::Point(0, 0.5f));
    box->setPosition(at);
    addChild(box, 1, tag);
    return box;
}

// The type is looked at before the award id: a mail of type 3 with award id 7 gets the phone
// boxes, not the grid. Nothing is removed first, so a second call would lay a second content over
// the first.
void MailInfoLayer::bindMailInfo() {
    if (!m_pMailInfo) return;
    switch (m_pMailInfo->MailType) {
        case kTypePrize:
            addText(kPrizeNotice, 28, kInk, VisibleRect::center() + eng::Point(-354, 100), eng::Point(0, 1),
                    kTextSize, kTagNotice);
            return;
        case kTypePhoneCredit:
            bindPhoneCredit();
            return;
        default:
            if (m_pMailInfo->UserAwardID != 0)
                bindAward();
            else
                bindPlain();
    }
}

void MailInfoLayer::bindPhoneCredit() {
    const eng::Point centre = VisibleRect::center();
    const eng::Point frame = m_pFrame->getPosition();
    addText(m_pMailInfo->Detail, 28, kInk, centre + eng::Point(-354, 210), eng::Point(0, 1), kTextSize,
            kTagText);
    addText(StringUtils::getStringByKey("Mail_TeleFee_Tip"), 24, kInk, frame + eng::Point(0, -150),
            eng::Point(0.5f, 0.5f), eng::Size(0, 0));
    eng::Sprite* picture = frameSprite("mail_telefee.png");
    picture->setAnchorPoint(eng::Point(0, 0.5f));
    picture->setPosition(centre + eng::Point(-334, 20));
    addChild(picture, 1);
    addText(eng::boundedFormat("%d元话费", m_pMailInfo->TeleFee), 28, kAmber,
            picture->getPosition() + eng::Point(-10, -90), eng::Point(0, 0.5f), eng::Size(0, 0), kTagAmount);
    eng::Sprite* split = frameSprite("mail_splie.png");
    split->setAnchorPoint(eng::Point(0, 0.5f));
    split->setPosition(picture->getPosition() + eng::Point(150, -20));
    addChild(split, 1);
    // The places build on each other. The picture is at centre + (-334, 20), the split line at
    // centre + (-184, 0), so the boxes start at centre + (56, 50) and centre + (56, -40). Moving
    // the picture moves them all.
    const eng::Point phoneAt = split->getPosition() + eng::Point(240, 50);
    const eng::Point confirmAt = split->getPosition() + eng::Point(240, -40);
    addText("手机号码：", 30, kInk, phoneAt, eng::Point(1, 0.5f), eng::Size(0, 0));
    addText("确认手机号码：", 30, kInk, confirmAt, eng::Point(1, 0.5f), eng::Size(0, 0));
    m_pPhoneBox = addPhoneBox(phoneAt, kTagPhoneBox, "Mail_TeleFee_Input_Tip");
    m_pConfirmBox = addPhoneBox(confirmAt, kTagConfirmBox, "Mail_TeleFee_Input_TipSure");

    // The number used for an earlier claim goes before the device's own; both may be empty, and
    // then the player types it.
    std::string known = eng::UserDefault::getInstance().getStringForKey(kLine1Key);
    if (known.empty()) known = JniUtils_getLine1Number();
    if (m_pPhoneBox) m_pPhoneBox->setText(known);
    const eng::Point buttonAt = frame + eng::Point(0, -205);
    // A received mail keeps the same layout with everything switched off and its own picture on
    // the button.
    if (m_pMailInfo->Status == kStatusReceived) {
        m_pReceiveBtn = addButton("mail_receive_0.png", "mail_receive_3.png", buttonAt,
                                  menu_selector(MailInfoLayer::onReceive));
        if (m_pReceiveBtn) m_pReceiveBtn->setEnabled(false);
        for (eng::EditBox* box : {m_pPhoneBox, m_pConfirmBox})
            if (box) box->setEnabled(false);
        // Takes out the known number filled in above, so that a received mail shows none.
        if (m_pPhoneBox) m_pPhoneBox->setText("");
        return;
    }
    m_pReceiveBtn = addButton("mail_receive_0.png", "mail_receive_2.png", buttonAt,
                              menu_selector(MailInfoLayer::onReceive));
    if (!m_pReceiveBtn) return;
    // Off until the two boxes are known to agree; checkPhoneNumber switches it on after an
    // editing.
    m_pReceiveBtn->setEnabled(false);
    // A known number goes into both boxes, so they agree from the start and the player can claim
    // without typing.
    if (!known.empty() && m_pConfirmBox) {
        m_pConfirmBox->setText(known);
        m_pReceiveBtn->setEnabled(true);
    }
}

void MailInfoLayer::bindAward() {
    const eng::Point centre = VisibleRect::center();
    const eng::Point frame = m_pFrame->getPosition();
    addText(m_pMailInfo->Detail, 28, kInk, centre + eng::Point(-354, 210), eng::Point(0, 1), kTextSize,
            kTagText);
    const bool received = m_pMailInfo->Status == kStatusReceived;
    // The disabled picture tells the two mails apart: one already received gets its own, the other
    // the plain disabled look.
    m_pReceiveBtn = addButton("mail_receive_0.png", received ? "mail_receive_3.png" : "mail_receive_2.png",
                              frame + eng::Point(0, -185), menu_selector(MailInfoLayer::onReceive));
    if (m_pReceiveBtn) m_pReceiveBtn->setEnabled(!received);
    MailInfoLayer_Award* award = MailInfoLayer_Award::create(m_pMailInfo);
    if (!award) return;
    award->setAnchorPoint(eng::Point(0.5f, 1));
    award->setTouchPriority(getTouchPriority());
    // The grid hangs by its top edge, and its first row stands on the bottom of its content size.
    // With cells 100 high, one row starts at 40 - 100 = -60 from the centre; two rows have a
    // content height of 225, so the first starts at 210 - 225 = -15 and the second at -140.
    award->setPosition(centre + eng::Point(0, award->getItemCount() <= 3 ? 40 : 210));
    addChild(award, 2, kTagAward);
}

void MailInfoLayer::bindPlain() {
    const eng::Point centre = VisibleRect::center();
    // Height 0 lets the label grow with the text at a fixed width of 700; the container then takes
    // the label's size, which is the extent the view scrolls over.
    eng::LabelTTF* text =
        eng::LabelTTF::create(m_pMailInfo->Detail, "Arial", 32, eng::Size(kTextView.width, 0),
                              eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    eng::Layer* container = eng::Layer::create();
    if (text && container) {
        text->setColor(kInk);
        text->setAnchorPoint(eng::Point(0, 0));
        text->setPosition(eng::Point(0, 0));
        container->addChild(text);
        container->setContentSize(text->getContentSize());
    }
    if (MyScrollView* view = MyScrollView::create(kTextView, container)) {
        view->setDirection(MyScrollView::kDirectionVertical);
        view->setTouchPriority(getTouchPriority());
        view->setPosition(centre + eng::Point(-354, -70));
        addChild(view, 10, kTagTextView);
        // The top of the text shows first.
        const float height = text ? text->getContentSize().height : 0;
        // The offset brings the upper edges of text and view together. A text 500 high gives 200 -
        // 500 = -300; a short one of 80 gives 120, which lifts it to the top of the view.
        view->setContentOffset(eng::Point(0, kTextView.height - height), false);
    }
    m_pSureBtn = addButton("all_sure_0.png", nullptr, m_pFrame->getPosition() + eng::Point(0, -185),
                           menu_selector(MailInfoLayer::onSure));
}

void MailInfoLayer::onSure(eng::Ref* sender) {
    OnBtnClose(sender);
}

// Editing the same box again makes its text due for a new check. Another box needs no reset, since
// checkPhoneNumber skips just the one checked last.
void MailInfoLayer::editBoxEditingDidBegin(eng::EditBox* box) {
    if (box == m_pChecked) m_pChecked = nullptr;
}

void MailInfoLayer::editBoxEditingDidEnd(eng::EditBox* box) {
    checkPhoneNumber(box);
}

void MailInfoLayer::editBoxReturn(eng::EditBox* box) {
    checkPhoneNumber(box);
}

// One editing can report both its end and the return key. The first report does the work and the
// second stops at m_pChecked, so the player sees one message, not two.
void MailInfoLayer::checkPhoneNumber(eng::EditBox* box) {
    if (!box || box == m_pChecked) return;
    m_pChecked = box;
    // Off first, so that each early return below leaves claiming impossible until both numbers
    // agree again.
    if (m_pReceiveBtn) m_pReceiveBtn->setEnabled(false);
    const std::string& text = box->getText();
    if (text.empty()) return;
    const int length = static_cast<int>(text.size());
    // Lengths 8 to 11 pass. Just the edited box is measured, but the button needs both texts
    // equal, so the other has the same length by then.
    if (length < kPhoneMin || length > kPhoneMax) {
        Toast::show(StringUtils::getStringByKey("Mail_TeleFee_Error"), kToastSeconds, this);
        return;
    }
    if (!m_pPhoneBox || !m_pConfirmBox) return;
    const std::string& phone = m_pPhoneBox->getText();
    const std::string& confirm = m_pConfirmBox->getText();
    // No message while the other box is still empty: the player has not come to it yet.
    if (phone.empty() || confirm.empty()) return;
    if (phone == confirm) {
        if (m_pReceiveBtn) m_pReceiveBtn->setEnabled(true);
    } else {
        Toast::show(StringUtils::getStringByKey("Mail_TeleFee_NoSame"), kToastSeconds, this);
    }
}

void MailInfoLayer::onReceive(eng::Ref* sender) {
    if (!m_pMailInfo) return;
    // Shown before the request goes out; getMailAwardCallback takes it down when the answer comes.
    showWaitingProcess(1, 25, nullptr);
    if (sender) ui::audio().playPressEffect();
    if (m_pMailInfo->MailType == kTypePhoneCredit) {
        const std::string phone = m_pPhoneBox ? m_pPhoneBox->getText() : std::string();
        UserMail::instance()->getMailTeleFee(m_pMailInfo, phone.c_str());
        // The number is stored on sending, not on success, and written out at once; the next phone
        // credit mail starts with it in both boxes.
        eng::UserDefault::getInstance().setStringForKey(kLine1Key, phone);
        eng::UserDefault::getInstance().flush();
        return;
    }
    UserMail::instance()->getMailAward(m_pMailInfo);
}

void MailInfoLayer::getMailAwardCallback(eng::Ref* object) {
    hideWaitingProcess(false);
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info || !m_pMailInfo) return;
    // The status and the button stay as they are, so the player can try again from the same
    // dialog.
    if (!info->success) {
        showInfoDialog("%s", info->message);
        return;
    }
    // The pop-ups show what the mail held; a mail's coach is not among them.
    AwardReceiveActionInfo* award = AwardReceiveActionInfo::create();
    award->Diamond = m_pMailInfo->Diamond;
    award->Medal = m_pMailInfo->Medal;
    award->Gold = m_pMailInfo->Gold;
    award->Price = m_pMailInfo->Price;
    award->Exp = m_pMailInfo->Exp;
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    nc.postNotification("BaseScene::showAwardReceive", award);
    // Detail and list record are both marked before the mailbox is told, so that anything drawn
    // from then on shows the mail as received.
    m_pMailInfo->Status = kStatusReceived;
    UserMail::instance()->updateStatusByIndex(m_nIndex, kStatusReceived);
    nc.postNotification("MailLayer::updateMailCallback");
    // The toast goes on the parent because this dialog closes on the next line and would take it
    // along. CloseLayer stays last, so no member is used after it.
    if (eng::Node* parent = getParent()) Toast::show(info->message, kReceiptToastSeconds, parent);
    CloseLayer();
}
