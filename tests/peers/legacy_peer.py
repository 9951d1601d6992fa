#!/usr/bin/python3
"""Test game server of the older Versus table (the legacy contest stack): scripted by a test, playing whole hands
under a test's commands, or playing by itself.

It is the Versus server (versus_peer.py: its rooms, accounts, hands with robbing, awards and rules) answering as the
older table reads the wire. What differs from the Versus server:
  - 600095 (the own rank score) is answered: 16 bytes, the score at +12;
  - 600080 (the rooms) and 600085 (the reward table) are answered before the login too, which the room sends
    after them; the reward table holds one group per kind, {kind, n, n x rewarditem};
  - the start push's 64-byte head carries the table number at +4 and n = 3 at +8; the start record its card count
    at +44, and, when asked for ("luck on"), a luck card from the own hand at +220;
  - a play request is (55 + n) x 4 bytes: the user id, 24 zero bytes, the play record up to n ids and -1 after them;
  - the end of a hand (211080) is 752 bytes: the Versus result and the three chairs' card counts at 740..751;
  - the snapshot of a running hand (4564 bytes) carries the table number at +4 of its head and the clock's seconds
    left at +224; it answers a login on the link that entered the hand (the table logs in again), and 600030 (the
    table entering again after a new link: that link's login says "seated in a running hand", 0x6000);
  - a closed link keeps the room and the hand: the player may come back to it;
  - the seats make their first move only when the test says the deal has ended ("dealt") or DEAL_WAIT seconds
    after the start push (the table deals for about 2.7 s, and a luck roll adds to it);
  - the client's auto-play notes are not echoed (the older table starts its auto-play itself).

Usage:
  legacy_peer.py [--config FILE]                scripted, for tests: listens on 127.0.0.1 on a free port, prints
                                                "PORT <n>", answers game_peer.py's ModeScript commands on stdin (in
                                                this body language) and ends when stdin closes or on "quit"
  legacy_peer.py --play [--config FILE] [--seed S] [--delay SECONDS]
                                                for whole-hand tests: a free port as above; plays the hands by its
                                                rules (the seats' moves --delay apart, 0 by default) and answers the
                                                play commands below on stdin
  legacy_peer.py --serve [--config FILE] --port P [--seed S] [--delay SECONDS] [--accounts STORE]
                                                for a local try: as --play on 127.0.0.1:P, no stdin, until SIGINT
                                                or SIGTERM (--delay 0.8 s by default)
  legacy_peer.py --seeds DIR                    writes one valid body per reply and push kind for the fuzz target
                                                legacy_notify, then ends (legacy_seeds.py)
FILE defaults to the one DDZ_CONFIG names, else assets/game.conf.

Play commands (one a line, each answered with one line):
  dealt                         the deal on screen has ended: the seats may move -> "OK"
  hand                          -> "OK HAND <own chair> <phase> <turn> <banker> <own ids, comma-separated, or ->
                                   <cards held by chairs 0,1,2>", or "OK NOHAND"
  stats                         -> "OK STATS hands=<n> plays=<accepted plays> refused=<refused moves> table=<number>"
  requests                      -> "OK REQUESTS <id> ..." every request since the last "requests" (a client note as
                                   229510:<sub id>), "-" when none
  answer <id> <result> <body>   the next request <id> is answered with that result and body (nothing changes);
                                   say "answer 600080 500595 -" or "answer 600025 500525 ="
  mute <id>                     the next request <id> gets no answer
  push <id> <body>              a push now (the body language below)
  next [own=C] [first=C]        the next deal's own chair and first bidder
  luck on|off                   the next deals name a luck card (the own hand's first card), or none
  deal <c0> <c1> <c2> <bottom>  the next deal's cards: chairs 0, 1, 2 (17 each) and the bottom (3), each a
                                   comma-separated list of faces (3 .. 10 J Q K A 2 sj bj), every card once; a
                                   face takes its suits in turn over the whole deal -> "OK", or "ERR <why>"
  hold on|off                   on: the seats move only on "step", one move each
  step                          one seat's move, when it is a seat's turn -> "OK STEP <push ids sent>" ("-": none)
  drop                          reset the link (it breaks mid-hand)
<body> is the body language of records.py with versus_records.py's records and composites and these:
  cbstart (push 211028 with n = 3: table=, and startpush's p0.* c0.* start.*), cbrestore (reply 210210: table=,
  and restorebody's arguments), cbwin (push 211080 of 752 bytes: winresult's fields and counts=a,b,c), cbrewards
  (reply 600085: [kinds=1,8,16,64] [n=1] row.*), rankscore (reply 600095: score=), offline (push 211240: chair=).
"""
import argparse
import struct
import sys
import time

