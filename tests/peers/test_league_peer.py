#!/usr/bin/python3
# The League test server itself: its records' sizes, a scripted room login, the seed files, whole games of its
# serve mode against a small client that speaks the game's framing, and its rules without a link (robbing,
# scoring, the day's matches, stamina, reset cards, the match-end reward).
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
import league_peer as P  # noqa: E402
import league_records as L  # noqa: E402
import peer_cases  # noqa: E402
import records  # noqa: E402
import table_hand  # noqa: E402
import test_challenge_peer  # noqa: E402
from peer_cases import play_body  # noqa: E402
from test_challenge_peer import Client  # noqa: E402

UID = 4242
TIME = 20260101123000
NOON = datetime.datetime(2026, 1, 1, 12, 30)
P.LOGGING = False


def login_body(uid=UID):
    return struct.pack("<i", uid) + b"sign".ljust(256, b"\0") + struct.pack("<i", 2) + bytes(12)


def uid_body(*values, size=20):
    body = records.ints(*values)
    return body + bytes(max(0, size - len(body)))


class Peer(test_challenge_peer.Peer):
    script = "league_peer.py"


def time_of_day(stamp):
    text = "%014d" % stamp
    return int(text[8:10]) * 3600 + int(text[10:12]) * 60 + int(text[12:14])


class Records(unittest.TestCase):
    def test_record_sizes(self):
        sizes = {"player": 152, "match": 252, "league": 184, "rewarditem": 64, "entermatch": 56, "start": 240,
                 "table": 3364, "winresult": 888, "userrank": 188, "clubrank": 48, "userrow": 80, "rankreward": 84,
                 "coach": 224, "wealth": 44}
        lang = L.language()
        for name, size in sizes.items():
            with self.subTest(record=name):
                self.assertEqual(len(lang.build([name])), size)

    def test_every_club_it_names_is_a_club_of_the_web_services_list(self):
        # The client names a club by the web service's club list: a club missing there shows as "--".
        import league_web
        import web_service
        listed = {club["ClubID"]: club["Name"] for club in web_service.CLUBS}
        named = dict(P.CLUB_NAMES)
        named.update({club: name for club, name, *_ in league_web.CLUBS})
        clubs = set(named) | {P.CLUB} | set(P.CLUB_POINTS) | {club for _, _, club in P.SEATS}
        clubs |= {row[2] for row in P.OTHERS} | {row[1] for row in league_web.USERS + league_web.MATCH_USERS}
        for club in sorted(clubs):
            with self.subTest(club=club):
                self.assertIn(club, listed)
                self.assertEqual(named.get(club, listed[club]), listed[club])

    def test_composite_sizes(self):
        cases = [("login", 156), ("login player.coach=2", 380), ("leagueinfo", 8 + 4 + 184 + 4 + 5 * 252),
                 ("leagueinfo blocks=0 n=2", 8 + 4 + 4 + 2 * 252), ("rewardtable n=3", 8 + 3 * 64),
                 ("rewardtable n=1 + rewardtable n=2", 8 + 64 + 8 + 128), ("coaches n=2", 16 + 2 * 224),
                 ("startpush", 1432), ("restorebody", 4552), ("goods g.name=ab", 4 + 4 + 2 + 20),
                 ("usergoods g.name=abc", 12 + 3), ("goodslist n=2 g.name=ab", 4 + 2 * 30),
                 ("usergoodslist n=2 g.name=a", 4 + 2 * 13), ("userrows n=4", 320), ("clubrows n=2", 48 + 4 + 96),
                 ("winresult + short", 887), ("userrank + over", 189)]
        lang = L.language()
        for words, size in cases:
            with self.subTest(body=words):
                self.assertEqual(len(lang.build(words.split())), size)

    def test_fields_land_at_their_offsets(self):
        lang = L.language()
        info = lang.build("leagueinfo time=20260102080000 league.season=7 match2.start=20260102093000".split())
        self.assertEqual(struct.unpack_from("<qi", info), (20260102080000, 1))
        self.assertEqual(struct.unpack_from("<i", info, 12 + 168)[0], 7)
        self.assertEqual(struct.unpack_from("<i", info, 12 + 184)[0], 5)
        second = 12 + 184 + 4 + 252
        self.assertEqual(struct.unpack_from("<i", info, second + 60)[0], 2)
        self.assertEqual(struct.unpack_from("<q", info, second + 212)[0], 20260102093000)
        # The default day: the third match plays at the default time, the others do not.
        matches = [L.MATCH.unpack(info, 12 + 184 + 4 + 252 * k) for k in range(5)]
        playing = [m["id"] for m in matches if time_of_day(m["start"]) <= time_of_day(L.DEFAULT_TIME) <
                   time_of_day(m["end"])]
        self.assertEqual(playing, [3])
        win = lang.build("winresult banker=2 score=0,-20,40 oldscore=1000,990,980 left1=f:3,sj rank=4".split())
        words = struct.unpack("<222i", win)
        self.assertEqual((words[4], words[48:51], words[24:27], words[221]), (2, (0, -20, 40), (1000, 990, 980), 4))
        self.assertEqual(words[145:148], (1, 52, -1))  # chair 1's cards left from word 145
        live = lang.build("userrank rank=0 title=1 factor=300 club1.club=3 club1.points=900 club1.name=京".split())
        self.assertEqual(struct.unpack_from("<3i", live, 16), (0, 1, 300))
        self.assertEqual(struct.unpack_from("<iii", live, 76), (3, 0, 0))
        self.assertEqual(struct.unpack_from("<i", live, 76 + 12)[0], 900)
        self.assertEqual(live[76 + 16:76 + 18], "京".encode("gbk"))
        restore = lang.build("restorebody own=1 hand1=f:3,4 hand0=f:bj table.phase=0x101 p1.uid=4242".split())
        self.assertEqual(struct.unpack_from("<i", restore, 28)[0], 0x101)
        self.assertEqual(struct.unpack_from("<3i", restore, 48), (1, 2, -1))  # the own chair's cards
        deck = [struct.unpack_from("<i12xii", restore, 556 + 28 * i) for i in range(54)]
        self.assertEqual([d for d in deck if d[1] == 2], [(1, 2, 1), (2, 2, 1), (53, 2, 0)])
        self.assertEqual(L.PLAYER.unpack(restore, 3364 + 60 + 152)["uid"], 4242)
        start = lang.build("startpush p0.name=甲 c2.id=9 start.hand=f:3,4,5 start.stamina=80".split())
        self.assertEqual(start[64 + 4:64 + 6], "甲".encode("gbk"))
        self.assertEqual(struct.unpack_from("<i", start, 64 + 456 + 2 * 224 + 4)[0], 9)
        self.assertEqual(L.START.unpack(start, 64 + 456 + 672)["stamina"], 80)
        self.assertEqual(L.START.unpack(start, 64 + 456 + 672)["luckcard"], -1)
        goods = lang.build("goodslist n=1 g1.name=卡 g1.reset=800 g1.code=2 g1.limit=900".split())
        self.assertEqual(struct.unpack_from("<3i", goods), (1, 0, 2))
        self.assertEqual(goods[12:14], "卡".encode("gbk"))
        self.assertEqual(struct.unpack_from("<5i", goods, 14), (0, 800, 2, 0, 900))


