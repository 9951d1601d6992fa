// The exit dialog.
#include "game/lobby/SignOutLayer.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/JniUtils.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

// The two task lines use kTextColour, the note about tomorrow's wage uses the grey kNoteColour.
const eng::Color3B SignOutLayer::kTextColour(85, 50, 35);
const eng::Color3B SignOutLayer::kNoteColour(105, 105, 105);

// The layer keeps no reference of its own to target; it only goes to the task button. The target
// must therefore still be valid when the button is pressed.
SignOutLayer* SignOutLayer::create(eng::Ref* target, eng::SEL_MenuHandler selector) {
    auto* layer = new SignOutLayer();
    if (!layer->init(target, selector)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SignOutLayer::~SignOutLayer() {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("set.plist");
}

bool SignOutLayer::init(eng::Ref* target, eng::SEL_MenuHandler selector) {
    // Must succeed before anything else, since the positions below are read from m_pFrame, which
    // the base dialog provides.
    if (!CDlgBaseDialog::init(2, false, nullptr)) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("set.plist");
    const eng::Point centre = VisibleRect::center();
    const eng::Point board = m_pFrame->getPosition();
    const eng::Size size = m_pFrame->getContentSize();

    eng::Sprite* broker = eng::Sprite::create("broker.png");
    // The figure is decoration: without its picture the dialog still opens, whereas a button that
    // cannot be made fails the whole init.
    if (broker) {
        broker->setAnchorPoint(eng::Point(0.45f, 0.68f));
        // Placed on the board's left edge: a board 600 wide at x 400 puts it at x 100. The anchor,
        // not the position, decides how far it reaches over the board.
        broker->setPosition(board.x - size.width / 2, board.y);
        addChild(broker);
    }
    struct {
        const char* text;
        int size;
        eng::Point anchor;
        eng::Point at;
        eng::Color3B colour;
    } const lines[] = {
        {"亲,还差一点点就能完成任务了...", 32, eng::Point(0, 0.5f), centre + eng::Point(-200, 90),
         kTextColour},
        {"丰厚奖励别错过哦!", 32, eng::Point(0, 0.5f), centre + eng::Point(-200, 30), kTextColour},
        {"记得明天登录领工资哦~金币,钻石送不停!", 26, eng::Point(0.5f, 0.5f), board + eng::Point(0, -150),
         kNoteColour},
    };
    for (const auto& line : lines) {
        eng::LabelTTF* label = eng::LabelTTF::create(line.text, "Arial", static_cast<float>(line.size));
        label->setAnchorPoint(line.anchor);
        label->setColor(line.colour);
        label->setPosition(line.at);
        addChild(label);
    }
    // Only the first row calls the caller's object; the other two call this layer. Positions are
    // taken from the screen centre for the task and from the board for the lower pair.
    struct {
        const char* frame;
        eng::Ref* target;
        eng::SEL_MenuHandler selector;
        eng::Point at;
    } const buttons[] = {
        {"frame_task_0.png", target, selector, centre + eng::Point(250, -50)},
        {"signout_signout.png", this, menu_selector(SignOutLayer::OnBtnSignOut),
         board + eng::Point(-160, -205)},
        {"signout_continue.png", this, menu_selector(CDlgBaseDialog::OnBtnClose),
         board + eng::Point(160, -205)},
    };
    for (const auto& b : buttons) {
        MyMenuItemSprite* item = MyMenuItemSprite::create(
            eng::Sprite::createWithSpriteFrameNameOrEmpty(b.frame), nullptr, nullptr, b.target, b.selector);
        if (!item) return false;
        item->setPosition(b.at);
        AddMenuItem(item, 0, -1);
        // Recognised by its target, which works because a caller cannot pass this layer, created
        // only just now. A null target also matches the first row alone.
        if (b.target == target) m_pTask = item;
        if (b.selector == menu_selector(CDlgBaseDialog::OnBtnClose)) m_pContinue = item;
    }
    return true;
}

// Leaves the dialog open and hands the exit to the platform call, with the same 0 that the start
// scene passes to end the game.
void SignOutLayer::OnBtnSignOut(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    JniUtils_exitTip(0);
}
