#!/usr/bin/python3
# The Challenge test server itself: its records' sizes, a scripted room login, the seed files, and whole
# hands of its serve mode against a small client that speaks the game's framing.
import os
import socket
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import card_rules  # noqa: E402
import challenge_peer  # noqa: E402
import challenge_records as C  # noqa: E402
import game_peer  # noqa: E402
import peer_cases  # noqa: E402
import records  # noqa: E402
import table_hand  # noqa: E402

KEY = "00112233445566778899aabbccddeeff"
BOUND = peer_cases.BOUND
UID = 4242
PLAYER_SIZE = 232


def login_body(uid=UID):
    return struct.pack("<i", uid) + b"sign".ljust(256, b"\0") + struct.pack("<i", 2) + bytes(12)


class Records(unittest.TestCase):
    def test_record_sizes(self):
        sizes = {"room": 48, "player": 232, "level": 72, "clearinfo": 28, "skillbase": 280, "skill": 300,
                 "rankrow": 64, "band": 16, "start": 136, "table": 664, "result": 364, "box": 256, "clear": 68,
                 "offer": 12, "bought": 16, "heal": 12, "chance": 24, "skilluse": 28, "coach": 224, "wealth": 44}
        lang = C.language()
        for name, size in sizes.items():
            with self.subTest(record=name):
                self.assertEqual(len(lang.build([name])), size)

    def test_composite_sizes(self):
        lang = C.language()
        cases = [("login", 364), ("login player.coach=3", 364 + 224), ("login levels=6 skills=5 clears=2",
                                                                         364 + 5 * 72 + 5 * 280 + 2 * 28),
                 ("startbody", 832), ("restorebody", 1360), ("resultbody", 596), ("resultbody box=1", 852),
                 ("resultbody clear=1", 664), ("resultbody box=1 clear=1", 920), ("skillreply skill=1 card=5", 28),
                 ("skillreply skill=5 card=5 newcard=9", 32), ("skillreply skill=4 bottom=1,2,3 hand=4,5", 28 + 20 + 8),
                 ("coaches n=2", 16 + 2 * 224), ("skills", 4 + 5 * 300), ("ranks n=3 seconds=60", 4 + 3 * 64 + 4),
                 ("ranks n=2", 4 + 2 * 64), ("bands", 48), ("bands seconds=9", 52), ("offers", 24),
                 ("play cards=f:3,4,5,6,7", 64), ("play cards=" + ",".join(map(str, range(20))), 124),
                 ("bid", 32), ("bidend", 48), ("pass", 32), ("player + short", 231), ("player + over", 233),
                 ("int 1 2 + hex 0aff + zero 3", 13)]
        for words, size in cases:
            with self.subTest(body=words):
                self.assertEqual(len(lang.build(words.split())), size)
        self.assertIsNone(lang.build(["-"]))
        self.assertEqual(lang.build(["="]), b"")

    def test_fields_land_at_their_offsets(self):
        body = C.language().build("resultbody clear=1 clear.gold=777 player.uid=9 player.days=1.5 "
                                  "result.win=1 result.left1=f:3,sj".split())
        self.assertEqual(struct.unpack_from("<ii", body, 340), (0, 1))  # no box, a clear
        self.assertEqual(struct.unpack_from("<i", body, 36)[0], 1)
        self.assertEqual(struct.unpack_from("<3i", body, 148), (1, 52, -1))
        self.assertEqual(struct.unpack_from("<i", body, 364)[0], 9)
        self.assertEqual(struct.unpack_from("<d", body, 364 + 208)[0], 1.5)
        self.assertEqual(struct.unpack_from("<i", body, 596 + 12)[0], 777)  # the clear record right after the player
        table = C.TABLE.pack(last=card_rules.ids_of("3 4 5 6 7"), turn=2)
        self.assertEqual(struct.unpack_from("<5i", table, 48), (-1, card_rules.ABT_SINGLE, 0x40, 102, 5))
        self.assertEqual(struct.unpack_from("<i", C.PLAYER.pack({"@96": 7}), 96)[0], 7)
        nick = C.PLAYER.pack(name="挑战%20者")
        self.assertEqual(nick[4:4 + 8], "挑战 者".encode("gbk") + b"\0")
        with self.assertRaises(ValueError):
            C.PLAYER.pack(nosuchfield=1)


