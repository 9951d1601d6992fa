// The coach screen: the user's coaches in one list on the left and four tabs on the right — the
// detail page (luck values, talents, firing, capacity), merging three coaches, strengthening a
// legendary coach and the lucky draw. The tabs are split into files of their own: CoachLayer.cpp
// (frame, list, tabs, replies), CoachLayerDetail.cpp, CoachLayerMerge.cpp, CoachLayerStreng.cpp and
// CoachLayerDraw.cpp.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "game/lobby/coach/CoachDrawStrip.h"
#include "game/lobby/coach/LearnListener.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/widgets/MyScrollView.h"

namespace eng {
class Array;
class LabelTTF;
class Layer;
class MenuItem;
class Node;
class Sprite;
}  // namespace eng
class CaochMoveInfo;
class CapacityInfo;
class CCMyMenu;
class CCoachInfo;
class CMenuLayer;
class CoachALLAvatar;
class CoachItem;
class CTalentInfo;
class HttpCallBackInfo;
class MenuCoach;
class RectLayer;

class CoachLayer : public BaseLayer, public MyScrollViewDelegate, public LearnListener {
public:
    // Tags of the screen's children. Each page has its own children, so the pages reuse values.
    enum {
        // The tabs in the layer's own menu; a tab's tag is also its page's key.
        kTabDetail = 2002,
        kTabMerge = 2003,
        kTabStreng = 2004,
        kTabDraw = 2005,
        // List items are this + their index in the coach list.
        kTagListItemFirst = 2002,

        // Detail page.
        kTagDetailCard = 2006,
        kTagDetailName = 2007,
        kTagDetailNameLight = 2008,
        kTagDetailQuality = 2010,
        kTagRecoverTip = 2011,
        kTagRecoverValue = 2012,
        kTagRecoverBonus = 2013,
        kTagRecoverLine = 2014,
        kTagDoubleTip = 2021,
        kTagDoubleValue = 2022,
        kTagDoubleBonus = 2023,
        kTagDoubleLine = 2024,
        kTagTalentLight = 2031,
        kTagTalentCellFirst = 2032,     // 2032 to 2038
        kTagTalentSparkleFirst = 2041,  // 2041 to 2047
        kTagFireButton = 2049,
        kTagMergeButton = 2050,
        kTagStrengButton = 2051,

        // Merge page.
        kTagJoinSort = 2053,
        kSlotMain = 2054,
        kSlotMaterial1 = 2055,
        kSlotMaterial2 = 2056,
        kTagJoinMainCaption = 2057,
        kTagJoinChildCaption1 = 2058,
        kTagJoinChildCaption2 = 2059,
        kTagSlotCardFirst = 2060,  // the card of slot 2054 + i is 2060 + i
        kTagJoinCost = 2063,
        kTagJoinMedalBoard = 2064,
        kTagJoinMedal = 2065,
        kTagJoinButton = 2066,
        kTagJoinLightning = 2067,
        kTagJoinAnimation = 2068,

        // Strengthen page (the slot frames, captions, cost, medal, button and animation take the
        // merge page's values on their own page).
        kTagStrengMainCaption = 2057,
        kTagStrengChildCaption = 2058,
        kTagStrengCost = 2063,
        kTagStrengBase = 2064,
        kTagStrengMedal = 2065,
        kTagStrengButtonOnPage = 2066,
        kTagStrengAnimation = 2067,
        kTagStrengProperty = 2069,
        kTagRecoverCaption = 2079,  // caption, value, bonus, arrow: 2079 to 2082
        kTagRecoverPreview = 2080,
        kTagRecoverPreviewBonus = 2081,
        kTagRecoverArrow = 2082,
        kTagDoubleCaption = 2089,  // 2089 to 2092
        kTagDoublePreview = 2090,
        kTagDoublePreviewBonus = 2091,
        kTagDoubleArrow = 2092,

        // On the layer: the strengthen rule panel with its four lines, and every tutorial step.
        kTagRulePanel = 2170,
        kTagRuleLineFirst = 2171,  // 2171 to 2174
        kTagGuide = 2170,
    };
    // The draw's states.
    enum { kDrawIdle = 0, kDrawSpinning = 1, kDrawFinished = 2 };

    static constexpr int kListWidth = 333;
    static constexpr float kCellSize = 150;
    static constexpr int kMaxTalentCells = 7;
    static constexpr float kLoadDelay = 0.2f;
    // The draw strip's step: every 0.01 s of real time, however many steps fit into a frame.
    static constexpr float kDrawStepSeconds = 0.01f;
    static constexpr float kDrawCell = 166.5f;

