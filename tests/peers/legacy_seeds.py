"""Seed files for the fuzz target of the older Versus table's notification handler (legacy_notify): one valid body
for each reply and push the handler reads, made by the older table's server (legacy_peer.py --seeds DIR).

Each file is <kind>_<id>_<result>_<what>.bin: int32 id (the request slot 0..19 a reply answers, the push id of a
push), int32 result (the reply's result word, 210200 and 210210 among them; 0 for a push), then the body as the
client receives it; all little-endian.
"""
import records
import table_hand
import legacy_peer as P
import versus_peer
import versus_records as V

UID = 4242
# The slots of the older table's requests.
(ROOM_LIST, ROOM_REFRESH, RANK, POTION, LOGIN, COACHES, ENTER_ROOM, LEAVE, ENTER_GAME, BID, ROB, PLAY, LOGOUT,
 TABLE_LOGOUT, TALENTS, WEALTH, RELIEF, REWARDS, RANKING) = range(1, 20)
BUSY = 500595  # any reply's "the server is busy"


def game():
    """A game on a fixed clock, logged in, in the first room."""
    now = [1000.0]
    g = P.LegacyGame(seed=1, delay=0, monotonic=lambda: now[0], deal_wait=0)
    g.now = now
    g.on_login(records.ints(UID) + bytes(272))
    g.on_enter_room(records.ints(UID, versus_peer.ROOMS[0][0], 1) + bytes(16))
    return g


