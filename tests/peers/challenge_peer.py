#!/usr/bin/python3
"""Test Challenge server: the Challenge room and table, scripted by a test or playing by itself.

Transport (frames, CRC, zlib, AES with the settings file's "tcp.cipher_key"), the line commands and
the serve loop are game_peer.py's; the records are challenge_records.py's, the hand and its card
rules table_hand.py's and card_rules.py's (written apart from the client's).

Usage:
  challenge_peer.py [--config FILE]              scripted, for tests: listens on 127.0.0.1 on a free
                                                 port, prints "PORT <n>", answers commands on stdin
                                                 (below) and ends when stdin closes or on "quit"
  challenge_peer.py --serve [--config FILE] --port P [--seed S] [--accounts STORE] [--figure KEY=N ...]
                                                 for a local try: listens on 127.0.0.1:P (0: a free
                                                 port, printed as "PORT <n>"), reads no stdin, plays
                                                 whole hands by itself until SIGINT or SIGTERM; a new
                                                 connection replaces the old one; --seed fixes the deals;
                                                 with the web service's account store (account_store.py)
                                                 a user's wealth, level and stamina are the account's:
                                                 read at each login, written back at each change;
                                                 --figure sets one of the room's or the level's figures
                                                 below for the run (say start=15 and regen=60: a new
                                                 challenge with little stamina that comes back slowly)
  challenge_peer.py --seeds DIR                  writes one valid body per reply and push kind for the
                                                 fuzz target, then ends (layout below)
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
<body> is the body language of records.py: records (room, player, level, coach, clearinfo,
skillbase, skill, rankrow, band, start, table, result, box, clear, offer, bought, heal, chance,
skilluse, wealth, bid, bidend, rob, robend, pass, unite), composites (login, coaches, skills, startbody,
restorebody, resultbody, skillreply, ranks, bands, offers, play, note), "int", "hex", "zero", and
the faults "short" (one byte less) and "over" (one byte more).
  Example: reply last 10 login player.uid=4242 levels=6 skills=5

Seed files (--seeds): <kind>_<id>_<result>_<what>.bin, each int32 id (the wait id of a reply, the
push id of a push), int32 result (the reply's result code; 0 for a push), then the body as the
client receives it; all little-endian.

Serve mode's own figures are the constants below; its rules are stated beside them.
"""
import argparse
import random
import sys
import time

import account_store
import challenge_records as C
import game_peer
import records
import table_hand

# --- The serve mode's figures and rules ---
# One room; six levels with the same figures but the unlock price. A new player has level 1 open, five
# chances, no challenge and coach 0; the coach list holds one coach. A chance comes back every period
# while below five. Stamina comes back one point per "regen" seconds between hands, up to the most.
# A won hand costs half the stamina per hand, a lost one all of it (none with skill 3); a give-up costs
# base x bid x 2^bombs, doubled for the banker and by skill 2 (none with skill 3). The points are base x
# bid x 2^bombs, doubled for the banker and by skill 2, won or lost; the bonus is 5 per win in a row
# beyond the first. A box every "box" wins of the accumulated count; the level clears at the third win
# of the challenge, with CLEAR_REWARD and STAR_REWARD per star, and the challenge ends. Skills: 1 takes
# the card out of the hand, 2 doubles the points, 3 spares a loss, 4 deals the player's and the next
# seat's cards again (new bottom cards from the banker's hand when he is one of the two), 5 swaps the
# card for one of the next seat's. A dropped link abandons the hand; the time-out push is never sent.
ROOM_FIGURES = {"chances": 5, "price": 20, "period": 600, "regen": 6, "low": 20, "players": 128}
LEVEL_FIGURES = {"bouts": 10, "start": 100, "max": 100, "cost": 10, "potion": 60, "rp": 50, "star1": 30,
                 "star2": 60, "star3": 2, "box": 2}
UNLOCK_PRICE = 10  # diamonds per level above the first: level L costs 10 * (L - 1)
LEVELS = 6
WEALTH = {"diamonds": 200, "gold": 20000, "medals": 0, "exp": 0, "worth": 0, "level": 5}
SKILLS = [(1, "弃牌", "从手牌中去掉一张牌"), (2, "加倍", "认输扣除的体力翻倍"), (3, "免输", "认输不扣体力"),
          (4, "换牌", "亮出底牌并换一手新牌"), (5, "换一张", "用一张手牌换一张新牌")]
