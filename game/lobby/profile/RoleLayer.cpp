// The profile layer: its panels, the role information, the cups' row and the nickname change.
#include "game/lobby/profile/RoleLayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/StringUtils.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/session/UserManage.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/VisibleRect.h"

// Builds the profile screen from the user record held by Global and brings it up to date when the
// server data arrives. init lays out everything that the login record can fill and leaves the cup
// arrows and the nickname box hidden. onEnter registers the observers and asks for the cups, then
// for the role information a moment later. getRoleInfoCallback redraws worth and club, adds the
// edit buttons the user is entitled to and fills in the statistics. Parts that can be drawn again
// are found by tag, so a second answer replaces them instead of stacking copies.
const eng::Color3B RoleLayer::kGrey(185, 185, 185);
const eng::Color3B RoleLayer::kYellow(244, 245, 5);

namespace {

const char* const kSheet = "roleplane.plist";
const char* const kTexture = "roleplane.pvr.ccz";
const eng::Color3B kWhite(255, 255, 255);
constexpr float kWaitDelay = 1;
constexpr float kWaitTimeout = 25;
constexpr float kCupRowHeight = 120;
constexpr float kCupViewHeight = 150;

// init uses the returned sprites without a null check, so it relies on getting a sprite even for a
// name that no loaded sheet has.
eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

eng::LabelTTF* text(const std::string& value, int size, const eng::Color3B& colour, eng::Point anchor) {
    eng::LabelTTF* label = eng::LabelTTF::create(value, "Arial", size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    return label;
}

// Takes the sheet's frames out of the cache and then the texture they were cut from. A texture
// that is not cached, or a missing texture cache, is passed over.
void dropTexture(const char* sheet, const char* texture) {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* t = textures ? textures->textureForKey(texture) : nullptr) textures->removeTexture(t);
}

}  // namespace

