// The League player bar.
#include "game/modes/ls/table/CLayerPlayerInfoEx.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/scene/Sprite.h"
#include "game/modes/ls/table/CSprClubTitleTip.h"
#include "game/session/Global.h"
#include "game/ui/widgets/CSprNumber.h"

namespace GameLS {

namespace {

// Adds a club title picture and two counters to the shared bar and keeps the latest match, rank
// and reward values. init places the pieces under fixed tags, and the update methods find them
// again by tag, skipping a missing one. The tip reads the kept values back through the getters, so
// they must be stored before it is refreshed.
constexpr int kNumberCells = 11;  // the digits and "+"

}  // namespace

// The layer is autoreleased: the caller must add it to a parent or retain it. A failed init
// deletes it and gives null.
CLayerPlayerInfoEx* CLayerPlayerInfoEx::create(enGAME_TYPE type, BaseScene* scene) {
    CLayerPlayerInfoEx* layer = new CLayerPlayerInfoEx(type, scene);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CLayerPlayerInfoEx::CLayerPlayerInfoEx(enGAME_TYPE type, BaseScene* scene) : CLayerPlayerInfo(type, scene) {}

bool CLayerPlayerInfoEx::init() {
    // The base goes first because the bar's height is read right after it.
    if (!CLayerPlayerInfo::init()) return false;
    const float sx = Global::getScaleX();
    const float h = getContentSize().height, y = h / 2;
    eng::Sprite* title = eng::Sprite::create();
    title->setAnchorPoint(eng::Point(0, 1));
    // Anchored at its top left, the title stands 4 above the bar's top edge: a bar 60 high puts it
    // at 64.
    title->setPosition(kTitleInset, h + kTitleInset);
    addChild(title, 1, kTagClubTitle);
    struct Piece {
        const char* frame;
        float x;
        int tag;
    } pieces[] = {{"g_game_totalbout.png", kPlayedX, kTagPlayed}, {"g_game_win.png", kWonX, kTagWon}};
    for (const Piece& p : pieces) {
        eng::Sprite* caption = eng::Sprite::createWithSpriteFrameNameOrEmpty(p.frame);
        caption->setAnchorPoint(eng::Point(0, 0.5f));
        caption->setPosition(p.x * sx, y);
        addChild(caption);
        CSprNumber* number = CSprNumber::createWithSpriteFrameName("g_game_num_rank_score.png", kNumberCells);
        if (!number) continue;
        number->setAnchorPoint(eng::Point(0, 0.5f));
        // Only the design x is scaled, not the gap: at a scale of 1.5 the first caption is at 280
        // * 1.5 = 420 and its number at 510.
        number->setPosition(p.x * sx + kNumberGap, y);
        number->setScale(kNumberScale);
        number->SetNumber("0");
        addChild(number, 0, p.tag);
    }
    return true;
}

CSprNumber* CLayerPlayerInfoEx::GetNumber(int tag) {
    return dynamic_cast<CSprNumber*>(getChildByTag(tag));
}

CSprClubTitleTip* CLayerPlayerInfoEx::GetTitleTip() {
    return dynamic_cast<CSprClubTitleTip*>(getChildByTag(kTagTitleTip));
}

void CLayerPlayerInfoEx::UpdateBout(int played, int won) {
    // The played count is kept for the unranked tip; the won count is only drawn.
    m_nPlayed = played;
    if (CSprNumber* n = GetNumber(kTagPlayed)) n->SetNumber(std::to_string(played).c_str());
    if (CSprNumber* n = GetNumber(kTagWon)) n->SetNumber(std::to_string(won).c_str());
}

void CLayerPlayerInfoEx::UpdateUserRank(int clubId, const tagMATCH_INFO* match,
                                        const tagS_GET_USER_RANK* rank, const tagREWARD_ITEM& titleReward) {
    m_nClubID = clubId;
    // A null match or rank leaves the former copy in place, so the picture below is chosen from
    // the kept rank.
    if (match) m_match = *match;
    if (rank) m_rank = *rank;
    m_titleReward = titleReward;
    if (auto* title = dynamic_cast<eng::Sprite*>(getChildByTag(kTagClubTitle))) {
        const int t = m_rank.ClubTitle;
        // Titles 1 to 5 have their own picture, so 3 gives g_ls_game_club_title3.png; 0, 6 or a
        // negative title gives the null one.
        title->setDisplayFrameWithName(t >= 1 && t <= 5 ? eng::boundedFormat("g_ls_game_club_title%d.png", t)
                                                        : std::string("g_ls_game_club_title_null.png"));
    }
    CSprClubTitleTip* tip = GetTitleTip();
    // A hidden tip is left alone, since ShowTip fills it again before it appears.
    if (tip && tip->isVisible()) tip->UpdateClubTitle(this);
}

void CLayerPlayerInfoEx::ShowTip() {
    CSprClubTitleTip* tip = GetTitleTip();
    if (!tip) {
        // Made at the first show and reused later. Its lower left corner sits at the bar's top
        // edge, so it rises above the bar.
        tip = CSprClubTitleTip::create();
        if (!tip) return;
        tip->setAnchorPoint(eng::Point(0, 0));
        tip->setPosition(kTipX, getContentSize().height);
        addChild(tip, 2, kTagTitleTip);
    }
    // Filled before it is made visible, so old text does not show.
    tip->UpdateClubTitle(this);
    tip->setVisible(true);
}

void CLayerPlayerInfoEx::HideTip() {
    if (CSprClubTitleTip* tip = GetTitleTip()) tip->setVisible(false);
}

}  // namespace GameLS
