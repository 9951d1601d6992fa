"""The Versus server's records and composite bodies, by field name (see records.py for the language).

Every layout's defaults make a record the client takes as it stands: zero, except an open room of level 1
with a deposit, a need per hand, an award period and more than one player, clocks of a few seconds, no
luck card, "none" (-1) where a table place is empty, and a relief threshold below the wealth's gold. The
composites put the records of one reply or push together as the client reads them.
"""
import struct

import records
from records import (CARD_RECORD, COACH, DECK_CARDS, HEAD_RESTORE, HEAD_START, Layout, coach_list, count_arg, ints,
                     numbered, reward_group, sub_fields)

# Request ids (the wait id the client awaits them under beside each).
LOGIN, LOGOUT, WEALTH_REQ, PULSE = 500015, 500020, 500100, 500005  # 2000, 1, 2, none
RELIEF, REWARD_TABLE, COACH_LIST, ROOM_LIST = 600140, 600085, 500105, 600080  # 3, 1000, 2001, 3000 and 5003
ENTER_ROOM, BUY_STAMINA, ENTER_HAND, LEAVE_ROOM = 600020, 600100, 600030, 600025  # 3001, 4006, 5000, 5001
RANKING = 600045  # 5002
BID_REQ, ROB_REQ, PLAY_REQ, PASS_REQ, CLIENT_NOTE = 221070, 222010, 221080, 223000, 229510  # 4001, 4002, 4003
WAITS = {LOGIN: 2000, LOGOUT: 1, WEALTH_REQ: 2, RELIEF: 3, REWARD_TABLE: 1000, COACH_LIST: 2001,
         ROOM_LIST: 3000, ENTER_ROOM: 3001, BUY_STAMINA: 4006, ENTER_HAND: 5000, LEAVE_ROOM: 5001, RANKING: 5002,
         BID_REQ: 4001, ROB_REQ: 4002, PLAY_REQ: 4003, PASS_REQ: 4003}
# Pushes: the Versus' own (the room's closing shares its id with the leave request), and the table's.
PUSH_START, PUSH_WIN, PUSH_AWARD, PUSH_FEW_PLAYERS = 211028, 211080, 600075, 500565
PUSH_ROOM_CLOSED, PUSH_IGNORED, PUSH_OFFLINE = 600025, 211200, 211240
PUSH_BID, PUSH_BID_END, PUSH_ROB, PUSH_ROB_END = records.PUSH_BID, records.PUSH_BID_END, records.PUSH_ROB, \
    records.PUSH_ROB_END
PUSH_PLAY, PUSH_PASS, PUSH_NOTE, PUSH_TALENT = records.PUSH_PLAY, records.PUSH_PASS, records.PUSH_NOTE, \
    records.PUSH_TALENT
# Result codes with a meaning of their own: the hand started or restored, the stamina below the need, the
# window has ended, the room is closed, leaving while a hand runs.
OK, STARTED, RESTORED, LOW_STAMINA = 10, 210200, 210210, 500555
WINDOW_OVER, ROOM_CLOSED, IN_HAND_NO_LEAVE = 500540, 500550, 500525
# The player record's status bits, the seat flags of the snapshot, the end of bidding's status, the phase bits.
SEATED, IN_HAND, WAITING = 0x2000, 0x4000, 0x8000
SEAT_AUTO, SEAT_OFFLINE = 0x10, 0x08
STATUS_ROBBING, STATUS_PLAYING = records.STATUS_ROBBING, records.STATUS_PLAYING
PHASE_BIDDING, PHASE_PLAYING, PHASE_ROBBING = 0x10, 0x100, 0x10000
# Reward row kinds, and the award push's flags (the same bits: a combo, a count of hands, a rank).
KIND_COMBO, KIND_BOUT, KIND_RANK, KIND_POTION = 1, 8, 16, 64
AWARD_COMBO, AWARD_BOUT, AWARD_RANK = 1, 8, 16
# Client notes.
NOTE_RESTORED, NOTE_OTHER_TIMED_OUT, NOTE_OTHER_OFFLINE = 19840325, 19840327, 19840339
NOTE_AUTO_ON, NOTE_AUTO_OFF, NOTE_BACK_ONLINE = 19840329, 19840330, 19840324

HELP = Layout("help", 12, [("threshold", 0, "int"), ("amount", 4, "int"), ("times", 8, "int")],
              defaults={"threshold": 100, "amount": 1000, "times": 3},
              doc="the relief rule of the login: below threshold gold, amount gold, times a day")
RELIEF_GRANT = Layout("relief", 12, [("count", 4, "int"), ("gold", 8, "int")], defaults={"count": 1, "gold": 1000},
                      doc="reply to 600140: the relief received today and the gold granted")
