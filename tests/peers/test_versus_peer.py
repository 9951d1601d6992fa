#!/usr/bin/python3
# The Versus test server itself: its records' sizes, a scripted room login with its faults, the seed files,
# whole hands of its serve mode against a small client that speaks the game's framing, and its rules without a
# link (the seats' robbing, scoring, stamina, relief, potions, the awards and the award period).
import datetime
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import account_store  # noqa: E402
import card_rules  # noqa: E402
import peer_cases  # noqa: E402
import records  # noqa: E402
import table_hand  # noqa: E402
import test_challenge_peer  # noqa: E402
import test_league_peer  # noqa: E402
import versus_peer as P  # noqa: E402
import versus_records as V  # noqa: E402
from test_challenge_peer import Client  # noqa: E402
from test_league_peer import login_body, uid_body  # noqa: E402

UID = 4242
P.LOGGING = False
PLAYERS_AT = 64  # the start push's players, after its head
START_AT = 64 + 3 * 156 + 3 * 224
ROOM_ID, DEPOSIT, BASE, NEED = P.ROOMS[0][0], P.ROOMS[0][2], P.ROOMS[0][3], P.ROOMS[0][4]


class Peer(test_challenge_peer.Peer):
    script = "versus_peer.py"


class Records(unittest.TestCase):
    def test_record_sizes(self):
        sizes = {"help": 12, "relief": 12, "player": 156, "room": 108, "rewarditem": 52, "enterroom": 20,
                 "award": 40, "start": 240, "table": 3364, "winresult": 740, "rankrow": 64, "roomclose": 4,
                 "coach": 224, "wealth": 44}
        lang = V.language()
        for name, size in sizes.items():
            with self.subTest(record=name):
                self.assertEqual(len(lang.build([name])), size)

    def test_composite_sizes(self):
        # The login: the relief rule and the player; the coach only when the player names one, the rest seconds
        # only when he is seated.
        cases = [("login", 12 + 156), ("login player.coach=2", 12 + 156 + 224), ("login player.flags=0x2000", 172),
                 ("login player.coach=1 player.flags=0x6000 rest=9", 12 + 156 + 224 + 4), ("rooms", 3 * 108),
                 ("rooms n=6", 6 * 108), ("rewardtable n=3", 8 + 3 * 52), ("rewardtable n=1 + rewardtable n=2",
                                                                           8 + 52 + 8 + 104),
                 ("coaches n=2", 16 + 2 * 224), ("rankrows n=4", 256), ("startpush", 1444), ("restorebody", 4564),
                 ("stamina value=7", 16), ("winresult + short", 739), ("award + over", 41), ("room + trim 8", 100)]
        lang = V.language()
        for words, size in cases:
            with self.subTest(body=words):
                self.assertEqual(len(lang.build(words.split())), size)

    def test_fields_land_at_their_offsets(self):
        lang = V.language()
        login = lang.build("login help.threshold=50 player.uid=9 player.flags=0x2000 player.relief=2 "
                           "player.chair=1 rest=17".split())
        self.assertEqual(struct.unpack_from("<3i", login), (50, 1000, 3))
        self.assertEqual(struct.unpack_from("<i", login, 12)[0], 9)
        self.assertEqual([struct.unpack_from("<i", login, 12 + at)[0] for at in (92, 132, 140)], [0x2000, 1, 2])
        self.assertEqual(struct.unpack_from("<i", login, 12 + 156)[0], 17)
        room = lang.build("rooms n=2 room2.end=2630 room.award=60".split())[108:]
        self.assertEqual([struct.unpack_from("<i", room, at)[0] for at in (0, 4, 8, 12, 20, 36, 72, 76)],
                         [2, 2, 400, 1, 60, 40, -1, 2630])
        win = lang.build("winresult banker=2 oldscore=1000,990,980 oldstamina=200 score=0,-20,40 stamina=0,-20,40 "
                         "rp=0,0,1 oldcombo=0,0,4 combo=0,0,1 extra=0,0,3 left1=f:3,sj".split())
        words = struct.unpack("<185i", win)
        self.assertEqual((words[4], words[24:27], words[32], words[48:51], words[56:59]),
                         (2, (1000, 990, 980), 200, (0, -20, 40), (0, -20, 40)))
        self.assertEqual((words[64:67], words[80:83], words[96:99], words[112:115]),
                         ((0, 0, 1), (0, 0, 4), (0, 0, 1), (0, 0, 3)))
        self.assertEqual(words[145:148], (1, 52, -1))  # chair 1's cards left from word 145
        start = lang.build("startpush p0.name=甲 p1.uid=4242 c2.id=9 start.hand=f:3,4,5 start.stamina=80 "
                           "start.rp=120".split())
        self.assertEqual(start[PLAYERS_AT + 4:PLAYERS_AT + 6], "甲".encode("gbk"))
        self.assertEqual(V.PLAYER.unpack(start, PLAYERS_AT + 156)["uid"], 4242)
        self.assertEqual(struct.unpack_from("<i", start, PLAYERS_AT + 468 + 2 * 224 + 4)[0], 9)
        first = V.START.unpack(start, START_AT)
        self.assertEqual((first["stamina"], first["rp"], first["luckcard"], first["hand"][:4]),
                         (80, 120, -1, card_rules.ids_of("3 4 5") + [-1]))
        restore = lang.build("restorebody own=1 hand1=f:3,4 hand0=f:bj table.phase=0x10001 table.flags=0,0x10,0x08 "
                             "p1.uid=4242".split())
        self.assertEqual(struct.unpack_from("<i", restore, 28)[0], 0x10001)
        self.assertEqual(struct.unpack_from("<3i", restore, 48), (1, 2, -1))  # the own chair's cards
        self.assertEqual(struct.unpack_from("<3i", restore, 524), (0, 0x10, 0x08))
        deck = [struct.unpack_from("<i12xii", restore, 556 + 28 * i) for i in range(54)]
        self.assertEqual([d for d in deck if d[1] == 2], [(1, 2, 1), (2, 2, 1), (53, 2, 0)])
        self.assertEqual(V.PLAYER.unpack(restore, 3364 + 60 + 156)["uid"], 4242)
        award = lang.build("award flags=17 count=2 score=1200 gold=300 exp=10".split())
        self.assertEqual(struct.unpack_from("<8i", award, 8), (17, 0, 2, 1200, 0, 300, 0, 10))
        row = lang.build("rankrows n=1 row1.name=雀神 row1.club=4".split())
        self.assertEqual((struct.unpack_from("<4i", row), row[16:20]), ((1001, 1, 1090, 4), "雀神".encode("gbk")))