import card_rules
import game_peer
import peer_common
import records
import table_hand
import versus_peer
import versus_records as V

RANK_SCORE = 600095
HEAD_TABLE, HEAD_COUNT = 4, 8  # the start push's and the snapshot's head: the table number; the start's n
START_AT = records.HEAD_START + 3 * V.PLAYER.size + 3 * records.COACH.size  # the start record in the push
START_COUNT, START_LUCK, TABLE_CLOCK_LEFT = 44, 220, 224
PLAY_WORDS, PLAY_BODY = 55, 300  # a play request: (55 + n) words of a 300-byte body
WIN_SIZE = 752
KINDS = (V.KIND_COMBO, V.KIND_BOUT, V.KIND_RANK, V.KIND_POTION)
DEAL_WAIT = 4.0  # seconds after the start push before the seats move without "dealt"
FIRST_TABLE = 7
HELD = 1e9  # the seats' delay while they move only on "step"

# The end of a hand as the older table reads it: the Versus result, then the cards each chair kept.
WIN = records.Layout("cbwin", WIN_SIZE, [(name,) + spec for name, spec in V.WIN.fields.items()]
                     + [("counts", 740, "ints", 3)],
                     doc="push 211080: the Versus result (winresult's fields), counts = the cards each chair kept")

LOGGING = True


def log(text):
    if LOGGING:
        print("legacy: " + text, file=sys.stderr, flush=True)


def rank_score(uid, score):
    return records.ints(uid, 0, 0, score)


def reward_groups(rows):
    """Reply to 600085: one group {kind, n, rows} per kind, in the order of KINDS, for the kinds the rows have."""
    out = b""
    for kind in KINDS:
        mine = [r for r in rows if struct.unpack_from("<i", r)[0] == kind]
        if mine:
            out += records.ints(kind) + records.counted(mine)
    return out


def start_push(versus_push, table, luck_card=-1):
    """The Versus start push with the older table's head (table number, n = 3), card count and luck card."""
    body = bytearray(versus_push)
    struct.pack_into("<2i", body, HEAD_TABLE, table, 3)
    hand = struct.unpack_from("<20i", body, START_AT + 48)
    struct.pack_into("<i", body, START_AT + START_COUNT, sum(c >= 0 for c in hand))
    struct.pack_into("<i", body, START_AT + START_LUCK, luck_card)
    return bytes(body)


def restore_body(versus_restore, table, clock_left):
    body = bytearray(versus_restore)
    struct.pack_into("<i", body, V.TABLE.size + HEAD_TABLE, table)
    struct.pack_into("<i", body, TABLE_CLOCK_LEFT, clock_left)
    return bytes(body)


def play_request(uid, cards):
    """A play request of the cards as the older table sends it: (55 + n) x 4 bytes."""
    cards = list(cards)
    body = records.ints(uid, 0, 0, 0, 0, 0, 0) + records.unite(cards)
    return body[:(PLAY_WORDS + len(cards)) * 4]