SKILL_MAX_USES, SKILL_PRICE, SKILL_LEVEL_STEP = 3, 500, 2  # uses per game 1..3; gold and level per upgrade
GIVE_UPS, POTION_BUYS = 3, 3
OFFERS = [(1, 30, 10), (2, 60, 18)]  # id, stamina, diamonds
WINS_TO_CLEAR = 3  # "赢三局,通关"
BOX_GOLD, BOX_EXP = 500, 50
COACH_TALENT, COACH_RP = 19, 5  # the coach's talent that gives back RP at each hand's start (a large one: its banner flies)
# Two amounts a block, one row of the clear dialog each.
CLEAR_REWARD = {"gold": 2000, "exp": 200}
STAR_REWARD = {"diamonds2": 5, "medals2": 1}  # per star, the second block
BASE_SCORE = 1
SEAT_UIDS = (90001, 90002)
SEAT_NAMES = ("电脑甲", "电脑乙")
RANK_ROWS = [(70001, "雀神", 900), (70002, "牌王", 500), (70003, "新手", 20)]
BANDS = [(1, 100, 10, 5), (3, 50, 5, 2), (10, 20, 2, 1)]
# Result codes of its refusals (the client treats any of them as a failure).
REFUSED, NO_CHANCE, UNKNOWN = 700001, 700002, 700003


def set_figures(pairs):
    """Each KEY=N of --figure into ROOM_FIGURES or LEVEL_FIGURES; the text of the first bad one, else None."""
    for pair in pairs:
        key, _, value = pair.partition("=")
        figures = next((f for f in (ROOM_FIGURES, LEVEL_FIGURES) if key in f), None)
        if figures is None or not value.lstrip("-").isdigit():
            return "--figure %s: no figure of that name, or no whole number" % pair
        figures[key] = int(value)
    return None


LOGGING = True  # what it does goes to stderr, for the one who tries it


def log(text):
    if LOGGING:
        print("challenge: " + text, file=sys.stderr, flush=True)


int_at = records.int_at


