// The daily sign-in dialog: today's wage, five day cells of the sign-in streak with each day's award, and
// the sign-in button, whose success hands today's award to the scene's award pop-up and closes the dialog.
#pragma once

#include <vector>

#include "game/lobby/signin/SigninDays.h"
#include "game/ui/CDlgBaseDialog.h"

class MyMenuItemSprite;
class SigninInfo;
namespace eng {
class LabelBMFont;
class LabelTTF;
class Scale9Sprite;
class Sprite;
class SpriteBatchNode;
}  // namespace eng

class SigninLayer : public CDlgBaseDialog {
public:
    enum { kTagSalary = 3000, kTagRemark = 3001 };

    static constexpr float kLoadDelay = 0.01f;
    static constexpr float kToastSeconds = 2;
    static constexpr float kWaitDelay = 1, kWaitTimeout = 25;
    // Where the cells' row starts, from the visible centre, and the gap between two cells.
    static constexpr float kCellsLeft = 475, kCellsBelow = 175, kCellGap = 15;
    static constexpr float kOtherCellScale = 0.9f;

    // What one day cell shows; the nodes belong to the dialog (null where the cell shows none).
    struct Cell {
        int day = 0;
        bool today = false;
        bool received = false;
        eng::Sprite* background = nullptr;
        eng::LabelBMFont* dayLabel = nullptr;
        eng::Sprite* icon = nullptr;
        eng::LabelBMFont* amount = nullptr;
        eng::Sprite* stamp = nullptr;
        eng::Sprite* tick = nullptr;
    };

    static SigninLayer* create();
    ~SigninLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void myInitLoad(float dt);
    void onSignin(eng::Ref* sender);
    void getSigninPanelCallback(eng::Ref* object);
    void signinCallback(eng::Ref* object);

    // State for tests.
    MyMenuItemSprite* getSigninButton() const { return m_pSigninButton; }
    SigninInfo* getPanel() const { return m_pPanel; }
    const std::vector<Cell>& getCells() const { return m_vCells; }
    eng::LabelBMFont* getSalaryLabel() const { return m_pSalary; }
    eng::SpriteBatchNode* getBatch() const { return m_pBatch; }
    eng::Sprite* getTodayIcon() const { return m_pTodayIcon; }
    eng::LabelBMFont* getTodayAmount() const { return m_pTodayAmount; }
    int getTodayDiamond() const { return m_nTodayDiamond; }
    int getTodayMedal() const { return m_nTodayMedal; }

    using CDlgBaseDialog::init;

protected:
    SigninLayer() = default;
    void showPanel();
    void addCell(int cell, float& x);
    void stamp(Cell& cell);

    MyMenuItemSprite* m_pSigninButton = nullptr;
    SigninInfo* m_pPanel = nullptr;  // retained
    eng::SpriteBatchNode* m_pBatch = nullptr;
    eng::LabelBMFont* m_pSalary = nullptr;
    eng::Sprite* m_pTodayIcon = nullptr;
    eng::LabelBMFont* m_pTodayAmount = nullptr;
    int m_nTodayDiamond = 0;
    int m_nTodayMedal = 0;
    int m_nToday = 0;
    std::vector<Cell> m_vCells;
};