def seed_bodies():
    """(kind, id, result, what, body) of a valid body for each reply and push the handler reads."""
    versus_peer.LOGGING = P.LOGGING
    g = game()
    a = g.account
    room = versus_peer.ROOMS[0][0]
    rule = V.HELP.pack(threshold=versus_peer.RELIEF_THRESHOLD, amount=versus_peer.RELIEF_AMOUNT,
                       times=versus_peer.RELIEF_TIMES)
    seated = V.PLAYER.pack(uid=UID, name=versus_peer.PLAYER_NAME, room=room, flags=V.SEATED, coach=1, stamina=200)
    rooms = g.on_rooms(None)[1]
    out = [("reply", ROOM_LIST, V.OK, "rooms", rooms), ("reply", ROOM_REFRESH, V.OK, "rooms", rooms),
           ("reply", LOGIN, V.OK, "login", V.login(rule, a.record(), b"")),
           ("reply", LOGIN, V.OK, "login_resting", V.login(rule, seated, versus_peer.coach_record(UID), 12)),
           ("reply", LOGIN, V.OK, "login_in_hand", V.login(rule, V.PLAYER.pack(uid=UID, room=room, flags=V.SEATED
                                                                              | V.IN_HAND), b"", 0)),
           ("reply", COACHES, V.OK, "coaches", g.on_coaches(None)[1]),
           ("reply", WEALTH, V.OK, "wealth", g.on_wealth(None)[1]),
           ("reply", REWARDS, V.OK, "rewards", g.on_rewards(records.ints(room) + bytes(16))[1]),
           ("reply", ENTER_ROOM, V.OK, "enter_room", g.on_enter_room(records.ints(UID, room, 1) + bytes(16))[1]),
           ("reply", RANK, V.OK, "rank_score", g.on_rank_score(records.ints(UID) + bytes(28))[1])]
    result, _, pushes = g.on_enter_hand(records.ints(UID) + bytes(12))
    out += [("reply", ENTER_GAME, result, "waiting", b""), ("push", V.PUSH_START, 0, "start", pushes[0][1]),
            ("reply", ENTER_GAME, V.RESTORED, "restore", g.on_enter_hand(records.ints(UID) + bytes(12))[1]),
            ("reply", LOGIN, V.RESTORED, "restore", g.on_login(records.ints(UID) + bytes(272))[1])]
    g.abandon()
    g.luck = True
    out.append(("push", V.PUSH_START, 0, "start_luck", g.deal()))
    g.luck = False
    g.abandon()
    pushes, snapshot = table_hand.robbed_hand(g)
    h = g.hand
    out.append(("reply", ENTER_GAME, V.RESTORED, "restore_robbing", snapshot))
    table_hand.play_out(h, pushes)
    a.period_hands, a.combo = 2, 1
    ended = g.finish()
    out += table_hand.table_seeds(pushes)
    out.append(("push", V.PUSH_WIN, 0, "win", ended[0][1]))
    out += [("push", V.PUSH_AWARD, 0, "award_bout", ended[1][1]),
            ("push", V.PUSH_AWARD, 0, "award_combo", V.AWARD.pack(flags=V.AWARD_COMBO, count=2, score=a.score,
                                                                  gold=versus_peer.COMBO_RUNS[2]))]
    g.now[0] += versus_peer.PERIOD
    out.append(("push", V.PUSH_AWARD, 0, "award_rank", g.period_end()[0][1]))
    out += [("push", V.PUSH_FEW_PLAYERS, 0, "few_players", V.AWARD.pack(flags=V.AWARD_RANK, count=versus_peer.MINIMUM)),
            ("push", V.PUSH_ROOM_CLOSED, 0, "room_closed", V.CLOSE.pack(reason=V.WINDOW_OVER)),
            ("push", V.PUSH_ROOM_CLOSED, 0, "kicked", V.CLOSE.pack(reason=500010)),
            ("push", V.PUSH_ROOM_CLOSED, 0, "left", V.CLOSE.pack(reason=V.ROOM_CLOSED)),
            ("push", V.PUSH_OFFLINE, 0, "offline", records.ints(0, 0, 0, 1)),
            ("push", V.PUSH_NOTE, 0, "auto_on", records.system_note(V.NOTE_AUTO_ON, records.ints(1))),
            ("push", V.PUSH_NOTE, 0, "auto_off", records.system_note(V.NOTE_AUTO_OFF, records.ints(1))),
            ("push", V.PUSH_NOTE, 0, "back_online", records.system_note(V.NOTE_BACK_ONLINE, records.ints(2))),
            ("push", V.PUSH_TALENT, 0, "talent", records.talent_push(1, 7, [("hp", -5, 95), ("rp", 10, 60)])),
            ("push", V.PUSH_TALENT, 0, "talents", records.talent_push(0, 3, [("combo_win", 1, 2)])
             + records.talent_push(2, 4, [("rank_score", 10, 1010)])[records.TALENT_PUSH_HEAD:])]
    out.append(("reply", RANKING, V.OK, "ranking", g.on_ranking(records.ints(room, UID, 0, 100))[1]))
    out.append(("reply", POTION, V.OK, "potion", g.on_buy_stamina(records.ints(UID, versus_peer.POTIONS[0][1]))[1]))
    a.wealth["gold"] = 0
    out.append(("reply", RELIEF, V.OK, "relief", g.on_relief(records.ints(UID))[1]))
    out += [("reply", LEAVE, V.OK, "left", b""), ("reply", LEAVE, V.IN_HAND_NO_LEAVE, "in_hand", b""),
            ("reply", LOGOUT, V.OK, "logout", b""), ("reply", TABLE_LOGOUT, V.OK, "logout", b""),
            ("reply", TALENTS, V.OK, "talents", records.ints(0)), ("reply", BID, V.OK, "bid", b""),
            ("reply", ROB, V.OK, "rob", b""), ("reply", PLAY, V.OK, "play", b""),
            ("reply", BID, versus_peer.REFUSED, "bid_refused", b""),
            ("reply", ROB, versus_peer.REFUSED, "rob_refused", b""),
            ("reply", PLAY, versus_peer.REFUSED_PLAY, "play_refused", b""),
            ("reply", ENTER_GAME, V.LOW_STAMINA, "low_stamina", b""),
            ("reply", ENTER_ROOM, V.WINDOW_OVER, "window_over", b""), ("reply", LOGIN, BUSY, "busy", b"")]
    return out


def write(folder):
    P.LOGGING = versus_peer.LOGGING = False  # the serve mode's account of the hands it plays here is of no use
    print("legacy: %d seed files in %s" % (records.write_seeds(folder, seed_bodies()), folder))
