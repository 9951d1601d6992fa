// The Challenge table's state applier: the table's, plus the Challenge records by view, the skill phase and
// its outcomes, the give-up cost, the end of a hand, talents, stamina and potions.
#pragma once

#include "game/modes/tz/core/CGameDataEx.h"
#include "game/modes/tz/core/TZReaders.h"
#include "game/table/CTableState.h"

namespace GameTZ {

// The Challenge's rules are its overrides of the table's operations: each event is one call, whose outcome
// carries the Challenge's part (ChallengeOutcome, Outcome::mode). A start, a restore and the end of a hand
// bring the Challenge's records with them (StartForm, RestoreForm, HandEndForm, made by the Map* functions
// from the pushes). The table never robs. The skill reply, the stamina push and the potion purchase are
// the Challenge's own events; the give-up cost and the next-hand decision are its own questions.
class CTableStateEx : public CTableState {
public:
    static constexpr float kSkillPlayDelay = 0.5f;  // from the skill reply to the first play

    // What the Challenge adds to an event; each group is filled by the events named.
    struct ChallengeOutcome : ModeOutcome {
        bool applied = false;  // false: the event does not fit the table and changed nothing
        // Start, restore, hand end, stamina, purchase, talents: the views whose record changed (bit v), to
        // show with UpdatePlayerInfo (only the own view's record is drawn).
        int recordViews = 0;
        // Restore: the room's own record becomes the game data's own record.
        bool roomRecord = false;
        // The give-up button: shown or not, enabled or not, the give-ups left it shows.
        bool giveUpShown = false;
        bool giveUpEnabled = false;
        int giveUps = 0;
        // End of bidding and restore: the skill phase opens. skillAllowed: the skill dialog opens with the
        // own record; otherwise the scene skips at once (GR_UseSkill(0)).
        bool skillPhase = false;
        bool skillAllowed = false;
        // A skill card stands in the top bar (id above 0): flying from its tab (the reply) or placed at once
        // (restore); the bottom cards then take the narrow spacing.
        int skillCard = 0;
        bool skillCardFlies = false;
        // Skill outcomes on the own hand: a card taken out (skills 1 and 5, -1 none), a card put in (skill
        // 5, -1 none), the bottom cards and the hand replaced and hidden until the play starts (skill 4), and
        // their reveal at the play's start (draw the bottom face up and the hand from the data).
        int removedCard = -1;
        int addedCard = -1;
        bool cardsHidden = false;
        bool cardsRevealed = false;
        // The skill reply: the play starts playDelay seconds later; usedSkill's tab shows one use less.
        bool playFollows = false;
        float playDelay = 0.0f;
        int usedSkill = 0;
        // End of a hand, with what the result dialog shows (the box and the clear reward only when the
        // result holds them).
        bool win = false;
        bool cleared = false;  // the level was cleared: no end sound, the clear's sound and events
        int levelId = 0;       // the level of the challenge (level 5 has an event of its own)
        tagGAME_WIN_RESULT result{};
        bool boxShown = false;
        tagREWARD_BOX box{};
        bool clearShown = false;
        tagCLEAR_REWARD clear{};
        // Stamina push and purchase: the stamina gained and the stamina now; the purchases left.
        int gain = 0;
        int hp = 0;
        int purchasesLeft = 0;
    };

    // The base's long start form, arrays by chair, made from the Challenge records, which come with it.
    struct StartForm : ModeRecords {
        int userIds[3] = {};
        int avatarIds[3] = {};
        int voices[3] = {};
        int worthTitles[3] = {};  // the own chair's title, 0 for the others
        char names[3][32] = {};
        tagCOACH_INFO coaches[3] = {};  // every seat shows the own coach
        int ownChair = -1;
        int hp = 0, rp = 0, rankScore = 0, comboWins = 0;
        int bidTime = 1, firstPlayTime = 1, playTime = 1;  // the Challenge's clocks last a second, hidden
        int baseScore = 1;
        int currentChair = -1;
        int luckCard = -1;
        int ownCards[kMaxHandCards] = {};
        tagPLAYER_INFO records[3] = {};  // by chair; the own one's bout counted once when a hand runs

        Hand AsHand() const;
    };

    // The base's long restore form; the seats as in StartForm (no worth titles).
    struct RestoreForm : StartForm {
        int clockLeft = 1;
        int tableStatus = 0;
        int bankerChair = -1;
        int bid = 0, multiplier = 1, doublings = 0;
        int lastChair = -1;
        tagUNITE_TYPE currentPlay{};
        int cardCounts[3] = {};
        int bottomCards[3] = {-1, -1, -1};
        int talentFlags[7] = {};
        int skillId = -1, skillCard = -1, skillValue = -1;

        Progress AsProgress() const;
    };

    // The base's long end-of-hand form, with the push's records (which outlive the form).
    struct HandEndForm : ModeRecords {
        bool win = false;
        int hpChange = 0;
        int points = 0;  // the result's two points fields together
        int hp = 0, rp = 0, rankScore = 0, comboWins = 0;
        int cards[3][kMaxHandCards] = {};
        bool sound = true;  // no end sound when the level was cleared
        const tagGAME_WIN_RESULT* result = nullptr;
        const tagPLAYER_INFO* player = nullptr;
        const tagREWARD_BOX* box = nullptr;
        const tagCLEAR_REWARD* clear = nullptr;

