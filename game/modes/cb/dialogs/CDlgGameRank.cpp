// The Versus ranking dialog.
#include "game/modes/cb/dialogs/CDlgGameRank.h"

#include <algorithm>
#include <string>

#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/platform/RewardInfo.h"
#include "game/platform/SharedHelpers.h"
#include "game/rules/IntRange.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/table/RankBands.h"

namespace GameCB {

namespace {

// The reward kinds a band shows (RewardInfo.h).
enum { kKindDiamond = 0, kKindMedal = 1, kKindGold = 2, kKindExp = 3, kKindWorth = 6, kKinds = 8 };
constexpr int kGridColumns = 5;
const eng::Point kGridCell(140, 60);
constexpr float kBadgeGap = 4, kPanelInset = 10, kLeastShrink = 0.85f;
const eng::Color3B kOwnRow(244, 245, 5);

eng::LabelTTF* rowText(const std::string& text, float x, float y, bool own) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", CDlgGameRank::kRowFont);
    if (!label) return nullptr;
    label->setPosition(x, y);
    label->setColor(own ? kOwnRow : eng::Color3B(255, 255, 255));
    return label;
}

}  // namespace

CDlgGameRank* CDlgGameRank::create() {
    return eng::createAutoreleased<CDlgGameRank>();
}

bool CDlgGameRank::init() {
    if (!CDlgBaseRank::init("top_title.png")) return false;
    SetViewSize(eng::Size(kViewWidth, kViewHeight));
    InsertTabTitle(nullptr, "tz_table_title.png");

    // The list and, right of it, the rewards' panel as high as the view. A frame narrower than both side
    // by side shrinks them alike, with the row's columns and the rewards' places.
    const eng::Point view = GetViewPosition();
    const float height = kViewHeight;
    const float right =
        GetFrame() && GetFrame()->getContentSize().width > 0
            ? GetFrame()->getPositionX() + GetFrame()->getContentSize().width / 2 - kFrameInset
            : view.x + kViewWidth + kPanelGap + kPanelWidth;
    m_fFit = std::max(0.1f, std::min(1.0f, (right - view.x - kPanelGap) / (kViewWidth + kPanelWidth)));
    if (m_fFit < 1) SetViewSize(eng::Size(kViewWidth * m_fFit, GetViewSize().height));
    eng::Scale9Sprite* panel = eng::Scale9Sprite::create("layer_bg_back.png");
    if (!panel) panel = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("layer_bg_back.png");
    if (!panel) return false;
    panel->setAnchorPoint(eng::Point(1, 0));
    panel->setContentSize(eng::Size(kPanelWidth * m_fFit, height));
    panel->setPosition(right, view.y);
    addChild(panel, 0, kTagPanel);
    const eng::Point corner(right, view.y + height);
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("tz_table_title_reward.png");
    title->setAnchorPoint(eng::Point(1, 1));
    title->setPosition(corner);
    addChild(title, 1);
    eng::LabelTTF* endTime = eng::LabelTTF::create("", "Arial", kEndTimeFont);
    if (!endTime) return false;
    endTime->setAnchorPoint(eng::Point(1, 0));
    // Over the corner stands the dialog's close button: the time ends short of it.
    endTime->setPosition(corner - eng::Point(kCloseClear, 0));
    addChild(endTime, 1, kTagEndTime);
    return true;
}

void CDlgGameRank::Reset() {
    m_Rows.clear();
}

void CDlgGameRank::SetGameRank(const tagRANK_INFO* rows, int n) {
    const int room = kMaxRankRows - static_cast<int>(m_Rows.size());
    const int kept = rows ? std::max(0, std::min(n, room)) : 0;
    m_Rows.insert(m_Rows.end(), rows, rows + kept);
    UpdateTableView();
}

