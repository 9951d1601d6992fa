#!/usr/bin/python3
# The older Versus table's test server: its records and bodies, a scripted login with its faults, the seed files,
# whole hands of its play role under a test's commands against a small client that speaks the game's framing (the
# deal's hold, answers and silences asked for, a dropped link and the hand restored), and its rules without a link.
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import card_rules  # noqa: E402
import game_peer  # noqa: E402
import legacy_peer as P  # noqa: E402
import peer_cases  # noqa: E402
import records  # noqa: E402
import table_hand  # noqa: E402
import test_challenge_peer  # noqa: E402
import test_versus_peer  # noqa: E402
import versus_peer  # noqa: E402
import versus_records as V  # noqa: E402
from test_challenge_peer import Client  # noqa: E402
from test_league_peer import login_body, uid_body  # noqa: E402

UID = 4242
P.LOGGING = versus_peer.LOGGING = False
ROOM_ID = versus_peer.ROOMS[0][0]


class Peer(test_challenge_peer.Peer):
    script = "legacy_peer.py"


class Records(unittest.TestCase):
    def test_the_older_tables_bodies_and_sizes(self):
        lang = P.language()
        cases = [("cbwin", 752), ("cbwin + short", 751), ("cbstart", 1444), ("cbrestore", 4564),
                 ("rankscore score=1200", 16), ("offline chair=2", 16), ("cbrewards", 4 * (8 + 52)),
                 ("cbrewards kinds=8,64 n=3", 2 * (8 + 3 * 52)), ("startpush", 1444), ("winresult", 740)]
        for words, size in cases:
            with self.subTest(body=words):
                self.assertEqual(len(lang.build(words.split())), size)

    def test_fields_land_where_the_older_table_reads_them(self):
        lang = P.language()
        start = lang.build("cbstart table=31 start.hand=f:3,4,5 start.luckcard=2 start.base=5".split())
        self.assertEqual(struct.unpack_from("<2i", start, 4), (31, 3))  # the head: table number, n
        first = V.START.unpack(start, P.START_AT)
        self.assertEqual((first["base"], first["luckcard"]), (5, 2))
        self.assertEqual(struct.unpack_from("<i", start, P.START_AT + 44)[0], 3)  # the own card count
        restore = lang.build("cbrestore table=12 table.left=9 own=1 hand1=f:3,4".split())
        self.assertEqual(struct.unpack_from("<i", restore, V.TABLE.size + 4)[0], 12)
        self.assertEqual(struct.unpack_from("<i", restore, 224)[0], 9)
        win = lang.build("cbwin banker=1 counts=0,5,17 left2=f:3,4".split())
        self.assertEqual(struct.unpack_from("<3i", win, 740), (0, 5, 17))
        self.assertEqual(struct.unpack_from("<i", win, 16)[0], 1)
        self.assertEqual(struct.unpack_from("<2i", win, 660), tuple(card_rules.ids_of("3 4")))
        self.assertEqual(struct.unpack_from("<i", lang.build("rankscore score=1234".split()), 12)[0], 1234)
        self.assertEqual(struct.unpack_from("<i", lang.build("offline chair=2".split()), 12)[0], 2)
        groups = lang.build("cbrewards kinds=16,1 n=2 row.gold=50".split())
        # One group per kind, in the kinds' order: {kind, n, rows}.
        self.assertEqual(struct.unpack_from("<2i", groups), (V.KIND_COMBO, 2))
        self.assertEqual(struct.unpack_from("<2i", groups, 8 + 104), (V.KIND_RANK, 2))
        self.assertEqual(V.REWARD_ITEM.unpack(groups, 8)["gold"], 50)

    def test_play_requests_are_55_and_n_words(self):
        for cards, size in ((card_rules.ids_of("3"), 224), (list(range(20)), 300), (card_rules.ids_of("3 3"), 228)):
            with self.subTest(cards=cards):
                body = P.play_request(UID, cards)
                self.assertEqual(len(body), size)
                self.assertEqual(P.read_play(body), (UID, cards))
        good = P.play_request(UID, card_rules.ids_of("3 3"))
        refused = {"short": good[:-1], "long": good + records.ints(-1), "a Versus play": test_versus_peer.peer_cases
                   .play_body(UID, card_rules.ids_of("3 3")), "no cards": good[:40] + records.ints(0) + good[44:220],
                   "a card past n": good[:52] + records.ints(7) + good[56:], "none": None}
        for why, body in refused.items():
            with self.subTest(refused=why):
                self.assertIsNone(P.read_play(body))