def read_play(body):
    """(uid, [ids]) of a play request, or None unless it is (55 + n) x 4 bytes of 1..20 ids with -1 after them."""
    if body is None or len(body) < records.PLAY_HEAD:
        return None
    uid, = struct.unpack_from("<i", body, 0)
    n, = struct.unpack_from("<i", body, 40)
    if not 1 <= n <= 20 or len(body) != (PLAY_WORDS + n) * 4:
        return None
    words = struct.unpack_from("<%di" % ((len(body) - records.PLAY_HEAD) // 4), body, records.PLAY_HEAD)
    if any(w != -1 for w in words[n:]):
        return None
    return uid, list(words[:n])


def rigged_deck(parts):
    """The deck of a deal given as four comma-separated face lists (chairs 0, 1, 2 and the bottom), in the order
    the hand takes it; raises ValueError when it is not every card once, 17, 17, 17 and 3."""
    if len(parts) != 4:
        raise ValueError("four parts, not %d" % len(parts))
    sizes = [table_hand.HAND_CARDS] * 3 + [table_hand.BOTTOM_CARDS]
    faces = [[f for f in part.split(",") if f] for part in parts]
    for part, size in zip(faces, sizes):
        if len(part) != size:
            raise ValueError("a part of %d cards, not %d" % (len(part), size))
    deck = card_rules.ids_of(" ".join(f for part in faces for f in part))
    if sorted(deck) != list(range(card_rules.CARD_IDS)):
        raise ValueError("a card twice")
    return deck


class _Chairs:
    """The serve mode's random source with the next deal's chairs fixed (the own chair, then the first bidder;
    None: as drawn) and, when given, its cards; the draws are made all the same, so the cards are otherwise
    those of the seed."""

    def __init__(self, rng, chairs, deck=None):
        self.rng, self.chairs, self.deck = rng, chairs, deck

    def randrange(self, n):
        drawn = self.rng.randrange(n)
        chosen = self.chairs.pop(0) if self.chairs else None
        return drawn if chosen is None else chosen

    def shuffle(self, deck):
        self.rng.shuffle(deck)
        if self.deck is not None:
            deck[:] = self.deck


class LegacyGame(versus_peer.VersusGame):
    """The Versus serve mode answering as the older table reads the wire (see the module's text)."""

    log = staticmethod(log)

    def __init__(self, seed=None, store=None, delay=0.0, monotonic=time.monotonic, deal_wait=DEAL_WAIT):
        super().__init__(seed, store, delay, monotonic)
        self.handlers[RANK_SCORE] = self.on_rank_score
        self.deal_wait = deal_wait
        self.dealt_at = 0.0  # when the seats may move without "dealt" (monotonic)
        self.table_no = FIRST_TABLE - 1
        self.entered_on = None  # the link that entered the running hand
        self.rest_until = 0.0
        self.luck = False
        self.fixed = {}  # the next deal's own chair and first bidder
        self.rigged = None  # the next deal's cards, or None: the seed's
        self.answers = {}  # request id -> [(result, body) or None (no answer)] for the next ones
        self.seen = []
        self.accepted_plays, self.refused_moves, self.hands = 0, 0, 0
        self.language = language()
        self.sent = []  # the pushes sent since a "step" began
        self.free_delay = delay  # the seats' delay while they are not held

    # The link: it may go and come back to the hand.
    def closed(self, link):
        self.log("link %d closed" % link.number)
        if link is self.link:
            self.link = None  # the room and the hand wait for the player
            self.kept.keep(self.account)

    def request(self, link, r, payload):
        self.seen.append("%d:%s" % (r.request, records.int_at(payload, 4)) if r.request == V.CLIENT_NOTE
                         else str(r.request))
        queued = self.answers.get(r.request)
        if queued and r.msg_type == 1 and r.echo_wait:
            answer = queued.pop(0)
            if answer is None:
                return self.log("request %d not answered, as asked" % r.request)
            self.log("request %d answered with %d, as asked" % (r.request, answer[0]))
            return link.send(2, answer[0], r.session_id, answer[1])
        early = {V.ROOM_LIST: self.on_rooms, V.REWARD_TABLE: self.on_rewards}.get(r.request)
        if early is not None and self.account is None and r.msg_type == 1 and r.echo_wait:
            # The room asks for the rooms and the chosen room's rewards before it logs in.
            result, body, _ = early(payload)
            return link.send(2, result, r.session_id, body)
        return super().request(link, r, payload)

    # The rooms.
    def on_login(self, body):
        uid = records.int_at(body, 0)
        a = self.accounts.get(uid)
        if a is None or not a.room:
            return super().on_login(body)
        # Back in the room he never left (a new link, or the table logging in again).
        self.account = a
        self.log("login of user %d, back in room %d" % (uid, a.room))
        if self.hand is not None and self.entered_on is self.link:
            return V.RESTORED, self.snapshot(), []
        rule = V.HELP.pack(threshold=versus_peer.RELIEF_THRESHOLD, amount=versus_peer.RELIEF_AMOUNT,
                           times=versus_peer.RELIEF_TIMES)
        flags = V.SEATED | (V.IN_HAND if self.hand is not None else 0)
        rest = max(0, int(self.rest_until - self.monotonic() + 0.999))
        return self.ok(V.login(rule, a.record(flags=flags), versus_peer.coach_record(uid, a.coach), rest))

    def on_rewards(self, body):
        return self.ok(reward_groups(self.reward_rows(self.room_level(body))))

    def room_level(self, body):
        room = versus_peer.room_of(records.int_at(body, 0))
        return room[1] if room else versus_peer.ROOMS[0][1]

    def on_rank_score(self, body):
        return self.ok(rank_score(self.account.uid, self.account.score))

    # Hands.
    def on_enter_hand(self, body):
        got = super().on_enter_hand(body)
        if self.hand is not None:
            self.entered_on = self.link
        return got

    def deal(self):
        rng, fixed = self.rng, self.fixed
        self.rng, self.fixed = _Chairs(rng, [fixed.get("own"), fixed.get("first")], self.rigged), {}
        self.rigged = None
        try:
            push = super().deal()
        finally:
            self.rng = rng
        self.table_no += 1
        self.dealt_at = self.monotonic() + self.deal_wait
        own = self.hand.hands[self.own]
        return start_push(push, self.table_no, own[0] if self.luck else -1)

    def snapshot(self):
        return restore_body(super().snapshot(), self.table_no, versus_peer.CLOCKS["playclock"])

    def send_all(self, pushes):
        self.sent += [push_id for push_id, _ in pushes]
        super().send_all(pushes)

    def drive(self):
        h = self.hand
        if h is not None and h.phase == table_hand.BIDDING and self.monotonic() < self.dealt_at:
            return  # the table still deals
        super().drive()

    def on_play(self, body):
        got = read_play(body)
        if self.hand is None or got is None:
            return self.counted(self.refuse("a play without a hand or of a broken body", versus_peer.REFUSED_PLAY))
        return self.counted(self.moved(*self.hand.play_by(self.own, got[1]), code=versus_peer.REFUSED_PLAY), True)

    def on_pass(self, body):
        return self.counted(super().on_pass(body))

    def on_bid(self, body):
        return self.counted(super().on_bid(body))

    def on_rob(self, body):
        return self.counted(super().on_rob(body))

    def counted(self, answer, play=False):
        if answer[0] != V.OK:
            self.refused_moves += 1
        elif play:
            self.accepted_plays += 1
        return answer

    def on_note(self, link, body):
        self.log("note %s" % records.int_at(body, 4))

    def finish(self):
        counts = [len(held) for held in self.hand.hands]
        out = super().finish()
        self.hands += 1
        self.entered_on = None
        self.rest_until = self.monotonic() + versus_peer.REST
        return [(out[0][0], out[0][1] + records.ints(*counts))] + out[1:]

    # The test's commands.
    def command(self, words):
        name, rest = words[0], words[1:]
        if name == "dealt":
            self.dealt_at = 0.0
            self.drive()
            return "OK"
        if name == "hand":
            h = self.hand
            if h is None:
                return "OK NOHAND"
            own = ",".join(map(str, h.hands[self.own])) or "-"
            return "OK HAND %d %s %d %d %s %s" % (self.own, h.phase.replace(" ", "_"), h.turn, h.banker, own,
                                                  ",".join(str(len(held)) for held in h.hands))
        if name == "stats":
            return "OK STATS hands=%d plays=%d refused=%d table=%d" % (self.hands, self.accepted_plays,
                                                                        self.refused_moves, self.table_no)
        if name == "requests":
            seen, self.seen = self.seen, []
            return "OK REQUESTS " + (" ".join(seen) or "-")
        if name == "answer":
            self.answers.setdefault(int(rest[0]), []).append((int(rest[1]), self.language.build(rest[2:])))
            return "OK"
        if name == "mute":
            self.answers.setdefault(int(rest[0]), []).append(None)
            return "OK"
        if name == "push":
            if self.link is None:
                return "ERR no link"
            self.link.send(3, int(rest[0]), 0, self.language.build(rest[1:]))
            return "OK"
        if name == "next":
            self.fixed = {k: int(v) for k, v in (w.split("=", 1) for w in rest)}
            return "OK"
        if name == "deal":
            try:
                self.rigged = rigged_deck(rest)
            except ValueError as e:
                return "ERR %s" % e
            return "OK"
        if name == "luck" and rest in (["on"], ["off"]):
            self.luck = rest == ["on"]
            return "OK"
        if name == "hold" and rest in (["on"], ["off"]):
            # Held, every move puts the next one a long delay off, which only "step" shortens.
            self.delay = HELD if rest == ["on"] else self.free_delay
            self.due = self.monotonic() + self.delay
            self.drive()
            return "OK"
        if name == "step":
            self.sent, self.due = [], 0.0
            self.drive()
            if self.delay == HELD:
                self.due = self.monotonic() + HELD
            return "OK STEP " + (" ".join(map(str, self.sent)) or "-")
        if name == "drop":
            if self.link is None:
                return "ERR no link"
            self.link.sock.setsockopt(game_peer.socket.SOL_SOCKET, game_peer.socket.SO_LINGER,
                                      struct.pack("ii", 1, 0))
            self.loop.close(self.link)
            return "OK"
        return None


def _rewards_of(args):
    kinds = [records.to_int(k) for k in args.get("kinds", "1,8,16,64").split(",")]
    n = records.count_arg(args, "n", 1)
    rows = []
    for kind in kinds:
        rows += records.numbered(V.REWARD_ITEM, args, "row", n, lambda k, kind=kind: {"kind": kind, "param": 3 * k})
    return reward_groups(rows)


def language():
    """The Versus body language with the older table's bodies."""
    lang = V.language()
    lang.record(WIN)
    start = lang.items["startpush"][0]
    restore = lang.items["restorebody"][0]
    lang.composite("cbstart", lambda a: start_push(start(a), records.count_arg(a, "table", FIRST_TABLE),
                                                   records.count_arg(a, "start.luckcard", -1)),
                   "push 211028 with n = 3 at +8 of its head: [table=7] and startpush's arguments")
    lang.composite("cbrestore", lambda a: restore_body(restore(a), records.count_arg(a, "table", FIRST_TABLE),
                                                       records.count_arg(a, "table.left", 15)),
                   "reply 210210: [table=7] (the head's table number) and restorebody's arguments")
    lang.composite("cbrewards", _rewards_of,
                   "reply 600085, one group per kind: [kinds=1,8,16,64] [n=1] row.* rowK.* (param 3 x K)")
    lang.composite("rankscore", lambda a: rank_score(records.count_arg(a, "uid", 0), records.count_arg(a, "score", 0)),
                   "reply 600095: [uid=0] [score=0], the score at +12")
    lang.composite("offline", lambda a: records.ints(0, 0, 0, records.count_arg(a, "chair", 0)),
                   "push 211240: [chair=0] at +12")
    return lang


def main():
    parser = argparse.ArgumentParser(description="Test game server of the older Versus table.", allow_abbrev=False)
    parser.add_argument("--config")
    parser.add_argument("--serve", action="store_true")
    parser.add_argument("--play", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--delay", type=float)
    parser.add_argument("--seeds", metavar="DIR")
    parser.add_argument("--accounts", metavar="STORE")
    args = parser.parse_args()
    if args.seeds:
        import legacy_seeds  # it plays the serve mode's rules, so it comes after them
        legacy_seeds.write(args.seeds)
        return
    versus_peer.LOGGING = LOGGING
    if args.play:
        codec = game_peer.Codec(game_peer.read_key(peer_common.config_path(args.config)))
        listener = game_peer.listen("127.0.0.1", 0, "legacy")
        game = LegacyGame(args.seed, None, max(0.0, args.delay or 0.0))
        game.loop = game_peer.ServeLoop(listener, codec, game, control=sys.stdin.fileno())
        game.loop.run()
        return
    delay = versus_peer.DELAY if args.delay is None else max(0.0, args.delay)
    game_peer.run_mode(args, "legacy", language(), lambda store: LegacyGame(args.seed, store, delay))


if __name__ == "__main__":
    main()