class Scripted(peer_cases.ScriptedCase):
    PEER, SCRATCH = Peer, "ddz_league_peer_"

    def test_a_scripted_room_login_the_faults_and_a_drop(self):
        client = Client(self.peer.port)
        self.assertEqual(self.peer.command("accept"), "OK CONN 1")
        session = client.send(L.LOGIN, login_body())
        self.assertEqual(self.peer.command("recv"), "OK REQ 1 %d 1 1 500015 %s" % (session, login_body().hex()))
        self.assertEqual(self.peer.command("reply last 10 login player.uid=%d player.coach=1" % UID), "OK")
        self.assertEqual(self.peer.command("push 299999 zero 8"), "OK")
        self.assertEqual(self.peer.command("push 211028 startpush + short"), "OK")
        self.assertEqual(self.peer.command("push 800090 rankreward + over"), "OK")
        self.assertEqual(self.peer.command("reply %d 4003 = " % session), "OK")  # a refused play
        self.assertEqual(self.peer.command("flush 3 10"), "OK")
        r, body = client.message()
        self.assertEqual((r.msg_type, r.request, r.session_id, len(body)), (2, 10, session, 380))
        self.assertEqual(L.PLAYER.unpack(body)["uid"], UID)
        self.assertEqual([(r.request, len(b)) for r, b in (client.message() for _ in range(3))],
                         [(299999, 8), (211028, 1431), (800090, 85)])
        r, body = client.message()
        self.assertEqual((r.msg_type, r.request, body), (2, 4003, b""))
        self.assertEqual(self.peer.command("drop"), "OK")
        with self.assertRaises((ConnectionResetError, AssertionError)):
            client.message()
        client.close()

    def test_commands_answer_bodies_and_fields(self):
        self.assertEqual(self.peer.command("body int 1 + short"), "OK BODY 3 010000")
        self.assertTrue(self.peer.command("fields match").startswith("OK FIELDS match 252 cost@8:int=10"))
        for name in ("leagueinfo", "startpush", "restorebody", "goodslist", "usergoodslist", "rewardtable"):
            self.assertIn(name, self.peer.command("fields"))
        self.assertTrue(self.peer.command("body player nofield=1").startswith("ERR ValueError"))
        self.assertEqual(self.peer.command("nosuchcommand"), "ERR unknown command")