class Scripted(peer_cases.ScriptedCase):
    PEER, SCRATCH = Peer, "ddz_versus_peer_"

    def test_a_scripted_room_login_the_faults_and_a_drop_mid_hand(self):
        client = Client(self.peer.port)
        self.assertEqual(self.peer.command("accept"), "OK CONN 1")
        session = client.send(V.LOGIN, login_body())
        self.assertEqual(self.peer.command("recv"), "OK REQ 1 %d 1 1 500015 %s" % (session, login_body().hex()))
        self.assertEqual(self.peer.command("reply last 10 login player.uid=%d player.flags=0x2000 rest=12" % UID),
                         "OK")
        for line in ("push 211028 startpush p0.uid=%d" % UID, "push 299999 zero 8", "push 211080 winresult + short",
                     "push 600075 award + over", "push 600025 roomclose reason=500550", "reply %d 4003 =" % session):
            self.assertEqual(self.peer.command(line), "OK", line)
        self.assertEqual(self.peer.command("flush 3 10"), "OK")
        r, body = client.message()
        self.assertEqual((r.msg_type, r.request, r.session_id, len(body)), (2, 10, session, 172))
        self.assertEqual((V.PLAYER.unpack(body, 12)["uid"], struct.unpack_from("<i", body, 168)[0]), (UID, 12))
        got = [client.message() for _ in range(5)]
        self.assertEqual([(r.request, len(b)) for r, b in got[:4]], [(211028, 1444), (299999, 8), (211080, 739),
                                                                      (600075, 41)])
        self.assertEqual(struct.unpack("<i", got[4][1]), (V.ROOM_CLOSED,))
        r, body = client.message()
        self.assertEqual((r.msg_type, r.request, body), (2, 4003, b""))  # a refused play
        self.assertEqual(self.peer.command("drop"), "OK")  # the link breaks mid-hand
        with self.assertRaises((ConnectionResetError, AssertionError)):
            client.message()
        client.close()

    def test_commands_answer_bodies_and_fields(self):
        self.assertEqual(self.peer.command("body int 1 + short"), "OK BODY 3 010000")
        self.assertTrue(self.peer.command("fields room").startswith("OK FIELDS room 108 id@0:int=1"))
        for name in ("login", "rooms", "rewardtable", "coaches", "rankrows", "startpush", "restorebody", "stamina"):
            self.assertIn(name, self.peer.command("fields"))
        self.assertTrue(self.peer.command("body player nofield=1").startswith("ERR ValueError"))
        self.assertEqual(self.peer.command("nosuchcommand"), "ERR unknown command")