class Scripted(peer_cases.ScriptedCase):
    PEER, SCRATCH = Peer, "ddz_legacy_peer_"

    def test_a_scripted_login_the_faults_and_a_drop(self):
        client = Client(self.peer.port)
        self.assertEqual(self.peer.command("accept"), "OK CONN 1")
        session = client.send(V.ROOM_LIST, None)
        self.assertEqual(self.peer.command("recv"), "OK REQ 1 %d 1 1 600080 -" % session)
        for line in ("reply last 500595 -", "push 211028 cbstart table=9", "push 211080 cbwin + short",
                     "push 600025 roomclose reason=500010", "push 211240 offline chair=2",
                     "push 229500 note sub=19840329 data=01000000", "push 500175 talent chair=1 id=3 effects=rp:5:50"):
            self.assertEqual(self.peer.command(line), "OK", line)
        self.assertEqual(self.peer.command("flush 3 10"), "OK")
        r, body = client.message()
        self.assertEqual((r.msg_type, r.request, r.session_id, body), (2, 500595, session, None))
        got = [client.message() for _ in range(6)]
        self.assertEqual([(r.request, len(b)) for r, b in got], [(211028, 1444), (211080, 751), (600025, 4),
                                                                 (211240, 16), (229500, 16), (500175, 20 + 24 + 44)])
        self.assertEqual(struct.unpack_from("<i", got[0][1], 8)[0], 3)
        self.assertEqual(self.peer.command("drop"), "OK")
        with self.assertRaises((ConnectionResetError, AssertionError)):
            client.message()
        client.close()

    def test_commands_answer_bodies_and_fields(self):
        self.assertTrue(self.peer.command("fields cbwin").startswith("OK FIELDS cbwin 752 banker@16:int="))
        for name in ("cbstart", "cbrestore", "cbrewards", "rankscore", "offline", "login", "rooms", "coaches"):
            self.assertIn(name, self.peer.command("fields"))
        self.assertEqual(self.peer.command("body rankscore score=1"), "OK BODY 16 " + records.ints(0, 0, 0, 1).hex())


