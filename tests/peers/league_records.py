"""The League server's records and composite bodies, by field name (see records.py for the language).

Every layout's defaults make a record the client takes as it stands: zero, except a running season, a
match with an id, a cost and a stamina bound, clocks of a few seconds, no luck card and "none" (-1)
where a table place is empty. The composites put the records of one reply or push together as the
client reads them. Dates travel as int64 yyyyMMddHHmmss.
"""
import struct

import records
from records import (CARD_RECORD, COACH, DECK_CARDS, Layout, coach_list, count_arg, counted, ints, numbered,
                     reward_group, sub_fields)

# Request ids (the wait id the client awaits them under beside each).
LOGIN, LOGOUT, WEALTH_REQ, PULSE = 500015, 500020, 500100, 500005  # 2000, 1, 2, none
COACH_LIST, LEAGUE_INFO, REWARD_TABLE, ENTER_MATCH = 500105, 800080, 800085, 800020  # 2001, 3000, 3001, 3002
ENTER_GAME, LEAVE_MATCH, USER_RANKS, CLUB_RANKS = 800030, 800025, 800045, 800145  # 5000, 5001, 5002, 5003
GOODS, USER_GOODS, BUY_CARD, USE_CARD = 500210, 500195, 500200, 500205  # 5004, 5005, 5006, 5007
BUY_STAMINA, LIVE_RANK = 800100, 800095  # 4006, none
BID_REQ, ROB_REQ, PLAY_REQ, PASS_REQ, CLIENT_NOTE = 221070, 222010, 221080, 223000, 229510  # 4001, 4002, 4003
WAITS = {LOGIN: 2000, LOGOUT: 1, WEALTH_REQ: 2, COACH_LIST: 2001, LEAGUE_INFO: 3000, REWARD_TABLE: 3001,
         ENTER_MATCH: 3002, ENTER_GAME: 5000, LEAVE_MATCH: 5001, USER_RANKS: 5002, CLUB_RANKS: 5003, GOODS: 5004,
         USER_GOODS: 5005, BUY_CARD: 5006, USE_CARD: 5007, BUY_STAMINA: 4006, BID_REQ: 4001, ROB_REQ: 4002,
         PLAY_REQ: 4003, PASS_REQ: 4003}
# Pushes: the League's own, and the table's that every mode sends.
PUSH_START, PUSH_WIN, PUSH_REWARD, PUSH_LIVE_RANK = 211028, 211080, 800090, 800095
PUSH_BID, PUSH_BID_END, PUSH_ROB, PUSH_ROB_END = records.PUSH_BID, records.PUSH_BID_END, records.PUSH_ROB, \
    records.PUSH_ROB_END
PUSH_PLAY, PUSH_PASS, PUSH_NOTE = records.PUSH_PLAY, records.PUSH_PASS, records.PUSH_NOTE
# Result codes with a meaning of their own.
OK, STARTED, RESTORED, LOW_STAMINA, MATCH_OVER = 10, 210200, 210210, 500555, 500540
# The player record's flags, the end of bidding's status, the snapshot's phase bits.
IN_MATCH, IN_GAME, ENTERED = 0x2000, 0x4000, 0x8000
STATUS_ROBBING, STATUS_PLAYING = records.STATUS_ROBBING, records.STATUS_PLAYING
PHASE_BIDDING, PHASE_PLAYING, PHASE_ROBBING = 0x10, 0x100, 0x10000
# Reward row kinds.
KIND_RANK, KIND_BASE, KIND_POTION, KIND_CLUB_TITLE = 1, 4, 64, 1024
# Client notes.
NOTE_RESTORED, NOTE_OTHER_TIMED_OUT, NOTE_AUTO_ON, NOTE_AUTO_OFF = 19840325, 19840327, 19840329, 19840330