// On success the caller gets an autoreleased layer and must add or retain it to keep it. When init
// fails, the half-built layer is deleted here, so the destructor has to cope with members that
// were not set up.
RoleLayer* RoleLayer::create(enFROM_TYPE from) {
    auto* layer = new RoleLayer(from);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

RoleLayer::~RoleLayer() {
    // Only this screen's own sheet is dropped; the club and common sheets that init also loads are
    // left in the cache.
    dropTexture(kSheet, kTexture);
    // The layer holds its own reference to the cup list, which is given back here.
    if (m_pCups) m_pCups->release();
}

// The bottom left corner of the left panel; positions in that panel are offsets from it. The panel
// is 385 wide, so it spans -493 to -108 from the screen centre and leaves a gap of 15 before the
// right panel at -93.
eng::Point RoleLayer::leftCorner() const {
    return VisibleRect::center() + eng::Point(-493, -310);
}

eng::Point RoleLayer::rightCorner() const {
    return VisibleRect::center() + eng::Point(-93, -310);
}

// The share of the level that is done, from 0 to 1, used as the horizontal scale of the bar's
// fill. 150 of 600 gives 0.25, and 900 of 600 is held at 1 so the fill cannot outgrow the bar. An
// unknown end or no experience gives 0.
float RoleLayer::expFraction(int exp, int expEnd) {
    if (expEnd <= 0 || exp <= 0) return 0;
    return std::min(1.0f, static_cast<float>(exp) / static_cast<float>(expEnd));
}

std::string RoleLayer::expText(int exp, int expEnd) {
    // An unknown level has no end to measure against: no percentage rather than a division by zero.
    if (expEnd <= 0) return "";
    // Widened before multiplying, because an int would overflow once exp passes 21474836. The
    // division drops the fraction: 2 of 3 gives "66%".
    return std::to_string(static_cast<long long>(exp) * 100 / expEnd) + "%";
}

bool RoleLayer::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // The sheets have to be loaded before the first sprite is made, since the sprites below are
    // looked up by frame name.
    for (const char* sheet : {kSheet, "club.plist", "g_common.plist"}) frames->addSpriteFramesWithFile(sheet);
    const eng::Point o = VisibleRect::center();
    const eng::Point l = leftCorner();
    const eng::Point r = rightCorner();
    const ::UserInfo* user = Global::instance()->UserInfo.get();

    eng::Sprite* frame = frameSprite("layer_0.png");
    frame->setPosition(o + eng::Point(0, 20));
    frame->setScaleX(0.96f);
    addChild(frame, 0, kTagFrame);
    if (MyMenuItemSprite* close = MyMenuItemSprite::create(frameSprite("all_close_0.png"), nullptr, nullptr,
                                                           this, menu_selector(RoleLayer::onClose))) {
        close->setAnchorPoint(eng::Point(0, 1));
        close->setScale(1.1f);
        close->setPosition(o + eng::Point(466, 322));
        AddMenuItem(close, 0, kTagClose);
    }

    // The panels are only backgrounds: their contents are added to the layer itself with higher
    // z-orders, so positions stay in layer coordinates and need the corner added.
    auto panel = [this](float width, eng::Point at) -> eng::Node* {
        eng::Scale9Sprite* p = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("roleplane_bg.png");
        if (!p) return nullptr;
        p->setContentSize(eng::Size(width, 500));
        p->setAnchorPoint(eng::Point(0, 0));
        p->setPosition(at);
        addChild(p);
        return p;
    };
    m_pLeftPanel = panel(385, l);
    m_pRightPanel = panel(585, r);
    // Returning false here makes create delete the layer, and the children added so far go with
    // it.
    if (!m_pLeftPanel || !m_pRightPanel) return false;
    eng::Sprite* title = frameSprite("roleplane_title.png");
    title->setPosition(o + eng::Point(0, 245));
    addChild(title, 5);

    // The left panel: portrait, worth and the worth title.
    eng::Sprite* portrait = frameSprite("role_" + std::to_string(user->AvatarID) + ".png");
    portrait->setAnchorPoint(eng::Point(0, 0));
    portrait->setScale(0.9f);
    portrait->setPosition(l + eng::Point(24, -7.5f));
    addChild(portrait, 1);
    eng::Sprite* plate = frameSprite("roleplane_bg2.png");
    plate->setAnchorPoint(eng::Point(0, 0));
    plate->setPosition(l + eng::Point(0, 1));
    addChild(plate, 2);
    showWorth();

    // The right panel: nickname, club, level and experience.
    eng::LabelTTF* nameCaption = text("昵　称：", 32, kWhite, eng::Point(0, 0.5f));
    nameCaption->setPosition(r + eng::Point(20, 466));
    addChild(nameCaption, 1);
    m_pNickLabel = text(user->NickName, 32, kGrey, eng::Point(0, 0.5f));
    // The value starts 150 to the right of its caption. The edit box takes over this same position
    // further down.
    m_pNickLabel->setPosition(nameCaption->getPosition() + eng::Point(150, 0));
    addChild(m_pNickLabel, 1, kTagNickLabel);
    eng::LabelTTF* clubCaption = text("俱乐部：", 32, kWhite, eng::Point(0, 0.5f));
    clubCaption->setPosition(r + eng::Point(20, 414));
    addChild(clubCaption, 1);
    showClub();

    eng::Sprite* level = frameSprite("roleplane_lv.png");
    level->setAnchorPoint(eng::Point(0, 1));
    level->setScale(1.2f);
    level->setPosition(r + eng::Point(20, 370));
    addChild(level, 1);
    // Taken after the scale and position are set, because the bounding box reflects both. The
    // number is placed against the badge as drawn, 10 to the right of its edge.
    const eng::Rect levelBox = level->boundingBox();
    if (NumberLabel* number = NumberLabel::create("number.plist", "number.pvr.ccz", "n2_")) {
        number->setNumber(user->LevelID);
        number->setAnchorPoint(eng::Point(0, 1));
        number->setScale(1.2f);
        number->setPosition(eng::Point(levelBox.getMaxX() + 10, levelBox.getMaxY() - 5));
        addChild(number, 1);
    }
    eng::Sprite* bar = frameSprite("roleplane_expproce_back.png");
    bar->setAnchorPoint(eng::Point(0, 1));
    bar->setPosition(level->getPosition() + eng::Point(120, -5));
    addChild(bar, 1);
    const int expEnd = Global::instance()->getExpEnd();
    const float fraction = expFraction(user->Exp, expEnd);
    // With no experience the fill is left out altogether instead of being added with zero width.
    if (user->Exp > 0 && fraction > 0) {
        eng::Sprite* fill = frameSprite("roleplane_expproce.png");
        fill->setAnchorPoint(eng::Point(0, 1));
        // The anchor is on the left edge, so scaling shortens the fill from the right and it keeps
        // its place at the start of the bar.
        fill->setScaleX(fraction);
        fill->setPosition(bar->getPosition() + eng::Point(3, -3.5f));
        addChild(fill, 2, kTagExpFill);
    }
    const std::string percent = expText(user->Exp, expEnd);
    if (percent.empty()) {
        eng::log("profile: level %d has no experience end; no percentage shown", user->LevelID);
    } else if (eng::LabelTTF* label = text(percent, 24, kWhite, eng::Point(0, 0.5f))) {
        const eng::Rect barBox = bar->boundingBox();
        label->setPosition(eng::Point(barBox.getMaxX() + 50, barBox.getMidY()));
        addChild(label, 2, kTagExpText);
    }

    // The cups' and the statistics' sections.
    for (const auto& section :
         {std::make_pair("roleplane_title1.png", 320), std::make_pair("roleplane_title2.png", 140)}) {
        // Each pair holds a frame name and the caption's height above the bottom of the right
        // panel.
        eng::Sprite* caption = frameSprite(section.first);
        caption->setAnchorPoint(eng::Point(0, 1));
        caption->setPosition(r + eng::Point(40, static_cast<float>(section.second)));
        addChild(caption, 1);
    }
    // Fully transparent, so just the cups placed on it are seen. It starts with no width because
    // the cups are requested only in onEnter.
    m_pCupRow = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), 0, kCupRowHeight);
    // The view is a whole number of cells wide, so no cup is cut off at the edge when the row
    // rests on a cell boundary.
    m_pCupView = MyScrollView::create(eng::Size(kVisibleCups * kCupCell, kCupViewHeight), m_pCupRow);
    if (!m_pCupRow || !m_pCupView) return false;
    m_pCupView->setDirection(MyScrollView::kDirectionHorizontal);
    m_pCupView->setItemSize(kCupCell);
    // The layer is the view's delegate and has to take part in its touch priority too; see
    // setTouchPriority.
    m_pCupView->setDelegate(this);
    m_pCupView->setPosition(r + eng::Point(40, 140));
    addChild(m_pCupView, 2);
    struct {
        const char* frame;
        eng::SEL_MenuHandler selector;
        eng::Point at, anchor;
        int tag;
    } const arrows[] = {
        {"roleplane_left.png", menu_selector(RoleLayer::onLeft), r + eng::Point(40, 200), eng::Point(1, 1),
         kTagArrowLeft},
        {"roleplane_right.png", menu_selector(RoleLayer::onRight), r + eng::Point(540, 200), eng::Point(0, 1),
         kTagArrowRight},
    };
    for (const auto& a : arrows) {
        if (MyMenuItemSprite* item =
                MyMenuItemSprite::create(frameSprite(a.frame), nullptr, nullptr, this, a.selector)) {
            item->setAnchorPoint(a.anchor);
            item->setPosition(a.at);
            // The arrows start hidden, as there is nothing to scroll to before the cups have come.
            item->setVisible(false);
            AddMenuItem(item, 0, a.tag);
        }
    }
    const char* const captions[6] = {"挑战次数：", "通关次数：", "对战局数：",
                                     "对战胜率：", "联赛局数：", "联赛胜率："};
    for (int i = 0; i < 6; ++i) {
        eng::LabelTTF* caption = text(captions[i], 24, kWhite, eng::Point(0, 0.5f));
        // The six captions fill three columns of two, going down first: i / 2 is the column and i
        // % 2 the row. For i = 3 that is column 1, row 1, at x 200 and y 25. addStatistic uses the
        // same order, so an index there must match its caption here.
        caption->setPosition(r + eng::Point(20 + 180.0f * (i / 2), 70 - 45.0f * (i % 2)));
        addChild(caption, 1);
    }

    m_pNickBox = eng::EditBox::create(
        eng::Size(250, 50), eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("roleplane_textedit.png"));
    if (!m_pNickBox) return false;
    m_pNickBox->setFont("Arial", 28);
    m_pNickBox->setFontColor(kWhite);
    m_pNickBox->setPlaceHolder(StringUtils::getStringByKey("NickName_Input_Tip"));
    m_pNickBox->setPlaceholderFontColor(eng::Color3B(0, 255, 30));
    m_pNickBox->setMaxLength(16);
    m_pNickBox->setInputMode(eng::EditBoxInputMode::SingleLine);
    m_pNickBox->setReturnType(eng::KeyboardReturnType::Done);
    m_pNickBox->setAnchorPoint(eng::Point(0, 0.5f));
    // The box lies exactly over the nickname label, with the same anchor, and stays hidden until
    // the name is edited. Only one of the two should be visible at a time.
    m_pNickBox->setPosition(m_pNickLabel->getPosition());
    m_pNickBox->setDelegate(this);
    m_pNickBox->setVisible(false);
    addChild(m_pNickBox, 6, kTagNickBox);
    return true;
}

