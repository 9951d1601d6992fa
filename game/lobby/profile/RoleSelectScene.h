// The portrait carousel: eight roles on a turning ring; without a role it creates the role with a
// nickname (a random one proposed by the service), with one it changes the portrait.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/EditBox.h"
#include "game/lobby/profile/RoleRing.h"
#include "game/ui/BaseScene.h"

namespace eng {
class LayerColor;
class MenuItem;
class Scene;
}  // namespace eng

// One carousel card: the portrait on its card, the role's name and an overlay that darkens it.
class RoleItem : public eng::Sprite {
public:
    static RoleItem* create(int roleId);
    virtual bool init(int roleId);
    // The overlay's opacity (0: not darkened).
    void setOpacity(int opacity);
    int GetRoleID() const { return m_nRoleID; }
    eng::LayerColor* getOverlay() const { return m_pOverlay; }

    using eng::Sprite::init;
    using eng::Sprite::setOpacity;

protected:
    int m_nRoleID = 0;
    eng::LayerColor* m_pOverlay = nullptr;
};

// A tap zone of the carousel, in screen points.
using ItemCCPInfo = rolering::Zone;

class RoleSelectScene : public BaseScene, public eng::EditBoxDelegate {
public:
    enum {
        kTagItemFirst = rolering::kFirstItemTag,  // items 2000..2007
        kTagArrowLeft = 2008,
        kTagArrowRight = 2009,
        kTagChange = 2010,
        kTagStart = 2011,
        kTagCancel = 2012,
        kTagConfirm = 2013,
        kTagNameBox = 2014,
        kTagStar = 2015,
        kTagTitle = 2016,
    };
    static constexpr float kStepSeconds = 0.2f;
    static constexpr float kReturnDelay = 1.2f;
    static constexpr const char* kSameRole = "和原角色相同, 修改失败";

    static eng::Scene* scene();
    static RoleSelectScene* create();
    ~RoleSelectScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    bool baseKeyBackClicked() override;
    // A change that never got its answer (no response, or none in time) leaves the buttons usable again.
    void waitingTimeout() override;
    void checkNetworkFailureCallback(eng::Ref* object) override;
    void editBoxReturn(eng::EditBox*) override {}

    void getRandomNickNameCallback(eng::Ref* object);
    void createRoleNickNameCallback(eng::Ref* object);
    void updateRoleCallback(eng::Ref* object);

    void onArrowLeftClicked(eng::Ref* sender);
    void onArrowRightClicked(eng::Ref* sender);
    void onChangeClicked(eng::Ref* sender);
    void onStartClicked(eng::Ref* sender);
    void onOKClicked(eng::Ref* sender);
    void onCancelClicked(eng::Ref* sender);

    void bind(int part);
    int getCurrRomeID();
    int getMoveCount(eng::Point p) const;
    void BTN_EnableOKCancel(bool enabled);
    void ReturnToMainScene(float dt);

    // State for tests.
    bool isCreateMode() const { return m_bCreate; }
    bool isNameAsked() const { return m_bRandomAsked; }
    int getFrameCount() const { return m_nFrames; }
    eng::EditBox* getNameBox() const { return m_pNameBox; }
    RoleItem* getItem(int tag) const;
    eng::Sprite* getStar() const { return m_pStar; }
    const ItemCCPInfo* getZones() const { return m_zones; }
    float getCentreX() const { return m_fCx; }
    float getCentreY() const { return m_fCy; }

    using BaseScene::init;
    using BaseScene::onEnter;

protected:
    void placeStar();
    void backToHall();

    eng::EditBox* m_pNameBox = nullptr;
    ItemCCPInfo m_zones[5];
    eng::Point m_tStart;
    eng::Sprite* m_pStar = nullptr;
    bool m_bRandomAsked = false;  // the player asked for a name and waits for it
    int m_nFrames = 0;
    bool m_bAskAtRest = false;  // ask for a name when the ring comes to rest
    bool m_bTouchIgnored = false;
    bool m_bCreate = false;
    float m_fCx = 0, m_fCy = 0;
};