class Seeds(unittest.TestCase):
    def test_seed_files_hold_id_result_and_a_readable_body(self):
        seen = peer_cases.seed_bodies(self, "league_peer.py", "ddz_league_seeds_")
        self.assertGreater(len(seen), 35)
        sizes = {"reply_2000_10_login": 156, "reply_2000_10_login_coach": 380, "reply_2_10_wealth": 44,
                 "push_211028_0_start": 1432, "reply_5000_210210_restore": 4552,
                 "reply_5000_210210_restore_robbing": 4552, "push_800095_0_live_rank": 188,
                 "push_800090_0_match_reward": 84, "reply_3002_10_enter_match": 56, "push_211080_0_win": 888,
                 "reply_5006_10_card_bought": 44, "push_222020_0_rob": 32, "push_222030_0_rob_end": 40,
                 "push_221168_0_bid_end": 48, "reply_3000_10_league_info": 8 + 4 + 184 + 4 + 5 * 252}
        for name, size in sizes.items():
            self.assertEqual(len(seen[name]), size, name)
        self.assertEqual(struct.unpack_from("<i", seen["push_221168_0_bid_end"], 8)[0], L.STATUS_ROBBING)
        self.assertEqual(struct.unpack_from("<i", seen["reply_5000_210210_restore_robbing"], 28)[0] &
                         L.PHASE_ROBBING, L.PHASE_ROBBING)
        rewards = seen["reply_3001_10_rewards"]
        n = struct.unpack_from("<i", rewards, 4)[0]
        self.assertEqual(len(rewards), 8 + 64 * n)
        self.assertEqual(struct.unpack_from("<i", seen["reply_3000_10_season_over"], 8)[0], 0)
        play = seen["push_221170_0_play"]
        self.assertEqual(len(play), (11 + struct.unpack_from("<i", play, 40)[0]) * 4)


class Table:
    """What the test's client knows of a game from the pushes, and its simple play."""

    def __init__(self, start, uid):
        self.uid = uid
        self.players = [L.PLAYER.unpack(start, 64 + 152 * c) for c in range(3)]
        self.uids = [p["uid"] for p in self.players]
        self.own = self.uids.index(uid)
        self.highest = 0
        first = L.START.unpack(start, 64 + 456 + 672)
        self.hand = [c for c in first["hand"] if c >= 0]
        self.turn, self.phase = first["turn"], "bidding"
        self.standing, self.standing_chair = card_rules.NO_PLAY, -1
        self.robbed = False

    def take(self, pid, body):
        """Follows one push; answers the result push's body at the end of the game."""
        if pid == L.PUSH_BID:
            assert len(body) == 32
            self.highest, self.turn = struct.unpack_from("<2i", body, 8)
        elif pid == L.PUSH_BID_END:
            banker, _, status, current = struct.unpack_from("<4i", body)
            self.bottom = list(struct.unpack_from("<3i", body, 36))
            if status == L.STATUS_ROBBING:
                self.phase, self.turn = "robbing", current
            else:
                assert (status, current) == (L.STATUS_PLAYING, banker)
                self.begin(banker)
        elif pid == L.PUSH_ROB:
            assert len(body) == 32
            self.turn = struct.unpack_from("<i", body, 12)[0]
        elif pid == L.PUSH_ROB_END:
            self.begin(struct.unpack_from("<i", body)[0])
        elif pid == L.PUSH_PASS:
            uid, self.turn, new_trick = struct.unpack_from("<3i", body)
            if new_trick:
                self.standing, self.standing_chair = card_rules.NO_PLAY, -1
        elif pid == L.PUSH_PLAY:
            uid, next_chair = struct.unpack_from("<2i", body)
            ptype, mask, value, count = struct.unpack_from("<4i", body, 28)
            ids = list(struct.unpack_from("<%di" % count, body, 44))
            play = card_rules.classify(ids)
            assert (ptype, mask, value) == (play.type, play.mask, play.value)
            chair = self.uids.index(uid)
            assert self.standing_chair in (-1, chair) or card_rules.beats(play, self.standing)
            if chair == self.own:
                for c in ids:
                    self.hand.remove(c)
            self.standing, self.standing_chair, self.turn = play, chair, next_chair
        elif pid == L.PUSH_WIN:
            return body
        else:
            raise AssertionError("push %d in a game" % pid)
        return None

    def begin(self, banker):
        self.banker, self.phase, self.turn = banker, "playing", banker
        if banker == self.own:
            self.hand += self.bottom

    def move(self):
        """(request, body) of the own move."""
        if self.phase == "bidding":  # a bid of 1 when nobody bid yet, else a pass: a rob may follow
            return L.BID_REQ, uid_body(self.uid, 0, 1, size=28) if self.highest == 0 else \
                uid_body(self.uid, 1, 0, size=28)
        if self.phase == "robbing":
            self.robbed = True
            return L.ROB_REQ, records.ints(self.uid) + b"\0" + bytes(19)
        leads = self.standing_chair in (-1, self.own)
        pick = card_rules.smallest_beating(self.hand, card_rules.NO_PLAY if leads else self.standing)
        if pick is None:
            return L.PASS_REQ, uid_body(self.uid, size=32)
        return L.PLAY_REQ, play_body(self.uid, list(pick.cards))


