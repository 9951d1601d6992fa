// Tab buttons.
#include "game/ui/CTab.h"

#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace {
// Makes the picture buttons of a tab row; the row tells them when they are chosen, and the kinds
// differ in how they show it. The create functions run the matching Init and hand out an
// autoreleased tab, or null when Init fails. Each Init gathers its pictures and ends up in
// initPictures, which refuses a missing normal picture. CTabRank shows selection by changing its
// picture and disabling itself, CTabDrug by adding a mark as a child.
template <typename T, typename... Args>
T* made(Args... args) {
    T* tab = new T();
    if (!tab->Init(args...)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}
}  // namespace

CTab* CTab::create(const char* normalFrame, const char* selectedFrame) {
    return made<CTab>(normalFrame, selectedFrame);
}

bool CTab::initPictures(eng::Node* normal, eng::Node* selected, eng::Node* disabled) {
    return normal && MyMenuItemSprite::init(normal, selected, disabled, nullptr, nullptr, nullptr);
}

bool CTab::Init(const char* normalFrame, const char* selectedFrame) {
    eng::Sprite* normal = eng::Sprite::createWithSpriteFrameName(normalFrame ? normalFrame : "");
    eng::Sprite* selected =
        selectedFrame && *selectedFrame ? eng::Sprite::createWithSpriteFrameName(selectedFrame) : nullptr;
    return initPictures(normal, selected, nullptr);
}

void CTab::setSelected(bool) {}

void CTab::SetUsing(int) {}

CTabRank* CTabRank::create(const char* framePrefix, float widthScale) {
    return made<CTabRank>(framePrefix, widthScale);
}

bool CTabRank::Init(const char* framePrefix, float widthScale) {
    std::string prefix = framePrefix ? framePrefix : "";
    auto picture = [&](const char* back, const std::string& caption, float lift) -> eng::Node* {
        eng::Scale9Sprite* s = eng::Scale9Sprite::createWithSpriteFrameName(back);
        if (!s) return nullptr;
        eng::Size size = s->getContentSize();
        s->setContentSize(eng::Size(widthScale * size.width, size.height));
        eng::Sprite* text = eng::Sprite::createWithSpriteFrameNameOrEmpty(caption);
        // The back is widened before this, so the caption is centred on the final size: a 100 by
        // 60 frame at scale 1.5 becomes 150 by 60, and a lift of -6 puts the caption at (75, 24).
        text->setPosition(s->getContentSize().width / 2, s->getContentSize().height / 2 + lift);
        s->addChild(text);
        return s;
    };
    eng::Node* normal = picture("tab_normal.png", prefix + "normal.png", -6);
    eng::Node* selected = picture("tab_select.png", prefix + "select.png", -4);
    // A node can have one parent, so the disabled look needs its own copy. It repeats the select
    // pictures because a selected tab is disabled and must still look selected.
    eng::Node* disabled = picture("tab_select.png", prefix + "select.png", -4);
    return initPictures(normal, selected, disabled);
}

void CTabRank::setSelected(bool sel) {
    if (sel) {
        selected();
        setEnabled(false);
    } else {
        unselected();
        setEnabled(true);
    }
}

CTabDrug* CTabDrug::create(int drugIndex, const tagDRUG_INFO* info) {
    CTabDrug* tab = new CTabDrug();
    // Without info the tab keeps the zeros of the member's initializer. The tab holds its own
    // copy, so info need not outlive this call.
    if (info) tab->m_tInfo = *info;
    std::string frame = "g_game_heal_drug" + std::to_string(drugIndex) + ".png";
    if (!tab->Init(frame.c_str())) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

bool CTabDrug::Init(const char* frameName) {
    if (!CTab::Init(frameName, "")) return false;
    if (normal_) {
        eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_heal_drug_back.png");
        back->setPosition(normal_->getContentSize().width / 2, normal_->getContentSize().height / 2);
        normal_->addChild(back, -1);
    }
    return true;
}

void CTabDrug::setSelected(bool sel) {
    if (sel) {
        // Selecting twice keeps the one mark; a second would outlive the deselection, which
        // removes a single child by this tag.
        if (getChildByTag(kTagMark)) return;
        eng::Sprite* mark = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_heal_select.png");
        mark->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(mark, 0, kTagMark);
    } else {
        removeChildByTag(kTagMark, true);
    }
}