// The worth and the worth title as the user record has them; again when the role information came.
void RoleLayer::showWorth() {
    const ::UserInfo* user = Global::instance()->UserInfo.get();
    const eng::Point l = leftCorner();
    // Removed by tag first, so a repeated call replaces the old figure. If the new one cannot be
    // made, none is shown.
    removeChildByTag(kTagWorth, true);
    if (RolePrice* worth = RolePrice::create(user->Price)) {
        worth->setAnchorPoint(eng::Point(0.5f, 1));
        worth->setPosition(l + eng::Point(192, 120));
        addChild(worth, 3, kTagWorth);
    }
    const std::string title = "worthtitle_" + std::to_string(user->PriceID) + ".png";
    // An item already there changes its picture only: it may be under the finger.
    if (auto* shown = dynamic_cast<eng::MenuItemSprite*>(MenuItem(kTagWorthTitle))) {
        shown->setNormalImage(frameSprite(title));
        return;
    }
    if (MyMenuItemSprite* worthTitle = MyMenuItemSprite::create(frameSprite(title), nullptr, nullptr, this,
                                                                menu_selector(RoleLayer::onShowInfo),
                                                                menu_selector(RoleLayer::onHideInfo))) {
        worthTitle->setAnchorPoint(eng::Point(0.5f, 0));
        worthTitle->setScale(0.7f);
        worthTitle->setPosition(l + eng::Point(192, 10));
        AddMenuItem(worthTitle, 10, kTagWorthTitle);
    }
}

