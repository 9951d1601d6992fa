// The legacy stack's period ranking: the current period's rows as the legacy server sends them on the left,
// the room level's rank rewards and the time to the period's end on the right.
#pragma once

#include <string>
#include <vector>

#include "game/legacy/core/CbScenes.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/widgets/MyTableView.h"

namespace eng {
class Scale9Sprite;
}

class CbTopLayer : public BaseLayer,
                   public MyTableViewDelegate,
                   public MyTableViewDataSource,
                   public legacy::ICbTopLayer {
public:
    // The frame, the end time; inside a row: the stripe, the medal, the position, name, club and score.
    enum { kTagFrame = 3000, kTagEndTime = 3009 };
    enum {
        kTagLine = 3003,
        kTagMedal = 3004,
        kTagRank = 3005,
        kTagName = 3006,
        kTagClub = 3007,
        kTagScore = 3008
    };
    static constexpr int kVisibleRows = 10;
    static constexpr int kRowsAsked = 100;
    static constexpr float kListPanelWidth = 626, kRewardPanelWidth = 363, kPanelHeight = 500;
    static constexpr float kListWidth = 616;
    static constexpr float kRewardViewWidth = 360, kRewardViewHeight = 470;
    static constexpr float kRewardTop = 440, kRewardStep = 50, kRewardLabelX = 80;
    static constexpr float kRewardColumns[2] = {150, 260};
    static constexpr float kRewardIconScale = 0.6f;
    static constexpr float kScrollbarRest = 0.5f;
    // The frame holds both panels, the title and the close button where they stand.
    static constexpr float kFrameWidth = 1060, kFrameHeight = 650;

    // "event:MatchRanking" is recorded on every creation; null when init fails.
    static CbTopLayer* create(int seconds);
    ~CbTopLayer() override;
    virtual bool init(int seconds);

    // Asks for the ranking of the session's room: 100 rows from the top.
    void load(float dt);
    void NTF_Get_RankList(const std::vector<ZP_RANK_INFO>& rows) override;
    // A zero row for an index past the rows.
    ZP_RANK_INFO getTopInfo(int index) const;
    // Negative seconds show the zero time.
    void SetRewardSec(float seconds);
    void bindScrollbar();
    void hideScrollbar(float dt);
    void onClose(eng::Ref* sender);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void setTouchPriority(int priority) override;

    // The table's data source and delegate: rows of (cell width, row height) that do nothing when touched.
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView*, MyTableViewCell*) override {}
    void tableCellHighlight(MyTableView*, MyTableViewCell*) override {}
    void tableCellUnhighlight(MyTableView*, MyTableViewCell*) override {}
    void scrollViewDidScroll(MyScrollView* view) override;
    void endScrollViewDidScroll(MyScrollView* view) override;
    void scrollViewDidZoom(MyScrollView*) override {}

    // State for the scenes and tests.
    int GetRowCount() const { return m_nCount; }
    MyTableView* GetTableView() const { return m_pTable; }
    MyScrollView* GetRewardView() const { return m_pRewardView; }
    eng::Scale9Sprite* GetScrollbar() const { return m_pScrollbar; }
    int GetScrollbarTop() const { return m_nScrollbarTop; }
    float GetRowHeight() const { return m_fRowHeight; }
    float GetListHeight() const { return m_fListHeight; }
    // The reward lines' labels from the top down: each line's rank text, then its amounts.
    std::vector<std::string> RewardTexts() const;

    using BaseLayer::init;

private:
    void buildRewards();
    void fillCell(MyTableViewCell* cell, unsigned int index);

    eng::Scale9Sprite* m_pScrollbar = nullptr;
    int m_nScrollbarTop = 0;
    float m_fCellWidth = 0, m_fRowHeight = 0;
    float m_fListWidth = 0, m_fListHeight = 0;
    std::vector<ZP_RANK_INFO> m_vRows;
    int m_nCount = 0;
    MyTableView* m_pTable = nullptr;
    MyScrollView* m_pRewardView = nullptr;
};
