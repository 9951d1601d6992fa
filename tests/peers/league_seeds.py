"""Seed files for the fuzz target of the client's League readers: one valid body for each reply and push
the client reads, made by the League server's own serve mode (league_peer.py --seeds DIR).

Each file is <kind>_<id>_<result>_<what>.bin: int32 id (the wait id of a reply, the push id of a push),
int32 result (the reply's result code; 0 for a push), then the body as the client receives it; all
little-endian.
"""
import datetime

import league_peer as P
import league_records as L
import records
import table_hand

UID = 4242
FIXED = datetime.datetime(2026, 1, 1, 12, 30)


def game():
    """A serve-mode game on a fixed clock, logged in, in the playing match."""
    g = P.LeagueGame(seed=1, delay=0, clock=lambda: FIXED)
    g.on_login(records.ints(UID) + bytes(272))
    playing = next(mid for mid, start, end in g.matches if start <= FIXED < end)
    g.on_enter_match(records.ints(UID, playing, 1) + bytes(16))
    return g



def seed_bodies():
    """(kind, id, result, what, body) of a valid body for each reply and push the client reads."""
    g = game()
    a = g.account
    out = [("reply", 2000, L.OK, "login", L.login(P.Account(UID).record(), b""))]
    out.append(("reply", 2000, L.OK, "login_coach", g.on_login(records.ints(UID) + bytes(272))[1]))
    out += [("reply", 2, L.OK, "wealth", g.on_wealth(None)[1]), ("reply", 2001, L.OK, "coaches", g.on_coaches(None)[1]),
            ("reply", 3000, L.OK, "league_info", g.on_league_info(None)[1]),
            ("reply", 3000, L.OK, "season_over", L.league_info(P.stamp(FIXED), [], g.match_rows())),
            ("reply", 3001, L.OK, "rewards", g.on_rewards(None)[1]),
            ("reply", 3002, L.OK, "enter_match", g.on_enter_match(records.ints(UID, a.match, 1))[1])]
    result, _, pushes = g.on_enter_game(records.ints(UID))
    out += [("reply", 5000, result, "started", b""), ("push", L.PUSH_START, 0, "start", pushes[0][1]),
            ("reply", 5000, L.RESTORED, "restore", g.on_enter_game(records.ints(UID))[1]),
            ("reply", 5000, L.LOW_STAMINA, "low_stamina", b"")]
    pushes, snapshot = table_hand.robbed_hand(g)
    h = g.hand
    out.append(("reply", 5000, L.RESTORED, "restore_robbing", snapshot))
    table_hand.play_out(h, pushes)
    win = g.finish()
    out += table_hand.table_seeds(pushes)
    out.append(("push", L.PUSH_WIN, 0, "win", win[1]))
    out.append(("push", L.PUSH_LIVE_RANK, 0, "live_rank", g.live_rank()))
    a.standing().played = P.GAMES
    out += [("reply", 5002, L.OK, "user_ranks", g.on_user_ranks(None)[1]),
            ("reply", 5003, L.OK, "club_ranks", g.on_club_ranks(None)[1]),
            ("reply", 5004, L.OK, "goods", g.on_goods(None)[1])]
    out.append(("reply", 5006, L.OK, "card_bought", g.on_buy_card(records.ints(UID, 601))[1]))
    out.append(("reply", 5005, L.OK, "user_goods", g.on_user_goods(None)[1]))
    a.standing().score = 900
    out.append(("reply", 5007, L.OK, "card_used", b""))
    a.stamina = 0
    out.append(("reply", 4006, L.OK, "potion", g.on_buy_stamina(records.ints(UID, P.POTIONS[0][1]))[1]))
    g.clock = lambda: FIXED + datetime.timedelta(days=1)
    reward = g.match_end()
    out.append(("push", L.PUSH_REWARD, 0, "match_reward", reward[0][1]))
    out += [("reply", 5001, L.OK, "left", b""), ("reply", 1, L.OK, "logout", b""),
            ("reply", 4001, L.OK, "bid", b""), ("reply", 4002, L.OK, "rob", b""), ("reply", 4003, L.OK, "play", b""),
            ("reply", 4003, P.REFUSED_PLAY, "play_refused", b""), ("reply", 5000, L.MATCH_OVER, "match_over", b""),
            ("push", L.PUSH_NOTE, 0, "note", records.system_note(L.NOTE_AUTO_ON, records.ints(1)))]
    return out


def write(folder):
    P.LOGGING = False  # the serve mode's account of the games it plays here is of no use
    print("league: %d seed files in %s" % (records.write_seeds(folder, seed_bodies()), folder))
