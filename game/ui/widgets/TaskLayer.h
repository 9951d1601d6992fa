// The daily task panel: the broker's story in a bubble, the task with its place highlighted, the
// progress, the rewards, and the go, claim and quick-complete buttons.
#pragma once

#include <string>

#include "game/ui/BaseLayer.h"

class CRichColorLabel;
class MyMenuItemSprite;
namespace eng {
class LabelTTF;
class Scale9Sprite;
class Sprite;
}  // namespace eng

class TaskLayer : public BaseLayer {
public:
    enum {
        kTagBoard = 2000,
        kTagBroker = 2001,
        kTagBubble = 2002,
        kTagBubbleText = 2003,
        kTagTaskText = 2004,
        kTagRewardCaption = 2005,
        kTagRewards = 2006,
        kTagGo = 2007,
        kTagClaim = 2008,
        kTagQuick = 2009,
        kTagQuickPrice = 2010,
    };
    enum { kRequestClaim = 1, kRequestQuick = 2 };
    static const eng::Color3B kTextColour, kNameColour, kDoneColour;

    static TaskLayer* create();
    bool init() override;

    bool HaveTask() const;
    // 0: not offered (done, or no price); 1: too few diamonds; 2: affordable.
    int ValidateQuickComplete() const;
    void Reset();
    void UpdateTaskInfo();
    // Whether the panel shows the web service's task rather than its loading icon.
    bool IsTaskLoaded() const { return m_bTaskLoaded; }

    virtual void OnBtnTaskGo(eng::Ref* sender);
    virtual void OnBtnTaskComplete(eng::Ref* sender);
    virtual void OnBtnTaskQuickComplete(eng::Ref* sender);

    void HTTP_Received(eng::HttpClient* client, eng::HttpResponse* response) override;
    void HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // The story line for the bubble and the place names, as the panel shows them (tests).
    static std::string BubbleText(bool haveTask, const char* story, bool done, int scene);
    static const char* SceneName(int scene);

    using BaseLayer::init;

protected:
    eng::Point m_tOrigin;  // the broker's position; the layout is measured from it
    eng::Sprite* m_pBoard = nullptr;
    eng::Sprite* m_pBroker = nullptr;
    eng::Scale9Sprite* m_pBubble = nullptr;
    eng::LabelTTF* m_pBubbleText = nullptr;
    CRichColorLabel* m_pTaskText = nullptr;
    eng::LabelTTF* m_pRewardCaption = nullptr;
    MyMenuItemSprite* m_pGo = nullptr;
    MyMenuItemSprite* m_pClaim = nullptr;
    MyMenuItemSprite* m_pQuick = nullptr;
    bool m_bTaskLoaded = false;
};
