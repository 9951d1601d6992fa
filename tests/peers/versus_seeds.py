"""Seed files for the fuzz target of the client's Versus readers: one valid body for each reply and push the
client reads, made by the Versus server's own serve mode (versus_peer.py --seeds DIR).

Each file is <kind>_<id>_<result>_<what>.bin: int32 id (the wait id of a reply, the push id of a push),
int32 result (the reply's result code; 0 for a push), then the body as the client receives it; all
little-endian.
"""
import records
import table_hand
import versus_peer as P
import versus_records as V

UID = 4242


def game():
    """A serve-mode game on a fixed clock, logged in, in the first room."""
    now = [1000.0]
    g = P.VersusGame(seed=1, delay=0, monotonic=lambda: now[0])
    g.now = now
    g.on_login(records.ints(UID) + bytes(272))
    g.on_enter_room(records.ints(UID, P.ROOMS[0][0], 1) + bytes(16))
    return g



def seed_bodies():
    """(kind, id, result, what, body) of a valid body for each reply and push the client reads."""
    g = game()
    a = g.account
    seated = V.PLAYER.pack(uid=UID, name=P.PLAYER_NAME, room=P.ROOMS[0][0], flags=V.SEATED, coach=1, stamina=200)
    rule = V.HELP.pack(threshold=P.RELIEF_THRESHOLD, amount=P.RELIEF_AMOUNT, times=P.RELIEF_TIMES)
    out = [("reply", 2000, V.OK, "login", g.on_login(records.ints(UID) + bytes(272))[1]),
           ("reply", 2000, V.OK, "login_seated", V.login(rule, seated, P.coach_record(UID), P.REST))]
    g.on_enter_room(records.ints(UID, P.ROOMS[0][0], 1) + bytes(16))
    out += [("reply", 2, V.OK, "wealth", g.on_wealth(None)[1]), ("reply", 2001, V.OK, "coaches", g.on_coaches(None)[1]),
            ("reply", 3000, V.OK, "rooms", g.on_rooms(None)[1]), ("reply", 5003, V.OK, "rooms", g.on_rooms(None)[1]),
            ("reply", 1000, V.OK, "rewards", g.on_rewards(records.ints(P.ROOMS[0][0]) + bytes(16))[1]),
            ("reply", 1000, V.OK, "rewards_all", g.on_rewards(records.ints(0) + bytes(16))[1]),
            ("reply", 3001, V.OK, "enter_room", g.on_enter_room(records.ints(UID, a.room, 1) + bytes(16))[1])]
    result, _, pushes = g.on_enter_hand(records.ints(UID))
    out += [("reply", 5000, result, "started", b""), ("push", V.PUSH_START, 0, "start", pushes[0][1]),
            ("reply", 5000, V.RESTORED, "restore", g.on_enter_hand(records.ints(UID))[1]),
            ("reply", 5000, V.LOW_STAMINA, "low_stamina", b"")]
    pushes, snapshot = table_hand.robbed_hand(g)
    h = g.hand
    out.append(("reply", 5000, V.RESTORED, "restore_robbing", snapshot))
    table_hand.play_out(h, pushes)
    a.period_hands, a.combo = 2, 1
    ended = g.finish()
    out += table_hand.table_seeds(pushes)
    out.append(("push", V.PUSH_WIN, 0, "win", ended[0][1]))
    out += [("push", V.PUSH_AWARD, 0, "award_bout", ended[1][1])]
    out.append(("push", V.PUSH_AWARD, 0, "award_combo",
                V.AWARD.pack(flags=V.AWARD_COMBO, count=2, score=a.score, gold=P.COMBO_RUNS[2])))
    g.now[0] += P.PERIOD
    out.append(("push", V.PUSH_AWARD, 0, "award_rank", g.period_end()[0][1]))
    out.append(("push", V.PUSH_FEW_PLAYERS, 0, "few_players", V.AWARD.pack(flags=V.AWARD_RANK, count=P.MINIMUM)))
    out += [("push", V.PUSH_ROOM_CLOSED, 0, "window_over", V.CLOSE.pack(reason=V.WINDOW_OVER)),
            ("push", V.PUSH_ROOM_CLOSED, 0, "closed", V.CLOSE.pack(reason=V.ROOM_CLOSED)),
            ("push", V.PUSH_OFFLINE, 0, "offline", records.ints(0, 0, 0, 1)),
            ("push", V.PUSH_NOTE, 0, "note", records.system_note(V.NOTE_AUTO_ON, records.ints(1))),
            ("push", V.PUSH_TALENT, 0, "talent", records.talent_push(1, 7, [("hp", -5, 95), ("rank_score", 10, 1010)]))]
    out.append(("reply", 5002, V.OK, "ranking", g.on_ranking(records.ints(a.room, UID, 0, 100))[1]))
    out.append(("reply", 4006, V.OK, "potion", g.on_buy_stamina(records.ints(UID, P.POTIONS[0][1]))[1]))
    a.wealth["gold"] = 0
    out.append(("reply", 3, V.OK, "relief", g.on_relief(records.ints(UID))[1]))
    out += [("reply", 5001, V.OK, "left", b""), ("reply", 5001, V.IN_HAND_NO_LEAVE, "in_hand", b""),
            ("reply", 1, V.OK, "logout", b""), ("reply", 4001, V.OK, "bid", b""), ("reply", 4002, V.OK, "rob", b""),
            ("reply", 4003, V.OK, "play", b""), ("reply", 4003, P.REFUSED_PLAY, "play_refused", b""),
            ("reply", 3001, V.WINDOW_OVER, "window_over", b""), ("reply", 3001, V.ROOM_CLOSED, "closed", b"")]
    return out


def write(folder):
    P.LOGGING = False  # the serve mode's account of the hands it plays here is of no use
    print("versus: %d seed files in %s" % (records.write_seeds(folder, seed_bodies()), folder))