    static CoachLayer* create();
    CoachLayer();
    ~CoachLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void setTouchPriority(int priority) override;

    // MyScrollViewDelegate: the list needs none of its notices.
    void endScrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidZoom(MyScrollView*) override {}
    // LearnListener: the detail page is rebuilt.
    void LearnSuccess(CTalentInfo* talent) override;

    // The list. For each non-zero id the list item of the coach with that CoachID is stored through
    // the matching out pointer and hidden.
    void bindCoachList(MenuCoach** out1 = nullptr, int id1 = 0, MenuCoach** out2 = nullptr, int id2 = 0,
                       MenuCoach** out3 = nullptr, int id3 = 0);
    // Null keeps the current coach; without one the detail page is hidden.
    void bindCoachInfo0(CCoachInfo* coach, bool guide);
    // Null for an index < 0 or past the end.
    CCoachInfo* getCoachListInfo(int index) const;
    void clearSelected();
    void bindSelected();
    // Enables the list items for a tab, with the coach already chosen on it (or none).
    void bindEnabled(int tab, CCoachInfo* reference);
    void onTabSelected(eng::Ref* sender);
    void onTabSelectedTag(int tag);
    void sortCoachList();
    void createTalentLearnAni(eng::Point at, int index);
    void stopTalentLearnAni(int index);
    // Scrolls the list so that its content offset is (0, y).
    void scrollListTo(float y);
    // Scrolls the list so that its first row is the window's top row.
    void scrollListToTop();

    // The frame's and the detail page's handlers.
    void onClose(eng::Ref* sender);
    void onSelectCoachInfo(eng::Ref* sender);
    void onSellCoach(eng::Ref* sender);
    void sellCoachSure(eng::Ref* sender, unsigned int how);
    void sellCoachCancel(eng::Ref* sender, unsigned int how);
    void onAddCapacity(eng::Ref* sender);
    void addCapacitySure(eng::Ref* sender, unsigned int how);
    void addCapacityCancel(eng::Ref* sender, unsigned int how);
    void onAddCoach(eng::Ref* sender);
    // The OK of every dialog about missing medals: the medal shop.
    void onOpenShop(eng::Ref* sender, unsigned int how);
    void onTalentLearn(eng::Ref* sender);
    void onJoinCoachBtn(eng::Ref* sender);
    void onStrengCoachBtn(eng::Ref* sender);
    // The talent guide (0, 1) and the merge guide's first and closing steps (2, 3).
    void onGuide_0(eng::Ref* sender, unsigned int how);
    void onGuide_1(eng::Ref* sender, unsigned int how);
    void onGuide_2(eng::Ref* sender, unsigned int how);
    void onGuide_3(eng::Ref* sender, unsigned int how);
    void MyInitLoad(float dt);

    // Replies of the coach and shop services.
    void getCapacityInfoCallback(eng::Ref* object);
    void increaseCapacityCallback(eng::Ref* object);
    void getCoachListCallback(eng::Ref* object);
    void buyCoachSuccessCallback(eng::Ref* object);
    void sellCoachCallback(eng::Ref* object);
    void joinCoachCallback(eng::Ref* object);
    void strengCoachCallback(eng::Ref* object);

    // Merge page (CoachLayerMerge.cpp).
    void bindCoachInfo1();
    CaochMoveInfo* getJoinCaochMoveInfo(int slotTag) const;
    int getAddJoinCoachIndex() const;
    void addJoinCoach(MenuCoach* item);
    // Takes the coach whose slot card holds the point (world coordinates) out; false when none.
    bool removeJoinCoachAt(const eng::Point& point);
    void bindHtBtn();
    void onHtCoach(eng::Ref* sender);
    void onHtCoachSure(eng::Ref* sender, unsigned int how);
    void createJoinAni(float dt);
    void createJoinAni2(float dt);
    void stopJoinAni(float dt);
    void stopJoinAni2(float dt);
    void stopJoinAniDelay(float dt);
    void onGuideJoin_1(eng::Ref* sender, unsigned int how);
    void onGuideJoin_2(eng::Ref* sender, unsigned int how);
    void onGuideJoin_3(eng::Ref* sender, unsigned int how);
    void onGuideJoin_4(eng::Ref* sender, unsigned int how);
    // The merge guide's first step, proposed by the list reply.
    void startJoinGuide();

