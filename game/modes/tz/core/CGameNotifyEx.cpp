// The Challenge notification handler: its reply rows, its push rows and the scenes they reach.
#include "game/modes/tz/core/CGameNotifyEx.h"

#include "game/modes/tz/core/CRoomDataEx.h"

namespace GameTZ {

namespace {

// Fixes the flag at compile time, so that ReadRankRows, which takes four arguments, fits the
// three-argument reader that AddReply is given.
template <bool withSeconds>
bool readRows(const void* body, int len, RankRowsReply& out) {
    return ReadRankRows(body, len, withSeconds, out);
}

// The flag says whether the countdown stands ahead of the bands in the body; AddRankReplies picks
// it by tab.
template <bool secondsFirst>
bool readBands(const void* body, int len, RankBandsReply& out) {
    return ReadRankBands(body, len, secondsFirst, out);
}

}  // namespace

CGameNotifyEx::CGameNotifyEx() : CGameNotify(GAME_TYPE_TZ) {
    AddRoomReplies();
    AddRankReplies();
    AddTableReplies();
    AddPushes();
}

// Null when no room is registered or when the registered scene lacks the interface. The handlers
// look the scene up when a message arrives, not when its row is added, so a scene that has left in
// the meantime is not called.
IChallengeRoomScene* CGameNotifyEx::Room() const {
    return dynamic_cast<IChallengeRoomScene*>(GetRoomScene());
}

IChallengeTableScene* CGameNotifyEx::Table() const {
    return dynamic_cast<IChallengeTableScene*>(GetGameScene());
}

// The table wins while both scenes are registered, and the answer is still null when neither is,
// so callers must test it.
IChallengeScene* CGameNotifyEx::TableElseRoom() const {
    if (IChallengeTableScene* table = Table()) return table;
    return Room();
}

// Sorts a refusal three ways: after the time-out it is dropped, a result that sends the player
// back takes the shared failure path, and the rest reach the table as NTF_GameStartFailed. The
// body matters only to the shared path and may be null with length 0, as the refused handler in
// AddTableReplies passes it.
void CGameNotifyEx::StartRefused(int result, void* body, int len) {
    if (GetSceneKind() == kSceneTimedOut) return;
    // These send the table back to the room, which logs in again: the table's shared failure handling.
    if (table::SendsBackToRoom(result)) {
        NTF_ResponseFailed(table::kWaitStart, result, body, len);
        return;
    }
    if (IChallengeTableScene* t = Table()) t->NTF_GameStartFailed(result);
}

void CGameNotifyEx::AddRoomReplies() {
    AddReply<CoachListReply>(table::kWaitCoachList, table::kResultOk, ReadCoachList,
                             [this](CoachListReply& r) {
                                 if (IChallengeRoomScene* room = Room()) room->RES_GetCoachList(r);
                             });
    AddFailurePath(table::kWaitCoachList);

    // The outer call fixes bought and answers the real handler. That handler holds its own copies
    // of this and bought, so it stays valid after AddRoomReplies returns and its locals are gone.
    const auto chances = [this](bool bought) {
        return [this, bought](tagREFRESH_RESETCOUNT& r) {
            if (IChallengeRoomScene* room = Room()) room->RES_RefreshResetCount(&r, bought);
        };
    };
    AddReply<tagREFRESH_RESETCOUNT>(tz::kWaitChances, table::kResultOk, ReadChance, chances(false));
    AddFailurePath(tz::kWaitChances);
    AddReply<tagREFRESH_RESETCOUNT>(tz::kWaitBuyChance, table::kResultOk, ReadChance, chances(true));
    // This one refusal has its own answer, the diamond prompt with the price from the room's data.
    // Other failures of the purchase take the refresh row added below for the same wait id.
    AddRow(tz::kWaitBuyChance, tz::kResultNoDiamonds, true, [this](int, void*, int) {
        if (IChallengeRoomScene* room = Room())
            room->ShowNeedDiamond(room->GetRoomDataEx().m_RoomInfo.ChancePrice);
    });
    // A refused purchase or skill list: the chances the server holds are shown again.
    const auto refresh = [this](int, void*, int) {
        if (IChallengeRoomScene* room = Room()) room->GR_RefreshResetCount();
    };
    AddRow(tz::kWaitBuyChance, kAnyFailure, true, refresh);
    AddReply<std::vector<tagSKILL_INFO>>(
        tz::kWaitSkillList, table::kResultOk, ReadSkillList, [this](std::vector<tagSKILL_INFO>& skills) {
            if (IChallengeRoomScene* room = Room())
                room->RES_GetSkillList(skills.data(), static_cast<int>(skills.size()));
        });
    AddRow(tz::kWaitSkillList, kAnyFailure, true, refresh);
    // The answer's body is not read: the room only learns that the upgrade went through and has to
    // bring its own data up to date.
    AddRow(tz::kWaitSkillUp, table::kResultOk, false, [this](int, void*, int) {
        if (IChallengeRoomScene* room = Room()) room->RES_UnlockSkill();
    });
    AddFailurePath(tz::kWaitSkillUp);
    AddRow(tz::kWaitUnlockLevel, table::kResultOk, false, [this](int, void*, int) {
        if (IChallengeRoomScene* room = Room()) room->RES_UnlockLevel();
    });
    AddFailurePath(tz::kWaitUnlockLevel);
}

void CGameNotifyEx::AddRankReplies() {
    for (int tab = 0; tab < tz::kRankTabs; ++tab) {
        // Each tab has a wait id of its own, so the id alone tells which tab was asked for: tab 2
        // waits on kWaitRankRows + 2. The handlers capture tab by value because the loop variable
        // is gone when a reply comes.
        const int rows = tz::kWaitRankRows + tab;
        // The first kRankTabsWithSeconds tabs get their countdown with the rows and report through
        // RES_GetGameRank. The later tabs have none here and use RES_GetGameRankNew, which takes
        // no seconds.
        if (tab < tz::kRankTabsWithSeconds) {
            AddReply<RankRowsReply>(rows, table::kResultOk, readRows<true>, [this, tab](RankRowsReply& r) {
                if (IChallengeScene* s = TableElseRoom())
                    s->RES_GetGameRank(tab, r.seconds, r.rows.data(), static_cast<int>(r.rows.size()));
            });
        } else {
            AddReply<RankRowsReply>(rows, table::kResultOk, readRows<false>, [this, tab](RankRowsReply& r) {
                if (IChallengeScene* s = TableElseRoom())
                    s->RES_GetGameRankNew(tab, r.rows.data(), static_cast<int>(r.rows.size()));
            });
        }
        AddFailurePath(rows);
        const int bands = tz::kWaitRankBands + tab;
        const auto handle = [this, tab](RankBandsReply& r) {
            if (IChallengeScene* s = TableElseRoom())
                s->RES_GetRankReward(tab, r.seconds, r.bands.data(), static_cast<int>(r.bands.size()));
        };
        // The choice mirrors the rows: tabs whose rows lacked a countdown read it at the head of
        // their bands. The handler passes r.seconds for both kinds, but
        // CRoomDataEx::SetRankRewards stores it only for the later tabs, so the earlier ones keep
        // the countdown set from their rows.
        if (tab < tz::kRankTabsWithSeconds)
            AddReply<RankBandsReply>(bands, table::kResultOk, readBands<false>, handle);
        else
            AddReply<RankBandsReply>(bands, table::kResultOk, readBands<true>, handle);
        AddFailurePath(bands);
    }
}

void CGameNotifyEx::AddTableReplies() {
    // Shared by the start and the restore rows; it has only a result to pass on, hence the null
    // body and zero length.
    const auto refused = [this](int result) { StartRefused(result, nullptr, 0); };
    AddReply<StartReply>(
        table::kWaitStart, table::kResultStarted, ReadStart,
        [this](StartReply& r) {
            if (IChallengeTableScene* t = Table()) t->NTF_GameStart(&r.start, r.players);
        },
        refused);
    // Waits on the same id as a fresh start; the result alone tells a hand resumed from a new one,
    // and each has its own reader and table call.
    AddReply<RestoreReply>(
        table::kWaitStart, table::kResultRestored, ReadRestore,
        [this](RestoreReply& r) {
            if (IChallengeTableScene* t = Table()) t->NTF_GameDXXW(&r.table, r.players);
        },
        refused);
    // Too little stamina is not reported as a failed start: the table asks for the potion offers
    // instead, and StartRefused is not called.
    AddRow(table::kWaitStart, tz::kResultLowStamina, true, [this](int, void*, int) {
        if (IChallengeTableScene* t = Table()) t->GR_GetDrug();
    });
    // A success is no start either: the start's results are its own.
    AddRow(table::kWaitStart, kAnyResult, true,
           [this](int result, void* body, int len) { StartRefused(result, body, len); });
    // Takes the answer to giving up whatever its result and does nothing with it. Since these rows
    // are consulted before the base's, the base does not act on it either.
    AddRow(table::kWaitGiveUp, kAnyResult, false, [](int, void*, int) {});

    AddReply<std::vector<tagDRUG_INFO_TZ>>(
        tz::kWaitPotions, table::kResultOk, ReadOffers, [this](std::vector<tagDRUG_INFO_TZ>& offers) {
            if (IChallengeTableScene* t = Table())
                t->RES_GetDrug(offers.data(), static_cast<int>(offers.size()));
        });
    AddFailurePath(tz::kWaitPotions);
    AddReply<tagBUY_DRUG>(tz::kWaitBuyPotion, table::kResultOk, ReadBought, [this](tagBUY_DRUG& r) {
        if (IChallengeTableScene* t = Table()) t->RES_BuyDrug(&r);
    });
    AddFailurePath(tz::kWaitBuyPotion);
    AddReply<tagWEALTH>(tz::kWaitClaimClear, table::kResultOk, ReadClearWealth, [this](tagWEALTH& r) {
        if (IChallengeTableScene* t = Table()) t->RES_GetClearReward(&r);
    });
    AddFailurePath(tz::kWaitClaimClear);
    AddReply<int>(tz::kWaitStartBidding, table::kResultOk, ReadFirstBidder, [this](int& chair) {
        if (IChallengeTableScene* t = Table()) t->RES_StartAuction(chair);
    });
    AddFailurePath(tz::kWaitStartBidding);
    AddReply<SkillReply>(tz::kWaitUseSkill, table::kResultOk, ReadSkillReply, [this](SkillReply& r) {
        if (IChallengeTableScene* t = Table()) t->RES_UseSkill(r);
    });
    AddFailurePath(tz::kWaitUseSkill);
    // Success needs no action from the table, while a failure still goes down the shared path
    // through the next row.
    AddRow(tz::kWaitNextStep, table::kResultOk, false, [](int, void*, int) {});
    AddFailurePath(tz::kWaitNextStep);
    // The box stays unopened when the server refuses it (the coach bench is full): the table says so.
    const auto box = [this](bool ok) {
        // Both outcomes end in the same table call, told apart by ok, so a refusal here does not
        // go through the shared failure path.
        return [this, ok](int, void*, int) {
            if (IChallengeTableScene* t = Table()) t->RES_GetBoxReward(ok);
        };
    };
    AddRow(tz::kWaitOpenBox, table::kResultOk, false, box(true));
    AddRow(tz::kWaitOpenBox, kAnyFailure, true, box(false));
}

void CGameNotifyEx::AddPushes() {
    // The addresses of box and clear are passed for every result, so a non-null pointer here does
    // not mean that a box or a clear reward was won.
    AddPush(tz::kPushResult, Hold::kNever, ReadResult, [this](ResultPush& p) {
        if (IChallengeTableScene* t = Table()) t->NTF_GameWin(&p.result, &p.player, &p.box, &p.clear);
    });
    AddPush(tz::kPushRankPaid, Hold::kNever, ReadUnread, [this](Unread&) {
        if (IChallengeScene* s = TableElseRoom()) s->NTF_RankReward();
    });
    AddPush(tz::kPushTimeOut, Hold::kNever, ReadUnread, [this](Unread&) {
        // Only a mode in use times out: the hall's next entry still needs its connection events.
        IChallengeScene* s = TableElseRoom();
        if (!s) return;
        // Set before the scene is told, so that a start refusal handled from NTF_TimeOut onwards
        // is already dropped by StartRefused.
        SetSceneKind(kSceneTimedOut);
        s->NTF_TimeOut();
    });
    // Uses the same reader and room call as the requested chances, with bought false because no
    // purchase led to it.
    AddPush(tz::kPushChances, Hold::kNever, ReadChance, [this](tagREFRESH_RESETCOUNT& r) {
        if (IChallengeRoomScene* room = Room()) room->RES_RefreshResetCount(&r, false);
    });
    AddPush(tz::kPushHeal, Hold::kNever, ReadHeal, [this](tagHP_HEAL& r) {
        if (IChallengeScene* s = TableElseRoom()) s->NTF_HPHeal(&r);
    });
}

}  // namespace GameTZ
