#!/usr/bin/python3
"""Test Versus server: the Versus rooms and table, scripted by a test or playing by itself.

Transport (frames, CRC, zlib, AES with the settings file's "tcp.cipher_key"), the line commands and
the serve loop are game_peer.py's; the records are versus_records.py's, the hand (with its robbing)
and its card rules table_hand.py's and card_rules.py's (written apart from the client's).

Usage:
  versus_peer.py [--config FILE]                 scripted, for tests: listens on 127.0.0.1 on a free
                                                 port, prints "PORT <n>", answers commands on stdin
                                                 (below) and ends when stdin closes or on "quit"
  versus_peer.py --serve [--config FILE] --port P [--seed S] [--delay SECONDS] [--accounts STORE]
                                                 for a local try: listens on 127.0.0.1:P (0: a free
                                                 port, printed as "PORT <n>"), reads no stdin, plays
                                                 whole hands by itself until SIGINT or SIGTERM; a new
                                                 connection replaces the old one; --seed fixes the deals,
                                                 --delay the time between two moves of its seats (0.8 s);
                                                 with the web service's account store (account_store.py)
                                                 a user's wealth and level are the account's
  versus_peer.py --seeds DIR                     writes one valid body per reply and push kind for the
                                                 fuzz target, then ends (versus_seeds.py)
FILE defaults to the one DDZ_CONFIG names, else assets/game.conf.

Scripted commands: game_peer.py's (accept, recv, frame, rawhead, flush, flushsome, encode, decode,
close, quit), and
  reply <session|last> <result> <body>   queue a reply (kind 2) on that session ("last": the session
                                         of the last request "recv" answered)
  push <id> <body>                       queue a push (kind 3, session 0); an id the client does not
                                         know (say 299999) is the unknown-push fault
  body <body>                            -> "OK BODY <length> <hex, "=" when empty>" (nothing sent)
  fields [record]                        -> "OK FIELDS ..." the records and composites, or one
                                         record's fields with their offsets and defaults
  drop                                   reset the connection (the link drops mid-hand); "close"
                                         closes it in order
<body> is the body language of records.py: records (help, relief, player, room, rewarditem, enterroom,
award, start, table, winresult, rankrow, roomclose, coach, wealth, bid, bidend, rob, robend, pass,
unite), composites (login, rooms, rewardtable, coaches, rankrows, startpush, restorebody, stamina, play,
note, talent), "int", "hex", "zero", and the faults "short" (one byte less) and "over" (one byte more).
  Example: reply last 10 login player.uid=4242 player.flags=0x2000 rest=12
  Example: push 600025 roomclose reason=500550

Serve mode's own figures are the constants below; its rules are stated beside them.
"""
import argparse
import datetime
import math
import random
import sys
import time

import account_store
import card_rules
import game_peer
import records
import table_hand
import versus_records as V

# --- The serve mode's figures and rules ---
# Three rooms, always open (windows -1/-1), levels 1..3. Entering a room takes its deposit from the gold and
# gives as much stamina; stamina is the money of the hands; leaving the room gives the stamina back as gold. A
# hand needs the room's NEED stamina; below it 600030 is answered with 500555 (a potion, 600100, adds its
# row's stamina for its price in gold). A hand's unit is the room's base score x bid x 2 per bomb or rocket x
# the multiplier (2 per rob); the banker wins or loses twice the unit, each farmer once; the stamina changes
# by the same amount (never below 0), the rank score of the period too, RP by RP_WIN for a win, the run of wins
# goes on or ends. After every hand the room's REST seconds of rest begin (the client counts them down; the
# server starts a new hand whenever asked). At each count of hands in the period of BOUT_EXP and each run of
# wins of COMBO_RUNS an award (600075) adds its amounts. The award period (PERIOD seconds from the server's start) counts down on the server's clock;
# at its end a player who played in it gets his position's award among the fixed other players (OTHERS), and
# the rank score starts again. Relief (600140): RELIEF_AMOUNT gold, RELIEF_TIMES a day, while the gold is below
# RELIEF_THRESHOLD. A new login, a logout and a closed link leave the room the player was in (his stamina back
# as gold); a dropped link abandons the hand.
ROOMS = [  # id, level, deposit, base score, stamina needed per hand
    (101, 1, 200, 2, 20), (102, 2, 500, 5, 50), (103, 3, 1000, 10, 100)]