class Seeds(unittest.TestCase):
    def test_seed_files_hold_id_result_and_a_readable_body(self):
        seen = peer_cases.seed_bodies(self, "versus_peer.py", "ddz_versus_seeds_")
        self.assertGreater(len(seen), 40)
        sizes = {"reply_2000_10_login": 168, "reply_2000_10_login_seated": 12 + 156 + 224 + 4,
                 "reply_2_10_wealth": 44, "reply_3000_10_rooms": 3 * 108, "reply_5003_10_rooms": 3 * 108,
                 "push_211028_0_start": 1444, "reply_5000_210210_restore": 4564,
                 "reply_5000_210210_restore_robbing": 4564, "reply_3001_10_enter_room": 20,
                 "push_211080_0_win": 740, "push_600075_0_award_bout": 40, "push_600075_0_award_rank": 40,
                 "push_500565_0_few_players": 40, "push_600025_0_closed": 4, "reply_3_10_relief": 12,
                 "reply_4006_10_potion": 16, "push_222020_0_rob": 32, "push_222030_0_rob_end": 40,
                 "push_221168_0_bid_end": 48}
        for name, size in sizes.items():
            self.assertEqual(len(seen[name]), size, name)
        self.assertEqual(struct.unpack_from("<i", seen["push_221168_0_bid_end"], 8)[0], V.STATUS_ROBBING)
        self.assertEqual(struct.unpack_from("<i", seen["reply_5000_210210_restore_robbing"], 28)[0] &
                         V.PHASE_ROBBING, V.PHASE_ROBBING)
        for name in ("reply_1000_10_rewards", "reply_1000_10_rewards_all"):
            body, at, groups = seen[name], 0, 0
            while at < len(seen[name]):
                at += 8 + 52 * struct.unpack_from("<i", body, at + 4)[0]
                groups += 1
            self.assertEqual((at, groups), (len(body), 1 if name.endswith("rewards") else len(P.ROOMS)), name)
        self.assertEqual(len(seen["reply_5002_10_ranking"]) % 64, 0)
        self.assertEqual(V.AWARD.unpack(seen["push_600075_0_award_rank"])["flags"], V.AWARD_RANK)
        play = seen["push_221170_0_play"]
        self.assertEqual(len(play), (11 + struct.unpack_from("<i", play, 40)[0]) * 4)


class Table(test_league_peer.Table):
    """What the test's client knows of a hand from the Versus start push, and its simple play."""

    def __init__(self, start, uid):
        self.uid = uid
        self.players = [V.PLAYER.unpack(start, PLAYERS_AT + 156 * c) for c in range(3)]
        self.uids = [p["uid"] for p in self.players]
        self.own = self.uids.index(uid)
        self.highest = 0
        first = V.START.unpack(start, START_AT)
        self.base = first["base"]
        self.hand = [c for c in first["hand"] if c >= 0]
        self.turn, self.phase = first["turn"], "bidding"
        self.standing, self.standing_chair = card_rules.NO_PLAY, -1
        self.robbed = False