class Seeds(unittest.TestCase):
    def test_seed_files_hold_slot_or_push_result_and_a_readable_body(self):
        seen = peer_cases.seed_bodies(self, "legacy_peer.py", "ddz_legacy_seeds_")
        self.assertGreater(len(seen), 50)
        sizes = {"reply_5_10_login": 168, "reply_5_10_login_resting": 12 + 156 + 224 + 4, "reply_16_10_wealth": 44,
                 "reply_1_10_rooms": 3 * 108, "reply_2_10_rooms": 3 * 108, "reply_3_10_rank_score": 16,
                 "push_211028_0_start": 1444, "push_211028_0_start_luck": 1444, "reply_9_210200_waiting": 0,
                 "reply_9_210210_restore": 4564, "reply_5_210210_restore": 4564,
                 "reply_9_210210_restore_robbing": 4564, "reply_7_10_enter_room": 20, "push_211080_0_win": 752,
                 "push_600075_0_award_bout": 40, "push_500565_0_few_players": 40, "push_600025_0_kicked": 4,
                 "reply_17_10_relief": 12, "reply_4_10_potion": 16, "push_222030_0_rob_end": 40}
        for name, size in sizes.items():
            self.assertEqual(len(seen[name]), size, name)
        for name in ("push_211028_0_start", "push_211028_0_start_luck"):
            start = seen[name]
            self.assertEqual(struct.unpack_from("<i", start, 8)[0], 3, name)
            hand = V.START.unpack(start, P.START_AT)["hand"]
            self.assertEqual(struct.unpack_from("<i", start, P.START_AT + 44)[0], 17)
            luck = V.START.unpack(start, P.START_AT)["luckcard"]
            self.assertEqual(luck >= 0 and luck in hand, name.endswith("luck"), name)
        win = seen["push_211080_0_win"]
        counts = struct.unpack_from("<3i", win, 740)
        self.assertEqual([sum(c >= 0 for c in struct.unpack_from("<20i", win, 500 + 80 * k)) for k in range(3)],
                         list(counts))
        self.assertIn(0, counts)
        self.assertEqual(struct.unpack_from("<i", seen["push_600025_0_kicked"])[0], 500010)
        body, at, kinds = seen["reply_18_10_rewards"], 0, []
        while at < len(body):
            kinds.append(struct.unpack_from("<i", body, at)[0])
            at += 8 + 52 * struct.unpack_from("<i", body, at + 4)[0]
        self.assertEqual((at, kinds), (len(body), list(P.KINDS)))
        self.assertEqual(len(seen["reply_19_10_ranking"]) % 64, 0)


class Table(test_versus_peer.Table):
    """The test client's hand, playing as the older table sends its plays."""

    def move(self):
        request, body = super().move()
        if request == V.PLAY_REQ:
            body = P.play_request(self.uid, records.read_play(body)[1])
        return request, body