PERIOD, REST, PLAYERS_NOW, MINIMUM, SHARE, ROOM_RP = 1800, 20, 12, 3, 50, 100
START_SCORE, RP_WIN = 1000, 1
WEALTH = {"diamonds": 200, "gold": 20000, "medals": 50, "exp": 0, "worth": 0, "level": 5}
RELIEF_THRESHOLD, RELIEF_AMOUNT, RELIEF_TIMES = 100, 1000, 3
POTIONS = [(50, 50), (200, 180)]  # stamina, price in gold
BOUT_EXP = {3: 10, 6: 25, 10: 50}  # hands in the period: experience
COMBO_RUNS = {2: 100, 3: 300, 5: 1000}  # a run of wins: gold
RANK_AWARDS = [(1, 20, 2000, 10), (3, 10, 1000, 5), (10, 0, 300, 1)]  # position up to, diamonds, gold, medals
CLOCKS = {"bidclock": 15, "firstclock": 20, "playclock": 15}
SEATS = ((90021, "对手甲"), (90022, "对手乙"))  # uid, name
SEAT_STAMINA = 5000
OTHERS = [(70021, "雀神", 1180), (70022, "牌王", 1090), (70023, "新手", 980)]  # uid, name, rank score this period
COACH = {"id": 1, "name": "对抗赛教练", "avatar": 101, "quality": 2, "rare": 0, "rprecover": 5, "baserecover": 5}
PLAYER_NAME = "对抗赛选手"
# Result codes of its refusals (the client treats any of them as a failure).
REFUSED, UNKNOWN, REFUSED_PLAY = 600001, 600002, 600003
DELAY = 0.8
PLAY_START = 1.2  # seconds: the table begins the play 1 s after the end of bidding or robbing

LOGGING = True


def log(text):
    if LOGGING:
        print("versus: " + text, file=sys.stderr, flush=True)


int_at = records.int_at


def room_of(room_id):
    return next((r for r in ROOMS if r[0] == room_id), None)


def seat_robs(hand):
    """The seats' own rule: rob with both jokers or a bomb."""
    faces = [card_rules.face(c) for c in hand]
    jokers = sum(c >= card_rules.SMALL_JOKER for c in hand)
    return jokers == 2 or any(faces.count(f) == 4 for f in set(faces))


class Account:
    def __init__(self, uid):
        self.uid = uid
        self.name = PLAYER_NAME
        self.wealth = dict(WEALTH)
        self.stamina = 0  # the account store's stamina (the Challenge's and the League's), kept as it is
        self.room = 0  # the room he is in
        self.coach = 0
        self.room_stamina = 0  # the deposit turned into stamina
        self.rp = ROOM_RP
        self.score, self.played, self.wins, self.combo = START_SCORE, 0, 0, 0
        self.period_hands = 0  # hands played in the current award period
        self.relief, self.relief_day = 0, None  # received on that day

    def record(self, chair=0, flags=0):
        return V.PLAYER.pack(uid=self.uid, name=self.name, avatar=1, level=self.wealth["level"], room=self.room,
                             score=self.score, stamina=self.room_stamina, rp=self.rp, wins=self.wins,
                             played=self.played, combo=self.combo, coach=self.coach, chair=chair, flags=flags,
                             relief=self.relief)


def coach_record(uid, coach_id=COACH["id"]):
    return records.COACH.pack(COACH, uid=uid, id=coach_id)