        HandEnd AsHandEnd() const;
    };

    explicit CTableStateEx(CGameDataEx& data);

    // False (logged) when no record is the own user's, or the own record sits at a place other than its
    // chair. players are in chair order (three).
    static bool MapStart(const tagGAME_START_INFO& start, const tagPLAYER_INFO* players, int ownUserId,
                         const tagCOACH_INFO& ownCoach, StartForm& out);
    static bool MapRestore(const tagGAME_TABLE_INFO& table, const tagPLAYER_INFO* players, int ownUserId,
                           const tagCOACH_INFO& ownCoach, RestoreForm& out);
    // box and clear may be null.
    static HandEndForm MapHandEnd(const tagGAME_WIN_RESULT& result, const tagPLAYER_INFO& player,
                                  const tagREWARD_BOX* box = nullptr, const tagCLEAR_REWARD* clear = nullptr);
    // The part of an outcome the Challenge filled; a refused one (not applied) when it filled none.
    static const ChallengeOutcome& Challenge(const Outcome& out);

    // The table's start, then with a StartForm the records by view, the own one with the start's stamina
    // and RP, every one marked as in a hand; the give-up button shows the own give-ups, disabled.
    Outcome OnStart(const Hand& hand, int luckCard) override;
    // The table's restore (robbing resumes what follows it), then with a RestoreForm the records by view
    // (the own one also for the room), the hand's skill; the skill phase opens on its status bit; a played
    // skill's card stands in the top bar; the give-up button shows on its status bits, enabled once there
    // is a banker.
    Outcome OnRestore(const Hand& hand, const Progress& progress) override;
    // The table's end of bidding without robbing (on the skill phase's status it hands the bottom cards
    // over and starts no play), then the give-up button shown and enabled; the skill phase on its bit.
    Outcome OnBidEnd(const tagS_AUCTION_FINISHED& finish) override;
    // The server names the first bidder: refused for no seat; the table's bidding starts with its turn.
    Outcome OnFirstBidder(int chair);
    // The skill reply: refused unless the skill phase is open (it then closes). The hand's skill is the
    // reply's; skill 1 takes its card out of the hand, skill 5 exchanges it for the card received, skill 4
    // replaces the bottom cards and the hand and hides both until the play starts.
    ChallengeOutcome OnUseSkill(const SkillReply& reply);
    // The play starts: skill 4's cards are revealed (once), then the table's first turn.
    Outcome OnPlayStart() override;
    // The table's end of a hand, then with a HandEndForm the own record replaced by the push's (a hand no
    // longer runs; the challenge no longer runs once cleared); the give-up button shows the give-ups of the
    // record before, disabled.
    Outcome OnHandEnd(const HandEnd& end) override;
    using CTableState::OnHandEnd;
    // Stamina came back: the table's figures and the own record take the new stamina.
    ChallengeOutcome OnHPHeal(const tagHP_HEAL& heal);
    // A potion was bought: the own record takes the new stamina and the purchases left (the base's
    // RES_BuyDrug then takes the stamina into the figures).
    ChallengeOutcome OnBuyDrug(const tagBUY_DRUG& bought);
    // The own view's record as the scene shows it; false (nothing kept) for another view or a record
    // without a user.
    bool StoreOwnRecord(int view, const tagPLAYER_INFO& record);

    // The table's figures, then, when the trigger has effects, the seat's record takes them.
    Outcome OnTalent(const tagTRIGGER_TALENT& trigger) override;
    // A new hand or none: the skill phase closed and nothing hidden.
    void Reset() override;

    // The stamina a give-up costs now.
    int GiveUpCost() const;
    // What continuing asks for: the next hand while a hand runs or the stamina covers one, else the heal
    // dialog when the room has a low-stamina mark, else the potion list.
    enum NextHand { kSendContinue, kOpenHeal, kAskPotions };
    NextHand NextHandStep(const tagROOM_INFO& room) const;

    bool SkillPhaseOpen() const { return m_bSkillPhase; }
    bool CardsHidden() const { return m_bCardsHidden; }
    CGameDataEx& DataEx() const { return m_dataEx; }

private:
    static bool MapSeats(const tagPLAYER_INFO* players, int ownUserId, const tagCOACH_INFO& ownCoach,
                         const char* what, StartForm& out);
    // The records of a form by view.
    void StoreRecords(const StartForm& form);
    void OpenSkillPhase(ChallengeOutcome& out);
    // The Challenge's part of each event, after the table's.
    ChallengeOutcome StartPart(const StartForm& form);
    ChallengeOutcome RestorePart(const RestoreForm& form);
    ChallengeOutcome BidEndPart(const tagS_AUCTION_FINISHED& finish);
    ChallengeOutcome HandEndPart(const HandEndForm& form);
    static Outcome& WithPart(Outcome& out, const ChallengeOutcome& part);

    CGameDataEx& m_dataEx;
    bool m_bSkillPhase = false;
    bool m_bCardsHidden = false;
};

}  // namespace GameTZ
