// The tutorial tip: the broker beside a speech board with a title and a text, and either one or
// two captioned buttons or one circle button made from a picture with a pointing hand on it.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "game/ui/BaseLayer.h"

class CRichColorLabel;
class MyMenuItemSprite;

enum enBROKER_POSITION { BROKER_LEFT = 0, BROKER_RIGHT = 1 };

class GuideLayer : public BaseLayer {
public:
    // Two-button form; an unset action makes no button.
    static GuideLayer* create(enBROKER_POSITION side, CRichColorLabel* title, CRichColorLabel* text,
                              SEL_DialogHandler leftAction, SEL_DialogHandler rightAction,
                              const char* leftCaption, const char* rightCaption);
    // Picture form: the picture becomes a circle button with the pointing hand on it.
    static GuideLayer* create(enBROKER_POSITION side, CRichColorLabel* title, CRichColorLabel* text,
                              eng::Sprite* picture, SEL_DialogHandler circleAction, const char* caption);

    void setBrokerPosition(const eng::Point& p);
    void setBrokerPositionOffset(const eng::Point& offset);
    eng::Point getBrokerPosition() const { return m_tBroker; }

    // Each closes the guide, then runs its action on the layer that opened it with (sender, 0).
    void onLeftClick(eng::Ref* sender);
    void onRightClick(eng::Ref* sender);
    void onCircleClick(eng::Ref* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    bool baseKeyBackClicked() override { return false; }

    eng::Sprite* getBroker() const { return m_pBroker; }
    eng::Sprite* getBoard() const { return m_pBoard; }
    MyMenuItemSprite* getLeftButton() const { return m_pLeft; }
    MyMenuItemSprite* getRightButton() const { return m_pRight; }
    MyMenuItemSprite* getCircleButton() const { return m_pCircle; }
    eng::Node* getHand() const { return m_pHand; }

    // Set right after creation: only a button closes the guide.
    bool m_bKeepOpen = false;

    using BaseLayer::init;

protected:
    bool initCommon(enBROKER_POSITION side, CRichColorLabel* title, CRichColorLabel* text);
    void click(eng::Ref* sender, SEL_DialogHandler action);

    eng::Point m_tBroker;
    enBROKER_POSITION m_eSide = BROKER_LEFT;
    CRichColorLabel* m_pTitle = nullptr;
    CRichColorLabel* m_pText = nullptr;
    SEL_DialogHandler m_pfnLeft = nullptr;
    SEL_DialogHandler m_pfnRight = nullptr;
    bool m_bCircle = false;
    SEL_DialogHandler m_pfnCircle = nullptr;
    eng::Sprite* m_pPicture = nullptr;
    MyMenuItemSprite* m_pLeft = nullptr;
    MyMenuItemSprite* m_pRight = nullptr;
    MyMenuItemSprite* m_pCircle = nullptr;
    eng::Node* m_pHand = nullptr;
    eng::Sprite* m_pBroker = nullptr;
    eng::Sprite* m_pBoard = nullptr;
    std::string m_strLeftCaption;
    std::string m_strRightCaption;
};

// The pulsing light with the pointing hand.
class GuideHand : public eng::Sprite {
public:
    static GuideHand* create();
    bool init() override;
};

// A bobbing tap marker that screens place themselves.
class GuideClick : public eng::Sprite {
public:
    static GuideClick* create();
    bool init() override;
};