PLAYER = Layout("player", 152, [
    ("uid", 0, "int"), ("name", 4, "text", 32), ("avatar", 36, "int"), ("club", 40, "int"), ("level", 44, "int"),
    ("voice", 48, "int"), ("title", 52, "int"), ("match", 64, "int"), ("score", 68, "int"), ("stamina", 72, "int"),
    ("luck", 76, "int"), ("wins", 80, "int"), ("p84", 84, "int"), ("p88", 88, "int"), ("flags", 92, "int"),
    ("played", 96, "int"), ("p100", 100, "int"), ("combo", 104, "int"), ("p112", 112, "int"), ("coach", 116, "int"),
    ("chair", 132, "int")], defaults={"club": 3, "title": 1},
    doc="a player; flags 0x2000 in a match, 0x4000 a game runs, 0x8000 entered and waiting; coach > 0: a coach "
        "record follows it in the login")
MATCH = Layout("match", 252, [
    ("cost", 8, "int"), ("max", 16, "int"), ("games", 36, "int"), ("id", 60, "int"), ("group", 64, "int"),
    ("start", 212, "long"), ("end", 220, "long")],
    defaults={"cost": 10, "max": 100, "games": 3, "id": 1, "group": 1},
    doc="a match: stamina per game, stamina bound, games to enter the ranking, reward group, start and end "
        "(yyyyMMddHHmmss)")
LEAGUE = Layout("league", 184, [("running", 0, "int"), ("end", 156, "long"), ("season", 168, "int")],
                defaults={"running": 1, "season": 1}, doc="the season: running (0 keeps the room empty), end, number")
REWARD_ITEM = Layout("rewarditem", 64, [
    ("kind", 0, "int"), ("group", 4, "int"), ("param", 8, "int"), ("sub", 12, "int"), ("diamonds", 16, "int"),
    ("gold", 20, "int"), ("medals", 24, "int"), ("exp", 28, "int"), ("worth", 32, "int"), ("credit", 36, "int"),
    ("coach", 40, "int"), ("points", 44, "int")], defaults={"kind": KIND_RANK, "group": 1, "param": 1},
    doc="a reward row: kind 1 rank (param = last rank), 4 base (param = games), 64 potion (param = price, "
        "sub = stamina), 1024 club title (sub 4, param = club rank)")
ENTER = Layout("entermatch", 56, [
    ("match", 4, "int"), ("club", 8, "int"), ("coach", 12, "int"), ("score", 16, "int"), ("stamina", 20, "int"),
    ("luck", 24, "int"), ("combo", 28, "int"), ("p112", 32, "int"), ("p100", 36, "int"), ("played", 40, "int"),
    ("wins", 44, "int"), ("p88", 48, "int"), ("p84", 52, "int")], defaults={"match": 1, "club": 3, "stamina": 100},
    doc="reply to 800020: the player's figures in the match (pNN: to the player record's byte NN)")
START = Layout("start", 240, [
    ("base", 8, "int"), ("turn", 24, "int"), ("bidclock", 32, "int"), ("firstclock", 36, "int"),
    ("playclock", 40, "int"), ("hand", 48, "cards", 20), ("luck", 212, "int"), ("stamina", 216, "int"),
    ("luckcard", 220, "int")],
    defaults={"base": 1, "bidclock": 15, "firstclock": 20, "playclock": 15, "luckcard": -1},
    doc="the start of a game: base score, first bidder, clocks (s), the own 17 cards, luck, stamina, luck card")
TABLE = Layout("table", 3364, [
    ("base", 8, "int"), ("banker", 20, "int"), ("turn", 24, "int"), ("phase", 28, "int"), ("bidclock", 32, "int"),
    ("firstclock", 36, "int"), ("playclock", 40, "int"), ("hand", 48, "cards", 20), ("bid", 128, "int"),
    ("bottom", 136, "cards", 3), ("luckcard", 220, "int"), ("left", 224, "int"), ("lastchair", 240, "int"),
    ("last", 244, "unite"), ("flags", 524, "ints", 3), ("deck", 556, "bytes", DECK_CARDS * CARD_RECORD),
    ("doublings", 2072, "int"), ("talents0", 3100, "ints", 7), ("talents1", 3188, "ints", 7),
    ("talents2", 3276, "ints", 7)],
    defaults={"base": 1, "banker": -1, "bidclock": 15, "firstclock": 20, "playclock": 15, "luckcard": -1,
              "lastchair": -1, "last": ""},
    doc="a reconnect snapshot: phase bits 0x10 bidding, 0x100 playing, 0x10000 robbing; flags by chair 0x10 auto, "
        "0x08 offline; the deck's 54 records {id, state 2 = in a hand, owner}; talentsC = the flashing slots")