class Serve(peer_cases.ServeCase):
    OK = L.OK

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="ddz_league_serve_")
        self.uid = UID
        self.start_peer()

    def start_peer(self, *more):
        self.peer = Peer(self.scratch, "--serve", "--port", "0", "--seed", "7", "--delay", "0", "--time", str(TIME),
                         *more)
        self.client = Client(self.peer.port)

    def room(self):
        login = self.assert_ok(self.client.ask(L.LOGIN, login_body(self.uid)), 156)
        player = L.PLAYER.unpack(login)
        self.assertEqual((player["uid"], player["club"], player["flags"], player["match"]), (self.uid, 3, 0, 0))
        self.assert_ok(self.client.ask(L.WEALTH_REQ, uid_body(self.uid)), 44)
        info = self.assert_ok(self.client.ask(L.LEAGUE_INFO))
        self.assertEqual(struct.unpack_from("<qi", info), (TIME, 1))
        self.assertEqual(L.LEAGUE.unpack(info, 12)["running"], 1)
        n = struct.unpack_from("<i", info, 12 + 184)[0]
        matches = [L.MATCH.unpack(info, 16 + 184 + 252 * k) for k in range(n)]
        self.assertEqual((n, len(info)), (5, 16 + 184 + 5 * 252))
        self.assertEqual([m["start"] for m in matches], sorted(m["start"] for m in matches))
        now = time_of_day(TIME)
        playing = [m for m in matches if time_of_day(m["start"]) <= now < time_of_day(m["end"])]
        self.assertEqual(len(playing), 1)
        rewards = self.assert_ok(self.client.ask(L.REWARD_TABLE, bytes(20)))
        rows = [L.REWARD_ITEM.unpack(rewards, 8 + 64 * k) for k in range(struct.unpack_from("<i", rewards, 4)[0])]
        self.assertEqual(len(rewards), 8 + 64 * len(rows))
        self.assertEqual([(r["sub"], r["param"]) for r in rows if r["kind"] == L.KIND_POTION], P.POTIONS)
        self.assertGreater([r["credit"] for r in rows if r["kind"] == L.KIND_RANK][0], 0)
        coaches = self.assert_ok(self.client.ask(L.COACH_LIST, uid_body(self.uid)), 16 + 224)
        return playing[0]["id"], struct.unpack_from("<i", coaches, 16 + 4)[0]

    def enter(self):
        match, coach = self.room()
        entry = self.assert_ok(self.client.ask(L.ENTER_MATCH, uid_body(self.uid, match, coach, size=28)), 56)
        got = L.ENTER.unpack(entry)
        self.assertEqual((got["match"], got["club"], got["coach"], got["stamina"]), (match, 3, coach, P.STAMINA))
        self.client.send(L.LIVE_RANK, uid_body(self.uid), echo=False)
        pid, live = self.push()
        self.assertEqual((pid, len(live)), (L.PUSH_LIVE_RANK, 188))
        clubs = [L.CLUB_RANK.unpack(live, 28 + 48 * k) for k in range(3)]
        self.assertIn(3, [c["club"] for c in clubs])
        self.assertEqual(L.USER_RANK.unpack(live)["rank"], -1)  # not ranked before three games
        return match

    def play_game(self, refuse_once=False):
        """Enters a game and plays it through; answers the result push's body and what the client saw."""
        self.assert_ok(self.client.ask(L.ENTER_GAME, uid_body(self.uid, size=16)), 0, L.STARTED)
        pid, start = self.push()
        self.assertEqual((pid, len(start)), (L.PUSH_START, 1432))
        table = Table(start, self.uid)
        own = table.players[table.own]
        self.assertEqual((own["chair"], own["flags"] & (L.IN_MATCH | L.IN_GAME)), (table.own, L.IN_MATCH | L.IN_GAME))
        self.assertEqual(len(table.hand), 17)
        return self.play_through(table, refuse_once, L.PLAY_REQ, P.REFUSED_PLAY, "game")

    def test_whole_games_by_the_rules(self):
        self.enter()
        result, table = self.play_game(refuse_once=True)
        self.assertEqual(len(result), 888)
        words = struct.unpack("<222i", result)
        own = table.own
        self.assertEqual(words[4], table.banker)
        self.assertEqual(sum(words[48:51]), 0)
        self.assertEqual(abs(words[48 + table.banker]), 2 * abs(words[48 + (table.banker + 1) % 3]))
        self.assertEqual((words[24 + own], words[32 + own], words[56 + own]), (P.START_SCORE, P.STAMINA, -P.COST))
        self.assertEqual(words[221], -1)
        self.assertEqual(list(words[125 + 20 * own:125 + 20 * own + len(table.hand)]), table.hand)
        # The next game starts from where the first left the player; its deal (seed 7) lets him rob the banker.
        result, table = self.play_game()
        words = struct.unpack("<222i", result)
        self.assertEqual(words[32 + table.own], P.STAMINA - P.COST)
        self.assertTrue(table.robbed)
        self.assertEqual((table.banker, words[4]), (table.own, table.own))

    def test_a_restore_stamina_and_a_potion(self):
        self.enter()
        self.assert_ok(self.client.ask(L.ENTER_GAME, uid_body(self.uid, size=16)), 0, L.STARTED)
        self.assertEqual(self.push()[0], L.PUSH_START)
        snapshot = self.assert_ok(self.client.ask(L.ENTER_GAME, uid_body(self.uid, size=16)), 4552, L.RESTORED)
        table = L.TABLE.unpack(snapshot)
        self.assertTrue(table["phase"] & (L.PHASE_BIDDING | L.PHASE_PLAYING | L.PHASE_ROBBING))
        players = [L.PLAYER.unpack(snapshot, 3424 + 152 * c) for c in range(3)]
        own = [p["uid"] for p in players].index(self.uid)
        held = [struct.unpack_from("<i12xii", snapshot, 556 + 28 * i) for i in range(54)]
        self.assertEqual(sorted(c for c in table["hand"] if c >= 0), [i for i, state, owner in held
                                                                      if state == 2 and owner == own])
        self.assertEqual(self.client.ask(L.LEAVE_MATCH, uid_body(self.uid, size=24))[0], P.REFUSED)  # a game runs
        # A potion: four rows, each its stamina for its price in diamonds.
        bought = self.assert_ok(self.client.ask(L.BUY_STAMINA, uid_body(self.uid, P.POTIONS[0][1], size=28)), 16)
        self.assertEqual(struct.unpack_from("<i", bought)[0], P.STAMINA)  # full already
        self.assertEqual(self.client.ask(L.BUY_STAMINA, uid_body(self.uid, 999, size=28))[0], P.REFUSED)

    def test_unknown_requests_a_rob_refused_and_a_replacing_link(self):
        self.assertEqual(self.client.ask(L.COACH_LIST, uid_body(self.uid))[0], P.REFUSED)  # no login
        self.assertEqual(self.client.ask(123456, b"")[0], P.UNKNOWN)
        self.client.send(L.CLIENT_NOTE, records.ints(self.uid, L.NOTE_RESTORED, 0), echo=False)  # never answered
        self.enter()
        for request in (L.ENTER_MATCH, L.BID_REQ, L.ROB_REQ, L.PLAY_REQ, L.PASS_REQ, L.USE_CARD, L.BUY_CARD,
                        L.BUY_STAMINA):
            with self.subTest(request=request):
                self.assertNotEqual(self.client.ask(request, b"\1")[0], L.OK)
        self.assertEqual(self.client.pushes, [])
        # Auto-play on and off are echoed with the own chair.
        self.client.send(L.CLIENT_NOTE, records.ints(self.uid, L.NOTE_AUTO_ON, 4, 0), echo=False)
        pid, note = self.push()
        self.assertEqual((pid, struct.unpack_from("<ii", note, 4)), (L.PUSH_NOTE, (L.NOTE_AUTO_ON, 4)))
        self.assert_a_second_login_replaces_the_link(L.LOGIN, login_body(self.uid))


    def test_one_account_one_wealth_with_the_store(self):
        # A server with the web service's account store in place of the one of setUp.
        store_path, user = self.restart_with_store()
        login = self.assert_ok(self.client.ask(L.LOGIN, login_body(self.uid)), 156)
        self.assertEqual(L.PLAYER.unpack(login)["name"], user["NickName"])
        wealth = records.WEALTH.unpack(self.assert_ok(self.client.ask(L.WEALTH_REQ, uid_body(self.uid)), 44))
        first = account_store.FIRST_WEALTH
        self.assertEqual((wealth["diamonds"], wealth["medals"], wealth["level"]),
                         (first["Diamond"], first["Medal"], first["LevelID"]))
        self.enter()
        self.assert_ok(self.client.ask(L.BUY_CARD, uid_body(self.uid, 601, size=8)), 44)
        kept = peer_cases.kept_account(store_path, user)
        self.assertEqual((kept["Diamond"], kept["Stamina"]), (first["Diamond"] - 20, P.STAMINA))

    def test_the_club_joined_through_the_web_service_is_the_players_club(self):
        self.client.close()
        self.peer.stop()
        store_path = os.path.join(self.scratch, "accounts.json")
        store = account_store.AccountStore(store_path)
        user = store.register(lambda n: 5000 + n)
        store.change(lambda data: data["accounts"][user["AccountName"]].update(ClubID=10))
        self.uid = user["UserID"]
        self.start_peer("--accounts", store_path)
        login = self.assert_ok(self.client.ask(L.LOGIN, login_body(self.uid)), 156)
        self.assertEqual(L.PLAYER.unpack(login)["club"], 10)
        clubs = self.assert_ok(self.client.ask(L.CLUB_RANKS, uid_body(1, self.uid, size=24)))
        own = L.CLUB_RANK.unpack(clubs)
        self.assertEqual((own["club"], own["name"]), (10, "广东俱乐部"))


