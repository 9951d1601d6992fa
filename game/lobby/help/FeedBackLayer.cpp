// The customer-service conversation page.
#include "game/lobby/help/FeedBackLayer.h"

#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpResponse.h"
#include "game/lobby/help/FeedBackMsg.h"
#include "game/session/FeedBackReader.h"
#include "game/session/Global.h"
#include "game/session/WebService.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/MyScrollView.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/VisibleRect.h"

// Runs a conversation over web requests: entering the page asks for the list, and a successful
// reply replaces the held records, from which bindData builds a new scroll view. A sent text waits
// in m_mSending under its request id until the reply with that id arrives. An accepted message is
// not added locally but fetched with a new list request; after a refusal the edit box is written
// again. The layout sizes worked out in init are reused by bindData, so init must have succeeded
// first.
const char* const FeedBackLayer::kWelcome =
    "尊敬的用户，您好！请将您的建议或问题发给我们，拓沃斗地主客服将竭诚为您服务！";
const char* const FeedBackLayer::kEmptyTip = "亲，说点儿什么吧。";
const char* const FeedBackLayer::kShortTip = "亲，您输入的内容太少了。";

namespace {

eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

}  // namespace

FeedBackLayer* FeedBackLayer::create() {
    auto* layer = new FeedBackLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The array is null if the base init failed, hence the check. The frames go before the texture
// they are cut from, and the texture is removed only if it is still cached.
FeedBackLayer::~FeedBackLayer() {
    if (m_pConversation) m_pConversation->release();
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("feedback.plist");
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* texture = textures ? textures->textureForKey("feedback.pvr.ccz") : nullptr)
        textures->removeTexture(texture);
}

bool FeedBackLayer::init() {
    if (!BaseLayer::init()) return false;
    m_pConversation = eng::Array::create();
    // The created array is autoreleased; this retain keeps it for the page's life and is paired
    // with the release in the destructor.
    m_pConversation->retain();
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("shop.plist");
    frames->addSpriteFramesWithFile("feedback.plist");
    const eng::Rect visible = VisibleRect::getVisibleRect();
    if (eng::LayerColor* back = eng::LayerColor::create(eng::Color4B(49, 105, 169, 255))) {
        back->setContentSize(visible.size);
        back->setPosition(visible.origin);
        addChild(back, -2, kTagBackground);
    }
    eng::Sprite* bar = frameSprite("all_top.png");
    bar->setAnchorPoint(eng::Point(0.5f, 1));
    bar->setPosition(VisibleRect::top());
    addChild(bar);
    eng::Sprite* title = frameSprite("feedback_title.png");
    title->setAnchorPoint(eng::Point(0.5f, 1));
    title->setPosition(VisibleRect::top() + eng::Point(0, -12));
    addChild(title);
    MyMenuItemSprite* close = MyMenuItemSprite::create(frameSprite("all_back_0.png"), nullptr, nullptr, this,
                                                       menu_selector(FeedBackLayer::onClose));
    if (!close) return false;
    close->setAnchorPoint(eng::Point(1, 1));
    close->setPosition(VisibleRect::rightTop() + eng::Point(-20, -15));
    AddMenuItem(close, 0, kTagClose);
    eng::Sprite* bottom = frameSprite("shop_bottom.png");
    bottom->setAnchorPoint(eng::Point(0.5f, 0));
    bottom->setPosition(VisibleRect::bottom());
    bottom->setScaleY(1.2f);
    addChild(bottom);
    MyMenuItemSprite* send = MyMenuItemSprite::create(frameSprite("feedback_send.png"), nullptr, nullptr,
                                                      this, menu_selector(FeedBackLayer::onSend));
    if (!send) return false;
    send->setAnchorPoint(eng::Point(1, 0));
    send->setPosition(VisibleRect::rightBottom() + eng::Point(-40, 10));
    AddMenuItem(send, 0, kTagSend);

    // With a visible width of 1280 and a send button 160 wide this gives 1000: the box runs from
    // 50 to 1050, the button from 1080 to 1240, which leaves a gap of 30.
    m_fEditWidth = visible.size.width - send->getContentSize().width - 120;
    // A visible height of 720 gives 520, from which the panel takes 510 and the scroll view 490.
    m_fListHeight = visible.size.height - 200;
    RectLayer* panel = RectLayer::create(m_fEditWidth + 200, m_fListHeight - 10, 2, eng::Color4B(0, 0, 0, 80),
                                         eng::Color4B(0, 0, 0, 0));
    if (!panel) return false;
    panel->setPosition(VisibleRect::center() -
                       eng::Point((m_fEditWidth + 200) / 2, (m_fListHeight - 10) / 2));
    addChild(panel, -1, kTagPanel);

    m_pEditBox =
        eng::EditBox::create(eng::Size(m_fEditWidth, 60),
                             eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("feedback_msg_bk.png"));
    if (!m_pEditBox) return false;
    m_pEditBox->setFont("Arial", 28);
    m_pEditBox->setFontColor(eng::Color3B(60, 40, 25));
    m_pEditBox->setPlaceHolder("请输入8~120个字");
    m_pEditBox->setPlaceholderFontColor(eng::Color3B(130, 120, 110));
    m_pEditBox->setMaxLength(kMaxChars);
    m_pEditBox->setReturnType(eng::KeyboardReturnType::Done);
    m_pEditBox->setInputMode(eng::EditBoxInputMode::SingleLine);
    m_pEditBox->setDelegate(this);
    m_pEditBox->setAnchorPoint(eng::Point(0, 0));
    m_pEditBox->setPosition(VisibleRect::leftBottom() + eng::Point(50, 15));
    addChild(m_pEditBox, 1, kTagEditBox);
    // One priority above the box, so the clear button wins over the box under it.
    MyMenuItemSprite* del = MyMenuItemSprite::create(frameSprite("feedback_del.png"), nullptr, nullptr, this,
                                                     menu_selector(FeedBackLayer::onDel));
    if (!del) return false;
    del->setAnchorPoint(eng::Point(1, 0));
    del->setPosition(m_pEditBox->getPosition() + eng::Point(m_fEditWidth - 10, 10));
    AddMenuItem2(del, 22, kTagDelete);
    // The edit box is drawn at order 1, so the second menu goes to 2 to keep the clear button
    // visible on top of it.
    reorderChild(GetMenu2(), 2);
    // setTouchPriority skips pieces that do not exist yet, so the current value is applied once
    // more now that the box and the second menu are made.
    setTouchPriority(getTouchPriority());
    return true;
}