    // Strengthen page (CoachLayerStreng.cpp).
    void bindCoachInfo2();
    CaochMoveInfo* getStrengCaochMoveInfo(int slotTag) const;
    int getAddStrengCoachIndex() const;
    void addStrengCoach(MenuCoach* item);
    bool removeStrengCoachAt(const eng::Point& point);
    void bindStrengBtn();
    void onStrengCoach(eng::Ref* sender);
    void onStrengCoachSure(eng::Ref* sender, unsigned int how);
    void createStrengAni(float dt);
    void stopStrengAni(float dt);
    void stopStrengAniDelay(float dt);
    void onShowRule(eng::Ref* sender);
    void onHideRule(eng::Ref* sender);

    // Draw page (CoachLayerDraw.cpp).
    void bindCoachInfo3();
    void resetTest();
    void onTest(eng::Ref* sender);
    // Runs as many strip steps as 0.01 s fit into dt, carrying the rest to the next frame.
    void updateTg(float dt);
    // One strip step of 0.01 s.
    void stepTg();
    void onGoto1(eng::Ref* sender);
    void onGoto2(eng::Ref* sender);
    void onGoto3(eng::Ref* sender);
    // The draw tab's part of "CoachLayer::buyCoachSuccessCallback" (a success is already in the list).
    void bindDrawResult(HttpCallBackInfo* info);
    // The waiting overlay of a draw timed out: the draw ends as failed.
    void waitingTimeout() override;
    // Tests seed the strip's qualities; otherwise each strip seeds from the clock.
    void setDrawSeed(long seed) {
        m_lDrawSeed = seed;
        m_bDrawSeeded = true;
    }

    // Both slot lists go back to the list: items shown, cards removed, records dropped.
    void emptySlots();

    // State for the pages and tests.
    bool isLoaded() const { return m_bLoaded; }
    int getCurrentTab() const { return m_nCurTab; }
    const std::vector<CCoachInfo*>& getCoachList() const { return m_vCoachList; }
    int getSelectedIndex() const { return m_nSelectIndex; }
    bool hasExtraCell() const { return m_bExtraCell; }
    CCMyMenu* getListMenu() const { return m_pListMenu; }
    eng::MenuItem* getExtraCell() const { return m_pExtraCell; }
    MyScrollView* getListView() const { return m_pListView; }
    eng::Layer* getListContainer() const { return m_pListContainer; }
    CapacityInfo* getCapacityInfo() const { return m_pCapacity; }
    RectLayer* getDetailPanel() const { return m_pDetailPanel; }
    // The page of a tab (2002 to 2005); null for any other value.
    CMenuLayer* getPage(int tab) const;
    eng::MenuItem* getTabItem(int tab) const;
    eng::MenuItem* getCloseButton() const { return m_pCloseBtn; }
    CCoachInfo* getCurrentCoach() const { return m_pCurCoach; }
    CCMyMenu* getTalentMenu() const { return m_pTalentMenu; }
    MenuCoach* getListItem(int index) const;
    eng::Array* getJoinSlots() const { return m_pJoinList; }
    eng::Array* getStrengSlots() const { return m_pStrengList; }
    eng::MenuItem* getJoinButton() const { return m_pJoinBtn; }
    eng::MenuItem* getStrengButton() const { return m_pStrengBtn; }
    eng::Node* getGuidePicture() const { return m_pGuidePicture; }
    int getMergeGuideQuality() const { return m_nJoinGuideQuality; }
    bool isMergeGuideRunning() const { return m_bJoinGuideRunning; }
    CoachItem* getJoinGuideCard(int i) const { return i >= 0 && i < 3 ? m_pJoinGuideCard[i] : nullptr; }
    int getDrawState() const { return m_tg.state(); }
    float getDrawOffset() const { return m_tg.contentOffset(); }
    float getDrawTarget() const { return m_tg.target(); }
    int getDrawSpeed() const { return m_tg.speed(); }
    bool isDrawStopping() const { return m_tg.stopping(); }
    const coach::DrawStrip& getDrawSteps() const { return m_tg; }
    CoachALLAvatar* getDrawStrip() const { return m_pTgAvatar; }
    MyScrollView* getDrawView() const { return m_pTgView; }
    eng::MenuItem* getDrawButton() const { return m_pTgBtn; }
    CCoachInfo* getDrawnCoach() const { return m_pTgCoach; }
    // The cell width of the draw strip: 166.5 points scaled in x.
    float drawCellWidth() const;