class Play(peer_cases.ServeCase):
    OK = V.OK

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="ddz_legacy_play_")
        self.uid = UID
        self.peer = Peer(self.scratch, "--play", "--seed", "7")
        self.client = Client(self.peer.port)

    def enter_room(self):
        """The older room's order: the rooms before the login, then the wealth, coaches, rewards and the room."""
        rooms = self.assert_ok(self.client.ask(V.ROOM_LIST))
        self.assertEqual(len(rooms), 3 * 108)
        rewards = self.assert_ok(self.client.ask(V.REWARD_TABLE, uid_body(ROOM_ID)))
        self.assertEqual(struct.unpack_from("<i", rewards)[0], V.KIND_COMBO)
        self.assert_ok(self.client.ask(V.LOGIN, login_body(self.uid)), 12 + 156)
        self.assert_ok(self.client.ask(V.WEALTH_REQ, uid_body(self.uid)), 44)
        coaches = self.assert_ok(self.client.ask(V.COACH_LIST, uid_body(self.uid)), 16 + 224)
        coach = struct.unpack_from("<i", coaches, 20)[0]
        entry = self.assert_ok(self.client.ask(V.ENTER_ROOM, uid_body(self.uid, ROOM_ID, coach, size=28)), 20)
        self.assertEqual(struct.unpack_from("<i", entry, 4)[0], ROOM_ID)

    def enter_table(self, score=versus_peer.START_SCORE):
        """The table's entry: the rooms, the hand asked for (waiting), the rank score; answers the start push."""
        self.assert_ok(self.client.ask(V.ROOM_LIST))
        self.assert_ok(self.client.ask(V.ENTER_HAND, uid_body(self.uid, size=16)), 0, V.STARTED)
        got = self.assert_ok(self.client.ask(P.RANK_SCORE, uid_body(self.uid, size=32)), 16)
        self.assertEqual(struct.unpack_from("<i", got, 12)[0], score)
        pid, start = self.push()
        self.assertEqual((pid, len(start), struct.unpack_from("<i", start, 8)[0]), (V.PUSH_START, 1444, 3))
        return start

    def held(self, table):
        """The peer's own hand and phase, which must be the client's."""
        words = self.peer.command("hand").split()
        self.assertEqual(words[:2], ["OK", "HAND"])
        self.assertEqual(int(words[2]), table.own)
        ids = [] if words[6] == "-" else [int(c) for c in words[6].split(",")]
        self.assertEqual(sorted(ids), sorted(table.hand))
        return words[3]

    def play_hand(self, score):
        start = self.enter_table(score)
        table = Table(start, self.uid)
        self.held(table)
        if table.turn != table.own:
            # The seats wait for the deal on screen.
            self.assertEqual(game_peer.read_frame(self.client.sock, self.client.pending, 0.3)[0], "TIMEOUT")
        self.assertEqual(self.peer.command("dealt"), "OK")
        for _ in range(400):
            if table.turn == table.own:
                self.assert_ok(self.client.ask(*table.move()), 0)
            result = table.take(*self.push())
            if table.phase == "playing" and result is None and table.turn == table.own:
                self.held(table)
            if result is not None:
                return result, table
        self.fail("the hand did not end")

    def test_whole_hands_the_older_tables_way(self):
        self.enter_room()
        score = versus_peer.START_SCORE
        for k in range(2):
            result, table = self.play_hand(score)
            score += V.WIN.unpack(result)["score"][table.own]
            self.assertEqual(len(result), 752)
            counts = struct.unpack_from("<3i", result, 740)
            self.assertEqual(counts[table.own], len(table.hand))
            self.assertEqual(sorted(counts)[0], 0)
            self.assertEqual(self.peer.command("hand"), "OK NOHAND")
        stats = self.peer.command("stats").split()
        self.assertEqual(stats[:3], ["OK", "STATS", "hands=2"])
        self.assertEqual(stats[4], "refused=0")
        self.assertEqual(stats[5], "table=%d" % (P.FIRST_TABLE + 1))
        seen = self.peer.command("requests").split()[2:]
        self.assertEqual(seen[:8], [str(i) for i in (V.ROOM_LIST, V.REWARD_TABLE, V.LOGIN, V.WEALTH_REQ,
                                                     V.COACH_LIST, V.ENTER_ROOM, V.ROOM_LIST, V.ENTER_HAND)])
        self.assertEqual(self.peer.command("requests"), "OK REQUESTS -")
        self.assert_ok(self.client.ask(V.LEAVE_ROOM, uid_body(self.uid, size=24)), 0)
        self.assert_ok(self.client.ask(V.LOGOUT, uid_body(self.uid)), 0)

    def drain(self):
        """The pushes that come within a moment."""
        out = []
        while True:
            frame, self.client.pending = game_peer.read_frame(self.client.sock, self.client.pending, 0.2)
            if not isinstance(frame, bytes):
                return out
            r, body = self.client.codec.decode(frame)
            out.append((r.request, body))

    def test_held_seats_move_one_step_at_a_time(self):
        self.enter_room()
        self.assertEqual(self.peer.command("hold on"), "OK")
        self.assertEqual(self.peer.command("next own=0 first=1"), "OK")
        table = Table(self.enter_table(), self.uid)
        self.assertEqual(self.peer.command("step"), "OK STEP -", "the table still deals")
        self.assertEqual(self.peer.command("dealt"), "OK")
        self.assertEqual(game_peer.read_frame(self.client.sock, self.client.pending, 0.2)[0], "TIMEOUT")
        for _ in range(400):
            if table.turn == table.own:
                self.assertEqual(self.peer.command("step"), "OK STEP -", "the player's turn")
                self.assert_ok(self.client.ask(*table.move()), 0)
                pushes = self.client.pushes + self.drain()
            else:
                words = self.peer.command("step").split()
                self.assertEqual(words[:2], ["OK", "STEP"])
                pushes = [self.push() for _ in words[2:]]
                self.assertEqual([str(pid) for pid, _ in pushes], words[2:])
            self.client.pushes = []
            for pid, body in pushes:
                if table.take(pid, body) is not None:
                    self.assertEqual(self.peer.command("stats").split()[4], "refused=0")
                    return
            if table.phase == "playing":
                self.held(table)
        self.fail("the hand did not end")

    def test_answers_asked_for_a_silence_and_pushes(self):
        self.assertEqual(self.peer.command("answer 600080 500595 -"), "OK")
        self.assertEqual(self.peer.command("mute 500015"), "OK")
        self.assertEqual(self.client.ask(V.ROOM_LIST), (500595, None))
        self.client.send(V.LOGIN, login_body(self.uid))
        self.assert_ok(self.client.ask(V.ROOM_LIST))  # the muted login got nothing, the next rooms their reply
        self.assert_ok(self.client.ask(V.LOGIN, login_body(self.uid)), 168)
        for line in ("push 600025 roomclose reason=500540", "push 211240 offline chair=1",
                     "push 229500 note sub=19840324 data=02000000", "push 500175 talent chair=0 id=2 effects=hp:1:9"):
            self.assertEqual(self.peer.command(line), "OK")
        self.assertEqual([self.push()[0] for _ in range(4)], [600025, 211240, 229500, 500175])
        self.client.send(V.CLIENT_NOTE, records.ints(self.uid, V.NOTE_AUTO_ON, 4, 0), echo=False)
        self.assertEqual(self.peer.command("answer 600025 500525 ="), "OK")
        self.assertEqual(self.client.ask(V.LEAVE_ROOM, uid_body(self.uid, size=24)), (500525, b""))
        self.assertIn("229510:%d" % V.NOTE_AUTO_ON, self.peer.command("requests"))
        self.assertEqual(self.client.pushes, [], "no echo of the auto-play note")

    def test_a_dropped_link_keeps_the_hand_and_the_table_gets_it_back(self):
        self.enter_room()
        self.assertEqual(self.peer.command("luck on"), "OK")
        self.assertEqual(self.peer.command("next own=1 first=1"), "OK")
        start = self.enter_table()
        table = Table(start, self.uid)
        self.assertEqual((table.own, table.turn), (1, 1))
        self.assertIn(V.START.unpack(start, P.START_AT)["luckcard"], table.hand)
        self.assertEqual(self.peer.command("drop"), "OK")
        self.client.close()
        self.client = Client(self.peer.port)
        # The room's login on the new link: seated in a running hand; the table's entry then restores it.
        self.assert_ok(self.client.ask(V.ROOM_LIST))
        login = self.assert_ok(self.client.ask(V.LOGIN, login_body(self.uid)))
        self.assertEqual(V.PLAYER.unpack(login, 12)["flags"], V.SEATED | V.IN_HAND)
        self.assert_ok(self.client.ask(V.ROOM_LIST))
        snapshot = self.assert_ok(self.client.ask(V.ENTER_HAND, uid_body(self.uid, size=16)), 4564, V.RESTORED)
        self.assertEqual(struct.unpack_from("<i", snapshot, V.TABLE.size + 4)[0], P.FIRST_TABLE)
        self.assertEqual(sorted(c for c in V.TABLE.unpack(snapshot)["hand"] if c >= 0), sorted(table.hand))
        # The table logging in again on its own link gets the snapshot as the login's answer.
        again = self.client.ask(V.LOGIN, login_body(self.uid))
        self.assertEqual((again[0], len(again[1])), (V.RESTORED, 4564))