PLAYER = Layout("player", 156, [
    ("uid", 0, "int"), ("name", 4, "text", 32), ("avatar", 36, "int"), ("club", 40, "int"), ("level", 44, "int"),
    ("voice", 48, "int"), ("title", 52, "int"), ("room", 64, "int"), ("score", 68, "int"), ("stamina", 72, "int"),
    ("rp", 76, "int"), ("wins", 80, "int"), ("flags", 92, "int"), ("played", 100, "int"), ("combo", 112, "int"),
    ("coach", 116, "int"), ("chair", 132, "int"), ("relief", 140, "int")], defaults={"title": 1},
    doc="a player; flags 0x2000 seated, 0x4000 a hand runs, 0x8000 waiting; coach > 0: a coach record follows it "
        "in the login; relief = the relief received today")
ROOM = Layout("room", 108, [
    ("id", 0, "int"), ("level", 4, "int"), ("deposit", 8, "int"), ("flags", 12, "int"), ("period", 16, "int"),
    ("award", 20, "int"), ("rest", 24, "int"), ("players", 28, "int"), ("share", 32, "int"), ("need", 36, "int"),
    ("bonus", 44, "int"), ("rp", 48, "int"), ("take", 64, "int"), ("start", 72, "int"), ("end", 76, "int"),
    ("minimum", 80, "int")],
    defaults={"id": 1, "level": 1, "deposit": 200, "flags": 1, "period": 3600, "award": 3600, "rest": 20,
              "players": 5, "share": 50, "need": 20, "rp": 100, "start": -1, "end": -1, "minimum": 3},
    doc="a room: deposit (turned into stamina), open flags (bit 0x1), award period and seconds to the award, rest "
        "seconds, players now, the stamina needed and taken per hand, the window HHMM (-1 always), minimum players")
REWARD_ITEM = Layout("rewarditem", 52, [
    ("kind", 0, "int"), ("level", 4, "int"), ("param", 8, "int"), ("sub", 12, "int"), ("diamonds", 16, "int"),
    ("gold", 20, "int"), ("medals", 24, "int"), ("exp", 28, "int"), ("worth", 32, "int")],
    defaults={"kind": KIND_BOUT, "level": 1, "param": 3},
    doc="a reward row: kind 1 combo (param = run of wins), 8 bout (param = hands), 16 rank (param = position), "
        "64 potion (param = price in gold, sub = stamina)")
ENTER = Layout("enterroom", 20, [("room", 4, "int"), ("coach", 8, "int"), ("stamina", 12, "int"), ("rp", 16, "int")],
               defaults={"room": 1, "stamina": 200, "rp": 100},
               doc="reply to 600020: the room entered, the coach, the stamina (the deposit) and RP")
AWARD = Layout("award", 40, [
    ("flags", 8, "int"), ("count", 16, "int"), ("score", 20, "int"), ("diamonds", 24, "int"), ("gold", 28, "int"),
    ("medals", 32, "int"), ("exp", 36, "int")], defaults={"flags": AWARD_BOUT, "count": 3},
    doc="push 600075 (and 500565, too few players): flags 1 combo, 8 bout, 16 rank; count or position, the new "
        "rank score, the amounts")
START = Layout("start", 240, [
    ("base", 8, "int"), ("turn", 24, "int"), ("bidclock", 32, "int"), ("firstclock", 36, "int"),
    ("playclock", 40, "int"), ("hand", 48, "cards", 20), ("multiple", 132, "int"), ("rp", 212, "int"),
    ("stamina", 216, "int"), ("luckcard", 220, "int")],
    defaults={"base": 1, "bidclock": 15, "firstclock": 20, "playclock": 15, "multiple": 1, "luckcard": -1},
    doc="the start of a hand: base score, first bidder, clocks (s), the own 17 cards, multiplier, RP, stamina, "
        "luck card")
TABLE = Layout("table", 3364, [
    ("base", 8, "int"), ("banker", 20, "int"), ("turn", 24, "int"), ("phase", 28, "int"), ("bidclock", 32, "int"),
    ("firstclock", 36, "int"), ("playclock", 40, "int"), ("hand", 48, "cards", 20), ("bid", 128, "int"),
    ("multiple", 132, "int"), ("bottom", 136, "cards", 3), ("luckcard", 220, "int"), ("left", 224, "int"),
    ("lastchair", 240, "int"), ("last", 244, "unite"), ("flags", 524, "ints", 3),
    ("deck", 556, "bytes", DECK_CARDS * CARD_RECORD), ("doublings", 2072, "int"), ("talents0", 3100, "ints", 7),
    ("talents1", 3188, "ints", 7), ("talents2", 3276, "ints", 7)],
    defaults={"base": 1, "banker": -1, "bidclock": 15, "firstclock": 20, "playclock": 15, "multiple": 1,
              "luckcard": -1, "lastchair": -1, "last": ""},
    doc="a reconnect snapshot: phase bits 0x10 bidding, 0x100 playing, 0x10000 robbing; flags by chair 0x10 auto, "
        "0x08 offline; the deck's 54 records {id, place 2 = in a hand, owner}; talentsC = the flashing slots")