class Account:
    """What the serve mode keeps of one user between hands and links."""

    def __init__(self, uid, now):
        self.uid = uid
        self.chances = ROOM_FIGURES["chances"]
        self.period_start = None  # when the running chance-recovery period began (chances below the most)
        self.wealth = dict(WEALTH)
        self.unlocked, self.cleared = 1, 0
        self.level, self.status, self.bout = 0, 0, 0
        self.score, self.stamina, self.streak, self.best, self.wins, self.rp = 0, 0, 0, 0, 0, 0
        self.coach = 0
        self.potions, self.giveups = 0, 0
        self.uses_per_game = [1] * 5
        self.skills_left = [0] * 5
        self.challenge_wins = 0
        self.boxes = 0
        self.box = None  # (id, gold, exp) of the box ready to open
        self.clear = None  # the clear record that may be claimed
        self.regen_from = now

    def record(self, chair=0, hand_running=False):
        return C.PLAYER.pack(
            uid=self.uid, name="挑战者", avatar=1, title=1, chances=self.chances, potions=self.potions,
            giveups=self.giveups, bout=self.bout, skills=self.skills_left, level=self.level, score=self.score,
            stamina=self.stamina, streak=self.streak, best=self.best, wins=self.wins, coach=self.coach, rp=self.rp,
            cleared=self.cleared, status=self.status | (C.STATUS_HAND if hand_running else 0), chair=chair,
            days=self.days(), unlocked=self.unlocked)

    def days(self):
        return 0.0 if self.period_start is None else (time.monotonic() - self.period_start) / 86400.0

    def chance_record(self):
        return C.CHANCE.pack(uid=self.uid, chances=self.chances, days=self.days())

    def use_chance(self):
        if self.chances == ROOM_FIGURES["chances"]:
            self.period_start = time.monotonic()
        self.chances -= 1

    def recover_chances(self, now):
        """True when a chance came back: one per recovery period while below the most."""
        if self.period_start is None or now - self.period_start < ROOM_FIGURES["period"]:
            return False
        self.chances += 1
        self.period_start = None if self.chances >= ROOM_FIGURES["chances"] else now
        return True

    def regenerate(self, now):
        """Stamina points that came back since the last call (only in a challenge, up to the most)."""
        steps = int((now - self.regen_from) // ROOM_FIGURES["regen"])
        if steps <= 0:
            return 0
        self.regen_from += steps * ROOM_FIGURES["regen"]
        if not self.status & C.STATUS_CHALLENGE:
            return 0
        gain = max(0, min(steps, LEVEL_FIGURES["max"] - self.stamina))
        self.stamina += gain
        return gain

    def wealth_record(self):
        return records.WEALTH.pack(self.wealth)


def level_record(level_id):
    return C.LEVEL.pack(LEVEL_FIGURES, id=level_id, price=UNLOCK_PRICE * (level_id - 1))


def skill_info(account, k):
    uses = account.uses_per_game[k - 1]
    full = uses >= SKILL_MAX_USES
    return C.SKILL_INFO.pack(id=k, sort=k, name=SKILLS[k - 1][1], desc=SKILLS[k - 1][2], uses=uses,
                             need=0 if full else SKILL_LEVEL_STEP * uses, price=0 if full else SKILL_PRICE * uses)


def coach_record(uid, coach_id=1):
    """The one coach of the coach list (id 1); a challenge keeps the id the client chose."""
    # A picture the game has (the coach pictures are numbered from 101).
    return C.COACH.pack(uid=uid, id=coach_id, name="新手教练", avatar=101, quality=1, rprecover=5, baserecover=5)


def lock_status(account, level_id):
    if level_id <= account.unlocked:
        return 2
    return 1 if level_id == account.unlocked + 1 and account.unlocked == account.cleared else 0


def seconds_to_payment(weekly):
    now = time.localtime()
    left = 86400 - (now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec)
    return left + (6 - now.tm_wday) * 86400 if weekly else left


class ChallengeGame(game_peer.ModeGame):
    """The serve mode: one room with six levels and whole hands against two seats of its own."""

    tick_seconds = 1.0
    W, REFUSED, UNKNOWN = C, REFUSED, UNKNOWN
    log = staticmethod(log)

    def __init__(self, seed=None, store=None):
        self.rng = random.Random(seed)
        self.kept = account_store.Kept(store, log)
        self.accounts = {}
        self.loop = None
        self.link = None
        self.account = None
        self.hand = None
        self.own = -1  # the player's chair in the hand
        self.skill, self.skill_card = -1, -1
        self.handlers = {
            C.LOGIN: self.on_login, C.LOGOUT: self.on_logout, C.WEALTH_REQ: self.on_wealth,
            C.COACH_LIST: self.on_coaches, C.SKILL_LIST: self.on_skills, C.SKILL_UP: self.on_skill_up,
            C.CHANCES: self.on_chances, C.BUY_CHANCE: self.on_buy_chance, C.UNLOCK: self.on_unlock,
            C.RANK_ROWS: self.on_rank_rows, C.RANK_ROWS_NEW: self.on_rank_rows_new, C.RANK_BANDS: self.on_bands,
            C.RANK_BANDS_2: lambda body: self.on_bands(body, weekly=False),
            C.RANK_BANDS_3: lambda body: self.on_bands(body, weekly=True),
            C.NEW_CHALLENGE: self.on_new_challenge, C.CONTINUE: self.on_continue,
            C.START_BIDDING: self.on_start_bidding, C.BID_REQ: self.on_bid, C.NEXT_STEP: self.on_next_step,
            C.USE_SKILL: self.on_use_skill, C.PLAY_REQ: self.on_play, C.PASS_REQ: self.on_pass,
            C.GIVE_UP: self.on_give_up, C.POTIONS: self.on_potions, C.BUY_POTION: self.on_buy_potion,
            C.OPEN_BOX: self.on_open_box, C.CLAIM_CLEAR: self.on_claim_clear,
        }

    # The loop's hooks.
    def take_stored(self, fresh):
        """At a login: the account's wealth and level from the store, and its stamina when this server had
        kept nothing of the user yet (else its own, which it wrote there)."""
        self.kept.take(self.account, fresh)

    def keep(self):
        self.kept.keep(self.account)

    def tick(self):
        account, link = self.account, self.link
        if account is None or link is None:
            return
        now = time.monotonic()
        if account.recover_chances(now):
            link.send(3, C.PUSH_CHANCES, 0, account.chance_record())
        if self.hand is None:
            gain = account.regenerate(now)
            if gain:
                self.keep()
                link.send(3, C.PUSH_HEAL, 0, C.HEAL.pack(gain=gain, stamina=account.stamina))
        else:
            account.regen_from = now  # no stamina comes back while a hand runs

    # The room.
    def on_login(self, body):
        uid = int_at(body, 0)
        if uid is None:
            return self.refuse("a login of %s bytes" % (None if body is None else len(body)))
        now = time.monotonic()
        self.abandon()
        fresh = uid not in self.accounts
        self.account = self.accounts.setdefault(uid, Account(uid, now))
        self.account.recover_chances(now)
        self.take_stored(fresh)
        log("login of user %d" % uid)
        a = self.account
        levels = [level_record(k) for k in range(1, LEVELS + 1)]
        bases = [C.SKILL_BASE.pack(id=k, sort=k, name=name, desc=desc) for k, name, desc in SKILLS]
        return self.ok(C.login(C.ROOM.pack(ROOM_FIGURES), a.record(), coach_record(a.uid, a.coach), levels, [], bases))

    def on_logout(self, body):
        self.abandon()
        return self.ok()

    def on_wealth(self, body):
        return self.ok(self.account.wealth_record())

    def on_coaches(self, body):
        return self.ok(C.coach_list([coach_record(self.account.uid)], 1, 1))

    def on_skills(self, body):
        return self.ok(C.counted([skill_info(self.account, k) for k in range(1, 6)]))

    def on_skill_up(self, body):
        a, k = self.account, int_at(body, 4)
        if k is None or not 1 <= k <= 5:
            return self.refuse("an upgrade of skill %s" % k)
        uses = a.uses_per_game[k - 1]
        if uses >= SKILL_MAX_USES:
            return self.refuse("skill %d is fully upgraded" % k)
        if a.wealth["level"] < SKILL_LEVEL_STEP * uses or a.wealth["gold"] < SKILL_PRICE * uses:
            return self.refuse("skill %d: level or gold too low" % k)
        a.wealth["gold"] -= SKILL_PRICE * uses
        a.uses_per_game[k - 1] += 1
        return self.ok()

    def on_chances(self, body):
        return self.ok(self.account.chance_record())

    def on_buy_chance(self, body):
        a = self.account
        if a.chances >= ROOM_FIGURES["chances"]:
            return self.refuse("the chances are full")
        if a.wealth["diamonds"] < ROOM_FIGURES["price"]:
            return self.refuse("a chance without the diamonds", C.NO_DIAMONDS)
        a.wealth["diamonds"] -= ROOM_FIGURES["price"]
        a.chances += 1
        if a.chances >= ROOM_FIGURES["chances"]:
            a.period_start = None
        return self.ok(a.chance_record())

    def on_unlock(self, body):
        a, level_id = self.account, int_at(body, 4)
        if level_id is None or not 1 <= level_id <= LEVELS or lock_status(a, level_id) != 1:
            return self.refuse("level %s cannot be unlocked" % level_id)
        price = UNLOCK_PRICE * (level_id - 1)
        if a.wealth["diamonds"] < price:
            return self.refuse("an unlock without the diamonds", C.NO_DIAMONDS)
        a.wealth["diamonds"] -= price
        a.unlocked = level_id
        return self.ok()

    def rank_rows(self):
        rows = sorted(RANK_ROWS + [(self.account.uid, "挑战者", self.account.score)], key=lambda row: -row[2])
        return [C.RANK_ROW.pack(uid=uid, rank=i + 1, score=score, name=name)
                for i, (uid, name, score) in enumerate(rows)]

    def on_rank_rows(self, body):
        tab = int_at(body, 4) or 0
        return self.ok(C.rank_rows(self.rank_rows(), seconds_to_payment(tab == 1)))

    def on_rank_rows_new(self, body):
        return self.ok(C.rank_rows(self.rank_rows()))

    def on_bands(self, body, weekly=None):
        """The bands of tabs 0 and 1 (702100, one request for both), or of tab 2 (daily) or 3 (weekly)
        with the seconds until payment first."""
        bands = [C.BAND.pack(last=last, diamonds=d, medals=m, worth=w) for last, d, m, w in BANDS]
        return self.ok(C.rank_bands(bands, None if weekly is None else seconds_to_payment(weekly)))

    # Starting a hand.
    def on_new_challenge(self, body):
        a = self.account
        level_id, coach = int_at(body, 4), int_at(body, 8)
        if level_id is None or coach is None or not 1 <= level_id <= a.unlocked:
            return self.refuse("a challenge on level %s (open up to %d)" % (level_id, a.unlocked))
        if a.chances < 1:
            return self.refuse("no chance left", NO_CHANCE)
        self.abandon()
        a.use_chance()
        a.level, a.status, a.bout = level_id, C.STATUS_CHALLENGE, 0
        a.score, a.stamina, a.streak, a.best, a.rp = 0, LEVEL_FIGURES["start"], 0, 0, LEVEL_FIGURES["rp"]
        a.coach = max(coach, 0)
        a.potions, a.giveups = POTION_BUYS, GIVE_UPS
        a.skills_left = list(a.uses_per_game)
        a.challenge_wins = 0
        a.clear = None
        log("challenge on level %d" % level_id)
        return self.deal()

    def on_continue(self, body):
        a = self.account
        if self.hand is not None:
            return C.RESTORED, self.snapshot(), []
        if not a.status & C.STATUS_CHALLENGE:
            return self.refuse("no challenge runs")
        if a.stamina < LEVEL_FIGURES["cost"]:
            log("stamina %d below %d" % (a.stamina, LEVEL_FIGURES["cost"]))
            return C.LOW_STAMINA, None, []
        return self.deal()

    def deal(self):
        self.own = self.rng.randrange(3)
        uids = [0, 0, 0]
        uids[self.own] = self.account.uid
        others = [c for c in range(3) if c != self.own]
        for c, uid in zip(others, SEAT_UIDS):
            uids[c] = uid
        self.hand = table_hand.Hand(self.rng, uids, self.rng.randrange(3), C.STATUS_SKILL_PHASE)
        self.skill, self.skill_card = -1, -1
        log("hand %d: the player sits at chair %d, chair %d bids first" %
            (self.account.bout + 1, self.own, self.hand.first_bidder))
        a = self.account
        start = C.START.pack(base=BASE_SCORE, first=self.hand.first_bidder, hand=self.hand.hands[self.own],
                             rp=a.rp, stamina=a.stamina, luck=-1)
        body = C.start(start, self.players())
        # The challenge's coach gives back RP at the start of every hand, as its talent.
        pushes = []
        if a.coach > 0 and a.rp < 100:
            gain = min(COACH_RP, 100 - a.rp)
            a.rp += gain
            pushes.append((records.PUSH_TALENT,
                           records.talent_push(self.own, COACH_TALENT, [("rp", gain, a.rp)])))
        return C.STARTED, body, pushes

    def players(self):
        out = []
        for c in range(3):
            if c == self.own:
                out.append(self.account.record(c, hand_running=True))
            else:
                k = SEAT_UIDS.index(self.hand.uids[c])
                out.append(C.PLAYER.pack(uid=self.hand.uids[c], name=SEAT_NAMES[k], avatar=2 + k, voice=k, title=1,
                                         chair=c, stamina=100, status=C.STATUS_CHALLENGE | C.STATUS_HAND))
        return out

    def snapshot(self):
        h = self.hand
        status = {table_hand.DEAL: 0x20000, table_hand.BIDDING: 0x10, table_hand.BID_OVER: 0x10000,
                  table_hand.PLAYING: 0x100}.get(h.phase, 0) | 0x1
        blocks = {"hand%d" % c: (h.hands[c] if c == self.own else []) for c in range(3)}
        table = C.TABLE.pack(blocks, base=BASE_SCORE, status=status, turn=h.turn, banker=h.banker, bid=h.bid,
                             bombs=h.bombs, skill=self.skill, skillcard=self.skill_card, lastchair=h.standing_chair,
                             last=list(h.standing.cards), bottom=h.bottom, counts=[len(x) for x in h.hands])
        return C.restore(table, self.players())

    def abandon(self):
        if self.hand is not None:
            log("the hand is abandoned")
            self.hand = None

    # The hand.
    def moved(self, error, pushes):
        if error:
            return self.refuse(error)
        return self.ok(None, pushes + self.end_if_over())

    def own_turn(self):
        return self.hand is not None and self.hand.turn == self.own

    def on_start_bidding(self, body):
        if self.hand is None:
            return self.refuse("no hand to bid in")
        self.hand.start_bidding()
        return self.ok(records.ints(self.hand.first_bidder))

    def on_bid(self, body):
        if self.hand is None or int_at(body, 8) is None:
            return self.refuse("a bid without a hand or of %s bytes" % (None if body is None else len(body)))
        points = 0 if int_at(body, 4) else int_at(body, 8)
        return self.moved(*self.hand.bid_by(self.own, points))

    def on_next_step(self, body):
        h = self.hand
        if h is None or h.turn in (-1, self.own) or h.phase not in (table_hand.BIDDING, table_hand.PLAYING):
            return self.ok()  # nothing is due: no push
        error, pushes = h.seat_move(h.turn)
        if error:
            log("the seat's move failed: %s" % error)
        return self.ok(None, pushes + self.end_if_over())

    def on_use_skill(self, body):
        h, a = self.hand, self.account
        if h is None or h.phase != table_hand.BID_OVER:
            return self.refuse("a skill outside the skill phase")
        skill, card = int_at(body, 4), int_at(body, 8)
        reply = C.skill_reply(0, 0)
        if skill and not self.skill_allowed(skill, card):
            skill = 0
        if skill:
            a.skills_left[skill - 1] -= 1
            self.skill, self.skill_card = skill, card if skill in (1, 5) else -1
            reply = self.apply_skill(skill, card)
            log("skill %d used" % skill)
        h.start_play()
        return self.ok(reply)

    def skill_allowed(self, skill, card):
        a = self.account
        if not 1 <= skill <= 5 or a.level <= 1 or a.skills_left[skill - 1] < 1:
            log("skill %s not allowed here: played without it" % skill)
            return False
        if skill in (1, 5) and card not in self.hand.hands[self.own]:
            log("skill %d on card %s not in the hand: played without it" % (skill, card))
            return False
        return True

    def apply_skill(self, skill, card):
        h, own = self.hand, self.own
        other = table_hand.next_chair(own)
        if skill == 1:  # the card leaves the hand
            h.hands[own].remove(card)
        elif skill == 4:  # a new hand: the player's and the next seat's cards dealt again
            pool = h.hands[own] + h.hands[other]
            self.rng.shuffle(pool)
            h.hands[own], h.hands[other] = pool[:len(h.hands[own])], pool[len(h.hands[own]):]
            if h.banker in (own, other):
                h.bottom = self.rng.sample(h.hands[h.banker], 3)
            return C.skill_reply(4, 0, h.bottom, h.hands[own])
        elif skill == 5:  # the card goes to the next seat for one of its cards
            new = self.rng.choice(h.hands[other])
            h.hands[other].remove(new)
            h.hands[own].remove(card)
            h.hands[own].append(new)
            h.hands[other].append(card)
            return C.skill_reply(5, card, new_card=new)
        return C.skill_reply(skill, card if skill == 1 else 0)

    def on_play(self, body):
        got = records.read_play(body)
        if self.hand is None or got is None:
            return self.refuse("a play without a hand or of a broken body")
        return self.moved(*self.hand.play_by(self.own, got[1]))

    def on_pass(self, body):
        if self.hand is None:
            return self.refuse("a pass without a hand")
        return self.moved(*self.hand.pass_by(self.own))

    def give_up_cost(self):
        h = self.hand
        if self.skill == 3:
            return 0
        cost = BASE_SCORE * h.bid * 2 ** h.bombs * (2 if h.banker == self.own else 1)
        return cost * (2 if self.skill == 2 else 1)

    def on_give_up(self, body):
        h, a = self.hand, self.account
        if h is None or h.banker < 0 or a.giveups < 1:
            return self.refuse("a give-up without a bid hand or give-ups left")
        a.giveups -= 1
        return self.ok(None, [self.finish(won=False, stamina_change=-min(self.give_up_cost(), a.stamina))])

    def end_if_over(self):
        h = self.hand
        if h is None or h.phase != table_hand.OVER:
            return []
        won = h.banker_won() == (h.banker == self.own)
        if won:
            change = -(LEVEL_FIGURES["cost"] // 2)
        else:
            change = 0 if self.skill == 3 else -LEVEL_FIGURES["cost"]
        return [self.finish(won, max(change, -self.account.stamina))]

    def finish(self, won, stamina_change):
        """The end of the hand: the account's update and the result push."""
        h, a = self.hand, self.account
        points = BASE_SCORE * max(h.bid, 1) * 2 ** h.bombs * (2 if h.banker == self.own else 1)
        points *= 2 if self.skill == 2 else 1
        if not won and self.skill == 3:
            points = 0
        a.bout += 1
        a.stamina += stamina_change
        a.streak = a.streak + 1 if won else 0
        a.best = max(a.best, a.streak)
        bonus = 5 * (a.streak - 1) if won and a.streak > 1 else 0
        a.score = max(0, a.score + (points if won else -points) + bonus)
        box = clear = None
        if won:
            a.wins += 1
            a.challenge_wins += 1
            if LEVEL_FIGURES["box"] > 0 and a.wins % LEVEL_FIGURES["box"] == 0:
                a.boxes += 1
                a.box = (a.boxes, BOX_GOLD, BOX_EXP)
                box = C.BOX.pack(id=a.boxes, gold=BOX_GOLD, exp=BOX_EXP)
            if a.challenge_wins >= WINS_TO_CLEAR:
                clear = self.clear_level()
        left = {"left%d" % c: h.hands[c] for c in range(3)}
        result = C.RESULT.pack(left, first=a.bout, win=1 if won else 0, stamina=stamina_change,
                               points=points if won else -points, bonus=bonus)
        log("hand %d %s: stamina %+d, points %d + %d" % (a.bout, "won" if won else "lost", stamina_change,
                                                         points if won else -points, bonus))
        self.hand = None
        return C.PUSH_RESULT, C.result(result, a.record(self.own), box, clear)

    def clear_level(self):
        a = self.account
        stars = sum([a.score >= LEVEL_FIGURES["star1"], a.stamina >= LEVEL_FIGURES["star2"],
                     a.best >= LEVEL_FIGURES["star3"]])
        a.cleared = max(a.cleared, a.level)
        a.status &= ~C.STATUS_CHALLENGE
        a.clear = C.CLEAR.pack(CLEAR_REWARD, **{k: v * stars for k, v in STAR_REWARD.items()})
        log("level %d cleared with %d stars" % (a.level, stars))
        return a.clear

    # Between hands.
    def on_potions(self, body):
        return self.ok(b"".join(C.OFFER.pack(id=i, stamina=s, price=p) for i, s, p in OFFERS))

    def on_buy_potion(self, body):
        a, price = self.account, int_at(body, 4)
        offer = next((o for o in OFFERS if o[2] == price), None)
        if offer is None or a.potions < 1 or self.hand is not None:
            return self.refuse("a potion for %s diamonds, %d purchases left" % (price, a.potions))
        if a.wealth["diamonds"] < price:
            return self.refuse("a potion without the diamonds", C.NO_DIAMONDS)
        a.wealth["diamonds"] -= price
        a.potions -= 1
        a.stamina = min(LEVEL_FIGURES["max"], a.stamina + offer[1])
        return self.ok(C.BOUGHT.pack(stamina=a.stamina, left=a.potions))

    def on_open_box(self, body):
        a, box_id = self.account, int_at(body, 4)
        if a.box is None or a.box[0] != box_id:
            return self.refuse("box %s is not ready" % box_id)
        a.wealth["gold"] += a.box[1]
        a.wealth["exp"] += a.box[2]
        a.box = None
        return self.ok()

    def on_claim_clear(self, body):
        a = self.account
        if a.clear is None or body != a.clear:
            return self.refuse("a clear reward that was not given")
        got = C.CLEAR.unpack(a.clear)
        for key in ("diamonds", "gold", "medals", "exp", "worth"):
            a.wealth[key] += got[key] + got[key + "2"]
        a.clear = None
        return self.ok(a.wealth_record())


def main():
    parser = argparse.ArgumentParser(description="Test Challenge server.", allow_abbrev=False)
    parser.add_argument("--config")
    parser.add_argument("--serve", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--seeds", metavar="DIR")
    parser.add_argument("--accounts", metavar="STORE")
    parser.add_argument("--figure", action="append", default=[], metavar="KEY=N")
    args = parser.parse_args()
    bad = set_figures(args.figure)
    if bad:
        parser.error(bad)
    if args.seeds:
        import challenge_seeds  # it plays the serve mode's rules, so it comes after them
        challenge_seeds.write(args.seeds)
        return
    game_peer.run_mode(args, "challenge", C.language(), lambda store: ChallengeGame(args.seed, store))


if __name__ == "__main__":
    main()