// The club's name (or that there is none) and, opened from the hall, the way to its page or to joining one.
void RoleLayer::showClub() {
    const ::UserInfo* user = Global::instance()->UserInfo.get();
    const eng::Point at = rightCorner() + eng::Point(20, 414);
    // A club number of zero or less means that the user belongs to no club.
    const bool inClub = user->ClubID > 0;
    removeChildByTag(kTagClubName, true);
    if (eng::LabelTTF* club = text(inClub ? Club::instance()->getClubName(user->ClubID) : "尚未加入", 32,
                                   kGrey, eng::Point(0, 0.5f))) {
        club->setPosition(at + eng::Point(150, 0));
        addChild(club, 1, kTagClubName);
    }
    // Opened from anywhere else, the layer shows the club's name without a button.
    if (m_eFrom != FROM_TYPE_LOBBY) return;
    const char* button = inClub ? "roleplane_into_0.png" : "roleplane_add_0.png";
    if (auto* shown = dynamic_cast<eng::MenuItemSprite*>(MenuItem(kTagClub))) {
        // Only the picture changes between entering and joining. The item keeps its handler, so
        // onIntoClub serves both cases and must tell them apart itself.
        shown->setNormalImage(frameSprite(button));
        return;
    }
    if (MyMenuItemSprite* into = MyMenuItemSprite::create(frameSprite(button), nullptr, nullptr, this,
                                                          menu_selector(RoleLayer::onIntoClub))) {
        into->setAnchorPoint(eng::Point(0, 0.5f));
        into->setPosition(at + eng::Point(420, 0));
        AddMenuItem(into, 5, kTagClub);
    }
}

// The edit box and the cup view are given the priority separately from the base layer. The null
// checks allow a call that comes before init has made them.
void RoleLayer::setTouchPriority(int priority) {
    BaseLayer::setTouchPriority(priority);
    if (m_pNickBox) m_pNickBox->setTouchPriority(priority);
    if (m_pCupView) m_pCupView->setTouchPriority(priority);
}

void RoleLayer::onEnter() {
    BaseLayer::onEnter();
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    // The observers are registered before anything is requested, so an answer cannot arrive
    // unheard. Each string has to match the name the answer is posted under, since the compiler
    // does not check it.
    nc.addObserver(this, &RoleLayer::getRoleInfoCallback, "RoleLayer::getRoleInfoCallback");
    nc.addObserver(this, &RoleLayer::getCupListCallback, "RoleLayer::getCupListCallback");
    nc.addObserver(this, &RoleLayer::updateNickNameCallback, "RoleLayer::updateNickNameCallback");
    UserManage::instance()->getUserCup();
    // The role information is asked for by a timer and not inside onEnter, so the request and its
    // waiting sign start once the layer has entered.
    scheduleOnce(schedule_selector(RoleLayer::onLoad_getRoleInfo), 0.01f);
}

