// The Versus result dialog: the table's result dialog with the three seats' stamina changes and scores, the
// banker's badge and the hands played in the period.
#pragma once

#include "game/modes/cb/core/CBRecords.h"
#include "game/table/CDlgGameResult.h"

namespace GameCB {

class CDlgGameResultEx : public CDlgGameResult {
public:
    // Rows are by view (row 1 the own seat). The base's banner holds 3000, so the hands-played number
    // and the banker's badge take the tags after the rows'.
    enum {
        kTagName0 = 3001,      // + row
        kTagHPChange0 = 3005,  // + row
        kTagScore0 = 3009,     // + row
        kTagGames = 3012,
        kTagBanker = 3013,
    };
    static constexpr int kRows = 3, kOwnRow = 1;
    // Design points from the board's centre.
    static constexpr float kFirstRowY = 94, kRowStep = 80, kLineAbove = 40, kNameX = -150, kBankerGap = 400;
    static constexpr float kCaptionScale = 0.82f, kOwnPlateScale = 0.9f, kBankerScale = 0.8f;
    static constexpr float kGamesAbove = 158, kGamesGap = 40;

    // Null when init fails; the room is copied (may be null).
    static CDlgGameResultEx* create(const tagROOM_INFO* room);
    bool init() override;

    // The banner by the own chair's score, the hands played and each seat's row; seats are by view.
    // Missing records change nothing.
    void SetGameResult(const tagPLAYER_INFO* seats, const tagGAME_WIN_RESULT* result);
    // Leave and heal shown and enabled as show says, continue shown as it says.
    void BTN_ShowButtons(bool show, const tagPLAYER_INFO* player);

    const tagROOM_INFO& GetRoomInfo() const { return m_room; }

    using CDlgGameResult::init;
    using CDlgGameResult::SetGameResult;

private:
    // The seat's chair: the table's view of it when the dialog is on one, else the record's own.
    int chairOf(int row, const tagPLAYER_INFO& seat) const;

    tagROOM_INFO m_room{};
};

}  // namespace GameCB