class Peer:
    """The peer as a child process; its stdout lines, its stderr kept for a failure's message."""

    script = "challenge_peer.py"

    def __init__(self, scratch, *args):
        self.config = os.path.join(scratch, "game.conf")
        with open(self.config, "w") as fh:
            fh.write("tcp.cipher_key = %s\n" % KEY)
        self.errors = open(os.path.join(scratch, "peer.err"), "w+")
        self.proc = subprocess.Popen([sys.executable, os.path.join(HERE, self.script), "--config", self.config]
                                     + list(args), stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.errors,
                                     text=True)
        line = self.proc.stdout.readline()
        assert line.startswith("PORT "), line
        self.port = int(line.split()[1])

    def command(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().strip()

    def log(self):
        self.errors.seek(0)
        return self.errors.read()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(BOUND)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdin.close()
        self.proc.stdout.close()
        self.errors.close()


class Client:
    """The client's side of the wire: awaited requests with their sessions, replies and pushes."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=BOUND)
        self.codec = game_peer.Codec(bytes.fromhex(KEY))
        self.pending = b""
        self.session = 0
        self.pushes = []

    def send(self, request, body, echo=True):
        self.session += 1
        self.sock.sendall(self.codec.encode(1, request, self.session, body, echo=echo))
        return self.session

    def message(self):
        frame, self.pending = game_peer.read_frame(self.sock, self.pending, BOUND)
        assert isinstance(frame, bytes), "no message from the server: %s" % frame
        r, body = self.codec.decode(frame)
        assert r is not None, body
        return r, body

    def ask(self, request, body=b""):
        """(result, body) of the reply to the request; the pushes that come before and after it are kept
        until the next ask."""
        session = self.send(request, body)
        while True:
            r, payload = self.message()
            if r.msg_type == 3:
                self.pushes.append((r.request, payload))
                continue
            assert r.msg_type == 2 and r.session_id == session, (r.msg_type, r.session_id, session)
            return r.request, payload

    def take_pushes(self, count):
        """The pushes of the last answer: `count` of them (they follow the reply)."""
        while len(self.pushes) < count:
            r, payload = self.message()
            assert r.msg_type == 3, "a reply where a push was due"
            self.pushes.append((r.request, payload))
        got, self.pushes = self.pushes, []
        return got

    def close(self):
        self.sock.close()


class Scripted(peer_cases.ScriptedCase):
    PEER, SCRATCH = Peer, "ddz_challenge_peer_"

    def test_a_scripted_room_login_and_the_faults(self):
        client = Client(self.peer.port)
        self.assertEqual(self.peer.command("accept"), "OK CONN 1")
        session = client.send(C.LOGIN, login_body())
        got = self.peer.command("recv")
        self.assertEqual(got, "OK REQ 1 %d 1 1 500015 %s" % (session, login_body().hex()))
        self.assertEqual(self.peer.command("reply last 10 login player.uid=%d levels=6 skills=5" % UID), "OK")
        self.assertEqual(self.peer.command("push 299999 zero 8"), "OK")  # a push the client does not know
        self.assertEqual(self.peer.command("flush"), "OK")
        r, body = client.message()
        self.assertEqual((r.msg_type, r.request, r.session_id, len(body)), (2, 10, session, 364 + 5 * 72 + 5 * 280))
        self.assertEqual(C.PLAYER.unpack(body, 48)["uid"], UID)
        self.assertEqual(struct.unpack_from("<i", body, 48 + PLAYER_SIZE)[0], 6)  # no coach: the level count follows
        r, body = client.message()
        self.assertEqual((r.msg_type, r.request, body), (3, 299999, bytes(8)))

        # A short and an oversized body, then the link drops.
        self.peer.command("push 211080 resultbody + short")
        self.peer.command("push 705800 heal + over")
        self.peer.command("flush")
        self.assertEqual(len(client.message()[1]), 595)
        self.assertEqual(len(client.message()[1]), 13)
        self.assertEqual(self.peer.command("drop"), "OK")
        with self.assertRaises((ConnectionResetError, AssertionError)):
            client.message()
        client.close()

    def test_commands_answer_bodies_and_fields(self):
        self.assertEqual(self.peer.command("body int 1 + short"), "OK BODY 3 010000")
        self.assertEqual(self.peer.command("body -"), "OK BODY - -")
        self.assertTrue(self.peer.command("fields level").startswith("OK FIELDS level 72 id@0:int=1"))
        self.assertIn("resultbody", self.peer.command("fields"))
        self.assertTrue(self.peer.command("body player nofield=1").startswith("ERR ValueError"))
        self.assertEqual(self.peer.command("nosuchcommand"), "ERR unknown command")


class Seeds(unittest.TestCase):
    def test_seed_files_hold_id_result_and_a_readable_body(self):
        seen = peer_cases.seed_bodies(self, "challenge_peer.py", "ddz_challenge_seeds_")
        self.assertGreater(len(seen), 30)
        self.assertEqual(len(seen["reply_4000_210200_start"]), 832)
        self.assertEqual(len(seen["reply_4000_210210_restore"]), 1360)
        self.assertEqual(len(seen["reply_2_10_wealth"]), 44)
        for what, size in (("plain", 596), ("box", 852), ("clear", 664), ("box_clear", 920)):
            self.assertEqual(len(seen["push_211080_0_result_" + what]), size)
        login = seen["reply_2000_10_login_coach"]
        self.assertEqual(C.PLAYER.unpack(login, 48)["coach"], 1)
        self.assertEqual(struct.unpack_from("<i", login, 48 + PLAYER_SIZE + 224)[0], 6)
        skill4 = seen["reply_5001_10_skill_4"]
        n = struct.unpack_from("<i", skill4, 28 + 16)[0]
        self.assertEqual(len(skill4), 28 + 20 + 4 * n)
        play = seen["push_221170_0_play"]
        count = struct.unpack_from("<i", play, 40)[0]
        self.assertEqual(len(play), (11 + count) * 4)


class Serve(peer_cases.ServeCase):
    OK = C.OK

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="ddz_challenge_serve_")
        self.peer = Peer(self.scratch, "--serve", "--port", "0", "--seed", "7")
        self.client = Client(self.peer.port)

    def room(self):
        login = self.assert_ok(self.client.ask(C.LOGIN, login_body()), 48 + PLAYER_SIZE + 4 + 6 * 72 + 4 + 4 + 5 * 280)
        room, player = C.ROOM.unpack(login), C.PLAYER.unpack(login, 48)
        self.assertEqual((room["chances"], player["uid"], player["chances"], player["unlocked"], player["coach"]),
                         (5, UID, 5, 1, 0))
        self.assert_ok(self.client.ask(C.WEALTH_REQ, struct.pack("<i", UID) + bytes(16)), 44)
        coaches = self.assert_ok(self.client.ask(C.COACH_LIST, struct.pack("<i", UID) + bytes(16)), 16 + 224)
        self.assertEqual(struct.unpack_from("<i", coaches, 12)[0], 1)
        self.assert_ok(self.client.ask(C.SKILL_LIST, struct.pack("<i", UID) + bytes(16)), 4 + 5 * 300)

    def coach_talent(self):
        """The talent push of the challenge's coach that follows a start: its RP back to the own chair."""
        pid, body = self.client.take_pushes(1)[0]
        self.assertEqual((pid, body[44:46]), (records.PUSH_TALENT, b"rp"))

    def bid_through(self, turn, own):
        """Passes on the own turns, asks for the other seats' bids; (banker, bottom cards)."""
        for _ in range(3):
            if turn == own:
                self.assert_ok(self.client.ask(C.BID_REQ, struct.pack("<iii", UID, 1, 0) + bytes(16)), 0)
            else:
                self.assert_ok(self.client.ask(C.NEXT_STEP, struct.pack("<i", UID) + bytes(16)), 0)
            pid, bid = self.client.take_pushes(1)[0]
            self.assertEqual((pid, len(bid)), (C.PUSH_BID, 32))
            turn = struct.unpack_from("<i", bid, 12)[0]
            if turn < 0:
                break
        self.assertEqual(turn, -1, "the bidding did not end after three bids")
        pid, end = self.client.take_pushes(1)[0]
        self.assertEqual((pid, len(end)), (C.PUSH_BID_END, 48))
        banker, _, status, current = struct.unpack_from("<4i", end)
        self.assertEqual((status, current), (C.STATUS_SKILL_PHASE, banker))
        return banker, list(struct.unpack_from("<3i", end, 36))

    def play_hand(self, start_body, refuse_once=False):
        """Plays the hand the start body deals: passes when it may, else its smallest single; every other
        seat's move on a next-step request. Answers the result push's body."""
        start = C.START.unpack(start_body)
        chairs = [C.PLAYER.unpack(start_body, 136 + PLAYER_SIZE * c) for c in range(3)]
        own = next(c for c in range(3) if chairs[c]["uid"] == UID)
        self.assertEqual(chairs[own]["chair"], own)
        self.assertEqual(start["luck"], -1)
        hand = [c for c in start["hand"] if c >= 0]
        self.assertEqual(len(hand), 17)
        uids = [p["uid"] for p in chairs]
        first = self.assert_ok(self.client.ask(C.START_BIDDING, struct.pack("<i", UID) + bytes(16)), 4)
        turn = struct.unpack("<i", first)[0]
        self.assertEqual(turn, start["first"])
        banker, bottom = self.bid_through(turn, own)
        if banker == own:
            hand += bottom
        reply = self.assert_ok(self.client.ask(C.USE_SKILL, struct.pack("<iii", UID, 0, 0) + bytes(16)), 28)
        self.assertEqual(struct.unpack_from("<ii", reply, 4), (0, 0))
        turn = banker
        standing, standing_chair = card_rules.NO_PLAY, -1
        for _ in range(300):
            if turn == own:
                leads = standing_chair in (-1, own)
                pick = card_rules.lead(hand) if leads else None
                if not leads and standing.type == card_rules.SINGLE:
                    pick = card_rules.find(hand, card_rules.SINGLE, standing)
                if refuse_once:
                    refuse_once = False
                    stranger = next(c for c in range(54) if c not in hand)
                    result, _ = self.client.ask(C.PLAY_REQ, records.play_push(UID, 0, 0, [stranger])[:44] +
                                                struct.pack("<i", stranger))
                    self.assertNotEqual(result, C.OK)
                    self.assertIn("not all in the hand", self.peer.log())
                    continue  # no push followed; the turn stays
                if pick is None:
                    self.assert_ok(self.client.ask(C.PASS_REQ, struct.pack("<i", UID) + bytes(28)), 0)
                else:
                    request = struct.pack("<7i", UID, 0, 0, 0, 0, 0, 0) + records.unite(list(pick.cards))[:16] + \
                        struct.pack("<i", pick.cards[0])
                    self.assert_ok(self.client.ask(C.PLAY_REQ, request), 0)
            else:
                self.assert_ok(self.client.ask(C.NEXT_STEP, struct.pack("<i", UID) + bytes(16)), 0)
            pid, body = self.client.take_pushes(1)[0]
            if pid == C.PUSH_PASS:
                self.assertEqual(len(body), 32)
                uid, turn, new_trick = struct.unpack_from("<3i", body)
                if new_trick:
                    standing, standing_chair = card_rules.NO_PLAY, -1
                continue
            self.assertEqual(pid, C.PUSH_PLAY)
            uid, next_chair, _, new_round = struct.unpack_from("<4i", body)
            ptype, mask, value, count = struct.unpack_from("<4i", body, 28)
            ids = list(struct.unpack_from("<%di" % count, body, 44))
            self.assertEqual(len(body), (11 + count) * 4)
            play = card_rules.classify(ids)
            self.assertEqual((ptype, mask, value), (play.type, play.mask, play.value))
            self.assertEqual(new_round, 1 if standing_chair in (-1, uids.index(uid)) else 0)
            if uid == UID:
                for c in ids:
                    hand.remove(c)
            else:
                self.assertTrue(standing_chair in (-1, uids.index(uid)) or card_rules.beats(play, standing))
            standing, standing_chair = play, uids.index(uid)
            if next_chair < 0:
                pid, result = self.client.take_pushes(1)[0]
                self.assertEqual(pid, C.PUSH_RESULT)
                return result
            turn = next_chair
        self.fail("the hand did not end")

    def test_whole_hands_by_the_rules(self):
        self.room()
        answer = self.client.ask(C.NEW_CHALLENGE, struct.pack("<iii", UID, 1, 1) + bytes(16))
        self.assertEqual((answer[0], len(answer[1])), (C.STARTED, 832), self.peer.log())
        self.assertTrue(C.PLAYER.unpack(answer[1], 136)["status"] & C.STATUS_HAND)
        self.coach_talent()
        result = self.play_hand(answer[1], refuse_once=True)
        flags = struct.unpack_from("<ii", result, 340)
        self.assertEqual(len(result), 364 + PLAYER_SIZE + 256 * bool(flags[0]) + 68 * bool(flags[1]))
        player = C.PLAYER.unpack(result, 364)
        self.assertEqual((player["uid"], player["bout"], player["status"]), (UID, 1, C.STATUS_CHALLENGE))
        change = struct.unpack_from("<i", result, 40)[0]
        self.assertEqual(player["stamina"], 100 + change)
        self.assertLess(change, 0)

        # The next hand, then the room's chance refresh after the table.
        answer = self.client.ask(C.CONTINUE, struct.pack("<i", UID) + bytes(16))
        self.assertEqual((answer[0], len(answer[1])), (C.STARTED, 832), self.peer.log())
        self.coach_talent()
        self.assertEqual(C.PLAYER.unpack(self.play_hand(answer[1]), 364)["bout"], 2)
        chance = self.assert_ok(self.client.ask(C.CHANCES, struct.pack("<i", UID)), 24)
        self.assertEqual(C.CHANCE.unpack(chance)["chances"], 4)  # the challenge took one

    def test_give_up_potions_and_a_restore(self):
        self.room()
        answer = self.client.ask(C.NEW_CHALLENGE, struct.pack("<iii", UID, 1, 1) + bytes(16))
        self.assertEqual(answer[0], C.STARTED)
        self.coach_talent()
        # Giving up before the bidding is over is refused; a continue while the hand runs restores it.
        self.assertNotEqual(self.client.ask(C.GIVE_UP, struct.pack("<i", UID) + bytes(16))[0], C.OK)
        self.assertEqual(self.client.take_pushes(0), [])
        self.assert_ok(self.client.ask(C.START_BIDDING, struct.pack("<i", UID) + bytes(16)), 4)
        result, snapshot = self.client.ask(C.CONTINUE, struct.pack("<i", UID) + bytes(16))
        self.assertEqual((result, len(snapshot)), (C.RESTORED, 1360))
        table = C.TABLE.unpack(snapshot)
        self.assertEqual((table["status"], table["banker"], table["luck"]), (0x11, -1, -1))
        own = next(c for c in range(3) if C.PLAYER.unpack(snapshot, 664 + PLAYER_SIZE * c)["uid"] == UID)
        self.assertEqual(table["counts"], [17, 17, 17])
        self.assertEqual(sum(c >= 0 for c in table["hand%d" % own]), 17)
        # Bid through to the end, then give up: a loss that costs the give-up's stamina.
        self.bid_through(table["turn"], own)
        self.assert_ok(self.client.ask(C.USE_SKILL, struct.pack("<iii", UID, 0, 0) + bytes(16)), 28)
        self.assert_ok(self.client.ask(C.GIVE_UP, struct.pack("<i", UID) + bytes(16)), 0)
        pid, result = self.client.take_pushes(1)[0]
        self.assertEqual((pid, len(result), struct.unpack_from("<i", result, 36)[0]), (C.PUSH_RESULT, 596, 0))
        self.assertEqual(C.PLAYER.unpack(result, 364)["giveups"], 2)
        # Potions: two offers, a purchase raises the stamina.
        offers = self.assert_ok(self.client.ask(C.POTIONS), 24)
        price = struct.unpack_from("<i", offers, 8)[0]
        bought = self.assert_ok(self.client.ask(C.BUY_POTION, struct.pack("<ii", UID, price) + bytes(24)), 16)
        self.assertGreater(C.BOUGHT.unpack(bought)["stamina"], C.PLAYER.unpack(result, 364)["stamina"])
        self.assertEqual(C.BOUGHT.unpack(bought)["left"], 2)

    def test_unknown_requests_and_a_replacing_link(self):
        self.assertEqual(self.client.ask(C.COACH_LIST, struct.pack("<i", UID) + bytes(16))[0], 700001)  # no login
        self.assertEqual(self.client.ask(123456, b"")[0], 700003)
        self.client.send(C.CLIENT_NOTE, struct.pack("<iii", UID, 19840325, 0), echo=False)  # never answered
        self.room()
        # Bodies too short for their request, or requests out of place, are refused and change nothing.
        for request in (C.NEW_CHALLENGE, C.BID_REQ, C.PLAY_REQ, C.USE_SKILL, C.BUY_POTION, C.UNLOCK, C.SKILL_UP,
                        C.OPEN_BOX, C.CLAIM_CLEAR, C.CONTINUE, C.GIVE_UP):
            with self.subTest(request=request):
                self.assertNotEqual(self.client.ask(request, b"\1")[0], C.OK)
        self.assertEqual(self.client.take_pushes(0), [])
        chance = self.assert_ok(self.client.ask(C.CHANCES, struct.pack("<i", UID)), 24)
        self.assertEqual(C.CHANCE.unpack(chance)["chances"], 5)
        self.assert_a_second_login_replaces_the_link(C.LOGIN, login_body())


class Game(unittest.TestCase):
    """The serve mode's rules on its own, without a link: skills, the end of a challenge, stamina."""

    def game_on_level(self, level, seed=3):
        game = challenge_peer.ChallengeGame(seed)
        game.on_login(login_body())
        game.account.unlocked = level
        self.assertEqual(game.on_new_challenge(records.ints(UID, level, 1) + bytes(16))[0], C.STARTED)
        game.on_start_bidding(None)
        hand = game.hand
        while hand.phase == table_hand.BIDDING:
            hand.bid_by(hand.turn, hand.seat_bid(hand.turn))
        return game, hand

    def test_the_coach_gives_back_rp_at_each_start(self):
        game = challenge_peer.ChallengeGame(3)
        game.on_login(login_body())
        for coach, pushes in ((0, []), (1, [("rp", 5, 55)])):
            result, _, sent = game.on_new_challenge(records.ints(UID, 1, coach) + bytes(16))
            self.assertEqual(result, C.STARTED)
            got = []
            for pid, body in sent:
                self.assertEqual(pid, records.PUSH_TALENT)
                self.assertEqual(len(body), records.TALENT_PUSH_HEAD + 24 + 44)
                chair, count = struct.unpack_from("<i", body, 28)[0], struct.unpack_from("<i", body, 40)[0]
                self.assertEqual((chair, count), (game.own, 1))
                name = body[44:76].rstrip(b"\0").decode()
                got.append((name,) + struct.unpack_from("<ii", body, 76))
            self.assertEqual(got, pushes, coach)
        game.account.rp = 100
        self.assertEqual(game.on_continue(records.ints(UID))[2], [], "RP at the top")

    def all_cards_dealt(self, hand):
        self.assertEqual(sorted(hand.hands[0] + hand.hands[1] + hand.hands[2]), list(range(54)))

    def use(self, game, skill, card):
        result, reply, pushes = game.on_use_skill(records.ints(UID, skill, card) + bytes(16))
        self.assertEqual((result, pushes), (C.OK, []))
        return reply

    def test_skills(self):
        game, hand = self.game_on_level(2)
        own, card = game.own, hand.hands[game.own][0]
        count = len(hand.hands[own])
        self.assertEqual(self.use(game, 1, card), C.skill_reply(1, card))
        self.assertEqual((card in hand.hands[own], len(hand.hands[own])), (False, count - 1))
        self.assertEqual((game.account.skills_left[0], hand.phase, hand.turn), (0, table_hand.PLAYING, hand.banker))

        game, hand = self.game_on_level(2, seed=4)
        own, card = game.own, hand.hands[game.own][0]
        reply = self.use(game, 5, card)
        new = struct.unpack_from("<i", reply, 28)[0]
        self.assertEqual((len(reply), struct.unpack_from("<ii", reply, 4)), (32, (5, card)))
        self.assertIn(new, hand.hands[own])
        self.assertIn(card, hand.hands[table_hand.next_chair(own)])
        self.all_cards_dealt(hand)

        game, hand = self.game_on_level(2, seed=5)
        reply = self.use(game, 4, 0)
        bottom, n = list(struct.unpack_from("<3i", reply, 28)), struct.unpack_from("<i", reply, 28 + 16)[0]
        self.assertEqual(list(struct.unpack_from("<%di" % n, reply, 48)), hand.hands[game.own])
        self.assertEqual(len(reply), 48 + 4 * n)
        self.assertEqual(bottom, hand.bottom)
        self.assertTrue(set(bottom) <= set(hand.hands[hand.banker]))
        self.all_cards_dealt(hand)

    def test_skills_not_allowed_are_skipped(self):
        game, hand = self.game_on_level(1)
        self.assertEqual(self.use(game, 1, hand.hands[game.own][0]), C.skill_reply(0, 0))  # never in level 1
        game, hand = self.game_on_level(2)
        self.assertEqual(self.use(game, 5, 54), C.skill_reply(0, 0))  # a card not in the hand
        self.assertEqual(game.account.skills_left, [1] * 5)
        self.assertNotEqual(game.on_use_skill(records.ints(UID, 2, 0))[0], C.OK)  # the play has begun

    def test_the_third_win_clears_the_level_with_a_box(self):
        game, hand = self.game_on_level(2)
        a = game.account
        a.challenge_wins, a.wins = 2, 1
        pid, body = game.finish(won=True, stamina_change=-5)
        self.assertEqual((pid, len(body)), (C.PUSH_RESULT, 920))
        player = C.PLAYER.unpack(body, 364)
        self.assertEqual((player["status"], player["cleared"], player["wins"], player["bout"]), (0, 2, 2, 1))
        box_id = struct.unpack_from("<i", body, 596)[0]
        clear = body[852:]
        diamonds = a.wealth["diamonds"]
        result, wealth, _ = game.on_claim_clear(clear)
        self.assertEqual((result, len(wealth)), (C.OK, 44))
        self.assertGreater(records.WEALTH.unpack(wealth)["diamonds"], diamonds)
        self.assertNotEqual(game.on_claim_clear(clear)[0], C.OK)  # only once
        self.assertEqual(game.on_open_box(records.ints(UID, box_id))[0], C.OK)
        self.assertNotEqual(game.on_open_box(records.ints(UID, box_id))[0], C.OK)
        self.assertNotEqual(game.on_continue(records.ints(UID))[0], C.STARTED)  # the challenge has ended
        self.assertEqual(challenge_peer.lock_status(a, 3), 1)
        self.assertEqual(game.on_unlock(records.ints(UID, 3))[0], C.OK)
        self.assertEqual(a.unlocked, 3)

    def test_stamina_too_low_and_its_recovery(self):
        game, hand = self.game_on_level(2)
        game.hand = None
        a = game.account
        a.stamina = challenge_peer.LEVEL_FIGURES["cost"] - 1
        self.assertEqual(game.on_continue(records.ints(UID)), (C.LOW_STAMINA, None, []))
        a.regen_from -= 3 * challenge_peer.ROOM_FIGURES["regen"]
        self.assertEqual(a.regenerate(a.regen_from + 3 * challenge_peer.ROOM_FIGURES["regen"]), 3)
        self.assertEqual(game.on_continue(records.ints(UID))[0], C.STARTED)

    def test_stamina_and_chances_come_back_as_pushes(self):
        game, hand = self.game_on_level(2)
        game.hand = None
        sent = []

        class Link:
            @staticmethod
            def send(kind, ident, session, body=None):
                sent.append((kind, ident, session, body))

        game.link, a = Link(), game.account
        a.stamina = 50
        a.regen_from -= 2 * challenge_peer.ROOM_FIGURES["regen"]
        a.period_start -= challenge_peer.ROOM_FIGURES["period"]
        game.tick()
        self.assertEqual([(k, i, s) for k, i, s, _ in sent], [(3, C.PUSH_CHANCES, 0), (3, C.PUSH_HEAL, 0)])
        self.assertEqual(C.CHANCE.unpack(sent[0][3])["chances"], 5)
        self.assertEqual((C.HEAL.unpack(sent[1][3])["gain"], C.HEAL.unpack(sent[1][3])["stamina"]), (2, 52))
        sent.clear()
        game.tick()
        self.assertEqual(sent, [])

    def test_figures_set_for_a_run(self):
        for figures in (challenge_peer.ROOM_FIGURES, challenge_peer.LEVEL_FIGURES):
            self.addCleanup(figures.update, dict(figures))
        for bad in ("stamina=15", "start=", "start=ten", "regen"):
            self.assertIn(bad, challenge_peer.set_figures(["regen=60", bad]), bad)
        self.assertIsNone(challenge_peer.set_figures(["start=15", "regen=60"]))
        self.assertEqual(challenge_peer.ROOM_FIGURES["regen"], 60)
        game, hand = self.game_on_level(1)
        self.assertEqual(game.account.stamina, 15)
        room = C.ROOM.unpack(game.on_login(login_body())[1], 0)
        self.assertEqual(room["regen"], 60)

    def test_a_give_up_costs_as_the_table_shows(self):
        game, hand = self.game_on_level(2)
        hand.bid, hand.bombs, hand.banker = 2, 2, game.own
        self.assertEqual(game.give_up_cost(), 1 * 2 * 4 * 2)
        game.skill = 2
        self.assertEqual(game.give_up_cost(), 32)
        game.skill = 3
        self.assertEqual(game.give_up_cost(), 0)


if __name__ == "__main__":
    unittest.main()