// The scroll view is not built here but when the reply to this request arrives, so until then
// getScrollView returns null.
void FeedBackLayer::onEnter() {
    BaseLayer::onEnter();
    getFeedBack();
}

void FeedBackLayer::setTouchPriority(int priority) {
    BaseLayer::setTouchPriority(priority);
    if (m_pEditBox) m_pEditBox->setTouchPriority(priority);
    // The smaller number is served first: with a priority of -128 the clear button's menu gets
    // -129 while the box stays at -128.
    if (CCMyMenu* second = GetMenu2()) second->setTouchPriority(priority - 1);
    // A view built later takes its priority from getTouchPriority in bindData.
    if (m_pScrollView) m_pScrollView->setTouchPriority(priority);
}

void FeedBackLayer::onSend(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // The rule counts bytes of the text as typed: eight letters are too few, three Chinese characters not.
    const std::string text = m_pEditBox->getText();
    // Empty text is tested first, because its size of 0 would also meet the next condition and
    // show the other tip.
    if (text.empty()) {
        Toast::show(kEmptyTip, kToastSeconds, this);
    } else if (text.size() <= kTooShort) {
        Toast::show(kShortTip, kToastSeconds, this);
    } else {
        feedBack(text.c_str());
        // Cleared without waiting for the reply; feedBack has already stored the text in case the
        // service refuses it.
        m_pEditBox->setText("");
    }
}

void FeedBackLayer::onDel(eng::Ref*) {
    m_pEditBox->setText("");
}

void FeedBackLayer::onClose(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CloseLayer();
}

void FeedBackLayer::feedBack(const char* text) {
    // Ids only count up, so two messages sent before the first reply, say 1 and 2, keep their
    // texts apart whichever reply comes first.
    const intptr_t id = m_nNextSend++;
    // Stored before the request starts, so the callback can find it; a null text is kept as an
    // empty string.
    m_mSending[id] = text ? text : "";
    web::get(feedback::sendUrl(m_mSending[id]), this, &FeedBackLayer::feedBackCompleted, id);
}