def bid(hand, chairs_points):
    for chair, points in chairs_points:
        error, pushes = hand.bid_by(chair, points)
        assert error is None, error
    return pushes


class Game(unittest.TestCase):
    """The serve mode's rules on their own, without a link."""

    def hand(self, robbing=True, status=L.STATUS_PLAYING):
        import random
        return table_hand.Hand(random.Random(5), [11, 12, 13], 0, status, robbing=robbing)

    def test_robbing(self):
        # bids by chair (turn 0 -> 2 -> 1), robs by chair in turn; the pushes' ids, the banker, the multiplier.
        cases = [([(0, 1), (2, 2), (1, 0)], [(0, True)], [221165, 221165, 221165, 221168, 222020, 222030], 0, 2),
                 ([(0, 1), (2, 2), (1, 0)], [(0, False)], [221165] * 3 + [221168, 222020, 222030], 2, 1),
                 ([(0, 3)], [(2, False), (1, True)], [221165, 221168, 222020, 222020, 222030], 1, 2),
                 ([(0, 0), (2, 0), (1, 0)], [], [221165] * 3 + [221168], 1, 1)]
        for bids, robs, ids, banker, multiple in cases:
            with self.subTest(bids=bids, robs=robs):
                h = self.hand()
                h.start_bidding()
                pushes = []
                for chair, points in bids:
                    pushes += h.bid_by(chair, points)[1]
                end = records.BID_END.unpack(pushes[-1][1])
                self.assertEqual(end["status"], L.STATUS_ROBBING if robs else L.STATUS_PLAYING)
                self.assertEqual(end["current"], robs[0][0] if robs else banker)
                if robs:
                    self.assertIsNotNone(h.rob_by((robs[0][0] + 1) % 3, True)[0])  # out of turn
                for chair, robbed in robs:
                    pushes += h.rob_by(chair, robbed)[1]
                self.assertEqual([pid for pid, _ in pushes], ids)
                self.assertEqual((h.banker, h.multiple(), h.phase, h.turn), (banker, multiple, table_hand.PLAYING,
                                                                            banker))
                self.assertEqual(len(h.hands[banker]), 20)
                if robs:
                    last = records.ROB.unpack(pushes[-2][1])
                    rob_end = records.ROB_END.unpack(pushes[-1][1])
                    self.assertEqual((last["next"], rob_end["banker"], rob_end["multiple"]), (-1, banker, multiple))
                    self.assertEqual(rob_end["bottom"], h.bottom)
                self.assertIsNotNone(h.rob_by(banker, True)[0])  # no robbing any more

    def test_without_robbing_the_bidding_ends_as_before(self):
        h = self.hand(robbing=False, status=0x10001)
        h.start_bidding()
        pushes = bid(h, [(0, 1), (2, 2), (1, 0)])
        end = records.BID_END.unpack(pushes[-1][1])
        self.assertEqual((end["status"], end["current"], h.phase, len(h.hands[2])), (0x10001, 2, table_hand.BID_OVER,
                                                                                     20))

    def test_the_seats_decline_to_rob(self):
        h = self.hand()
        h.start_bidding()
        bid(h, [(0, 3)])
        self.assertEqual(h.phase, table_hand.ROBBING)
        while h.phase == table_hand.ROBBING:
            error, pushes = h.seat_move(h.turn)
            self.assertIsNone(error)
            if pushes[0][0] == L.PUSH_ROB:
                self.assertEqual(records.ROB.unpack(pushes[0][1])["declined"], 1)
        self.assertEqual((h.banker, h.robs), (0, 0))

    def game(self, clock=lambda: NOON):
        g = P.LeagueGame(seed=3, delay=0, clock=clock)
        self.assertEqual(g.on_login(login_body())[0], L.OK)
        self.match = next(mid for mid, start, end in g.matches if start <= clock() < end)
        self.assertEqual(g.on_enter_match(uid_body(UID, self.match, 1, size=28))[0], L.OK)
        return g

    def test_scoring(self):
        # banker won, the player is the banker, bid, bombs, robs, plays by chair -> the player's score
        cases = [(True, True, 1, 0, 0, [3, 2, 0], 2 * 10), (True, False, 2, 1, 0, [3, 2, 0], -10 * 2 * 2),
                 (False, True, 3, 0, 1, [4, 0, 2], -2 * 10 * 3 * 2), (True, True, 1, 0, 0, [5, 0, 0], 2 * 10 * 2),
                 (False, False, 1, 2, 0, [1, 3, 2], 10 * 4 * 2)]
        for banker_won, own_banker, bid_points, bombs, robs, plays, score in cases:
            with self.subTest(case=(banker_won, own_banker, bid_points, bombs, robs, plays)):
                g = self.game()
                g.deal()
                h = g.hand
                h.banker = g.own if own_banker else (g.own + 1) % 3
                order = [h.banker, (h.banker + 1) % 3, (h.banker + 2) % 3]
                h.plays = [0, 0, 0]
                for chair, count in zip(order, plays):
                    h.plays[chair] = count
                h.bid, h.bombs, h.robs = bid_points, bombs, robs
                h.phase, h.winner = table_hand.OVER, h.banker if banker_won else order[1]
                pid, body = g.finish()
                words = struct.unpack("<222i", body)
                self.assertEqual((pid, words[48 + g.own]), (L.PUSH_WIN, score))
                self.assertEqual(sum(words[48:51]), 0)
                self.assertEqual(words[48 + h.banker], -2 * words[48 + order[1]])
                s = g.account.standing()
                self.assertEqual((s.score, s.played, s.wins, s.combo), (P.START_SCORE + score, 1, int(score > 0),
                                                                        int(score > 0)))
                self.assertEqual((words[32 + g.own], words[56 + g.own], g.account.stamina),
                                 (P.STAMINA, -P.COST, P.STAMINA - P.COST))
                self.assertIsNone(g.hand)

    def test_own_plays_the_rules_refuse(self):
        # the own cards, the standing play (None: the player leads), the play -> refused (no push, nothing changed)
        cases = [("3 4 A", "K", "4", True), ("3 4 A", "K", "2", True), ("3 4 A", None, "3 4", True),
                 ("3 4 A", None, None, True), ("3 4 A", "K", "A", False), ("3 4 A", "K", None, False)]
        for own, standing, cards, refused in cases:
            with self.subTest(own=own, standing=standing, cards=cards):
                g = self.game()
                g.deal()
                h = g.hand
                h.phase, h.turn, h.banker = table_hand.PLAYING, g.own, g.own
                h.hands[g.own] = card_rules.ids_of(own)
                if standing:
                    h.standing, h.standing_chair = card_rules.classify(card_rules.ids_of(standing)), (g.own + 1) % 3
                held = list(h.hands[g.own])
                if cards is None:
                    result, _, pushes = g.on_pass(uid_body(UID, size=32))
                else:
                    ids = [c for c in card_rules.ids_of(cards) if c in held] if cards != "2" else [0]
                    result, _, pushes = g.on_play(play_body(UID, ids))
                if refused:
                    self.assertEqual((result, pushes, h.hands[g.own], h.turn), (P.REFUSED_PLAY, [], held, g.own))
                else:
                    self.assertEqual((result, [pid for pid, _ in pushes]),
                                     (L.OK, [L.PUSH_PLAY if cards else L.PUSH_PASS]))

    def test_the_day_has_one_playing_match(self):
        for hour, minute in ((0, 10), (2, 0), (6, 0), (12, 30), (21, 0), (23, 50)):
            with self.subTest(time="%02d:%02d" % (hour, minute)):
                now = datetime.datetime(2026, 3, 4, hour, minute)
                matches = P.day_matches(now)
                self.assertEqual([k for k, _, _ in matches], [1, 2, 3, 4, 5])
                self.assertEqual(sum(start <= now < end for _, start, end in matches), 1)
                starts = [start for _, start, _ in matches]
                self.assertEqual(starts, sorted(starts))
                self.assertTrue(all(end - start == datetime.timedelta(minutes=P.MATCH_MINUTES)
                                    for _, start, end in matches))

    def test_the_seats_move_one_delay_apart(self):
        now = [100.0]
        g = P.LeagueGame(seed=2, delay=0.8, clock=lambda: NOON, monotonic=lambda: now[0])
        g.on_login(login_body())
        match = next(mid for mid, start, end in g.matches if start <= NOON < end)
        g.on_enter_match(uid_body(UID, match, 1, size=28))
        sent = []

        class Link:
            @staticmethod
            def send(kind, ident, session, body=None):
                sent.append(ident)

        g.link = Link()
        g.deal()
        h = g.hand
        h.turn = table_hand.next_chair(g.own)  # both seats bid before the player's turn
        moves = []
        for step in (0.0, 0.5, 0.4, 0.5, 0.4):  # 100.0, 100.5, 100.9, 101.4, 101.8
            now[0] += step
            g.tick()
            moves.append(len(sent))
        self.assertEqual(moves, [0, 0, 1, 1, 2])  # the first 0.8 s after the start, the second 0.8 s after it
        self.assertEqual(sent, [L.PUSH_BID, L.PUSH_BID])
        now[0] += 10
        g.tick()
        self.assertEqual(len(sent), 2, "the player's turn: the seats wait")
        # The play's first move waits for the table to begin the play after the end of bidding or robbing.
        h.phase = table_hand.PLAYING
        for before, wait in ((table_hand.BIDDING, P.PLAY_START), (table_hand.ROBBING, P.PLAY_START),
                             (table_hand.PLAYING, 0.8)):
            g.space(before)
            self.assertAlmostEqual(g.due - now[0], wait)

    def test_league_info_carries_the_fixed_time(self):
        g = P.LeagueGame(seed=1, delay=0, fixed_time=str(TIME))
        g.on_login(login_body())
        info = g.on_league_info(None)[1]
        self.assertEqual(struct.unpack_from("<q", info)[0], TIME)
        self.assertEqual(L.LEAGUE.unpack(info, 12)["season"], P.SEASON)

    def test_stamina_low_and_potions(self):
        g = self.game()
        a = g.account
        a.stamina = P.COST - 1
        self.assertEqual(g.on_enter_game(uid_body(UID, size=16)), (L.LOW_STAMINA, None, []))
        diamonds = a.wealth["diamonds"]
        stamina, price = P.POTIONS[1]
        result, body, _ = g.on_buy_stamina(uid_body(UID, price, size=28))
        self.assertEqual((result, struct.unpack_from("<i", body)[0]), (L.OK, P.COST - 1 + stamina))
        self.assertEqual(a.wealth["diamonds"], diamonds - price)
        result, _, pushes = g.on_enter_game(uid_body(UID, size=16))
        self.assertEqual((result, [pid for pid, _ in pushes]), (L.STARTED, [L.PUSH_START]))
        a.wealth["diamonds"] = 0
        g.hand = None
        self.assertEqual(g.on_buy_stamina(uid_body(UID, price, size=28))[0], P.REFUSED)

    def test_reset_cards(self):
        g = self.game()
        a, s = g.account, g.account.standing()
        diamonds, medals = a.wealth["diamonds"], a.wealth["medals"]
        self.assertEqual(g.on_use_card(records.ints(UID, 1))[0], P.REFUSED)  # none owned
        for item in (601, 602):
            self.assertEqual(g.on_buy_card(records.ints(UID, item))[0], L.OK)
        self.assertEqual((a.wealth["diamonds"], a.wealth["medals"], a.cards), (diamonds - 20, medals - 30,
                                                                              {1: 1, 2: 1}))
        owned = g.on_user_goods(None)[1]
        self.assertEqual(struct.unpack_from("<3i", owned), (2, 1, 1))
        s.score = 1000
        self.assertEqual(g.on_use_card(records.ints(UID, 1))[0], P.REFUSED)  # at its limit
        s.score = 950
        self.assertEqual(g.on_use_card(records.ints(UID, 2))[0], L.OK)
        self.assertEqual((s.score, a.cards[2]), (1100, 0))

    def test_the_match_end_reward_when_the_end_passes(self):
        now = [NOON]
        g = self.game(clock=lambda: now[0])
        self.assertEqual(g.match_end(), [])
        g.deal()
        end = next(end for mid, _, end in g.matches if mid == self.match)
        now[0] = end
        self.assertEqual(g.match_end(), [], "not while a game runs")
        g.hand = None
        g.account.standing().played = P.GAMES
        sent = []

        class Link:
            @staticmethod
            def send(kind, ident, session, body=None):
                sent.append((kind, ident, session, body))

        g.link = Link()
        g.tick()  # the serve loop's tick pushes it
        (kind, pid, session, body), = sent
        reward = L.RANK_REWARD.unpack(body)
        self.assertEqual((kind, pid, session, len(body)), (3, L.PUSH_REWARD, 0, 84))
        self.assertEqual((reward["played"], reward["score"], reward["rank"]), (P.GAMES, P.START_SCORE, 2))  # third
        g.tick()
        self.assertEqual(len(sent), 1, "once")
        self.assertEqual(g.on_enter_game(uid_body(UID, size=16))[0], L.MATCH_OVER)
        self.assertEqual(g.on_leave(uid_body(UID, size=24))[0], L.OK)
        self.assertEqual(L.PLAYER.unpack(g.on_login(login_body())[1])["flags"], 0)


if __name__ == "__main__":
    unittest.main()
