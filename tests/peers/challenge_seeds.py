"""Seed files for the fuzz target of the client's Challenge readers: one valid body for each reply and
push the client reads, made by the Challenge server's own serve mode (challenge_peer.py --seeds DIR).

Each file is <kind>_<id>_<result>_<what>.bin: int32 id (the wait id of a reply, the push id of a push),
int32 result (the reply's result code; 0 for a push), then the body as the client receives it; all
little-endian.
"""

import challenge_peer as P
import challenge_records as C
import records
import table_hand


def seed_bodies():
    """(kind, id, result, what, body) of a valid body for each reply and push the client reads."""
    game = P.ChallengeGame(seed=1)
    uid = 4242
    _, login, _ = game.on_login(records.ints(uid) + bytes(272))
    a = game.account
    a.coach = 1
    login_coach = C.login(C.ROOM.pack(P.ROOM_FIGURES), a.record(), P.coach_record(uid),
                          [P.level_record(k) for k in range(1, P.LEVELS + 1)], [C.CLEAR_INFO.pack(values=[1] * 7)],
                          [C.SKILL_BASE.pack(id=k, sort=k, name=n, desc=d) for k, n, d in P.SKILLS])
    out = [("reply", 2000, C.OK, "login", login), ("reply", 2000, C.OK, "login_coach", login_coach),
           ("reply", 2, C.OK, "wealth", game.on_wealth(None)[1]),
           ("reply", 2001, C.OK, "coaches", game.on_coaches(None)[1]),
           ("reply", 3002, C.OK, "skills", game.on_skills(None)[1]),
           ("reply", 3000, C.OK, "chances", game.on_chances(None)[1])]
    a.chances = 3
    out.append(("reply", 3001, C.OK, "chance_bought", game.on_buy_chance(None)[1]))
    out.append(("reply", 3001, C.NO_DIAMONDS, "no_diamonds", b""))
    for t in (0, 1):
        out.append(("reply", 2002 + t, C.OK, "rank_rows", game.on_rank_rows(records.ints(uid, t))[1]))
        out.append(("reply", 2004 + t, C.OK, "rank_rows", game.on_rank_rows_new(records.ints(uid, t + 1))[1]))
    bands = game.on_bands(None)[1]
    out += [("reply", 2007, C.OK, "bands", bands), ("reply", 2008, C.OK, "bands", bands),
            ("reply", 2009, C.OK, "bands", records.ints(3600) + bands),
            ("reply", 2010, C.OK, "bands", records.ints(86400) + bands)]
    a.level, a.unlocked = 2, 2
    result, start, _ = game.on_new_challenge(records.ints(uid, 2, 1))
    out.append(("reply", 4000, result, "start", start))
    out.append(("reply", 5000, C.OK, "first_bidder", game.on_start_bidding(None)[1]))
    out.append(("reply", 4000, C.RESTORED, "restore", game.on_continue(None)[1]))
    out.append(("reply", 4000, C.LOW_STAMINA, "low_stamina", b""))
    hand = game.hand
    pushes = []
    while hand.phase == table_hand.BIDDING:
        pushes += hand.bid_by(hand.turn, hand.seat_bid(hand.turn))[1]
    own = hand.hands[game.own]
    out.append(("reply", 5001, C.OK, "skill_none", C.skill_reply(0, 0)))
    out.append(("reply", 5001, C.OK, "skill_1", C.skill_reply(1, own[0])))
    out.append(("reply", 5001, C.OK, "skill_4", C.skill_reply(4, 0, hand.bottom, own)))
    other = hand.hands[table_hand.next_chair(game.own)]
    out.append(("reply", 5001, C.OK, "skill_5", C.skill_reply(5, own[0], new_card=other[0])))
    hand.start_play()
    while hand.phase != table_hand.OVER:
        pushes += hand.seat_move(hand.turn)[1]
    names = {C.PUSH_BID: "bid", C.PUSH_BID_END: "bid_end", C.PUSH_PLAY: "play",
             C.PUSH_PASS: "pass"}
    for pid in sorted(names):
        out.append(("push", pid, 0, names[pid], next(body for p, body in pushes if p == pid)))
    out.append(("push", C.PUSH_PLAY, 0, "play_last", pushes[-1][1]))
    out.append(("reply", 4005, C.OK, "offers", game.on_potions(None)[1]))
    game.hand = None
    out.append(("reply", 4006, C.OK, "potion", game.on_buy_potion(records.ints(uid, P.OFFERS[0][2]))[1]))
    res = C.RESULT.pack(first=1, win=1, stamina=-5, points=4, bonus=1)
    player = a.record()
    box = C.BOX.pack(id=1, gold=P.BOX_GOLD, exp=P.BOX_EXP, coach=P.coach_record(uid))
    clear = C.CLEAR.pack(P.CLEAR_REWARD)
    for what, b, c in (("plain", None, None), ("box", box, None), ("clear", None, clear), ("box_clear", box, clear)):
        out.append(("push", C.PUSH_RESULT, 0, "result_" + what, C.result(res, player, b, c)))
    a.clear = clear
    out.append(("reply", 4007, C.OK, "clear_claimed", game.on_claim_clear(clear)[1]))
    out += [("reply", 5002, C.OK, "next_step", b""), ("reply", 5003, C.OK, "box_opened", b""),
            ("reply", 5003, P.REFUSED, "box_refused", b""), ("reply", 3003, C.OK, "skill_upgraded", b""),
            ("reply", 3004, C.OK, "level_unlocked", b""), ("reply", 4004, C.OK, "given_up", b""),
            ("push", C.PUSH_CHANCES, 0, "chances", a.chance_record()),
            ("push", C.PUSH_HEAL, 0, "heal", C.HEAL.pack(gain=1, stamina=51)),
            ("push", C.PUSH_PAID, 0, "paid", b""), ("push", C.PUSH_TIME_OUT, 0, "time_out", b""),
            ("push", C.PUSH_NOTE, 0, "note", records.system_note(19840329, records.ints(1)))]
    return out


def write(folder):
    P.LOGGING = False  # the serve mode's account of the hands it plays here is of no use
    print("challenge: %d seed files in %s" % (records.write_seeds(folder, seed_bodies()), folder))