// Needs the session's UserInfo to be set; the help dialog offers this page only to a logged-in
// user.
void FeedBackLayer::getFeedBack() {
    web::get(feedback::listUrl(Global::instance()->UserInfo->UserID), this,
             &FeedBackLayer::getFeedBackCompleted);
}

void FeedBackLayer::feedBackCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    std::string sent;
    // The id that went out with the request comes back here. The entry is erased whatever the
    // result, and an unknown id leaves the sent text empty.
    const auto pending = m_mSending.find(web::userDataOf(response));
    if (pending != m_mSending.end()) {
        sent = pending->second;
        m_mSending.erase(pending);
    }
    Json::Value data;
    std::string message;
    const int result = web::readReply(response, data, message);
    // The user may have typed something new since sending, so answerSend is given the box's
    // present content along with the sent text. The box is written only when it returns false.
    std::string box = m_pEditBox->getText();
    if (feedback::answerSend(result, sent, box))
        getFeedBack();
    else
        m_pEditBox->setText(box);
}

void FeedBackLayer::getFeedBackCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    const bool delivered = response && response->isSucceed();
    Json::Value data;
    std::string message;
    const int result = web::readReply(response, data, message);
    // An undelivered or failed request still rebuilds the view from the records already held; on
    // the first entry that is just the welcome. Any other result short of success leaves the view
    // as it is.
    if (!delivered || result == web::kResultFailure) {
        bindData();
        return;
    }
    if (result != web::kResultSuccess) return;
    // The reply replaces the old records. Without this, five held messages and a reply of six
    // would show eleven.
    m_pConversation->removeAllObjects();
    for (const feedback::Record& r : feedback::readList(data))
        m_pConversation->addObject(FeedBackInfo::create(r.IsSelf, r.Content, r.FeedTime));
    bindData();
}

void FeedBackLayer::bindData() {
    if (m_pScrollView) m_pScrollView->removeFromParentAndCleanup(true);
    // Removal may destroy the old view, and the creation below can fail, so the pointer must not
    // keep the old address.
    m_pScrollView = nullptr;
    const float viewWidth = m_fEditWidth + 140;
    m_pContainer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0));
    m_pContainer->setPosition(0, 0);
    m_pScrollView = MyScrollView::create(eng::Size(viewWidth, m_fListHeight - 30), m_pContainer);
    if (!m_pScrollView) return;
    m_pScrollView->setDirection(MyScrollView::kDirectionVertical);
    m_pScrollView->setContentOffset(eng::Point(0, 0), false);
    m_pScrollView->setTouchPriority(getTouchPriority());
    m_pScrollView->setAnchorPoint(eng::Point(0, 0));
    m_pScrollView->setPosition(VisibleRect::leftBottom() + eng::Point(60, 120));
    addChild(m_pScrollView, 10, kTagScrollView);

    float y = 0;
    // Stacks bubbles upwards from the bottom and moves y up by each one's height: heights of 130
    // and 166 put them at 0 and 130, and the next at 296. The service's bubbles stand at the left
    // edge, the user's end at the right. A bubble that can't be made is skipped without a gap.
    auto place = [&](int isSelf, const std::string& content, const std::string& time) {
        FeedBackMsg* msg = FeedBackMsg::create(isSelf, content.c_str(), time.c_str());
        if (!msg) return;
        if (isSelf == 0) {
            msg->setAnchorPoint(eng::Point(0, 0));
            msg->setPosition(0, y);
        } else {
            msg->setAnchorPoint(eng::Point(1, 0));
            msg->setPosition(viewWidth, y);
        }
        m_pContainer->addChild(msg);
        y += msg->getContentSize().height;
    };
    for (eng::Ref* r : *m_pConversation) {
        // The cast holds because getFeedBackCompleted adds nothing but FeedBackInfo objects to
        // this array.
        auto* info = static_cast<FeedBackInfo*>(r);
        place(info->IsSelf, info->Content, info->FeedTime);
    }
    // Placed last and therefore on top; it is not part of the held conversation.
    place(0, kWelcome, "");
    m_pScrollView->setContentSize(eng::Size(viewWidth, y));
    // A short conversation starts at the top of the view.
    if (y <= m_fListHeight - 10) m_pScrollView->setContentOffset(eng::Point(0, m_fListHeight - 40 - y), true);
}
