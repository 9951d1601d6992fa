// The Challenge ranking dialog.
#include "game/modes/tz/room/CDlgGameRank.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/core/RoomRules.h"
#include "game/platform/Charset.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/RewardInfo.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/ui/CTab.h"

namespace GameTZ {

namespace {

// The reward kinds a band shows (RewardInfo.h): diamonds, medals and worth.
enum { kKindDiamond = 0, kKindMedal = 1, kKindWorth = 6, kKinds = 8 };
constexpr int kGridColumns = 5;
const eng::Point kGridCell(140, 60);
const eng::Color3B kOwnRow(244, 245, 5);
constexpr int kMedalRanks = 3;  // ranks 1..3 have their medal picture

// Gives null when the label cannot be made, so callers test the result before adding it to a cell.
eng::LabelTTF* rowText(const std::string& text, float x, float y, bool own, int size) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", size);
    if (!label) return nullptr;
    label->setPosition(x, y);
    label->setColor(own ? kOwnRow : eng::Color3B(255, 255, 255));
    return label;
}

}  // namespace

CDlgGameRank* CDlgGameRank::create(eng::Ref* target, eng::SEL_SCHEDULE firstTabs,
                                   eng::SEL_SCHEDULE lastTabs) {
    CDlgGameRank* dialog = new CDlgGameRank();
    // Until autorelease is called the dialog belongs to this function alone, so a failed init is
    // undone with a plain delete. The event is logged only for a dialog that was really built.
    if (!dialog->init(target, firstTabs, lastTabs)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    MobClickCppHelp::logEvent("event:ChallengeRanking");
    return dialog;
}

bool CDlgGameRank::init(eng::Ref* target, eng::SEL_SCHEDULE firstTabs, eng::SEL_SCHEDULE lastTabs) {
    if (!CDlgBaseRank::init("top_title.png")) return false;
    m_pTarget = target;
    m_pfnFirstTabs = firstTabs;
    m_pfnLastTabs = lastTabs;

    for (int tab = 0; tab < tz::kRankTabs; ++tab) {
        char prefix[32];
        // The tab number goes into the picture prefix: tab 0 uses tz_tab_day0_, tab 3 uses
        // tz_tab_day3_.
        std::snprintf(prefix, sizeof prefix, "tz_tab_day%d_", tab);
        CTabRank* button = CTabRank::create(prefix, 1);
        if (!button) return false;
        InsertTabTitle(button, "tz_table_title.png");
    }

    // The list and, right of it, the bands' panel, as high as the list under the tabs. A frame narrower
    // than both side by side shrinks them alike, with the row's columns and the bands' places.
    const eng::Point view = GetViewPosition();
    const float height = GetViewSize().height > 0 ? GetViewSize().height : kViewHeight;
    // The right edge that the panel is pinned to, taken from the frame's centre: a frame at x 480
    // and 900 wide gives 480 + 450 - 30 = 900. Without a usable frame the edge is set so that both
    // parts fit at full width and the factor comes out as 1.
    const float right =
        GetFrame() && GetFrame()->getContentSize().width > 0
            ? GetFrame()->getPositionX() + GetFrame()->getContentSize().width / 2 - kFrameInset
            : view.x + kViewWidth + kPanelGap + kPanelWidth;
    // The gap is taken off first because it does not shrink. With the view at x 20 and the edge at
    // 900, 870 is left for 1031, a factor of about 0.84: the list becomes about 534 wide and the
    // panel about 336. The lower bound keeps the widths positive in a very narrow frame.
    m_fFit = std::max(0.1f, std::min(1.0f, (right - view.x - kPanelGap) / (kViewWidth + kPanelWidth)));
    SetViewSize(eng::Size(kViewWidth * m_fFit, height));
    eng::Scale9Sprite* panel = eng::Scale9Sprite::create("layer_bg_back.png");
    if (!panel) panel = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("layer_bg_back.png");
    if (!panel) return false;
    // Anchored at its bottom right, the panel gives up width on its left side when it shrinks.
    // SetRankReward counts on this anchor to find the top left corner.
    panel->setAnchorPoint(eng::Point(1, 0));
    panel->setContentSize(eng::Size(kPanelWidth * m_fFit, height));
    panel->setPosition(right, view.y);
    addChild(panel, 0, kTagPanel);
    const eng::Point corner(right, view.y + height);
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("tz_table_title_reward.png");
    title->setAnchorPoint(eng::Point(1, 1));
    title->setPosition(corner);
    addChild(title, 1);
    eng::LabelTTF* countdown = eng::LabelTTF::create("", "Arial", kCountdownFont);
    if (!countdown) return false;
    countdown->setAnchorPoint(eng::Point(1, 0));
    // Over the corner stands the dialog's close button: the countdown ends short of it.
    countdown->setPosition(corner - eng::Point(kCloseClear, 0));
    // Hidden until SetRewardSec has a text for the chosen tab.
    countdown->setVisible(false);
    addChild(countdown, 1, kTagCountdown);
    return true;
}

void CDlgGameRank::Reset() {
    for (std::vector<tagRANK_INFO>& rows : m_Rows) rows.clear();
}

int CDlgGameRank::GetRowCount(int tab) const {
    return tab >= 0 && tab < tz::kRankTabs ? static_cast<int>(m_Rows[tab].size()) : 0;
}

void CDlgGameRank::OnBtnTypeSelect(eng::Ref* sender) {
    CDlgBaseRank::OnBtnTypeSelect(sender);
    // Read after the base handler has run, so the request goes out for the tab the base settled
    // on.
    const int tab = GetSelectTabIndex();
    if (tab < 0 || !m_pTarget) return;
    eng::SEL_SCHEDULE ask = tab < tz::kRankTabsWithSeconds ? m_pfnFirstTabs : m_pfnLastTabs;
    if (ask) (m_pTarget->*ask)(static_cast<float>(tab));
}

void CDlgGameRank::SetGameRank(int tab, const tagRANK_INFO* rows, int n) {
    // An answer can arrive after the player has moved to another tab; it must not replace what is
    // on screen. The range test protects the array index below.
    if (tab != GetSelectTabIndex() || tab < 0 || tab >= tz::kRankTabs) return;
    // A null list or a negative count keeps no rows, and a long one is cut to kMaxRankRows. The
    // tab's former rows are replaced, not added to.
    const int kept = rows ? std::max(0, std::min(n, kMaxRankRows)) : 0;
    m_Rows[tab].assign(rows, rows + kept);
    UpdateTableView();
}

void CDlgGameRank::SetRankReward(int tab, const tagRANK_REWARD* bands, int n) {
    if (tab != GetSelectTabIndex()) return;
    // All possible bands are removed first, because the last tab may have had more of them than
    // this one. Null bands therefore leave an empty panel.
    for (int i = 0; i < kMaxBands; ++i) {
        removeChildByTag(kTagBandLabel0 + i, true);
        removeChildByTag(kTagBandGrid0 + i, true);
    }
    eng::Node* panel = GetPanel();
    if (!panel || !bands) return;
    const eng::Point topLeft(panel->getPositionX() - panel->getContentSize().width,
                             panel->getPositionY() + panel->getContentSize().height);
    const int shown = std::min(n, kMaxBands);
    for (int i = 0; i < shown; ++i) {
        const tagRANK_REWARD& band = bands[i];
        // Only the horizontal offsets shrink with the fit; the rows keep their step of 50, so
        // bands 0, 1 and 2 stand 100, 150 and 200 below the panel's top.
        const eng::Point at(topLeft.x + kBandLeft * m_fFit, topLeft.y - kBandTop - kBandStep * i);
        // A band stores only its last rank, so its start follows from the band before it: with
        // last ranks 1, 3 and 10, the second label is built from 1 and 3. The bands must arrive in
        // rank order.
        const std::string text = RankBandLabel(i == 0, i > 0 ? bands[i - 1].LastRank : 0, band.LastRank);
        if (eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", kBandFont)) {
            label->setAnchorPoint(eng::Point(0, 0.5f));
            label->setPosition(at);
            addChild(label, 1, kTagBandLabel0 + i);
        }
        int counts[kKinds] = {};
        counts[kKindDiamond] = band.Diamond;
        counts[kKindMedal] = band.Medal;
        counts[kKindWorth] = band.Price;
        if (eng::Node* grid = CreateRewardInfos(counts, kGridCell, kGridColumns, nullptr)) {
            grid->setScale(kGridScale * m_fFit);
            grid->setPosition(at.x + kGridLeft * m_fFit, at.y);
            addChild(grid, 1, kTagBandGrid0 + i);
        }
    }
}

void CDlgGameRank::SetRewardSec(const int* seconds) {
    auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagCountdown));
    if (!label || !seconds) return;
    const int tab = GetSelectTabIndex();
    // seconds is indexed by tab, so the caller must pass one entry for each ranking tab. An empty
    // text hides the label.
    const std::string text = tab >= 0 && tab < tz::kRankTabs ? RankCountdownText(tab, seconds[tab]) : "";
    label->setVisible(!text.empty());
    if (!text.empty()) label->setString(text);
}