void RoleLayer::onExit() {
    // Undoes the registration of onEnter. Without it a later answer would still be delivered to a
    // layer that has left the screen or been destroyed.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    BaseLayer::onExit();
}

void RoleLayer::onLoad_getRoleInfo(float) {
    UserManage::instance()->getRoleInfo();
    // The waiting sign is taken down by getRoleInfoCallback; if no answer comes, the timeout given
    // here applies. No callback is passed for it.
    showWaitingProcess(kWaitDelay, kWaitTimeout, nullptr);
}

// Shows one of the six statistics, index 0 to 5. Each has its own tag counted up from
// kTagStatFirst, so those tags have to stay free for it, and a new value replaces the old label.
void RoleLayer::addStatistic(int index, const std::string& value) {
    removeChildByTag(kTagStatFirst + index, true);
    eng::LabelTTF* label = text(value, 24, kGrey, eng::Point(0, 0.5f));
    if (!label) return;
    // Same grid as the captions in init, moved right to stand after them: index 3 lands at x 314
    // and y 25, beside the caption at x 200. The column step is 182 here and 180 there.
    label->setPosition(rightCorner() + eng::Point(132 + 182.0f * (index / 2), 70 - 45.0f * (index % 2)));
    addChild(label, 1, kTagStatFirst + index);
}

void RoleLayer::getRoleInfoCallback(eng::Ref*) {
    // Comes first, so the waiting sign is gone before the panels are redrawn.
    hideWaitingProcess(false);
    // The role information may name another club, worth or title than the login record the layer was
    // built from.
    showWorth();
    showClub();
    const ::UserInfo* user = Global::instance()->UserInfo.get();
    const eng::Point l = leftCorner();
    const eng::Point r = rightCorner();
    // The avatar can be changed only from the lobby and while changes are left. The test of
    // m_pEditRole keeps a second answer from adding the button again.
    if (m_eFrom == FROM_TYPE_LOBBY && user->LeftAvatarCount > 0 && !m_pEditRole) {
        m_pEditRole = MyMenuItemSprite::create(frameSprite("roleplane_edit_role0.png"), nullptr, nullptr,
                                               this, menu_selector(RoleLayer::onEditRole));
        if (m_pEditRole) {
            m_pEditRole->setAnchorPoint(eng::Point(0, 0.5f));
            m_pEditRole->setPosition(l + eng::Point(14, 466));
            AddMenuItem(m_pEditRole, 5, kTagEditRole);
        }
    }
    // Unlike the avatar button, this one does not depend on where the layer was opened from. Both
    // name buttons are made together, once, when the user still has a name change left.
    if (user->LeftNameCount > 0 && !m_pEditName) {
        m_pEditName = MyMenuItemSprite::create(frameSprite("roleplane_edit_0.png"), nullptr, nullptr, this,
                                               menu_selector(RoleLayer::onEditNickName));
        m_pNameSure = MyMenuItemSprite::create(frameSprite("roleplane_sure_0.png"), nullptr,
                                               frameSprite("roleplane_sure_2.png"), this,
                                               menu_selector(RoleLayer::onEditNickNameSure));
        for (auto item :
             {std::make_pair(m_pEditName, kTagEditName), std::make_pair(m_pNameSure, kTagNameSure)}) {
            // Either button may have failed to be created; the other is still added.
            if (!item.first) continue;
            item.first->setAnchorPoint(eng::Point(0, 0.5f));
            // Edit and confirm share one spot, so they have to take turns being visible; confirm
            // starts hidden.
            item.first->setPosition(r + eng::Point(440, 468));
            AddMenuItem(item.first, 5, item.second);
        }
        if (m_pNameSure) m_pNameSure->setVisible(false);
    }
    // The order follows the caption list in init: challenges, clears, then games and win rate for
    // ordinary matches and for the league. The two rates are already text in the user record and
    // are shown as they stand.
    addStatistic(0, std::to_string(user->ChallengeCount));
    addStatistic(1, std::to_string(user->ClearCount));
    addStatistic(2, std::to_string(user->TotalBout));
    addStatistic(3, user->WinRate);
    addStatistic(4, std::to_string(user->LgBout));
    addStatistic(5, user->LgWinRate);
}