WIN = Layout("winresult", 888, [
    ("banker", 16, "int"), ("oldscore", 96, "ints", 8), ("oldstamina", 128, "ints", 8), ("oldluck", 160, "ints", 8),
    ("score", 192, "ints", 8), ("stamina", 224, "ints", 8), ("luck", 256, "ints", 8), ("oldcombo", 320, "ints", 8),
    ("combo", 384, "ints", 8), ("extra", 448, "ints", 8), ("left0", 500, "cards", 20), ("left1", 580, "cards", 20),
    ("left2", 660, "cards", 20), ("rank", 884, "int")], defaults={"rank": -1},
    doc="push 211080 by chair: old figures and this game's changes (score > 0 = won; rank score after = oldscore "
        "+ score + extra), the cards left, the player's rank in the match (0-based, -1 none)")
CLUB_RANK = Layout("clubrank", 48, [("club", 0, "int"), ("rank", 4, "int"), ("points", 12, "int"),
                                    ("name", 16, "text", 32)], defaults={"club": 3},
                   doc="a club's standing in the match (rank 0-based, -1 none)")
USER_RANK = Layout("userrank", 188, [
    ("rank", 16, "int"), ("title", 20, "int"), ("factor", 24, "int"), ("club0", 28, CLUB_RANK),
    ("club1", 76, CLUB_RANK), ("club2", 124, CLUB_RANK)], defaults={"rank": -1},
    doc="push 800095, the live rank: the player's rank in his club (0-based, -1 not yet), club title 1..5, "
        "contribution factor x 100, three clubs (one the player's)")
USER_ROW = Layout("userrow", 80, [
    ("uid", 0, "int"), ("score", 4, "int"), ("rank", 8, "int"), ("name", 12, "text", 32), ("club", 44, "int"),
    ("coach", 48, "int"), ("avatar", 52, "int"), ("quality", 56, "int"), ("rare", 60, "int")],
    defaults={"club": 3}, doc="a row of the in-match user ranking (rank 0-based)")
RANK_REWARD = Layout("rankreward", 84, [
    ("rank", 4, "int"), ("gold", 8, "int"), ("medals", 12, "int"), ("diamonds", 16, "int"), ("worth", 20, "int"),
    ("points", 28, "int"), ("credit", 32, "int"), ("coach", 36, "int"), ("quality", 40, "int"), ("rare", 44, "int"),
    ("avatar", 48, "int"), ("count", 52, "int"), ("score", 56, "int"), ("played", 60, "int"), ("wins", 64, "int")],
    doc="push 800090, the match-end reward: final rank (-1 none), amounts, coach, figures of the match")

LAYOUTS = (PLAYER, MATCH, LEAGUE, REWARD_ITEM, ENTER, START, TABLE, WIN, CLUB_RANK, USER_RANK, USER_ROW, RANK_REWARD,
           COACH)
SIZES = {"startpush": 64 + 3 * 152 + 3 * 224 + 240, "restorebody": 3364 + 60 + 3 * 152 + 3 * 224}


def text(value):
    """A length-prefixed text as the goods lists carry it (GBK, no NUL)."""
    data = value.encode("gbk")
    return ints(len(data)) + data


def goods(name, reset, code, limit, w0=0, w1=0, w4=0):
    """One element of the goods list (reply to 500210): a rank-score reset card."""
    return ints(w0) + text(name) + ints(w1, reset, code, w4, limit)


def user_goods(count, code, name):
    """One element of the owned goods (reply to 500195)."""
    return ints(count, code) + text(name)


def login(player, coach):
    """Reply to the room login: the player, his coach when the record names one, one int (dropped)."""
    coach_id, = struct.unpack_from("<i", player, 116)
    return player + (coach if coach_id > 0 else b"") + ints(0)


def league_info(server_time, leagues, matches):
    """Reply to 800080: the server time, the counted season blocks and the counted matches."""
    return struct.pack("<q", server_time) + counted(leagues) + counted(matches)


def club_rows(own, others):
    """Reply to 800145: the own club's row, then the counted others."""
    return own + counted(others)


