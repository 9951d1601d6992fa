// The help dialog.
#include "game/lobby/help/CallHelpLayer.h"

#include "game/config/GameConfig.h"
#include "game/lobby/help/FeedBackLayer.h"
#include "game/platform/JniUtils.h"
#include "game/session/Global.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

// Builds the dialog on the base class's frame: the service text with the configured phone number
// filled in, and buttons placed relative to the frame's position. The button to the feedback page
// exists only if a user was logged in when init ran. Calling reads the number from the settings
// again and passes it to the platform; opening the page first closes this dialog and then adds the
// page to the layer that opened it.
const eng::Color3B CallHelpLayer::kTextColour(85, 50, 35);

namespace {

const char* const kServiceText =
    "        亲,有任何游戏上或充值上的问题, 您可以通过用\n户反馈给我们的客服留言, 也可以直接拨打客服热线。"
    "\n\n客服热线: %s\n服务时间: 周一至周五  9:00-17:00";

MyMenuItemSprite* button(const char* frame, eng::Ref* target, eng::SEL_MenuHandler handler) {
    return MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty(frame), nullptr, nullptr,
                                    target, handler);
}

}  // namespace

CallHelpLayer* CallHelpLayer::create() {
    auto* layer = new CallHelpLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

std::string CallHelpLayer::hotline() {
    return cfg::GameConfig::shared().get("about.service_phone");
}

std::string CallHelpLayer::serviceText(const std::string& number) {
    // The number is a setting: it fills the one place, it is never read as a format.
    std::string text = kServiceText;
    // Only the two bytes of the mark are replaced, so a number of any length fits; a text without
    // the mark would come back unchanged.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, number);
    return text;
}

bool CallHelpLayer::init() {
    if (!CDlgBaseDialog::init(2, false, nullptr)) return false;
    // Read after the base init, since each offset below is taken from this frame.
    const eng::Point at = GetFrame()->getPosition();
    m_pText = CRichColorLabel::create("Arial", 32);
    if (!m_pText) return false;
    m_pText->AddString(serviceText(hotline()).c_str(), kTextColour, 32);
    // Anchored by its top left corner, so a longer text grows downwards from this point.
    m_pText->setAnchorPoint(eng::Point(0, 1));
    m_pText->setPosition(at + eng::Point(-363, 115));
    addChild(m_pText, 1, kTagText);
    // Checked once, here. Without a login the left place stays empty and the call button keeps its
    // own.
    if (Global::instance()->IsLogin()) {
        MyMenuItemSprite* feedBack =
            button("frame_feedback.png", this, menu_selector(CallHelpLayer::OnBtnFeedBack));
        if (!feedBack) return false;
        feedBack->setPosition(at + eng::Point(-160, -185));
        AddMenuItem(feedBack, 0, kTagFeedBack);
    }
    MyMenuItemSprite* call = button("frame_callhelp.png", this, menu_selector(CallHelpLayer::OnBtnCallHelp));
    if (!call) return false;
    call->setPosition(at + eng::Point(160, -185));
    AddMenuItem(call, 0, kTagCallHelp);
    return true;
}

void CallHelpLayer::OnBtnCallHelp(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    JniUtils_callHelp(hotline().c_str());
}

void CallHelpLayer::OnBtnFeedBack(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // The page takes the dialog's place on the dialog's opener: closing it goes back there.
    CTopLayer* parent = opener();
    // The opener is fetched before closing, so adding the page needs nothing from this dialog
    // afterwards. With no opener, or if CloseLayer refuses, no page opens.
    if (!parent || !CloseLayer()) return;
    if (FeedBackLayer* page = FeedBackLayer::create())
        parent->AddTopLayer(page, kEntranceSlide, nullptr, true);
}
