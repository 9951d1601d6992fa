// The hall's tool bar.
#include "game/lobby/CToolBar.h"

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/lobby/MainScene.h"
#include "game/session/Global.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

// Builds a vertical bar of five buttons on a stretched background and passes each tap on to the
// hall that holds the bar. The buttons come from a table of picture and handler, laid out
// downwards one background height apart. While building, init records where the sign-in button
// stands, and updateTip later uses that point to place the pending badge.
CToolBar* CToolBar::create() {
    auto* bar = new CToolBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

eng::Sprite* CToolBar::makeBadge() {
    eng::Sprite* badge = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_tipe.png");
    badge->setScale(0.5f);
    // One beat takes 1.4 seconds, down to 0.45 and back to 0.5. It ends at the scale it began
    // with, so the repeat shows no jump.
    badge->runAction(eng::RepeatForever::create(eng::Sequence::createWithTwoActions(
        eng::ScaleTo::create(0.7f, 0.45f), eng::ScaleTo::create(0.7f, 0.5f))));
    return badge;
}

bool CToolBar::init() {
    if (!CMenuLayer::init()) return false;
    eng::Scale9Sprite* background = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("tool_bar_bg.png");
    // The natural size is read before the stretch, because its height is the unit for the whole
    // layout: a picture 60 high gives a bar of 5 * 60 + 15 = 315.
    const eng::Size own = background->getContentSize();
    const float h = own.height;
    background->setAnchorPoint(eng::Point(0, 0));
    background->setPosition(0, 0);
    background->setContentSize(eng::Size(own.width, 5 * h + 15));
    addChild(background);
    setContentSize(background->getContentSize());

    struct {
        const char* picture;
        bool sheet;
        eng::SEL_MenuHandler selector;
    } const buttons[] = {
        {"tool_bar_sign.png", true, menu_selector(CToolBar::menuSign)},
        {"tool_bar_setting.png", true, menu_selector(CToolBar::menuSetting)},
        {"tool_bar_code.png", true, menu_selector(CToolBar::menuCode)},
        {"tool_bar_help.png", true, menu_selector(CToolBar::menuHelp)},
        {"about.png", false, menu_selector(CToolBar::menuAbout)},
    };
    float y = 4.5f * h - 7.5f;
    for (const auto& b : buttons) {
        // Pictures marked as sheet come from the sprite frames, the others are loaded as single
        // files.
        eng::Sprite* picture = b.sheet ? eng::Sprite::createWithSpriteFrameNameOrEmpty(b.picture)
                                       : eng::Sprite::create(b.picture);
        // An empty sprite stands in for a picture that did not load, so the item is still made and
        // the rows below keep their places.
        if (!picture) picture = eng::Sprite::create();
        MyMenuItemSprite* item = MyMenuItemSprite::create(picture, nullptr, nullptr, this, b.selector);
        if (!item) return false;
        item->setPosition(own.width / 2, y);
        AddMenuItem(item, 0, -1);
        // Found by its handler, not its index, so the table can be reordered without losing the
        // badge's place.
        if (b.selector == menu_selector(CToolBar::menuSign)) m_tSign = item->getPosition();
        y -= h;
    }
    return true;
}

void CToolBar::updateTip() {
    // Removed before the test, so a call after the sign-in clears the badge and repeated calls do
    // not stack badges.
    removeChildByTag(kTagSigninBadge);
    if (Global::instance()->SigninPending < 1) return;
    eng::Sprite* badge = makeBadge();
    badge->setPosition(m_tSign + eng::Point(-30, 30));
    addChild(badge, 100, kTagSigninBadge);
}

namespace {
// The bar must be a direct child of the hall. Under another parent, or none, the result is null
// and the tap does nothing.
MainScene* hall(eng::Node* bar) {
    return dynamic_cast<MainScene*>(bar->getParent());
}
}  // namespace

void CToolBar::menuSign(eng::Ref* sender) {
    if (MainScene* h = hall(this)) h->toolbar_menuSign(sender);
}

void CToolBar::menuSetting(eng::Ref* sender) {
    if (MainScene* h = hall(this)) h->toolbar_menuSetting(sender);
}

void CToolBar::menuCode(eng::Ref* sender) {
    if (MainScene* h = hall(this)) h->toolbar_menuCode(sender);
}

void CToolBar::menuHelp(eng::Ref* sender) {
    if (MainScene* h = hall(this)) h->toolbar_menuCallHelp(sender);
}

void CToolBar::menuAbout(eng::Ref* sender) {
    if (MainScene* h = hall(this)) h->toolbar_menuAbout(sender);
}
