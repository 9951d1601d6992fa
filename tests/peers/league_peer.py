#!/usr/bin/python3
"""Test League server: the National League's room and table, scripted by a test or playing by itself.

Transport (frames, CRC, zlib, AES with the settings file's "tcp.cipher_key"), the line commands and
the serve loop are game_peer.py's; the records are league_records.py's, the hand (with its robbing)
and its card rules table_hand.py's and card_rules.py's (written apart from the client's).

Usage:
  league_peer.py [--config FILE]                 scripted, for tests: listens on 127.0.0.1 on a free
                                                 port, prints "PORT <n>", answers commands on stdin
                                                 (below) and ends when stdin closes or on "quit"
  league_peer.py --serve [--config FILE] --port P [--seed S] [--delay SECONDS] [--time yyyyMMddHHmmss]
                 [--accounts STORE]
                                                 for a local try: listens on 127.0.0.1:P (0: a free
                                                 port, printed as "PORT <n>"), reads no stdin, plays
                                                 whole games by itself until SIGINT or SIGTERM; a new
                                                 connection replaces the old one; --seed fixes the deals,
                                                 --delay the time between two moves of its seats (0.8 s),
                                                 --time the server time every league info reply carries
                                                 (else the machine's local time); with the web service's
                                                 account store (account_store.py) a user's wealth, level
                                                 and stamina are the account's
  league_peer.py --seeds DIR                     writes one valid body per reply and push kind for the
                                                 fuzz target, then ends (league_seeds.py)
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
<body> is the body language of records.py: records (player, match, league, rewarditem, entermatch,
start, table, winresult, userrank, clubrank, userrow, rankreward, coach, wealth, bid, bidend, rob,
robend, pass, unite), composites (login, leagueinfo, rewardtable, coaches, startpush, restorebody,
goods, goodslist, usergoods, usergoodslist, userrows, clubrows, play, note, talent), "int", "hex",
"zero", and the faults "short" (one byte less) and "over" (one byte more).
  Example: reply last 10 leagueinfo time=20260101123000 match3.cost=20

Serve mode's own figures are the constants below; its rules are stated beside them.
"""
import argparse
import datetime
import random
import sys
import time

import account_store
import game_peer
import league_records as L
import league_web
import records
import table_hand

# --- The serve mode's figures and rules ---
# The day has five matches of two hours, two and a half hours apart, placed so that one (the third when the day
# has room around it) began half an hour before the server's clock at its start; the season runs and ends ten days later. Every match costs COST
# stamina per game, holds up to STAMINA and ranks a player after GAMES games; a player's first entry of a
# match fills his stamina up to STAMINA and starts his rank score at START_SCORE. A game whose cost exceeds
# the stamina is refused with 500555; a potion (800100) adds its row's stamina for its price in diamonds.
# The seats bid by table_hand's rule and never rob; the player robs when he likes. A game's unit is
# BASE_SCORE x bid x 2 per bomb or rocket x 2 per rob, doubled for a spring; the banker wins or loses twice
# the unit, each farmer once. Rank score, stamina (-COST a game), wins and the run of wins follow; the live
# rank, the in-match rankings and the match-end reward (pushed when the match's end passes while the player
# is in it) place him among fixed other players. Reset cards (league_web.RESET_CARDS) set the rank score to
# their reset score while it is below their limit. A dropped link abandons the game.
MATCHES, MATCH_MINUTES, SLOT_MINUTES, LEAD_MINUTES = 5, 120, 150, 30
SEASON, SEASON_DAYS = 3, 10
COST, STAMINA, GAMES, GROUP = 10, 100, 3, 1
START_SCORE, BASE_SCORE = 1000, 10
CLOCKS = {"bidclock": 15, "firstclock": 20, "playclock": 15}
WEALTH = {"diamonds": 200, "gold": 20000, "medals": 50, "exp": 0, "worth": 0, "level": 5}
POTIONS = [(10, 2), (20, 4), (50, 8), (100, 15)]  # stamina, diamonds
# The match's reward group: rank rows (bound, diamonds, gold, medals, phone credit, coach), the base reward for
# GAMES games, and the club-title bound (the club rank a player must reach).
RANK_REWARDS = [(1, 50, 5000, 20, 50, 1), (3, 20, 3000, 10, 0, 0), (10, 10, 1000, 5, 0, 0)]
BASE_REWARD = {"gold": 500, "medals": 1}
CLUB_TITLE_BOUND = 10
RESET_CARDS = {1: (1000, 1000), 2: (1100, 1100)}  # goods code: reset score, limit
CARD_NAMES = {card["GoodsCode"]: card["Name"] for card in league_web.RESET_CARDS}
# Clubs of the web service's club list (its ids and names), so that the client names them from that list too.
CLUB, CLUB_NAMES = 3, {3: "北京俱乐部", 10: "广东俱乐部", 1: "上海俱乐部"}
CLUB_POINTS = {3: 1200, 10: 800, 1: 1500}
TITLE_FACTORS = {1: 300, 2: 200, 3: 150, 4: 120, 5: 100}
SEATS = ((90011, "对手甲", 10), (90012, "对手乙", 1))  # uid, name, club
OTHERS = [(70011, "雀神", 1, 1180, 12), (70012, "牌王", 3, 1090, 13), (70013, "新手", 10, 980, 0)]  # in the match
COACH = {"id": 1, "name": "联赛教练", "avatar": 101, "quality": 2, "rare": 0, "rprecover": 5, "baserecover": 5}
# Result codes of its refusals (the client treats any of them as a failure).
REFUSED, UNKNOWN, REFUSED_PLAY = 800001, 800002, 800003
DELAY = 0.8
PLAY_START = 1.2  # seconds: the table begins the play 1 s after the end of bidding or robbing

