// The profile: portrait, worth and the way to the next worth title, nickname (changed once), club,
// level and experience, the cups won in a scrolling row with a tip each, and the play statistics.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/EditBox.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/widgets/MyScrollView.h"

namespace eng {
class Array;
class LabelTTF;
class LayerColor;
class MenuItem;
}  // namespace eng
class CCMyMenu;
class CPlayerCupInfo;

// The worth caption with the worth in thousands.
class RolePrice : public eng::Sprite {
public:
    static RolePrice* create(int worth);
    virtual bool init(int worth);
    using eng::Sprite::init;
};

// A cup with the count badge (the badge only for a cup won).
class CupSprite : public eng::Sprite {
public:
    static CupSprite* create(CPlayerCupInfo* cup);
    virtual bool init(CPlayerCupInfo* cup);
    using eng::Sprite::init;
};

// The tip of a pressed cup: picture, name, worth award and description.
class CupTipSprite : public eng::Sprite {
public:
    static CupTipSprite* create(CPlayerCupInfo* cup);
    virtual bool init(CPlayerCupInfo* cup);
    using eng::Sprite::init;
};

// The tip of the worth title: the worth and what reaches the next title.
class PriceTipSprite : public eng::Sprite {
public:
    enum { kTagLines = 1 };
    static PriceTipSprite* create();
    bool init() override;
    // The text of each rich-text line from the top, as shown.
    std::string lineText(int line) const;
};

class RoleLayer : public BaseLayer, public eng::EditBoxDelegate, public MyScrollViewDelegate {
public:
    enum {
        kTagFrame = 2000,
        kTagNickBox = 2002,
        kTagArrowLeft = 2007,
        kTagArrowRight = 2008,
        kTagEditRole = 2009,
        kTagEditName = 2010,
        kTagNameSure = 2011,
        kTagClub = 2012,
        kTagClose = 2013,
        kTagExpFill = 2014,
        kTagExpText = 2015,
        kTagNickLabel = 2016,
        kTagWorth = 2017,
        kTagClubName = 2018,
        kTagStatFirst = 2020,  // the six statistics values, 2020..2025
        kTagCupFirst = 10000,  // + cup index
        kTagCupTip = 10100,
        kTagWorthTitle = 10101,
        kTagPriceTip = 10102,
    };
    static constexpr float kCupCell = 125;
    static constexpr int kVisibleCups = 4;
    static const eng::Color3B kGrey;
    static const eng::Color3B kYellow;
    static constexpr const char* kRenameOnce = "昵称只能修改一次，确定修改吗？";

    static RoleLayer* create(enFROM_TYPE from);
    explicit RoleLayer(enFROM_TYPE from) : m_eFrom(from) {}
    ~RoleLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void setTouchPriority(int priority) override;

    void getRoleInfoCallback(eng::Ref* object);
    void getCupListCallback(eng::Ref* object);
    void updateNickNameCallback(eng::Ref* object);
    void onLoad_getRoleInfo(float dt);

    void onClose(eng::Ref* sender);
    void onIntoClub(eng::Ref* sender);
    void onEditRole(eng::Ref* sender);
    void onEditNickName(eng::Ref* sender);
    void onEditNickNameSure(eng::Ref* sender);
    void onEditNameOk(eng::Ref* sender, unsigned int how);
    void onEditNameCancel(eng::Ref* sender, unsigned int how);
    void onLeft(eng::Ref* sender);
    void onRight(eng::Ref* sender);
    void onShowCup(eng::Ref* sender);
    void onHideCup(eng::Ref* sender);
    void onShowInfo(eng::Ref* sender);
    void onHideInfo(eng::Ref* sender);
    void clearClubCache();

    void editBoxReturn(eng::EditBox* box) override;
    void endScrollViewDidScroll(MyScrollView* view) override;
    void scrollViewDidScroll(MyScrollView* view) override;
    void scrollViewDidZoom(MyScrollView*) override {}

    // The experience shown for a level's end: the bar's fill (0..1) and the percentage text, empty for an
    // unknown level (an end of 0).
    static float expFraction(int exp, int expEnd);
    static std::string expText(int exp, int expEnd);

    // State for tests.
    enFROM_TYPE getFrom() const { return m_eFrom; }
    MyScrollView* getCupView() const { return m_pCupView; }
    eng::EditBox* getNickBox() const { return m_pNickBox; }
    eng::LabelTTF* getNickLabel() const { return m_pNickLabel; }
    eng::MenuItem* getEditRole() const { return m_pEditRole; }
    eng::MenuItem* getEditName() const { return m_pEditName; }
    eng::MenuItem* getNameSure() const { return m_pNameSure; }
    eng::Node* getLeftPanel() const { return m_pLeftPanel; }
    eng::Node* getRightPanel() const { return m_pRightPanel; }
    eng::Array* getCups() const { return m_pCups; }
    int getCupCount() const { return m_nCupCount; }
    CCMyMenu* getCupMenu() const { return m_pCupMenu; }

    using BaseLayer::init;

protected:
    void updateArrows();
    void showWorth();
    void showClub();
    void addStatistic(int index, const std::string& value);
    eng::Point leftCorner() const;
    eng::Point rightCorner() const;

    const float m_fCellWidth = kCupCell;
    CCMyMenu* m_pCupMenu = nullptr;
    eng::LayerColor* m_pCupRow = nullptr;
    MyScrollView* m_pCupView = nullptr;
    float m_fTipOffset = 0, m_fTipX = 0;
    enFROM_TYPE m_eFrom = FROM_TYPE_LOBBY;
    eng::EditBox* m_pNickBox = nullptr;
    eng::LabelTTF* m_pNickLabel = nullptr;
    eng::MenuItem* m_pEditRole = nullptr;
    eng::MenuItem* m_pEditName = nullptr;
    eng::MenuItem* m_pNameSure = nullptr;
    eng::Node* m_pLeftPanel = nullptr;
    eng::Node* m_pRightPanel = nullptr;
    eng::Array* m_pCups = nullptr;  // retained
    int m_nCupCount = 0;
};