class Game(unittest.TestCase):
    def game(self):
        now = [1000.0]
        g = P.LegacyGame(seed=3, delay=0, monotonic=lambda: now[0])
        g.now = now
        g.loop = None
        g.on_login(records.ints(UID) + bytes(272))
        g.on_enter_room(records.ints(UID, ROOM_ID, 1) + bytes(16))
        return g

    def test_the_seats_wait_for_the_deal_or_its_time(self):
        g = self.game()
        g.fixed = {"own": 0, "first": 1}
        g.on_enter_hand(uid_body(UID, size=16))
        sent = []
        g.send_all = sent.extend
        g.drive()
        self.assertEqual(sent, [], "the table still deals")
        g.now[0] += P.DEAL_WAIT
        g.drive()
        self.assertEqual(sent[0][0], V.PUSH_BID)

    def test_a_rigged_deal_is_the_next_deal_and_then_the_seeds_again(self):
        g = self.game()
        parts = ["3,3,3,4,4,4,5,5,6,7,8,9,10,J,Q,K,A", "5,6,7,8,9,10,J,Q,Q,Q,K,K,K,A,A,A,2",
                 "sj,bj,3,4,5,6,6,7,7,8,8,9,9,10,10,J,J", "2,2,2"]
        deck = card_rules.ids_of(" ".join(parts).replace(",", " "))
        self.assertEqual(g.command(["deal"] + parts), "OK")
        self.assertEqual(g.command("next own=1 first=2".split()), "OK")
        g.on_enter_hand(uid_body(UID, size=16))
        h = g.hand
        self.assertEqual(h.hands, [deck[0:17], deck[17:34], deck[34:51]])
        self.assertEqual(h.bottom, deck[51:])
        self.assertEqual((g.own, h.first_bidder), (1, 2))
        self.assertEqual(g.command(["hand"]).split()[6], ",".join(map(str, deck[17:34])))
        # A second deal is the seed's again.
        g.abandon()
        g.on_enter_hand(uid_body(UID, size=16))
        self.assertNotEqual(g.hand.hands[0], deck[0:17])

    def test_a_broken_deal_is_refused_and_the_next_deal_stays_as_it_was(self):
        g = self.game()
        good = ["3,3,3,4,4,4,5,5,6,7,8,9,10,J,Q,K,A", "5,6,7,8,9,10,J,Q,Q,Q,K,K,K,A,A,A,2",
                "sj,bj,3,4,5,6,6,7,7,8,8,9,9,10,10,J,J", "2,2,2"]
        self.assertEqual(g.command(["deal"] + good), "OK")
        rigged = list(g.rigged)
        broken = {"three parts": good[:3], "five parts": good + ["3"],
                  "16 cards": [good[0][:-2]] + good[1:3] + ["2,2,2,A"],
                  "a fifth face": [good[0].replace("5,5", "3,5")] + good[1:],
                  "a joker twice": good[:2] + [good[2].replace("sj", "bj")] + good[3:],
                  "no such face": [good[0].replace("A", "1")] + good[1:]}
        for why, parts in broken.items():
            with self.subTest(why):
                self.assertTrue(g.command(["deal"] + parts).startswith("ERR "))
                self.assertEqual(g.rigged, rigged)
        g.on_enter_hand(uid_body(UID, size=16))
        self.assertEqual(g.hand.hands[0] + g.hand.hands[1] + g.hand.hands[2] + g.hand.bottom, rigged)

    def test_the_result_counts_the_cards_each_chair_kept(self):
        g = self.game()
        g.on_enter_hand(uid_body(UID, size=16))
        h = g.hand
        pushes = []
        g.dealt_at = 0
        while h.phase != table_hand.OVER:
            pushes += g.seat_move(h.turn)[1]
        result = g.over_pushes()[0][1]
        self.assertEqual(len(result), 752)
        self.assertEqual(list(struct.unpack_from("<3i", result, 740)), [len(x) for x in h.hands])
        # Back at the login after the hand: seated, resting.
        login = g.on_login(records.ints(UID) + bytes(272))[1]
        self.assertEqual(V.PLAYER.unpack(login, 12)["flags"], V.SEATED)
        self.assertEqual(struct.unpack_from("<i", login, len(login) - 4)[0], versus_peer.REST)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=1)