def default_match(k):
    """Match K of the scripted day, 2026-01-01: 08:00, 10:00, ... each 90 minutes; the third plays at the default
    server time of the league info (12:30)."""
    hour = 6 + 2 * k
    return {"id": k, "start": 20260101000000 + hour * 10000, "end": 20260101003000 + (hour + 1) * 10000}


DEFAULT_TIME = 20260101123000


def _players(args):
    return records.players_of(PLAYER, args)


def _card(args, k, prefix="g"):
    """The figures of reset card K: the shared "prefix.f", then "prefixK.f"."""
    fields = {"name": "重置卡%d" % k, "reset": 1000, "code": k, "limit": 1000, "count": 1}
    fields.update(sub_fields(args, prefix))
    fields.update(sub_fields(args, "%s%d" % (prefix, k)))
    return {key: value if key == "name" else records.to_int(value) for key, value in fields.items()}


def _goods_of(args, k):
    c = _card(args, k)
    return goods(c["name"], c["reset"], c["code"], c["limit"])


def _user_goods_of(args, k):
    c = _card(args, k)
    return user_goods(c["count"], c["code"], c["name"])


def language():
    """The body language with the League's records and composites."""
    lang = records.BodyLanguage()
    for layout in LAYOUTS:
        lang.record(layout)
    lang.composite("login", lambda a: login(PLAYER.pack(sub_fields(a, "player")), COACH.pack(dict({"id": 1},
                                                                                          **sub_fields(a, "coach")))),
                   "reply to 500015: player.* coach.* (sent when player.coach > 0), then one int")
    lang.composite("leagueinfo", lambda a: league_info(
        count_arg(a, "time", DEFAULT_TIME), numbered(LEAGUE, a, "league", count_arg(a, "blocks", 1), lambda k: {}),
        numbered(MATCH, a, "match", count_arg(a, "n", 5), default_match)),
        "reply to 800080: [time=%d] [blocks=1] [n=5] league.* leagueK.* match.* matchK.* (the third match plays at "
        "the default time)" % DEFAULT_TIME)
    lang.composite("rewardtable", lambda a: reward_group(numbered(
        REWARD_ITEM, a, "row", count_arg(a, "n", 1), lambda k: {"param": k})),
        "one group of the reply to 800085 (a body of several: rewardtable ... + rewardtable ...): [n=1] row.* rowK.*")
    lang.composite("coaches", lambda a: coach_list(
        numbered(COACH, a, "coach", count_arg(a, "n", 1), lambda k: {"id": k}), count_arg(a, "unlocked", 1),
        count_arg(a, "total", 1)), "reply to 500105: [n=1] [unlocked=1] [total=1] coach.* coachK.*")
    records.robbing_table_composites(lang, TABLE, START, _players)
    lang.composite("goods", lambda a: _goods_of(a, 1), "one reset card of the goods list: g.name= g.reset= "
                   "g.code= g.limit=")
    lang.composite("usergoods", lambda a: _user_goods_of(a, 1), "one owned card: g.count= g.code= g.name=")
    lang.composite("goodslist", lambda a: counted([_goods_of(a, k) for k in range(1, count_arg(a, "n", 2) + 1)]),
                   "reply to 500210: [n=2] g.* gK.* (name, reset, code, limit; card K has code K)")
    lang.composite("usergoodslist",
                   lambda a: counted([_user_goods_of(a, k) for k in range(1, count_arg(a, "n", 1) + 1)]),
                   "reply to 500195: [n=1] g.* gK.* (count, code, name)")
    lang.composite("userrows", lambda a: b"".join(numbered(
        USER_ROW, a, "row", count_arg(a, "n", 3), lambda k: {"uid": 1000 + k, "rank": k - 1, "score": 1100 - 10 * k,
                                                         "name": "P%d" % k})),
        "reply to 800045, rows to the end of the body: [n=3] row.* rowK.*")
    lang.composite("clubrows", lambda a: club_rows(CLUB_RANK.pack(sub_fields(a, "own")), numbered(
        CLUB_RANK, a, "club", count_arg(a, "n", 3), lambda k: {"club": k + 2, "rank": k - 1, "name": "C%d" % k})),
        "reply to 800145: own.* then [n=3] club.* clubK.*")
    return lang