LOGGING = True


def log(text):
    if LOGGING:
        print("league: " + text, file=sys.stderr, flush=True)


int_at = records.int_at


def stamp(moment):
    """A datetime as the wire's int64 yyyyMMddHHmmss."""
    return int(moment.strftime("%Y%m%d%H%M%S"))


def parse_stamp(value):
    return datetime.datetime.strptime(str(value), "%Y%m%d%H%M%S")


def day_matches(now):
    """(id, start, end) of the day's matches around now: one began LEAD_MINUTES ago, the others SLOT_MINUTES
    apart around it."""
    start = now.replace(second=0, microsecond=0) - datetime.timedelta(minutes=LEAD_MINUTES)
    minute = start.hour * 60 + start.minute
    # The middle one when the day holds the others before and after it, else as near the middle as it does.
    fits_before = minute // SLOT_MINUTES
    later_fit = (24 * 60 - MATCH_MINUTES - minute) // SLOT_MINUTES
    playing = max(0, min(MATCHES - 1, max(MATCHES - 1 - later_fit, min(MATCHES // 2, fits_before))))
    first = start - datetime.timedelta(minutes=SLOT_MINUTES * playing)
    out = []
    for k in range(MATCHES):
        begins = first + datetime.timedelta(minutes=SLOT_MINUTES * k)
        out.append((k + 1, begins, begins + datetime.timedelta(minutes=MATCH_MINUTES)))
    return out


class Standing:
    """A player's figures in one match."""

    def __init__(self):
        self.score, self.played, self.wins, self.combo, self.luck = START_SCORE, 0, 0, 0, 0


class Account:
    def __init__(self, uid):
        self.uid = uid
        self.name = "联赛选手"
        self.wealth = dict(WEALTH)
        self.stamina = 0
        self.match = 0  # the match he is in
        self.coach = 0  # the coach he plays the match with
        self.standings = {}
        self.rewarded = set()  # the matches whose end reward he was given
        self.cards = {1: 0, 2: 0}  # reset cards owned by goods code
        self.club = CLUB  # the club he joined through the web service, when the store knows it

    def standing(self):
        return self.standings.get(self.match) or Standing()

    def record(self, chair=0, flags=0):
        s = self.standing()
        return L.PLAYER.pack(uid=self.uid, name=self.name, avatar=1, club=self.club, level=self.wealth["level"],
                             match=self.match, score=s.score, stamina=self.stamina, luck=s.luck, wins=s.wins,
                             played=s.played, combo=s.combo, coach=self.coach if self.match else 0, chair=chair,
                             flags=flags | (L.IN_MATCH if self.match else 0))


def club_name(club):
    """The club's name as the web service's club list has it."""
    import web_service
    return CLUB_NAMES.get(club) or next((c["Name"] for c in web_service.CLUBS if c["ClubID"] == club), "俱乐部")


def coach_record(uid, coach_id=COACH["id"]):
    return records.COACH.pack(COACH, uid=uid, id=coach_id)


class LeagueGame(table_hand.TablePeer, game_peer.ModeGame):
    """The serve mode: one league with the day's matches and whole games against two seats of its own."""

    W, UNIT, PLAY_START = L, "game", PLAY_START
    REFUSED, UNKNOWN, REFUSED_PLAY = REFUSED, UNKNOWN, REFUSED_PLAY
    log = staticmethod(log)
    coach_record = staticmethod(coach_record)

    def __init__(self, seed=None, store=None, delay=DELAY, fixed_time=None, clock=None, monotonic=time.monotonic):
        self.rng = random.Random(seed)
        self.kept = account_store.Kept(store, log)
        self.store = store
        self.delay = delay
        self.fixed = parse_stamp(fixed_time) if fixed_time else None
        self.monotonic = monotonic  # the seconds the seats' moves are spaced by
        self.began = monotonic()
        self.clock = clock or self.wall_clock
        self.matches = day_matches(self.clock())
        self.season_end = (self.clock() + datetime.timedelta(days=SEASON_DAYS)).replace(hour=23, minute=59,
                                                                                        second=59, microsecond=0)
        self.accounts = {}
        self.loop = None
        self.link = None
        self.account = None
        self.hand = None
        self.own = -1
        self.due = 0.0  # when the next seat move may go (monotonic)
        self.handlers = {
            L.LOGIN: self.on_login, L.LOGOUT: self.on_logout, L.WEALTH_REQ: self.on_wealth,
            L.COACH_LIST: self.on_coaches, L.LEAGUE_INFO: self.on_league_info, L.REWARD_TABLE: self.on_rewards,
            L.ENTER_MATCH: self.on_enter_match, L.ENTER_GAME: self.on_enter_game, L.LEAVE_MATCH: self.on_leave,
            L.USER_RANKS: self.on_user_ranks, L.CLUB_RANKS: self.on_club_ranks, L.GOODS: self.on_goods,
            L.USER_GOODS: self.on_user_goods, L.BUY_CARD: self.on_buy_card, L.USE_CARD: self.on_use_card,
            L.BUY_STAMINA: self.on_buy_stamina, L.BID_REQ: self.on_bid, L.ROB_REQ: self.on_rob,
            L.PLAY_REQ: self.on_play, L.PASS_REQ: self.on_pass,
        }

    def wall_clock(self):
        """The server's time: the fixed time and the seconds since the start, or the machine's local time."""
        if self.fixed is not None:
            return self.fixed + datetime.timedelta(seconds=self.monotonic() - self.began)
        return datetime.datetime.now()

    def server_time(self):
        """The time the league info carries: the fixed one as it stands (pictures do not follow the clock)."""
        return self.fixed if self.fixed is not None else self.clock()

    # The loop's hooks.
    def side_requests(self):
        return {L.LIVE_RANK: lambda link, _: link.send(3, L.PUSH_LIVE_RANK, 0, self.live_rank()),
                L.CLIENT_NOTE: self.on_note}

    def tick(self):
        self.drive()
        self.send_all(self.match_end())

    # The room.
    def on_login(self, body):
        uid = int_at(body, 0)
        if uid is None:
            return self.refuse("a login of %s bytes" % (None if body is None else len(body)))
        self.abandon()
        self.account = self.accounts.setdefault(uid, Account(uid))
        a = self.account
        self.kept.take(a, True)
        name = self.store.nickname(uid) if self.store else None
        a.club = (self.store.club(uid) if self.store else None) or CLUB
        if name:
            a.name = name.encode("gbk", "replace")[:31].decode("gbk", "ignore")
        if a.match and self.match_status(a.match) != 2:
            a.match, a.coach = 0, 0  # the match ended while he was away
        log("login of user %d%s" % (uid, " in match %d" % a.match if a.match else ""))
        return self.ok(L.login(a.record(), coach_record(uid, a.coach)))

    def on_logout(self, body):
        self.abandon()
        return self.ok()

    def on_wealth(self, body):
        return self.ok(records.WEALTH.pack(self.account.wealth))

    def on_coaches(self, body):
        return self.ok(L.coach_list([coach_record(self.account.uid)]))

    def match_rows(self):
        return [L.MATCH.pack(id=mid, cost=COST, max=STAMINA, games=GAMES, group=GROUP, start=stamp(start),
                             end=stamp(end)) for mid, start, end in self.matches]

    def on_league_info(self, body):
        league = L.LEAGUE.pack(running=1, end=stamp(self.season_end), season=SEASON)
        return self.ok(L.league_info(stamp(self.server_time()), [league], self.match_rows()))

    def reward_rows(self):
        rows = [L.REWARD_ITEM.pack(kind=L.KIND_RANK, group=GROUP, param=bound, diamonds=d, gold=g, medals=m,
                                   credit=credit, coach=coach) for bound, d, g, m, credit, coach in RANK_REWARDS]
        rows.append(L.REWARD_ITEM.pack(BASE_REWARD, kind=L.KIND_BASE, group=GROUP, param=GAMES))
        rows += [L.REWARD_ITEM.pack(kind=L.KIND_POTION, group=GROUP, param=price, sub=stamina)
                 for stamina, price in POTIONS]
        rows.append(L.REWARD_ITEM.pack(kind=L.KIND_CLUB_TITLE, group=GROUP, param=CLUB_TITLE_BOUND, sub=4))
        return rows

    def on_rewards(self, body):
        return self.ok(L.reward_group(self.reward_rows()))

    def match_status(self, mid):
        """1 before the start, 2 while it plays, 3 after; 0 for a match the day does not have."""
        now = self.clock()
        for k, start, end in self.matches:
            if k == mid:
                return 1 if now < start else 2 if now < end else 3
        return 0

    def on_enter_match(self, body):
        a, mid, coach = self.account, int_at(body, 4), int_at(body, 8)
        if mid is None or coach is None:
            return self.refuse("an entry of %s bytes" % (None if body is None else len(body)))
        status = self.match_status(mid)
        if status != 2:
            return self.refuse("match %d does not play (status %d)" % (mid, status), L.MATCH_OVER)
        if a.match and a.match != mid and self.match_status(a.match) == 2:
            return self.refuse("already in match %d" % a.match)
        a.match, a.coach = mid, max(coach, 0)
        if mid not in a.standings:
            a.standings[mid] = Standing()
            a.stamina = max(a.stamina, STAMINA)
        s = a.standing()
        log("user %d enters match %d with coach %d" % (a.uid, mid, a.coach))
        return self.ok(L.ENTER.pack(match=mid, club=a.club, coach=a.coach, score=s.score, stamina=a.stamina,
                                    luck=s.luck, combo=s.combo, played=s.played, wins=s.wins))

    def on_leave(self, body):
        a = self.account
        if self.hand is not None:
            return self.refuse("leaving the match while a game runs")
        log("user %d leaves match %d" % (a.uid, a.match))
        a.match, a.coach = 0, 0
        return self.ok()

    # Rankings.
    def ranked(self):
        """(uid, name, club, score, coach) of the match's ranked players, best first."""
        a, s = self.account, self.account.standing()
        rows = list(OTHERS)
        if a.match and s.played >= GAMES:
            rows.append((a.uid, a.name, a.club, s.score, a.coach))
        return sorted(rows, key=lambda row: -row[3])

    def own_rank(self, rows=None):
        rows = self.ranked() if rows is None else rows
        return next((i for i, row in enumerate(rows) if row[0] == self.account.uid), -1)

    def club_rank_rows(self):
        points = dict(CLUB_POINTS)
        a, s = self.account, self.account.standing()
        points.setdefault(a.club, 0)
        points[a.club] += max(0, s.score - START_SCORE) if s.played >= GAMES else 0
        order = sorted(points, key=lambda club: -points[club])
        return {club: L.CLUB_RANK.pack(club=club, rank=order.index(club), points=points[club], name=club_name(club))
                for club in order}, order

    def live_rank(self):
        rows = [row for row in self.ranked() if row[2] == self.account.club]
        rank = self.own_rank(rows)
        title = 0 if rank < 0 else min(5, rank + 1)
        by_club, order = self.club_rank_rows()
        return L.USER_RANK.pack({"club%d" % i: by_club[club] for i, club in enumerate(order)}, rank=rank, title=title,
                                factor=TITLE_FACTORS.get(title, 0))

    def on_user_ranks(self, body):
        return self.ok(b"".join(L.USER_ROW.pack(uid=uid, score=score, rank=i, name=name, club=club, coach=coach,
                                                avatar=100 + coach if coach else 0, quality=2 if coach else 0)
                                for i, (uid, name, club, score, coach) in enumerate(self.ranked())))

    def on_club_ranks(self, body):
        by_club, order = self.club_rank_rows()
        return self.ok(L.club_rows(by_club[self.account.club], [by_club[club] for club in order]))

    # Reset cards and potions.
    def on_goods(self, body):
        return self.ok(L.counted([L.goods(CARD_NAMES[code], reset, code, limit)
                                  for code, (reset, limit) in sorted(RESET_CARDS.items())]))

    def on_user_goods(self, body):
        return self.ok(L.counted([L.user_goods(count, code, CARD_NAMES[code])
                                  for code, count in sorted(self.account.cards.items()) if count > 0]))

    def on_buy_card(self, body):
        a, item = self.account, int_at(body, 4)
        card = next((c for c in league_web.RESET_CARDS if c["ID"] == item), None)
        if card is None:
            return self.refuse("no card of shop item %s" % item)
        purse = {1: "diamonds", 2: "gold", 3: "medals"}[card["PriceType"]]
        if a.wealth[purse] < card["Price"]:
            return self.refuse("card %d costs %d %s" % (item, card["Price"], purse))
        a.wealth[purse] -= card["Price"]
        a.cards[card["GoodsCode"]] += 1
        return self.ok(records.WEALTH.pack(a.wealth))

    def on_use_card(self, body):
        a, code = self.account, int_at(body, 4)
        if code not in RESET_CARDS or a.cards.get(code, 0) < 1 or not a.match:
            return self.refuse("no card %s to use here" % code)
        reset, limit = RESET_CARDS[code]
        s = a.standing()
        if s.score >= limit:
            return self.refuse("rank score %d is not below %d" % (s.score, limit))
        a.cards[code] -= 1
        s.score = reset
        return self.ok()

    def on_buy_stamina(self, body):
        a, price = self.account, int_at(body, 4)
        potion = next((p for p in POTIONS if p[1] == price), None)
        if potion is None:
            return self.refuse("no potion for %s diamonds" % price)
        if a.wealth["diamonds"] < price:
            return self.refuse("a potion without the diamonds")
        a.wealth["diamonds"] -= price
        a.stamina = min(STAMINA, a.stamina + potion[0])
        return self.ok(records.ints(a.stamina, 0, 0, 0))

    # Games.
    def on_enter_game(self, body):
        a = self.account
        if self.hand is not None:
            return L.RESTORED, self.snapshot(), []
        if not a.match or self.match_status(a.match) != 2:
            return self.refuse("no match plays for the user", L.MATCH_OVER)
        if a.stamina < COST:
            log("stamina %d below %d" % (a.stamina, COST))
            return L.LOW_STAMINA, None, []
        return L.STARTED, None, [(L.PUSH_START, self.deal())]

    def seat_records(self, flags):
        out = []
        for c in range(3):
            if c == self.own:
                out.append(self.account.record(c, flags))
            else:
                uid, name, club = SEATS[[u for u, _, _ in SEATS].index(self.hand.uids[c])]
                out.append(L.PLAYER.pack(uid=uid, name=name, avatar=2 + c, club=club, voice=c, chair=c,
                                         score=START_SCORE, stamina=STAMINA, flags=L.IN_MATCH | flags))
        return out

    def deal(self):
        self.own = self.rng.randrange(3)
        uids = [0, 0, 0]
        uids[self.own] = self.account.uid
        for c, (uid, _, _) in zip([c for c in range(3) if c != self.own], SEATS):
            uids[c] = uid
        h = self.hand = table_hand.Hand(self.rng, uids, self.rng.randrange(3), L.STATUS_PLAYING, robbing=True)
        h.start_bidding()
        self.due = self.monotonic() + self.delay
        a = self.account
        log("game %d: the player sits at chair %d, chair %d bids first" % (a.standing().played + 1, self.own,
                                                                           h.first_bidder))
        start = L.START.pack(CLOCKS, base=BASE_SCORE, turn=h.first_bidder, hand=h.hands[self.own],
                             luck=a.standing().luck, stamina=a.stamina)
        return records.start_push(self.seat_records(L.IN_GAME), self.coaches(), start)

    def snapshot(self):
        h = self.hand
        phase = {table_hand.BIDDING: L.PHASE_BIDDING, table_hand.ROBBING: L.PHASE_ROBBING,
                 table_hand.PLAYING: L.PHASE_PLAYING}.get(h.phase, 0) | 0x1
        table = L.TABLE.pack(CLOCKS, base=BASE_SCORE, banker=h.banker, turn=h.turn, phase=phase,
                             hand=h.hands[self.own], bid=h.bid, bottom=h.bottom if h.banker >= 0 else [],
                             lastchair=h.standing_chair, last=list(h.standing.cards), deck=records.deck(h.hands),
                             doublings=h.bombs + h.robs)
        return records.restore(table, self.seat_records(L.IN_GAME), self.coaches())

    def unit(self):
        h = self.hand
        return BASE_SCORE * max(h.bid, 1) * 2 ** (h.bombs + h.robs) * (2 if h.spring() else 1)

    def over_pushes(self):
        return [self.finish()] + self.match_end()

    def finish(self):
        """The end of the game: the player's figures and the result push."""
        h, a = self.hand, self.account
        s = a.standing()
        unit = self.unit()
        banker_sign = 1 if h.banker_won() else -1
        scores = [banker_sign * unit * (2 if c == h.banker else -1) for c in range(3)]
        won = scores[self.own] > 0
        old = [s.score if c == self.own else START_SCORE for c in range(3)]
        old_stamina = [a.stamina if c == self.own else STAMINA for c in range(3)]
        old_combo = [s.combo if c == self.own else 0 for c in range(3)]
        change = [-min(COST, old_stamina[c]) for c in range(3)]
        combo = [1 if scores[c] > 0 else -old_combo[c] for c in range(3)]
        s.score += scores[self.own]
        s.played += 1
        s.wins += 1 if won else 0
        s.combo = s.combo + 1 if won else 0
        a.stamina += change[self.own]
        left = {"left%d" % c: h.hands[c] for c in range(3)}
        body = L.WIN.pack(left, banker=h.banker, oldscore=old, oldstamina=old_stamina, oldluck=[0, 0, 0],
                          score=scores, stamina=change, luck=[0, 0, 0], oldcombo=old_combo, combo=combo,
                          extra=[0, 0, 0], rank=self.own_rank())
        log("game %d %s: rank score %+d to %d, stamina %d" % (s.played, "won" if won else "lost", scores[self.own],
                                                             s.score, a.stamina))
        self.hand = None
        return L.PUSH_WIN, body

    def match_end(self):
        """The match-end reward when the player's match has ended and no game runs (once a match)."""
        a = self.account
        if a is None or not a.match or self.hand is not None or a.match in a.rewarded:
            return []
        if self.match_status(a.match) != 3:
            return []
        a.rewarded.add(a.match)
        s, rank = a.standing(), self.own_rank()
        reward = {}
        row = next((r for r in RANK_REWARDS if 0 <= rank < r[0]), None)
        if row is not None:
            _, d, g, m, credit, coach = row
            reward = {"diamonds": d, "gold": g, "medals": m, "credit": credit}
            if coach:
                reward.update(coach=COACH["id"], avatar=COACH["avatar"], quality=COACH["quality"])
        elif s.played >= GAMES:
            reward = dict(BASE_REWARD)
        log("match %d ended: rank %d" % (a.match, rank))
        return [(L.PUSH_REWARD, L.RANK_REWARD.pack(reward, rank=rank, count=s.played, score=s.score,
                                                   played=s.played, wins=s.wins))]


def main():
    parser = argparse.ArgumentParser(description="Test League server.", allow_abbrev=False)
    parser.add_argument("--config")
    parser.add_argument("--serve", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--delay", type=float, default=DELAY)
    parser.add_argument("--time", metavar="yyyyMMddHHmmss")
    parser.add_argument("--seeds", metavar="DIR")
    parser.add_argument("--accounts", metavar="STORE")
    args = parser.parse_args()
    if args.time:
        try:
            parse_stamp(args.time)
        except ValueError:
            parser.error("--time %s is not yyyyMMddHHmmss" % args.time)
    if args.seeds:
        import league_seeds  # it plays the serve mode's rules, so it comes after them
        league_seeds.write(args.seeds)
        return
    game_peer.run_mode(args, "league", L.language(),
                       lambda store: LeagueGame(args.seed, store, max(0.0, args.delay), args.time))


if __name__ == "__main__":
    main()