WIN = Layout("winresult", 740, [
    ("banker", 16, "int"), ("oldscore", 96, "ints", 8), ("oldstamina", 128, "ints", 8), ("oldrp", 160, "ints", 8),
    ("score", 192, "ints", 8), ("stamina", 224, "ints", 8), ("rp", 256, "ints", 8), ("oldcombo", 320, "ints", 8),
    ("combo", 384, "ints", 8), ("extra", 448, "ints", 8), ("left0", 500, "cards", 20), ("left1", 580, "cards", 20),
    ("left2", 660, "cards", 20)],
    doc="push 211080 by chair: A oldscore, B oldstamina, C oldrp, F oldcombo and this hand's changes (score, "
        "stamina, rp, combo; extra = H), the cards left")
RANK_ROW = Layout("rankrow", 64, [("uid", 0, "int"), ("position", 4, "int"), ("score", 8, "int"), ("club", 12, "int"),
                                  ("name", 16, "text", 48)], defaults={"position": -1},
                  doc="a row of the period ranking (position from 0, -1 none); the first row is the player's")
CLOSE = Layout("roomclose", 4, [("reason", 0, "int")], defaults={"reason": WINDOW_OVER},
               doc="push 600025: the room closed; reason 500540 the window ended, 500550 closed, other silent")

LAYOUTS = (HELP, RELIEF_GRANT, PLAYER, ROOM, REWARD_ITEM, ENTER, AWARD, START, TABLE, WIN, RANK_ROW, CLOSE, COACH)
SIZES = {"startpush": HEAD_START + 3 * PLAYER.size + 3 * COACH.size + START.size,
         "restorebody": TABLE.size + HEAD_RESTORE + 3 * PLAYER.size + 3 * COACH.size}
assert SIZES == {"startpush": 1444, "restorebody": 4564}


def login(help_rule, player, coach, rest=0):
    """Reply to the room login: the relief rule, the player, his coach when the record names one, and the rest
    seconds when he is seated (status 0x2000)."""
    coach_id, flags = struct.unpack_from("<i", player, 116)[0], struct.unpack_from("<i", player, 92)[0]
    return help_rule + player + (coach if coach_id > 0 else b"") + (ints(rest) if flags & SEATED else b"")


def default_room(k):
    """Room K of a scripted list: id K, level K (1..5), a deposit of 200 per level."""
    level = (k - 1) % 5 + 1
    return {"id": k, "level": level, "deposit": 200 * level, "need": 20 * level}


def _players(args):
    return records.players_of(PLAYER, args, flags=SEATED | IN_HAND)


def _login_of(args):
    player = PLAYER.pack(sub_fields(args, "player"))
    return login(HELP.pack(sub_fields(args, "help")), player, COACH.pack(dict({"id": 1}, **sub_fields(args, "coach"))),
                 count_arg(args, "rest", 0))


def language():
    """The body language with the Versus records and composites."""
    lang = records.BodyLanguage()
    for layout in LAYOUTS:
        lang.record(layout)
    lang.composite("login", _login_of,
                   "reply to 500015: help.* player.* coach.* (sent when player.coach > 0) [rest=0] (sent when "
                   "player.flags has 0x2000)")
    lang.composite("rooms", lambda a: b"".join(numbered(ROOM, a, "room", count_arg(a, "n", 3), default_room)),
                   "reply to 600080, rows to the end of the body: [n=3] room.* roomK.* (room K: id K, level K, "
                   "deposit 200 x level)")
    lang.composite("rewardtable", lambda a: reward_group(numbered(
        REWARD_ITEM, a, "row", count_arg(a, "n", 1), lambda k: {"param": 3 * k})),
        "one group of the reply to 600085 (a body of several: rewardtable ... + rewardtable ...): [n=1] row.* rowK.*")
    lang.composite("coaches", lambda a: coach_list(
        numbered(COACH, a, "coach", count_arg(a, "n", 1), lambda k: {"id": k}), count_arg(a, "capacity", 1),
        count_arg(a, "maximum", 1)), "reply to 500105: [n=1] [capacity=1] [maximum=1] coach.* coachK.*")
    lang.composite("rankrows", lambda a: b"".join(numbered(
        RANK_ROW, a, "row", count_arg(a, "n", 3), lambda k: {"uid": 1000 + k, "position": k, "score": 1100 - 10 * k,
                                                         "name": "P%d" % k})),
        "reply to 600045, rows to the end of the body (the first the player's): [n=3] row.* rowK.*")
    records.robbing_table_composites(lang, TABLE, START, _players)
    lang.composite("stamina", lambda a: ints(count_arg(a, "value", 100), 0, 0, 0),
                   "reply to 600100: [value=100] the new stamina (16 bytes)")
    return lang