    // Frame geometry, fixed in init.
    float getTitleHeight() const { return m_fTitleHeight; }
    float getListPanelWidth() const { return m_fListWidth; }
    float getDetailWidth() const { return m_fDetailWidth; }
    float getPanelHeight() const { return m_fPanelHeight; }

    using BaseLayer::init;

protected:
    void buildFrame();
    eng::MenuItem* addTab(int tag, const char* normal, const char* selected, float right);
    // Drops the list's references and empties it.
    void releaseCoachList();
    // Removes the coach with that CoachID from the list, releasing it; false when it is not there.
    bool removeCoachById(int coachId);
    // Appends a coach, taking one reference.
    void appendCoach(CCoachInfo* coach);
    void showTalentGuide();
    void showTalentGuideStep2();
    // The detail page's pieces (CoachLayerDetail.cpp).
    void bindDetailButtons(CCoachInfo* coach);
    void bindDetailTexts(CCoachInfo* coach);
    void bindDetailTalents(CCoachInfo* coach, bool guide);
    void stackShop(int kind);
    // The draw's ends (CoachLayerDraw.cpp): the strip stopped on the drawn coach, or the draw failed.
    void finishDraw();
    void failDraw(const char* message);

    // Frame and list.
    bool m_bLoaded = false;
    float m_fTitleHeight = 0;
    float m_fListWidth = kListWidth;
    float m_fDetailWidth = 0;
    float m_fPanelHeight = 0;
    int m_nCurTab = 0;
    eng::MenuItem* m_pTabs[4] = {};
    eng::MenuItem* m_pCloseBtn = nullptr;
    std::vector<CCoachInfo*> m_vCoachList;  // one reference each
    int m_nSelectIndex = 0;
    bool m_bExtraCell = false;
    CCMyMenu* m_pListMenu = nullptr;
    eng::MenuItem* m_pExtraCell = nullptr;
    MyScrollView* m_pListView = nullptr;
    eng::Layer* m_pListContainer = nullptr;
    CapacityInfo* m_pCapacity = nullptr;  // retained
    RectLayer* m_pDetailPanel = nullptr;
    CMenuLayer* m_pPages[4] = {};
    CCoachInfo* m_pCurCoach = nullptr;
    CCMyMenu* m_pTalentMenu = nullptr;

    // Merge page.
    eng::Array* m_pJoinList = nullptr;  // retained, of CaochMoveInfo
    eng::LabelTTF* m_pJoinCost = nullptr;
    eng::MenuItem* m_pJoinBtn = nullptr;
    CCoachInfo* m_pJoinResult = nullptr;  // retained

    // Strengthen page.
    eng::Array* m_pStrengList = nullptr;  // retained, of CaochMoveInfo
    eng::LabelTTF* m_pStrengCost = nullptr;
    eng::LabelTTF* m_pRpRecover = nullptr;
    eng::LabelTTF* m_pRpRecoverBonus = nullptr;
    eng::LabelTTF* m_pRpDouble = nullptr;
    eng::LabelTTF* m_pRpDoubleBonus = nullptr;
    eng::MenuItem* m_pStrengBtn = nullptr;
    eng::MenuItem* m_pRuleBtn = nullptr;
    CCoachInfo* m_pStrengResult = nullptr;  // retained

    // Draw page.
    bool m_bTgBuilt = false;
    eng::Sprite* m_pTgBg = nullptr;
    MyScrollView* m_pTgView = nullptr;
    CoachALLAvatar* m_pTgAvatar = nullptr;
    eng::MenuItem* m_pTgBtn = nullptr;
    eng::LabelTTF* m_pTgPrice = nullptr;
    // The strip's steps: state, speed, offset, target, and the frame time not yet stepped.
    coach::DrawStrip m_tg{kDrawCell, 0};
    CCoachInfo* m_pTgCoach = nullptr;
    long m_lDrawSeed = 0;
    bool m_bDrawSeeded = false;

    // Tutorials.
    eng::Node* m_pGuidePicture = nullptr;  // retained while set
    int m_nJoinGuideQuality = 0;
    CoachItem* m_pJoinGuideCard[3] = {};
    MenuCoach* m_pJoinGuideItem[3] = {};
    int m_nJoinGuidePending = 0;
    bool m_bJoinGuideRunning = false;
};