void CDlgGameRank::SetRankReward(const tagREWARD_ITEM* rows, int n) {
    for (int i = 0; i < kMaxBands; ++i) {
        removeChildByTag(kTagBandLabel0 + i, true);
        removeChildByTag(kTagBandGrid0 + i, true);
    }
    m_nBands = 0;
    eng::Node* panel = GetPanel();
    if (!panel || !rows) return;
    const eng::Point topLeft(panel->getPositionX() - panel->getContentSize().width,
                             panel->getPositionY() + panel->getContentSize().height);
    const float room = panel->getContentSize().width - (kBandLeft + kGridLeft) * m_fFit - kPanelInset;
    const float scale = kGridScale * m_fFit;
    float y = topLeft.y - kBandTop;
    int previous = 0;
    for (int r = 0; r < n && m_nBands < kMaxBands; ++r) {
        const tagREWARD_ITEM& row = rows[r];
        if (row.Kind != cb::kRewardRank) continue;
        const int i = m_nBands++;
        const eng::Point at(topLeft.x + kBandLeft * m_fFit, y);
        if (eng::LabelTTF* label = eng::LabelTTF::create(table::RankBandLabel(i == 0, previous, row.Param),
                                                         "Arial", kBandFont)) {
            label->setAnchorPoint(eng::Point(0, 0.5f));
            label->setPosition(at);
            addChild(label, 1, kTagBandLabel0 + i);
        }
        previous = row.Param;
        int counts[kKinds] = {};
        counts[kKindDiamond] = row.Diamond;
        counts[kKindMedal] = row.Medal;
        counts[kKindGold] = row.Gold;
        counts[kKindExp] = row.Exp;
        counts[kKindWorth] = row.Price;
        // The panel is narrower than five cells: the cells are as wide as the widest badge (a long amount
        // would run into the next), as many to a line as the panel holds, and a band of more lines moves the
        // next band down by them.
        float cellWidth = 0;
        int kinds = 0;
        for (int kind = 0; kind < kKinds; ++kind) {
            if (counts[kind] <= 0) continue;
            ++kinds;
            eng::Node* badge = CreateRewardInfo(kind, counts[kind]);
            float right = 0;
            for (eng::Node* piece : badge->getChildren())
                right = std::max(right, piece->boundingBox().getMaxX());
            cellWidth = std::max(cellWidth, right + kBadgeGap);
        }
        // As many to a line as fit at nearly the full scale; a line of one shrinks as far as it must.
        int columns = std::max(1, std::min(kinds, kGridColumns));
        float fitted = scale;
        for (; columns >= 1; --columns) {
            fitted = cellWidth > 0 ? std::min(scale, room / (columns * cellWidth)) : scale;
            if (columns == 1 || fitted >= kLeastShrink * scale) break;
        }
        const int lines = kinds > 0 ? (kinds + columns - 1) / columns : 1;
        if (eng::Node* grid =
                CreateRewardInfos(counts, eng::Point(cellWidth, kGridCell.y), columns, nullptr)) {
            grid->setScale(fitted);
            // The first line stands beside the label.
            grid->setAnchorPoint(eng::Point(0, 1));
            grid->setPosition(at.x + kGridLeft * m_fFit, at.y + kGridCell.y * grid->getScale() / 2);
            addChild(grid, 1, kTagBandGrid0 + i);
            y -= std::max(kBandStep, kGridCell.y * grid->getScale() * lines);
        } else {
            y -= kBandStep;
        }
    }
}

void CDlgGameRank::SetRewardSec(int seconds) {
    auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagEndTime));
    if (!label || seconds < 0) return;
    label->setString(eng::boundedFormat("结束时间:%s", ConvertTime(seconds)));
}

unsigned int CDlgGameRank::numberOfCellsInTableView(MyTableView*) {
    return static_cast<unsigned int>(m_Rows.size());
}

void CDlgGameRank::tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) {
    if (!cell || index >= m_Rows.size()) return;
    const tagRANK_INFO& row = m_Rows[index];
    const bool own = row.UserID == Global::instance()->UserInfo->UserID;
    const float y = size.height / 2;
    // The own entry heads the list with its position as a number, even a medal one.
    const bool medal = row.Rank >= 0 && row.Rank < kMedalRanks && !(index == 0 && own);
    if (medal) {
        eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty(
            eng::boundedFormat("rank_order_%d.png", row.Rank + 1).c_str());
        picture->setPosition(kRankX * m_fFit, y);
        cell->addChild(picture);
    } else if (eng::LabelTTF* rank = rowText(
                   row.Rank < 0 ? std::string("--") : eng::boundedFormat("%d", SaturatedAdd(row.Rank, 1)),
                   kRankX * m_fFit, y, own)) {
        cell->addChild(rank);
    }
    // The nickname is the server's GBK text, read within its field.
    const std::string name = Charset::convertText(1, row.NickName, sizeof row.NickName);
    if (eng::LabelTTF* label = rowText(name, kNameX * m_fFit, y, own)) cell->addChild(label);
    if (eng::LabelTTF* club = rowText(Club::instance()->getClubName(row.ClubID), kClubX * m_fFit, y, own))
        cell->addChild(club);
    if (eng::LabelTTF* score = rowText(eng::boundedFormat("%d", row.Score), kScoreX * m_fFit, y, own))
        cell->addChild(score);
}

}  // namespace GameCB