class VersusGame(table_hand.TablePeer, game_peer.ModeGame):
    """The serve mode: three rooms and whole hands against two seats of its own."""

    W, UNIT, PLAY_START = V, "hand", PLAY_START
    REFUSED, UNKNOWN, REFUSED_PLAY = REFUSED, UNKNOWN, REFUSED_PLAY
    OTHER_SEAT_NOTES = (V.NOTE_OTHER_TIMED_OUT, V.NOTE_OTHER_OFFLINE)
    log = staticmethod(log)
    coach_record = staticmethod(coach_record)

    def __init__(self, seed=None, store=None, delay=DELAY, monotonic=time.monotonic, today=datetime.date.today):
        self.rng = random.Random(seed)
        self.kept = account_store.Kept(store, log)
        self.store = store
        self.delay = delay
        self.monotonic = monotonic
        self.today = today  # the day the relief count belongs to
        self.began = monotonic()
        self.period = 0  # the award period the clock is in
        self.accounts = {}
        self.loop = None
        self.link = None
        self.account = None
        self.hand = None
        self.own = -1
        self.due = 0.0  # when the next seat move may go (monotonic)
        self.handlers = {
            V.LOGIN: self.on_login, V.LOGOUT: self.on_logout, V.WEALTH_REQ: self.on_wealth,
            V.COACH_LIST: self.on_coaches, V.ROOM_LIST: self.on_rooms, V.REWARD_TABLE: self.on_rewards,
            V.ENTER_ROOM: self.on_enter_room, V.ENTER_HAND: self.on_enter_hand, V.LEAVE_ROOM: self.on_leave,
            V.RANKING: self.on_ranking, V.RELIEF: self.on_relief, V.BUY_STAMINA: self.on_buy_stamina,
            V.BID_REQ: self.on_bid, V.ROB_REQ: self.on_rob, V.PLAY_REQ: self.on_play, V.PASS_REQ: self.on_pass,
        }

    # The loop's hooks.
    def link_lost(self):
        if self.account is not None:
            # Nobody plays on: the stamina goes back to the account, so the hall shows it whether or not the
            # player comes back to a room.
            self.leave_room("the link closed")
            self.kept.keep(self.account)

    def tick(self):
        self.drive()
        self.send_all(self.period_end())
        self.kept.keep(self.account)

    # The award period.
    def elapsed(self):
        return self.monotonic() - self.began

    def award_seconds(self):
        """Seconds to the end of the current award period."""
        return max(1, math.ceil(PERIOD - self.elapsed() % PERIOD))

    def ranked(self):
        """(uid, name, score) of the period's ranked players, best first; the player once he played in it."""
        rows = list(OTHERS)
        a = self.account
        if a is not None and a.period_hands:
            rows.append((a.uid, a.name, a.score))
        return sorted(rows, key=lambda row: -row[2])

    def position(self):
        """The player's position (from 1) in the period's ranking, -1 before his first hand in it."""
        rows = self.ranked()
        return next((i + 1 for i, row in enumerate(rows) if row[0] == self.account.uid), -1)

    def period_end(self):
        """At the end of an award period (once no hand runs): the player's rank award, and a new period."""
        period = int(self.elapsed() // PERIOD)
        a = self.account
        if period == self.period or self.hand is not None:
            return []
        self.period = period
        if a is None or not a.room or not a.period_hands:
            if a is not None:
                a.score, a.period_hands = START_SCORE, 0
            return []
        position = self.position()
        row = next((r for r in RANK_AWARDS if position <= r[0]), None)
        diamonds, gold, medals = row[1:] if row else (0, 0, 0)
        a.wealth["diamonds"] += diamonds
        a.wealth["gold"] += gold
        a.wealth["medals"] += medals
        a.score, a.period_hands = START_SCORE, 0
        log("award period %d ended: position %d, %d diamonds, %d gold, %d medals" % (period, position, diamonds,
                                                                                    gold, medals))
        return [(V.PUSH_AWARD, V.AWARD.pack(flags=V.AWARD_RANK, count=position, score=a.score, diamonds=diamonds,
                                            gold=gold, medals=medals))]

    # The rooms.
    def on_login(self, body):
        uid = int_at(body, 0)
        if uid is None:
            return self.refuse("a login of %s bytes" % (None if body is None else len(body)))
        self.abandon()
        self.account = self.accounts.setdefault(uid, Account(uid))
        a = self.account
        # The store's stamina is the Challenge's and the League's: taken so that it is written back as it was
        # (the room's stamina is the deposit, kept here).
        self.kept.take(a, True)
        self.leave_room("a new login")
        name = self.store.nickname(uid) if self.store else None
        if name:
            a.name = name.encode("gbk", "replace")[:31].decode("gbk", "ignore")
        log("login of user %d" % uid)
        rule = V.HELP.pack(threshold=RELIEF_THRESHOLD, amount=RELIEF_AMOUNT, times=RELIEF_TIMES)
        return self.ok(V.login(rule, a.record(), b""))

    def on_logout(self, body):
        self.abandon()
        self.leave_room("a logout")
        return self.ok()

    def on_wealth(self, body):
        return self.ok(records.WEALTH.pack(self.account.wealth))

    def on_coaches(self, body):
        return self.ok(V.coach_list([coach_record(self.account.uid)]))

    def room_rows(self):
        award = self.award_seconds()
        return [V.ROOM.pack(id=rid, level=level, deposit=deposit, flags=1, period=PERIOD, award=award, rest=REST,
                            players=PLAYERS_NOW, share=SHARE, need=need, rp=ROOM_RP, take=0, start=-1, end=-1,
                            minimum=MINIMUM) for rid, level, deposit, _, need in ROOMS]

    def on_rooms(self, body):
        return self.ok(b"".join(self.room_rows()))

    def reward_rows(self, level):
        rows = [V.REWARD_ITEM.pack(kind=V.KIND_BOUT, level=level, param=n, exp=exp) for n, exp in sorted(BOUT_EXP.items())]
        rows += [V.REWARD_ITEM.pack(kind=V.KIND_COMBO, level=level, param=n, gold=gold)
                 for n, gold in sorted(COMBO_RUNS.items())]
        rows += [V.REWARD_ITEM.pack(kind=V.KIND_RANK, level=level, param=position, diamonds=d, gold=g, medals=m)
                 for position, d, g, m in RANK_AWARDS]
        rows += [V.REWARD_ITEM.pack(kind=V.KIND_POTION, level=level, param=price, sub=stamina)
                 for stamina, price in POTIONS]
        return rows

    def on_rewards(self, body):
        room = room_of(int_at(body, 0))
        levels = [room[1]] if room else [r[1] for r in ROOMS]
        return self.ok(b"".join(V.reward_group(self.reward_rows(level)) for level in levels))

    def leave_room(self, why):
        """The player leaves his room: the stamina back as gold."""
        a = self.account
        if not a.room:
            return 0
        refund = a.room_stamina
        a.wealth["gold"] += refund
        log("user %d leaves room %d (%s): %d stamina back as gold" % (a.uid, a.room, why, refund))
        a.room, a.coach, a.room_stamina = 0, 0, 0
        return refund

    def on_enter_room(self, body):
        a, rid, coach = self.account, int_at(body, 4), int_at(body, 8)
        room = room_of(rid)
        if room is None or coach is None:
            return self.refuse("no room %s" % rid)
        deposit = room[2]
        if self.hand is not None:
            return self.refuse("entering room %d while a hand runs" % rid)
        if a.room and a.room != rid:
            self.leave_room("entering room %d" % rid)
        if a.room != rid:
            if a.wealth["gold"] < deposit:
                return self.refuse("a deposit of %d with %d gold" % (deposit, a.wealth["gold"]))
            a.wealth["gold"] -= deposit
            a.room, a.room_stamina = rid, deposit
        a.coach = max(coach, 0)
        log("user %d enters room %d with coach %d: %d stamina" % (a.uid, rid, a.coach, a.room_stamina))
        return self.ok(V.ENTER.pack(room=rid, coach=a.coach, stamina=a.room_stamina, rp=a.rp))

    def on_leave(self, body):
        if self.hand is not None:
            return self.refuse("leaving the room while a hand runs", V.IN_HAND_NO_LEAVE)
        self.leave_room("asked")
        return self.ok()

    def on_ranking(self, body):
        a = self.account
        rows = self.ranked()
        # Ranking rows count their positions from 0 (the award's position counts from 1).
        position = self.position()
        own = V.RANK_ROW.pack(uid=a.uid, position=position - 1 if position > 0 else -1, score=a.score, name=a.name)
        return self.ok(own + b"".join(V.RANK_ROW.pack(uid=uid, position=i, score=score, name=name)
                                      for i, (uid, name, score) in enumerate(rows)))

    def on_relief(self, body):
        a = self.account
        if a.relief_day != self.today():
            a.relief, a.relief_day = 0, self.today()
        if a.relief >= RELIEF_TIMES:
            return self.refuse("relief %d times today already" % a.relief)
        if a.wealth["gold"] >= RELIEF_THRESHOLD:
            return self.refuse("relief with %d gold" % a.wealth["gold"])
        a.relief += 1
        a.wealth["gold"] += RELIEF_AMOUNT
        log("relief %d of user %d: %d gold" % (a.relief, a.uid, RELIEF_AMOUNT))
        return self.ok(V.RELIEF_GRANT.pack(count=a.relief, gold=RELIEF_AMOUNT))

    def on_buy_stamina(self, body):
        a, price = self.account, int_at(body, 4)
        potion = next((p for p in POTIONS if p[1] == price), None)
        if potion is None or not a.room:
            return self.refuse("no potion for %s gold here" % price)
        if a.wealth["gold"] < price:
            return self.refuse("a potion of %d gold with %d" % (price, a.wealth["gold"]))
        a.wealth["gold"] -= price
        a.room_stamina += potion[0]
        return self.ok(records.ints(a.room_stamina, 0, 0, 0))

    # Hands.
    def on_enter_hand(self, body):
        a = self.account
        if self.hand is not None:
            return V.RESTORED, self.snapshot(), []
        room = room_of(a.room)
        if room is None:
            return self.refuse("a hand outside a room")
        if a.room_stamina < room[4]:
            log("stamina %d below %d" % (a.room_stamina, room[4]))
            return V.LOW_STAMINA, None, []
        return V.STARTED, None, [(V.PUSH_START, self.deal())]

    def seat_records(self, flags):
        out = []
        for c in range(3):
            if c == self.own:
                out.append(self.account.record(c, flags))
            else:
                uid, name = SEATS[[u for u, _ in SEATS].index(self.hand.uids[c])]
                out.append(V.PLAYER.pack(uid=uid, name=name, avatar=2 + c, voice=c, chair=c, room=self.account.room,
                                         score=START_SCORE, stamina=SEAT_STAMINA, rp=ROOM_RP, flags=flags))
        return out

    def deal(self):
        self.own = self.rng.randrange(3)
        uids = [0, 0, 0]
        uids[self.own] = self.account.uid
        for c, (uid, _) in zip([c for c in range(3) if c != self.own], SEATS):
            uids[c] = uid
        h = self.hand = table_hand.Hand(self.rng, uids, self.rng.randrange(3), V.STATUS_PLAYING, robbing=True)
        h.start_bidding()
        self.due = self.monotonic() + self.delay
        a = self.account
        log("hand %d: the player sits at chair %d, chair %d bids first" % (a.played + 1, self.own, h.first_bidder))
        start = V.START.pack(CLOCKS, base=room_of(a.room)[3], turn=h.first_bidder, hand=h.hands[self.own],
                             rp=a.rp, stamina=a.room_stamina)
        return records.start_push(self.seat_records(V.SEATED | V.IN_HAND), self.coaches(), start)

    def snapshot(self):
        h = self.hand
        phase = {table_hand.BIDDING: V.PHASE_BIDDING, table_hand.ROBBING: V.PHASE_ROBBING,
                 table_hand.PLAYING: V.PHASE_PLAYING}.get(h.phase, 0) | 0x1
        table = V.TABLE.pack(CLOCKS, base=room_of(self.account.room)[3], banker=h.banker, turn=h.turn, phase=phase,
                             hand=h.hands[self.own], bid=h.bid, multiple=h.multiple(),
                             bottom=h.bottom if h.banker >= 0 else [], lastchair=h.standing_chair,
                             last=list(h.standing.cards), deck=records.deck(h.hands), doublings=h.bombs + h.robs)
        return records.restore(table, self.seat_records(V.SEATED | V.IN_HAND), self.coaches())

    def seat_move(self, chair):
        h = self.hand
        if h.phase == table_hand.ROBBING:
            return h.rob_by(chair, seat_robs(h.hands[chair]))
        return h.seat_move(chair)

    def unit(self):
        h = self.hand
        return room_of(self.account.room)[3] * max(h.bid, 1) * 2 ** h.bombs * h.multiple()

    def over_pushes(self):
        return self.finish()

    def finish(self):
        """The end of the hand: the player's figures, the result push and the awards it reached."""
        h, a = self.hand, self.account
        unit = self.unit()
        banker_sign = 1 if h.banker_won() else -1
        scores = [banker_sign * unit * (2 if c == h.banker else -1) for c in range(3)]
        won = scores[self.own] > 0
        mine = lambda own, other: [own if c == self.own else other for c in range(3)]  # noqa: E731
        old_score, old_stamina = mine(a.score, START_SCORE), mine(a.room_stamina, SEAT_STAMINA)
        old_rp, old_combo = mine(a.rp, ROOM_RP), mine(a.combo, 0)
        change = [max(scores[c], -old_stamina[c]) for c in range(3)]
        rp = [RP_WIN if scores[c] > 0 else 0 for c in range(3)]
        combo = [1 if scores[c] > 0 else -old_combo[c] for c in range(3)]
        a.score += scores[self.own]
        a.room_stamina += change[self.own]
        a.rp += rp[self.own]
        a.combo += combo[self.own]
        a.played += 1
        a.wins += 1 if won else 0
        a.period_hands += 1
        left = {"left%d" % c: h.hands[c] for c in range(3)}
        body = V.WIN.pack(left, banker=h.banker, oldscore=old_score, oldstamina=old_stamina, oldrp=old_rp,
                          score=scores, stamina=change, rp=rp, oldcombo=old_combo, combo=combo, extra=[0, 0, 0])
        log("hand %d %s: rank score %+d to %d, stamina %d" % (a.played, "won" if won else "lost", scores[self.own],
                                                             a.score, a.room_stamina))
        self.hand = None
        return [(V.PUSH_WIN, body)] + self.hand_awards()

    def hand_awards(self):
        """The awards of a count of hands in the period and of a run of wins the last hand reached."""
        a, out = self.account, []
        if a.period_hands in BOUT_EXP:
            exp = BOUT_EXP[a.period_hands]
            a.wealth["exp"] += exp
            out.append(V.AWARD.pack(flags=V.AWARD_BOUT, count=a.period_hands, score=a.score, exp=exp))
        if a.combo in COMBO_RUNS:
            gold = COMBO_RUNS[a.combo]
            a.wealth["gold"] += gold
            out.append(V.AWARD.pack(flags=V.AWARD_COMBO, count=a.combo, score=a.score, gold=gold))
        return [(V.PUSH_AWARD, body) for body in out]


def main():
    parser = argparse.ArgumentParser(description="Test Versus server.", allow_abbrev=False)
    parser.add_argument("--config")
    parser.add_argument("--serve", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--delay", type=float, default=DELAY)
    parser.add_argument("--seeds", metavar="DIR")
    parser.add_argument("--accounts", metavar="STORE")
    args = parser.parse_args()
    if args.seeds:
        import versus_seeds  # it plays the serve mode's rules, so it comes after them
        versus_seeds.write(args.seeds)
        return
    game_peer.run_mode(args, "versus", V.language(), lambda store: VersusGame(args.seed, store, max(0.0, args.delay)))


if __name__ == "__main__":
    main()