class Serve(peer_cases.ServeCase):
    OK = V.OK

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="ddz_versus_serve_")
        self.uid = UID
        self.awards = []
        self.start_peer()

    def start_peer(self, *more):
        self.peer = Peer(self.scratch, "--serve", "--port", "0", "--seed", "7", "--delay", "0", *more)
        self.client = Client(self.peer.port)

    def room(self):
        """The room's requests as the client sends them; answers the rooms and the wealth."""
        login = self.assert_ok(self.client.ask(V.LOGIN, login_body(self.uid)), 12 + 156)
        rule, player = V.HELP.unpack(login), V.PLAYER.unpack(login, 12)
        self.assertEqual((player["uid"], player["flags"], player["coach"]), (self.uid, 0, 0))
        wealth = records.WEALTH.unpack(self.assert_ok(self.client.ask(V.WEALTH_REQ, uid_body(self.uid)), 44))
        self.assertLess(rule["threshold"], wealth["gold"])
        body = self.assert_ok(self.client.ask(V.ROOM_LIST))
        rooms = [V.ROOM.unpack(body, 108 * k) for k in range(len(body) // 108)]
        self.assertEqual((len(body) % 108, [r["level"] for r in rooms]), (0, [1, 2, 3]))
        for r in rooms:
            self.assertEqual((r["flags"], r["start"], r["end"], r["rest"], r["take"]), (1, -1, -1, P.REST, 0))
            self.assertTrue(r["deposit"] <= wealth["gold"] and r["players"] > 1 and r["need"] <= r["deposit"])
            self.assertTrue(0 < r["award"] <= r["period"])
        coaches = self.assert_ok(self.client.ask(V.COACH_LIST, uid_body(self.uid)), 16 + 224)
        self.assertEqual(struct.unpack_from("<i", coaches, 12)[0], 1)
        rewards = self.assert_ok(self.client.ask(V.REWARD_TABLE, uid_body(rooms[0]["id"])))
        rows = [V.REWARD_ITEM.unpack(rewards, 8 + 52 * k) for k in range(struct.unpack_from("<i", rewards, 4)[0])]
        self.assertEqual(len(rewards), 8 + 52 * len(rows))
        self.assertEqual({r["kind"] for r in rows}, {V.KIND_BOUT, V.KIND_COMBO, V.KIND_RANK, V.KIND_POTION})
        self.assertEqual([(r["sub"], r["param"]) for r in rows if r["kind"] == V.KIND_POTION], P.POTIONS)
        return rooms, wealth, struct.unpack_from("<i", coaches, 16 + 4)[0]

    def enter(self):
        rooms, wealth, coach = self.room()
        entry = V.ENTER.unpack(self.assert_ok(self.client.ask(V.ENTER_ROOM, uid_body(self.uid, ROOM_ID, coach,
                                                                                    size=28)), 20))
        self.assertEqual((entry["room"], entry["coach"], entry["stamina"]), (ROOM_ID, coach, DEPOSIT))
        paid = records.WEALTH.unpack(self.assert_ok(self.client.ask(V.WEALTH_REQ, uid_body(self.uid)), 44))
        self.assertEqual(paid["gold"], wealth["gold"] - DEPOSIT)  # the deposit turned into stamina
        return wealth

    def collect_awards(self):
        """The awards pushed after a result, taken from the pushes the client kept."""
        self.awards += [V.AWARD.unpack(body) for pid, body in self.client.pushes if pid == V.PUSH_AWARD]
        self.client.pushes = [p for p in self.client.pushes if p[0] != V.PUSH_AWARD]

    def play_hand(self, refuse_once=False):
        """Enters a hand and plays it through; answers the result push's body and what the client saw."""
        self.assert_ok(self.client.ask(V.ENTER_HAND, uid_body(self.uid, size=16)), 0, V.STARTED)
        self.collect_awards()
        pid, start = self.push()
        self.assertEqual((pid, len(start)), (V.PUSH_START, 1444))
        table = Table(start, self.uid)
        own = table.players[table.own]
        self.assertEqual((own["chair"], own["flags"]), (table.own, V.SEATED | V.IN_HAND))
        self.assertEqual((len(table.hand), table.base), (17, BASE))
        return self.play_through(table, refuse_once, V.PLAY_REQ, P.REFUSED_PLAY, "hand")

    def test_whole_hands_with_stamina_as_money(self):
        wealth = self.enter()
        stamina, robbed = DEPOSIT, False
        for k in range(3):
            result, table = self.play_hand(refuse_once=k == 0)
            self.assertEqual(len(result), 740)
            win = V.WIN.unpack(result)
            own = table.own
            self.assertEqual(win["banker"], table.banker)
            self.assertEqual(sum(win["score"][:3]), 0)
            self.assertEqual(abs(win["score"][table.banker]), 2 * abs(win["score"][(table.banker + 1) % 3]))
            self.assertEqual(abs(win["score"][table.banker]) % (2 * BASE), 0)
            # Old figures in A, B, C and F, this hand's changes beside them; the stamina moves with the score.
            self.assertEqual((win["oldstamina"][own], win["stamina"][own]), (stamina, max(win["score"][own],
                                                                                          -stamina)))
            self.assertEqual(win["extra"][:3], [0, 0, 0])
            stamina += win["stamina"][own]
            robbed = robbed or table.robbed
        self.assertTrue(robbed, "seed 7 lets the player rob in one of its first hands")
        # Leaving refunds the stamina as gold; the ranking then shows the player's row first.
        ranking = self.assert_ok(self.client.ask(V.RANKING, records.ints(ROOM_ID, self.uid, 0, 100)))
        self.collect_awards()
        # Three hands reach the first count of hands: its award follows the third result.
        bouts = [award for award in self.awards if award["flags"] == V.AWARD_BOUT]
        self.assertEqual([(award["count"], award["exp"]) for award in bouts], [(3, P.BOUT_EXP[3])])
        self.assertEqual((len(ranking) % 64, V.RANK_ROW.unpack(ranking)["uid"]), (0, self.uid))
        # Positions count from 0, and the player's own row names his place among the rest.
        rows = [V.RANK_ROW.unpack(ranking[i:i + 64]) for i in range(0, len(ranking), 64)]
        self.assertEqual([row["position"] for row in rows[1:]], list(range(len(rows) - 1)))
        self.assertEqual(rows[0]["position"], next(row["position"] for row in rows[1:] if row["uid"] == self.uid))
        self.assert_ok(self.client.ask(V.LEAVE_ROOM, uid_body(self.uid, size=24)), 0)
        after = records.WEALTH.unpack(self.assert_ok(self.client.ask(V.WEALTH_REQ, uid_body(self.uid)), 44))
        self.assertGreaterEqual(after["gold"], wealth["gold"] - DEPOSIT + stamina)

    def test_a_restore_a_potion_and_a_leave_refused_mid_hand(self):
        self.enter()
        self.assert_ok(self.client.ask(V.ENTER_HAND, uid_body(self.uid, size=16)), 0, V.STARTED)
        self.assertEqual(self.push()[0], V.PUSH_START)
        snapshot = self.assert_ok(self.client.ask(V.ENTER_HAND, uid_body(self.uid, size=16)), 4564, V.RESTORED)
        table = V.TABLE.unpack(snapshot)
        self.assertTrue(table["phase"] & (V.PHASE_BIDDING | V.PHASE_PLAYING | V.PHASE_ROBBING))
        players = [V.PLAYER.unpack(snapshot, 3424 + 156 * c) for c in range(3)]
        own = [p["uid"] for p in players].index(self.uid)
        held = [struct.unpack_from("<i12xii", snapshot, 556 + 28 * i) for i in range(54)]
        self.assertEqual(sorted(c for c in table["hand"] if c >= 0), [i for i, place, owner in held
                                                                      if place == 2 and owner == own])
        self.assertEqual(self.client.ask(V.LEAVE_ROOM, uid_body(self.uid, size=24))[0], V.IN_HAND_NO_LEAVE)
        stamina, price = P.POTIONS[0]
        bought = self.assert_ok(self.client.ask(V.BUY_STAMINA, uid_body(self.uid, price, size=28)), 16)
        self.assertEqual(struct.unpack_from("<i", bought)[0], DEPOSIT + stamina)
        self.assertEqual(self.client.ask(V.BUY_STAMINA, uid_body(self.uid, 999, size=28))[0], P.REFUSED)

    def test_unknown_requests_notes_and_a_replacing_link(self):
        self.assertEqual(self.client.ask(V.COACH_LIST, uid_body(self.uid))[0], P.REFUSED)  # no login
        self.assertEqual(self.client.ask(123456, b"")[0], P.UNKNOWN)
        self.client.send(V.CLIENT_NOTE, records.ints(self.uid, V.NOTE_RESTORED, 0), echo=False)  # never answered
        self.client.send(V.PULSE, None, echo=False)
        self.enter()
        for request in (V.ENTER_ROOM, V.BID_REQ, V.ROB_REQ, V.PLAY_REQ, V.PASS_REQ, V.BUY_STAMINA, V.RELIEF):
            with self.subTest(request=request):
                self.assertNotEqual(self.client.ask(request, b"\1")[0], V.OK)
        self.assertEqual(self.client.pushes, [])
        # Auto-play on and off are echoed with the own chair; another seat's clock is only logged.
        for note in (V.NOTE_AUTO_ON, V.NOTE_OTHER_TIMED_OUT, V.NOTE_AUTO_OFF):
            self.client.send(V.CLIENT_NOTE, records.ints(self.uid, note, 4, 0), echo=False)
        for note in (V.NOTE_AUTO_ON, V.NOTE_AUTO_OFF):
            pid, body = self.push()
            self.assertEqual((pid, struct.unpack_from("<ii", body, 4)), (V.PUSH_NOTE, (note, 4)))
        self.assert_a_second_login_replaces_the_link(V.LOGIN, login_body(self.uid))

    def test_one_account_one_wealth_with_the_store(self):
        store_path, user = self.restart_with_store()
        login = self.assert_ok(self.client.ask(V.LOGIN, login_body(self.uid)), 168)
        self.assertEqual(V.PLAYER.unpack(login, 12)["name"], user["NickName"])
        first = account_store.FIRST_WEALTH
        wealth = self.enter()
        self.assertEqual((wealth["gold"], wealth["diamonds"]), (first["Gold"], first["Diamond"]))
        kept = peer_cases.kept_account(store_path, user)
        # The deposit is paid from the account's gold; the account's stamina (the other modes') stays.
        self.assertEqual((kept["Gold"], kept["Stamina"]), (first["Gold"] - DEPOSIT, first["Stamina"]))
        self.assert_ok(self.client.ask(V.LEAVE_ROOM, uid_body(self.uid, size=24)), 0)
        self.assertEqual(peer_cases.kept_account(store_path, user)["Gold"], first["Gold"])


class Link:
    """A link that keeps what the game pushes on its own."""

    number = 1

    def __init__(self):
        self.sent = []

    def send(self, kind, ident, session, body=None):
        self.sent.append((ident, body))


class Game(unittest.TestCase):
    """The serve mode's rules on their own, without a link."""

    def game(self, now=None):
        clock = now or [100.0]
        g = P.VersusGame(seed=3, delay=0, monotonic=lambda: clock[0])
        self.assertEqual(g.on_login(login_body())[0], V.OK)
        self.assertEqual(g.on_enter_room(uid_body(UID, ROOM_ID, 1, size=28))[0], V.OK)
        return g

    def test_the_seats_rob_with_both_jokers_or_a_bomb(self):
        cases = [("sj bj 3", True), ("4 4 4 4 5", True), ("sj 2 2 A", False), ("3 3 3 K K", False)]
        for hand, robs in cases:
            with self.subTest(hand=hand):
                self.assertEqual(P.seat_robs(card_rules.ids_of(hand)), robs)
        g = self.game()
        g.deal()
        h = g.hand
        h.phase, h.turn, h.robbers = table_hand.ROBBING, (g.own + 1) % 3, [(g.own + 1) % 3]
        h.banker = (g.own + 2) % 3
        h.hands[h.turn] = card_rules.ids_of("sj bj 3 4 5 6 7 8 9 10 J Q K A 2 2 3")
        error, pushes = g.seat_move(h.turn)
        self.assertIsNone(error)
        self.assertEqual(records.ROB.unpack(pushes[0][1])["declined"], 0)
        self.assertEqual((h.banker, h.multiple()), ((g.own + 1) % 3, 2))

    def test_scoring_and_stamina(self):
        # banker won, the player is the banker, bid, bombs, robs, the player's stamina -> his score, his stamina
        cases = [(True, True, 1, 0, 0, 200, 2 * BASE, 200 + 2 * BASE),
                 (True, False, 2, 1, 0, 200, -BASE * 2 * 2, 200 - BASE * 4),
                 (False, True, 3, 0, 1, 200, -2 * BASE * 3 * 2, 200 - 2 * BASE * 6),
                 (False, False, 3, 2, 1, 30, BASE * 3 * 4 * 2, 30 + BASE * 24),
                 (True, False, 3, 2, 1, 30, -BASE * 3 * 4 * 2, 0)]
        for banker_won, own_banker, bid_points, bombs, robs, stamina, score, after in cases:
            with self.subTest(case=(banker_won, own_banker, bid_points, bombs, robs, stamina)):
                g = self.game()
                g.account.room_stamina = stamina
                g.deal()
                h = g.hand
                h.banker = g.own if own_banker else (g.own + 1) % 3
                h.bid, h.bombs, h.robs = bid_points, bombs, robs
                h.phase, h.winner = table_hand.OVER, h.banker if banker_won else (h.banker + 1) % 3
                pushes = g.finish()
                win = V.WIN.unpack(pushes[0][1])
                self.assertEqual((pushes[0][0], win["score"][g.own]), (V.PUSH_WIN, score))
                self.assertEqual(sum(win["score"][:3]), 0)
                a = g.account
                self.assertEqual((win["oldstamina"][g.own], win["oldstamina"][g.own] + win["stamina"][g.own],
                                  a.room_stamina), (stamina, after, after))
                self.assertEqual((win["oldscore"][g.own] + win["score"][g.own] + win["extra"][g.own], a.score),
                                 (P.START_SCORE + score,) * 2)
                self.assertEqual((win["oldrp"][g.own] + win["rp"][g.own], win["oldcombo"][g.own] +
                                  win["combo"][g.own]), (a.rp, a.combo))
                self.assertEqual((a.played, a.wins, a.combo), (1, int(score > 0), int(score > 0)))
                self.assertIsNone(g.hand)

    def test_a_hand_needs_the_rooms_stamina_and_potions_add_it(self):
        g = self.game()
        a = g.account
        for stamina, result in ((NEED, V.STARTED), (NEED - 1, V.LOW_STAMINA)):
            with self.subTest(stamina=stamina):
                g.hand, a.room_stamina = None, stamina
                self.assertEqual(g.on_enter_hand(uid_body(UID, size=16))[0], result)
        gold = a.wealth["gold"]
        stamina, price = P.POTIONS[1]
        result, body, _ = g.on_buy_stamina(uid_body(UID, price, size=28))
        self.assertEqual((result, struct.unpack_from("<i", body)[0], a.wealth["gold"]), (V.OK, NEED - 1 + stamina,
                                                                                        gold - price))
        a.wealth["gold"] = price - 1
        self.assertEqual(g.on_buy_stamina(uid_body(UID, price, size=28))[0], P.REFUSED)

    def test_relief_while_below_the_threshold_a_few_times_a_day(self):
        g = self.game()
        day = [datetime.date(2026, 1, 1)]
        g.today = lambda: day[0]
        a = g.account
        a.wealth["gold"] = P.RELIEF_THRESHOLD
        self.assertEqual(g.on_relief(uid_body(UID, size=28))[0], P.REFUSED)
        for k in range(1, P.RELIEF_TIMES + 1):
            a.wealth["gold"] = 0
            result, body, _ = g.on_relief(uid_body(UID, size=28))
            self.assertEqual((result, V.RELIEF_GRANT.unpack(body)), (V.OK, {"count": k, "gold": P.RELIEF_AMOUNT}))
            self.assertEqual(a.wealth["gold"], P.RELIEF_AMOUNT)
        a.wealth["gold"] = 0
        self.assertEqual(g.on_relief(uid_body(UID, size=28))[0], P.REFUSED)
        day[0] += datetime.timedelta(days=1)  # a new day, new relief
        self.assertEqual(V.RELIEF_GRANT.unpack(g.on_relief(uid_body(UID, size=28))[1])["count"], 1)

    def test_leaving_the_room_gives_the_stamina_back_as_gold(self):
        # A leave asked for, a new login, a logout and a closed link each leave the room with the stamina as gold.
        ways = {"leave": lambda g: g.on_leave(uid_body(UID, size=24)), "login": lambda g: g.on_login(login_body()),
                "logout": lambda g: g.on_logout(uid_body(UID)), "closed": lambda g: g.closed(g.link)}
        for way, leave in ways.items():
            with self.subTest(way=way):
                g = self.game()
                g.link = Link()
                a = g.account
                gold = a.wealth["gold"]
                a.room_stamina = DEPOSIT + 37
                leave(g)
                self.assertEqual((a.room, a.room_stamina, a.wealth["gold"]), (0, 0, gold + DEPOSIT + 37))

    def test_no_leaving_and_no_other_room_while_a_hand_runs(self):
        g = self.game()
        a = g.account
        g.deal()
        stamina, gold = a.room_stamina, a.wealth["gold"]
        self.assertEqual(g.on_leave(uid_body(UID, size=24))[0], V.IN_HAND_NO_LEAVE)
        self.assertEqual(g.on_enter_room(uid_body(UID, P.ROOMS[1][0], 1, size=28))[0], P.REFUSED)
        self.assertEqual((a.room, a.room_stamina, a.wealth["gold"]), (ROOM_ID, stamina, gold))

    def test_awards_of_hands_and_runs_of_wins(self):
        # hands in the period, run of wins after this hand -> the award flags pushed after the result
        cases = [(1, 1, []), (3, 1, [V.AWARD_BOUT]), (2, 2, [V.AWARD_COMBO]), (3, 3, [V.AWARD_BOUT, V.AWARD_COMBO]),
                 (6, 5, [V.AWARD_BOUT, V.AWARD_COMBO])]
        for hands, run, flags in cases:
            with self.subTest(hands=hands, run=run):
                g = self.game()
                a = g.account
                a.period_hands, a.combo = hands, run
                exp, gold = a.wealth["exp"], a.wealth["gold"]
                got = [V.AWARD.unpack(body) for _, body in g.hand_awards()]
                self.assertEqual([award["flags"] for award in got], flags)
                self.assertEqual(a.wealth["exp"] - exp, P.BOUT_EXP.get(hands, 0))
                self.assertEqual(a.wealth["gold"] - gold, P.COMBO_RUNS.get(run, 0))

    def test_the_award_period_counts_down_and_its_end_awards_the_position(self):
        now = [100.0]
        g = self.game(now)
        rooms = g.on_rooms(None)[1]
        self.assertEqual(V.ROOM.unpack(rooms)["award"], P.PERIOD)
        now[0] += 600.5
        self.assertEqual(V.ROOM.unpack(g.on_rooms(None)[1])["award"], P.PERIOD - 600)
        g.link = Link()
        awards = lambda: [body for ident, body in g.link.sent if ident == V.PUSH_AWARD]  # noqa: E731
        g.tick()
        self.assertEqual(awards(), [])
        a = g.account
        a.period_hands, a.score = 4, 1200  # first among the others
        g.deal()
        now[0] += P.PERIOD
        g.tick()
        self.assertEqual(awards(), [], "not while a hand runs")
        g.hand = None
        gold = a.wealth["gold"]
        g.tick()
        body, = awards()
        award = V.AWARD.unpack(body)
        self.assertEqual((award["flags"], award["count"], award["gold"]), (V.AWARD_RANK, 1, P.RANK_AWARDS[0][2]))
        self.assertEqual((a.wealth["gold"] - gold, a.score, a.period_hands, award["score"]),
                         (P.RANK_AWARDS[0][2], P.START_SCORE, 0, P.START_SCORE))
        g.tick()
        self.assertEqual(len(awards()), 1, "once a period")
        self.assertEqual(V.ROOM.unpack(g.on_rooms(None)[1])["award"], P.PERIOD - 600)

    def test_the_seats_move_one_delay_apart(self):
        now = [100.0]
        g = P.VersusGame(seed=2, delay=0.8, monotonic=lambda: now[0])
        g.on_login(login_body())
        g.on_enter_room(uid_body(UID, ROOM_ID, 1, size=28))
        g.link = Link()
        g.deal()
        h = g.hand
        h.turn = table_hand.next_chair(g.own)  # both seats bid before the player's turn
        moves = []
        for step in (0.0, 0.5, 0.4, 0.5, 0.4):  # 100.0, 100.5, 100.9, 101.4, 101.8
            now[0] += step
            g.tick()
            moves.append(len(g.link.sent))
        self.assertEqual(moves, [0, 0, 1, 1, 2])
        self.assertEqual([ident for ident, _ in g.link.sent], [V.PUSH_BID, V.PUSH_BID])
        now[0] += 10
        g.tick()
        self.assertEqual(len(g.link.sent), 2, "the player's turn: the seats wait")


if __name__ == "__main__":
    unittest.main()
