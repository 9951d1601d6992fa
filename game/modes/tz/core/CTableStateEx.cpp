// The Challenge table's state applier: the records of a start, a restore and an end, the skill phase and
// the skills' outcomes, talents, stamina, potions, the give-up cost and the next hand.
#include "game/modes/tz/core/CTableStateEx.h"

#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "game/modes/tz/core/ChallengeRules.h"
#include "game/rules/IntRange.h"
#include "game/table/ModeForms.h"
#include "game/rules/KorCards.h"

namespace GameTZ {

namespace {

using table::forms::viewBit;

// OnUseSkill changes cards for these three ids alone. A reply with another id still closes the
// skill phase and lets the play follow, but leaves the hand and the bottom cards as they are.
constexpr int kSkillThrowAway = 1;
constexpr int kSkillSeeBottom = 4;
constexpr int kSkillExchange = 5;

// A record with Bout 2 becomes 3 while a hand runs and stays 2 otherwise. MapSeats applies it to
// the form's copy of the own record, once per mapping.
void countBout(tagPLAYER_INFO& record) {
    // The server counts the bouts played; the client counts the one running.
    if (record.Status & tz::kPlayerHandRunning) ++record.Bout;
}

}  // namespace

CTableState::Hand CTableStateEx::StartForm::AsHand() const {
    return table::forms::AsHand(*this);
}

CTableState::HandEnd CTableStateEx::HandEndForm::AsHandEnd() const {
    return table::forms::AsHandEnd(*this);
}

CTableState::Progress CTableStateEx::RestoreForm::AsProgress() const {
    return table::forms::AsProgress(*this);
}

// The base and m_dataEx refer to the same object, so a figure the table's step writes is what the
// Challenge's part reads next. The data is not owned here and must outlive the applier.
CTableStateEx::CTableStateEx(CGameDataEx& data) : CTableState(data), m_dataEx(data) {}

const CTableStateEx::ChallengeOutcome& CTableStateEx::Challenge(const Outcome& out) {
    return table::forms::PartOf<ChallengeOutcome>(out);
}

CTableState::Outcome& CTableStateEx::WithPart(Outcome& out, const ChallengeOutcome& part) {
    return table::forms::WithPart(out, part);
}

// Shared by MapStart and MapRestore. Both checks come before the first write to out, so a refused
// push leaves the form as it was.
bool CTableStateEx::MapSeats(const tagPLAYER_INFO* players, int ownUserId, const tagCOACH_INFO& ownCoach,
                             const char* what, StartForm& out) {
    if (!players) return false;
    int own = -1;
    // The search stops at the first match, so with a repeated user id the lowest place counts as
    // the own one.
    for (int c = 0; c < 3 && own < 0; ++c)
        if (players[c].UserID == ownUserId) own = c;
    if (own < 0) {
        eng::log("CTableStateEx: %s without the own user's record dropped", what);
        return false;
    }
    // The seats' views come from the own chair, the records' places from their chairs: both must agree.
    if (players[own].Chair != own) {
        eng::log("CTableStateEx: %s with the own record at place %d naming chair %d dropped", what, own,
                 players[own].Chair);
        return false;
    }
    out.ownChair = own;
    for (int c = 0; c < 3; ++c) {
        const tagPLAYER_INFO& p = players[c];
        out.records[c] = p;
        out.userIds[c] = p.UserID;
        out.avatarIds[c] = p.AvatarID;
        out.voices[c] = p.Voice;
        // The copy takes the full 32 bytes of the form's field, so NickName must be at least that
        // long. The next line then ends the text, which cuts a name filling the field to 31 bytes.
        std::memcpy(out.names[c], p.NickName, sizeof out.names[c]);
        out.names[c][sizeof out.names[c] - 1] = 0;
        out.coaches[c] = ownCoach;
    }
    // This has to follow the loop, which would otherwise overwrite the counted bout. The caller's
    // players keep the uncounted figure.
    countBout(out.records[own]);
    out.rankScore = players[own].RankScore;
    out.comboWins = players[own].ComboWins;
    return true;
}

bool CTableStateEx::MapStart(const tagGAME_START_INFO& start, const tagPLAYER_INFO* players, int ownUserId,
                             const tagCOACH_INFO& ownCoach, StartForm& out) {
    // Filled locally and assigned to out at the end, so out changes only on success.
    StartForm form;
    if (!MapSeats(players, ownUserId, ownCoach, "start", form)) return false;
    for (int c = 0; c < 3; ++c) form.worthTitles[c] = c == form.ownChair ? players[c].WorthTitle : 0;
    form.hp = start.HP;
    form.rp = start.RP;
    form.baseScore = start.BaseScore;
    form.currentChair = start.FirstChair;
    form.luckCard = start.LuckCard;
    std::memcpy(form.ownCards, start.Cards, sizeof form.ownCards);
    out = form;
    return true;
}

bool CTableStateEx::MapRestore(const tagGAME_TABLE_INFO& table, const tagPLAYER_INFO* players, int ownUserId,
                               const tagCOACH_INFO& ownCoach, RestoreForm& out) {
    RestoreForm form;
    if (!MapSeats(players, ownUserId, ownCoach, "restore", form)) return false;
    // A restore takes stamina and RP from the own player record, whereas a start takes them from
    // the start push.
    const tagPLAYER_INFO& own = players[form.ownChair];
    form.hp = own.HP;
    form.rp = own.RP;
    form.baseScore = table.BaseScore;
    form.currentChair = table.TurnChair;
    form.luckCard = table.LuckCard;
    form.tableStatus = table.Status;
    form.bankerChair = table.BankerChair;
    form.bid = table.Bid;
    // The table's Bombs become the form's doublings. The multiplier and clockLeft are not set here
    // and keep their default of 1.
    form.doublings = table.Bombs;
    form.lastChair = table.LastChair;
    form.currentPlay = table.LastPlay;
    // Only the own chair's row of cards is taken; the other seats come through as card counts.
    std::memcpy(form.ownCards, table.Cards[form.ownChair], sizeof form.ownCards);
    std::memcpy(form.cardCounts, table.CardCounts, sizeof form.cardCounts);
    std::memcpy(form.bottomCards, table.BottomCards, sizeof form.bottomCards);
    std::memcpy(form.talentFlags, table.TalentFlags, sizeof form.talentFlags);
    form.skillId = table.SkillID;
    form.skillCard = table.SkillCard;
    form.skillValue = table.SkillValue;
    out = form;
    return true;
}

CTableStateEx::HandEndForm CTableStateEx::MapHandEnd(const tagGAME_WIN_RESULT& result,
                                                     const tagPLAYER_INFO& player, const tagREWARD_BOX* box,
                                                     const tagCLEAR_REWARD* clear) {
    HandEndForm form;
    // These four are kept as pointers, not copies, so the push's records must stay alive until
    // OnHandEnd has read the form.
    form.result = &result;
    form.player = &player;
    form.box = box;
    form.clear = clear;
    form.win = result.Win >= 1;
    form.hpChange = result.HPChange;
    // A plain signed addition of two figures from the server could overflow, which is undefined in
    // C++, hence the helper.
    form.points = SaturatedAdd(result.Points, result.Bonus);
    form.hp = player.HP;
    form.rp = player.RP;
    form.rankScore = player.RankScore;
    form.comboWins = player.ComboWins;
    std::memcpy(form.cards, result.Cards, sizeof form.cards);
    form.sound = result.ClearFlag == 0;
    return form;
}

void CTableStateEx::Reset() {
    CTableState::Reset();
    // Both flags belong to one hand. A skill phase left open would let OnUseSkill accept a late
    // reply against the next hand's cards.
    m_bSkillPhase = false;
    m_bCardsHidden = false;
}

// Afterwards m_PlayerInfo[1] is the own record whatever the chair, and StartPart and RestorePart
// rely on that at once.
void CTableStateEx::StoreRecords(const StartForm& form) {
    table::forms::StoreRecords(*this, m_dataEx.m_PlayerInfo, form);
}

// The phase opens even when no skill is allowed, because the scene's skip is also answered by a
// skill reply, and OnUseSkill refuses replies while the phase is closed.
void CTableStateEx::OpenSkillPhase(ChallengeOutcome& out) {
    m_bSkillPhase = true;
    out.skillPhase = true;
    out.skillAllowed = m_dataEx.ValidateUseSkill() != 0;
}

CTableState::Outcome CTableStateEx::OnStart(const Hand& hand, int luckCard) {
    Outcome out = CTableState::OnStart(hand, luckCard);
    // The cast gives null for a hand without records or with records of another kind; the table's
    // own start then stands with no Challenge part. A form made for a different own chair is
    // ignored in the same way.
    const auto* form = dynamic_cast<const StartForm*>(hand.records);
    if (!out.applied || !form || form->ownChair != hand.ownChair) return out;
    return WithPart(out, StartPart(*form));
}

CTableStateEx::ChallengeOutcome CTableStateEx::StartPart(const StartForm& form) {
    ChallengeOutcome out;
    // The records go in first because the start's stamina and RP must replace the ones they carry;
    // in the reverse order the record's older figures would win.
    StoreRecords(form);
    tagPLAYER_INFO& own = m_dataEx.m_PlayerInfo[1];
    own.HP = form.hp;
    own.RP = form.rp;
    // The bout was settled during mapping, so setting the bit here does not count it again.
    // NextHandStep later reads this bit from the own record.
    for (tagPLAYER_INFO& p : m_dataEx.m_PlayerInfo) p.Status |= tz::kPlayerHandRunning;
    out.recordViews = viewBit(0) | viewBit(1) | viewBit(2);
    out.giveUpShown = true;
    out.giveUps = own.GiveUpCount;
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnRestore(const Hand& hand, const Progress& progress) {
    // The Challenge table never robs: a hand kept in the robbing phase resumes what follows it.
    Progress challenge = progress;
    // Only the copy handed to the base loses the robbing bit. RestorePart reads the form's
    // tableStatus, which keeps all its bits.
    challenge.tableStatus &= ~table::kStatusRobbing;
    Outcome out = CTableState::OnRestore(hand, challenge);
    const auto* form = dynamic_cast<const RestoreForm*>(hand.records);
    if (!out.applied || !form || form->ownChair != hand.ownChair) return out;
    return WithPart(out, RestorePart(*form));
}

CTableStateEx::ChallengeOutcome CTableStateEx::RestorePart(const RestoreForm& form) {
    ChallengeOutcome out;
    StoreRecords(form);
    out.recordViews = viewBit(0) | viewBit(1) | viewBit(2);
    out.roomRecord = true;
    // The skill is restored even when its card is not shown, since GiveUpCost takes m_nSkillID
    // into account.
    m_dataEx.m_nSkillID = form.skillId;
    m_dataEx.m_nSkillCard = form.skillCard;
    m_dataEx.m_nSkillValue = form.skillValue;
    const unsigned long status = static_cast<unsigned long>(form.tableStatus);
    if (status & tz::kTableSkillChoice) OpenSkillPhase(out);
    // Id 0 and the form's default of -1 both mean no card in the bar. skillCardFlies stays false,
    // so a restored card is placed without the flight.
    if (form.skillId > 0) out.skillCard = form.skillId;
    out.giveUps = m_dataEx.m_PlayerInfo[1].GiveUpCount;
    out.giveUpShown = (status & tz::kTableGiveUpShown) != 0;
    out.giveUpEnabled = out.giveUpShown && form.bankerChair != -1;
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnBidEnd(const tagS_AUCTION_FINISHED& finish) {
    // The Challenge table never robs: the bottom cards go to the banker at once.
    tagS_AUCTION_FINISHED challenge = finish;
    // The base sees the cleared status while BidEndPart gets the untouched finish, from which it
    // reads the skill phase's bit.
    challenge.Status = static_cast<int>(static_cast<unsigned long>(finish.Status) & ~table::kStatusRobbing);
    Outcome out = CTableState::OnBidEnd(challenge);
    if (!out.applied) return out;
    return WithPart(out, BidEndPart(finish));
}

CTableState::Outcome CTableStateEx::OnFirstBidder(int chair) {
    const int view = View(chair);
    if (view < 0) {
        Outcome refused;
        return Answer(refused);
    }
    // The turn must be set before OnAuctionStart, which begins the bidding with it.
    m_dataEx.m_Turn = view;
    return OnAuctionStart();
}

CTableStateEx::ChallengeOutcome CTableStateEx::BidEndPart(const tagS_AUCTION_FINISHED& finish) {
    ChallengeOutcome out;
    out.giveUpShown = true;
    out.giveUpEnabled = true;
    out.giveUps = m_dataEx.m_PlayerInfo[1].GiveUpCount;
    if (static_cast<unsigned long>(finish.Status) & tz::kBidEndSkillPhase) OpenSkillPhase(out);
    out.applied = true;
    return out;
}

CTableStateEx::ChallengeOutcome CTableStateEx::OnUseSkill(const SkillReply& reply) {
    ChallengeOutcome out;
    // A repeated reply ends here with applied false and no change, because the first one closed
    // the phase on the next line.
    if (!m_bSkillPhase) return out;
    m_bSkillPhase = false;
    CGameDataEx& d = m_dataEx;
    const int skill = reply.head.SkillID;
    const int card = reply.head.CardID;
    d.m_nSkillID = skill;
    d.m_nSkillCard = card;
    int* hand = d.m_Hands[1];
    if (skill > 0) {
        out.skillCard = skill;
        out.skillCardFlies = true;
        out.usedSkill = skill;
    }
    if (skill == kSkillThrowAway || skill == kSkillExchange) {
        // The new card goes in only after the old one has come out, so an exchange cannot enlarge
        // the hand: 17 cards become 16, then 17 again. If the join fails, addedCard stays -1 and
        // the hand is one card shorter.
        if (KorRemoveCardIDs(hand, kMaxHandCards, &card, 1) == 1) {
            out.removedCard = card;
            if (skill == kSkillExchange && KorJoinCardID(hand, kMaxHandCards, reply.newCard, true)) {
                // The count is taken after the join so that the sort includes the new card.
                CSKTable().SortHandCards(hand, KorGetCardsCount(hand, kMaxHandCards));
                out.addedCard = reply.newCard;
            }
        } else {
            // The hand has moved on from what the server holds: it stays as the table shows it.
            eng::log("CTableStateEx: skill %d on card %d, which the hand does not hold", skill, card);
        }
    } else if (skill == kSkillSeeBottom) {
        std::memcpy(d.m_BottomCards, reply.bottom, sizeof d.m_BottomCards);
        // The hand is reset first so that no old card survives in the slots past handCount. The
        // loop's second bound keeps a larger handCount from writing outside the hand.
        KorInitChairCards(hand, kMaxHandCards);
        for (int i = 0; i < reply.handCount && i < kMaxHandCards; ++i) hand[i] = reply.hand[i];
        m_bCardsHidden = true;
        out.cardsHidden = true;
    }
    // Reached by every accepted reply, including a skip with id 0 and a card the hand did not
    // hold, so the table goes on to OnPlayStart in each case.
    out.playFollows = true;
    out.playDelay = kSkillPlayDelay;
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnPlayStart() {
    ChallengeOutcome part;
    // The flag is read before it is cleared, so a second call reports no reveal.
    part.cardsRevealed = m_bCardsHidden;
    m_bCardsHidden = false;
    part.applied = true;
    Outcome out = CTableState::OnPlayStart();
    return WithPart(out, part);
}

CTableState::Outcome CTableStateEx::OnHandEnd(const HandEnd& end) {
    Outcome out = CTableState::OnHandEnd(end);
    const auto* form = dynamic_cast<const HandEndForm*>(end.records);
    // HandEndPart dereferences result and player without checking, so this test has to stay ahead
    // of it. The box and the clear reward may be null.
    if (!out.applied || !form || !form->result || !form->player) return out;
    return WithPart(out, HandEndPart(*form));
}

CTableStateEx::ChallengeOutcome CTableStateEx::HandEndPart(const HandEndForm& form) {
    const tagGAME_WIN_RESULT& result = *form.result;
    const tagPLAYER_INFO& player = *form.player;
    ChallengeOutcome out;
    out.giveUpShown = true;
    // Read before StoreOwnRecord below replaces the record; moved after it, the button would show
    // the new record's give-ups.
    out.giveUps = m_dataEx.m_PlayerInfo[1].GiveUpCount;
    out.win = result.Win >= 1;
    out.cleared = result.ClearFlag != 0;
    out.levelId = m_dataEx.m_LevelInfo.LevelID;
    tagPLAYER_INFO record = player;
    // With this bit left set, NextHandStep would answer kSendContinue whatever the stamina.
    record.Status &= ~tz::kPlayerHandRunning;
    if (out.cleared) record.Status &= ~tz::kPlayerInChallenge;
    // A record with UserID 0 is refused: the old one stays and recordViews stays 0, while the rest
    // of the outcome is still filled.
    if (StoreOwnRecord(1, record)) out.recordViews = viewBit(1);
    m_bSkillPhase = false;
    m_bCardsHidden = false;
    out.result = result;
    // Both the result's flag and a supplied box are needed, which also guards the dereference on
    // the next line.
    out.boxShown = result.BoxFlag && form.box;
    if (out.boxShown) out.box = *form.box;
    out.clearShown = out.cleared && form.clear;
    if (out.clearShown) out.clear = *form.clear;
    out.applied = true;
    return out;
}

CTableStateEx::ChallengeOutcome CTableStateEx::OnHPHeal(const tagHP_HEAL& heal) {
    ChallengeOutcome out;
    // Stamina is held twice, in the table's figures and in the own record that NextHandStep
    // checks, so both are written together.
    m_dataEx.m_HP = heal.HP;
    m_dataEx.m_PlayerInfo[1].HP = heal.HP;
    out.gain = heal.Gain;
    out.hp = heal.HP;
    out.recordViews = viewBit(1);
    out.applied = true;
    return out;
}

CTableStateEx::ChallengeOutcome CTableStateEx::OnBuyDrug(const tagBUY_DRUG& bought) {
    ChallengeOutcome out;
    tagPLAYER_INFO& own = m_dataEx.m_PlayerInfo[1];
    own.HP = bought.HP;
    own.DrugCount = bought.DrugCount;
    out.hp = bought.HP;
    out.purchasesLeft = bought.DrugCount;
    out.recordViews = viewBit(1);
    out.applied = true;
    return out;
}

bool CTableStateEx::StoreOwnRecord(int view, const tagPLAYER_INFO& record) {
    if (view != 1 || record.UserID == 0) return false;
    m_dataEx.m_PlayerInfo[1] = record;
    return true;
}

CTableState::Outcome CTableStateEx::OnTalent(const tagTRIGGER_TALENT& trigger) {
    Outcome out = CTableState::OnTalent(trigger);
    if (!out.applied || out.effects < 1) return out;
    // The base has already changed the table's figures. The same number of effects is now applied
    // to the seat's record, whose fields are passed to be changed in place.
    tagPLAYER_INFO& r = m_dataEx.m_PlayerInfo[out.view];
    ApplyEffects(trigger, out.effects, r.HP, r.RP, r.ComboWins, r.RankScore);
    return out;
}

int CTableStateEx::GiveUpCost() const {
    const CGameDataEx& d = m_dataEx;
    // View 1 is the own seat, so the fourth argument says whether the own player is the banker.
    // The cost is worked out from the current data at each call and can change as the hand goes
    // on.
    return GameTZ::GiveUpCost(d.m_BaseScore, d.m_Bid, d.m_DoublingExp, d.m_Banker == 1, d.m_nSkillID);
}

CTableStateEx::NextHand CTableStateEx::NextHandStep(const tagROOM_INFO& room) const {
    const tagPLAYER_INFO& own = m_dataEx.m_PlayerInfo[1];
    // With HandHP 20, a stamina of 20 is enough to continue. At 19 the answer is kOpenHeal if the
    // room's LowHP is above 0, else kAskPotions. A running hand continues without any stamina
    // test.
    if ((own.Status & tz::kPlayerHandRunning) || own.HP >= m_dataEx.m_LevelInfo.HandHP) return kSendContinue;
    return room.LowHP > 0 ? kOpenHeal : kAskPotions;
}

}  // namespace GameTZ
