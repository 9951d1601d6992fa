// The forms every mode's table-state applier repeats: its records' start, restore and end forms as the
// table's events, its part of an outcome, and the seats of a start or a restore by chair and by view.
#pragma once

#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "game/table/CTableState.h"

namespace table::forms {

constexpr int kOwnView = 1;

// Bit v of a set of views; nothing for -1 (a chair with no seat).
inline int viewBit(int view) {
    return view >= 0 && view <= 2 ? 1 << view : 0;
}

// The fields of a mode's start form whose clocks come with its records: arrays by chair, each seat with its
// own coach.
template <typename Player, typename Coach>
struct StartFields : CTableState::ModeRecords {
    int userIds[3] = {};
    int avatarIds[3] = {};
    int voices[3] = {};
    int worthTitles[3] = {};
    char names[3][32] = {};
    Coach coaches[3] = {};  // each seat's own coach
    int ownChair = -1;
    int hp = 0, rp = 0, rankScore = 0, comboWins = 0;
    int bidTime = 0, firstPlayTime = 0, playTime = 0;
    int baseScore = 1;
    int currentChair = -1;
    int luckCard = -1;
    int ownCards[kMaxHandCards] = {};
    Player records[3] = {};  // by chair
};

// What such a mode's restore form adds to its start form: the table's progress, the own chair's talents and
// each chair's flags.
template <int kTalentSlots>
struct RestoreFields {
    int clockLeft = 0;
    int tableStatus = 0;
    int bankerChair = -1;
    int bid = 0, multiplier = 1, doublings = 0;
    int lastChair = -1;
    tagUNITE_TYPE currentPlay{};
    int cardCounts[3] = {};  // the deck's cards in each chair's hand
    int bottomCards[3] = {-1, -1, -1};
    int talentFlags[kTalentSlots] = {};  // the own chair's
    int chairFlags[3] = {};
};

// A mode's start form as the table's start, carrying the form as its records.
template <typename Form>
CTableState::Hand AsHand(const Form& f) {
    CTableState::Hand hand = CTableState::HandOf(
        f.userIds, f.avatarIds, f.voices, f.names, f.coaches, f.ownChair, f.hp, f.rp, f.rankScore,
        f.comboWins, f.bidTime, f.firstPlayTime, f.playTime, f.baseScore, f.currentChair, f.ownCards);
    hand.records = &f;
    return hand;
}

template <typename Form>
CTableState::Progress AsProgress(const Form& f) {
    return CTableState::ProgressOf(f.clockLeft, f.tableStatus, f.bankerChair, f.bid, f.multiplier,
                                   f.doublings, f.lastChair, &f.currentPlay, f.cardCounts, f.bottomCards);
}

template <typename Form>
CTableState::HandEnd AsHandEnd(const Form& f) {
    CTableState::HandEnd end = CTableState::HandEndOf(f.hp, f.rp, f.rankScore, f.comboWins, f.cards);
    end.records = &f;
    return end;
}

// The part of an outcome the mode filled; a refused one (not applied) when it filled none.
template <typename Part>
const Part& PartOf(const CTableState::Outcome& out) {
    static const Part kNone;
    const Part* part = out.Mode<Part>();
    return part ? *part : kNone;
}

// The mode's part joins the outcome only when it applied.
template <typename Part>
CTableState::Outcome& WithPart(CTableState::Outcome& out, const Part& part) {
    if (part.applied) out.mode = std::make_shared<const Part>(part);
    return out;
}

// The seats of a start or a restore from the records by chair, each with its own coach: the own chair is the
// own user's, whose record must name its own place. who opens the log line of a refusal.
template <typename Player, typename Coach, typename Form>
bool MapSeats(const char* who, const Player* players, const Coach* coaches, int ownUserId, const char* what,
              Form& out) {
    if (!players || !coaches) return false;
    int own = -1;
    for (int c = 0; c < 3 && own < 0; ++c)
        if (players[c].UserID == ownUserId) own = c;
    if (own < 0) {
        eng::log("%s: %s without the own user's record dropped", who, what);
        return false;
    }
    // The seats' views come from the own chair, the records' places from their chairs: both must agree.
    if (players[own].Chair != own) {
        eng::log("%s: %s with the own record at place %d naming chair %d dropped", who, what, own,
                 players[own].Chair);
        return false;
    }
    out.ownChair = own;
    for (int c = 0; c < 3; ++c) {
        const Player& p = players[c];
        out.records[c] = p;
        out.userIds[c] = p.UserID;
        out.avatarIds[c] = p.AvatarID;
        out.voices[c] = p.Voice;
        out.worthTitles[c] = p.WorthTitle;
        std::memcpy(out.names[c], p.NickName, sizeof out.names[c]);
        out.names[c][sizeof out.names[c] - 1] = 0;
        out.coaches[c] = coaches[c];
    }
    out.rankScore = players[own].RankScore;
    out.comboWins = players[own].ComboWins;
    return true;
}

// Each chair's record of a form into the game data's record of its view.
template <typename Player, typename Form>
void StoreRecords(const CTableState& state, Player (&byView)[3], const Form& form) {
    for (int c = 0; c < 3; ++c) {
        const int v = state.View(c);
        if (v >= 0) byView[v] = form.records[c];
    }
}

// The own figures of the game data into the own record; false when there is no own record yet.
template <typename Data>
bool StoreOwnFigures(Data& data) {
    auto& own = data.m_PlayerInfo[kOwnView];
    if (own.UserID == 0) return false;
    own.HP = data.m_HP;
    own.RP = data.m_RP;
    own.RankScore = data.m_RankScore;
    own.ComboWins = data.m_ComboWins;
    return true;
}

// The seats a restore marks on auto-play and off line by the chairs' flags; the own seat takes its game
// back from auto-play.
template <typename Part>
void RestoreSeats(CTableState& state, const int (&chairFlags)[3], int computerFlag, int offlineFlag,
                  Part& out) {
    for (int c = 0; c < 3; ++c) {
        const int v = state.View(c);
        const int flags = chairFlags[c];
        if (flags & computerFlag) {
            if (v == kOwnView) {
                state.SetComputer(v, false);
                out.ownComputerCancelled = true;
            } else if (state.SetComputer(v, true)) {
                out.computerViews |= viewBit(v);
            }
        }
        if ((flags & offlineFlag) && state.SetOffline(v, true)) out.offlineViews |= viewBit(v);
    }
}

}  // namespace table::forms