unsigned int CDlgGameRank::numberOfCellsInTableView(MyTableView*) {
    return static_cast<unsigned int>(GetRowCount(GetSelectTabIndex()));
}

void CDlgGameRank::tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) {
    const int tab = GetSelectTabIndex();
    // Cells are checked against the rows held now, since Reset empties the rows without reloading
    // the view.
    if (!cell || index >= static_cast<unsigned int>(GetRowCount(tab))) return;
    const tagRANK_INFO& row = m_Rows[tab][index];
    const bool own = row.UserID == Global::instance()->UserInfo->UserID;
    const float y = size.height / 2;
    // The own entry heads the list with its true rank as a number, even a medal rank.
    const bool medal = row.Rank >= 1 && row.Rank <= kMedalRanks && !(index == 0 && own);
    if (medal) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "rank_order_%d.png", row.Rank);
        eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
        picture->setPosition(kRankX * m_fFit, y);
        cell->addChild(picture);
    } else if (eng::LabelTTF* rank = rowText(std::to_string(row.Rank), kRankX * m_fFit, y, own, kRowFont)) {
        cell->addChild(rank);
    }
    const std::string name = Charset::convertText(1, row.NickName, sizeof row.NickName);
    if (eng::LabelTTF* label = rowText(name, kNameX * m_fFit, y, own, kRowFont)) cell->addChild(label);
    if (eng::LabelTTF* club =
            rowText(Club::instance()->getClubName(row.ClubID), kClubX * m_fFit, y, own, kRowFont))
        cell->addChild(club);
    if (eng::LabelTTF* score = rowText(std::to_string(row.Score), kScoreX * m_fFit, y, own, kRowFont))
        cell->addChild(score);
}

}  // namespace GameTZ
