"""The Challenge server's records and composite bodies, by field name (see records.py for the language).

Every layout's defaults make a record the client takes as it stands: zero, except a level id of 1, a
highest unlocked level of 1, one chance, no luck roll and "none" (-1) where a table place is empty.
The composites put the records of one reply or push together as the client reads them.
"""
import struct

import records
from records import Layout, coach_list, count_arg, counted, ints, numbered, sub_fields

# Request and push ids, and the result codes with a meaning of their own.
LOGIN, LOGOUT, WEALTH_REQ = 500015, 500020, 500100
COACH_LIST, SKILL_LIST, SKILL_UP = 500105, 500130, 500135
RANK_ROWS, RANK_ROWS_NEW, RANK_BANDS, RANK_BANDS_2, RANK_BANDS_3 = 702200, 706100, 702100, 706300, 706400
CHANCES, BUY_CHANCE, UNLOCK = 705300, 705350, 706200
NEW_CHALLENGE, CONTINUE, GIVE_UP = 702000, 201160, 220020
POTIONS, BUY_POTION, CLAIM_CLEAR = 702400, 702300, 705700
START_BIDDING, USE_SKILL, NEXT_STEP, OPEN_BOX = 220011, 220010, 240010, 500140
BID_REQ, PLAY_REQ, PASS_REQ, CLIENT_NOTE, PULSE = 221070, 221080, 223000, 229510, 500005
# The table's pushes, which the Challenge sends as every mode does.
PUSH_BID, PUSH_BID_END, PUSH_PLAY = records.PUSH_BID, records.PUSH_BID_END, records.PUSH_PLAY
PUSH_PASS, PUSH_NOTE = records.PUSH_PASS, records.PUSH_NOTE
PUSH_RESULT, PUSH_PAID, PUSH_TIME_OUT, PUSH_CHANCES, PUSH_HEAL = 211080, 700200, 700300, 705300, 705800
OK, STARTED, RESTORED, LOW_STAMINA, NO_DIAMONDS = 10, 210200, 210210, 700567, 500555
STATUS_HAND, STATUS_CHALLENGE = 0x02, 0x10  # of the player record
STATUS_SKILL_PHASE, STATUS_PLAYING = 0x10001, 0x101  # of the end of bidding

ROOM = Layout("room", 48, [("chances", 0, "int"), ("price", 12, "int"), ("period", 16, "int"), ("regen", 20, "int"),
                           ("low", 24, "int"), ("players", 28, "int")],
              defaults={"chances": 5}, doc="the room: chances per day, price of a chance, recovery period (s), "
                                            "seconds per stamina point, low-stamina mark, players")
PLAYER = Layout("player", 232, [
    ("uid", 0, "int"), ("name", 4, "text", 32), ("avatar", 36, "int"), ("club", 40, "int"), ("voice", 48, "int"),
    ("title", 52, "int"), ("chances", 76, "int"), ("potions", 88, "int"), ("giveups", 92, "int"), ("bout", 96, "int"),
    ("skills", 100, "ints", 5), ("level", 120, "int"), ("score", 124, "int"), ("stamina", 128, "int"),
    ("streak", 132, "int"), ("best", 136, "int"), ("wins", 140, "int"), ("coach", 144, "int"), ("rp", 148, "int"),
    ("cleared", 156, "int"), ("status", 172, "int"), ("chair", 180, "int"), ("days", 208, "double"),
    ("unlocked", 220, "int")], defaults={"chances": 1, "unlocked": 1, "title": 1},
    doc="a player; skills = uses left of skills 1..5; status 0x02 a hand runs, 0x10 a challenge runs")
LEVEL = Layout("level", 72, [
    ("id", 0, "int"), ("bouts", 8, "int"), ("start", 12, "int"), ("max", 16, "int"), ("cost", 20, "int"),
    ("potion", 24, "int"), ("rp", 36, "int"), ("star2", 44, "int"), ("star3", 48, "int"), ("star1", 52, "int"),
    ("box", 56, "int"), ("price", 60, "int")], defaults={"id": 1},
    doc="a level: start/max stamina, cost = stamina per hand, potion mark, star marks, wins per box, unlock price")
COACH = records.COACH
CLEAR_INFO = Layout("clearinfo", 28, [("values", 0, "ints", 7)], doc="a clear-reward info of the login (unread)")
SKILL_BASE = Layout("skillbase", 280, [("id", 0, "int"), ("sort", 4, "int"), ("name", 8, "text", 128),
                                       ("desc", 136, "text", 128)], defaults={"id": 1}, doc="a skill of the login")
SKILL_INFO = Layout("skill", 300, [("id", 0, "int"), ("sort", 4, "int"), ("name", 8, "text", 128),
                                   ("desc", 136, "text", 128), ("uses", 284, "int"), ("need", 292, "int"),
                                   ("price", 296, "int")], defaults={"id": 1, "uses": 1},
                    doc="a skill of the skill list: uses per game, level needed to upgrade (0 = full), gold price")
RANK_ROW = Layout("rankrow", 64, [("uid", 0, "int"), ("rank", 4, "int"), ("score", 8, "int"), ("club", 12, "int"),
                                  ("name", 16, "text", 48)], defaults={"rank": 1}, doc="a ranking row")
BAND = Layout("band", 16, [("last", 0, "int"), ("diamonds", 4, "int"), ("medals", 8, "int"), ("worth", 12, "int")],
              defaults={"last": 1}, doc="a reward band: its last rank and its rewards")
START = Layout("start", 136, [("base", 4, "int"), ("first", 12, "int"), ("hand", 28, "cards", 20), ("rp", 108, "int"),
                              ("stamina", 112, "int"), ("luck", 116, "int")], defaults={"base": 1, "luck": -1},
               doc="the start of a hand: base score, first bidder, the own 17 cards, RP, stamina, luck card")
TABLE = Layout("table", 664, [
    ("base", 8, "int"), ("status", 16, "int"), ("turn", 20, "int"), ("banker", 24, "int"), ("bid", 28, "int"),
    ("bombs", 32, "int"), ("skill", 36, "int"), ("skillcard", 40, "int"), ("third", 44, "int"),
    ("lastchair", 48, "int"), ("last", 52, "unite"), ("bottom", 324, "cards", 3), ("hand0", 336, "cards", 20),
    ("hand1", 416, "cards", 20), ("hand2", 496, "cards", 20), ("counts", 576, "ints", 3),
    ("talents", 588, "bytes", 56), ("luck", 644, "int")],
    defaults={"base": 1, "banker": -1, "skill": -1, "skillcard": -1, "third": -1, "lastchair": -1, "luck": -1,
              "last": ""},
    doc="a reconnect snapshot; last = the standing play's card ids (classified), hands and counts by chair")
RESULT = Layout("result", 364, [
    ("first", 0, "int"), ("win", 36, "int"), ("stamina", 40, "int"), ("points", 56, "int"), ("left0", 68, "cards", 20),
    ("left1", 148, "cards", 20), ("left2", 228, "cards", 20), ("bonus", 308, "int"), ("box", 340, "int"),
    ("clear", 344, "int")], doc="the end of a hand: win flag, stamina change, points + bonus, cards left by chair")
BOX = Layout("box", 256, [("id", 0, "int"), ("gold", 4, "int"), ("exp", 8, "int"), ("coach", 16, COACH)],
             defaults={"id": 1}, doc="a treasure box; coach.* a coach reward")
CLEAR = Layout("clear", 68, [
    ("diamonds", 8, "int"), ("gold", 12, "int"), ("medals", 16, "int"), ("exp", 20, "int"), ("worth", 24, "int"),
    ("diamonds2", 32, "int"), ("gold2", 36, "int"), ("medals2", 40, "int"), ("exp2", 44, "int"),
    ("worth2", 48, "int")], doc="the clear reward: two blocks of diamonds, gold, medals, experience, worth")
OFFER = Layout("offer", 12, [("id", 0, "int"), ("stamina", 4, "int"), ("price", 8, "int")], doc="a potion offer")
BOUGHT = Layout("bought", 16, [("stamina", 8, "int"), ("left", 12, "int")],
                doc="reply to a potion purchase: new stamina, purchases left")
HEAL = Layout("heal", 12, [("gain", 4, "int"), ("stamina", 8, "int")], doc="push 705800: stamina came back")
CHANCE = Layout("chance", 24, [("uid", 0, "int"), ("chances", 4, "int"), ("copied", 8, "bytes", 8),
                               ("days", 16, "double")], defaults={"chances": 1},
                doc="the chance record (reply to 705300 / 705350, push 705300)")
SKILL_USE = Layout("skilluse", 28, [("skill", 4, "int"), ("card", 8, "int")], doc="the head of a skill reply")

LAYOUTS = (ROOM, PLAYER, LEVEL, COACH, CLEAR_INFO, SKILL_BASE, SKILL_INFO, RANK_ROW, BAND, START, TABLE, RESULT, BOX,
           CLEAR, OFFER, BOUGHT, HEAL, CHANCE, SKILL_USE)


def login(room, player, coach, levels, clears, skills):
    """Reply to the room login: room, own player, [the coach when the player's coach id is above 0],
    the counted levels, clear infos and skills."""
    coach_id, = struct.unpack_from("<i", player, 144)
    return room + player + (coach if coach_id > 0 else b"") + counted(levels) + counted(clears) + counted(skills)


def start(start_record, players):
    """Reply 210200: the start and the three players in chair order (832 bytes)."""
    assert len(players) == 3
    return start_record + b"".join(players)


def restore(table, players):
    """Reply 210210: the snapshot and the three players in chair order (1360 bytes)."""
    assert len(players) == 3
    return table + b"".join(players)


def result(result_record, player, box=None, clear=None):
    """Push 211080; the result's box and clear flags follow what is appended (596, 852, 664 or 920 bytes)."""
    body = bytearray(result_record)
    struct.pack_into("<ii", body, 340, 1 if box else 0, 1 if clear else 0)
    return bytes(body) + player + (box or b"") + (clear or b"")


def skill_reply(skill, card, bottom=None, hand=None, new_card=None):
    """Reply to 220010: the head, then the tail of skill 4 (bottom, n, hand) or skill 5 (the new card)."""
    head = SKILL_USE.pack(skill=skill, card=card)
    if skill == 4:
        hand = list(hand or [])
        return head + ints(*(list(bottom) + [0, len(hand)] + hand))
    if skill == 5:
        return head + ints(new_card)
    return head


def rank_rows(rows, seconds=None):
    """Ranking rows: int n, the rows, and (tabs 0 and 1) the seconds until payment."""
    return counted(rows) + (ints(seconds) if seconds is not None else b"")


def rank_bands(bands, seconds=None):
    """Reward bands; tabs 2 and 3 put the seconds until payment first."""
    return (ints(seconds) if seconds is not None else b"") + b"".join(bands)


def _players(args):
    return records.players_of(PLAYER, args)


def _skill_reply_of(args):
    skill, card = count_arg(args, "skill", 0), count_arg(args, "card", 0)
    if "tail" in args:
        return SKILL_USE.pack(skill=skill, card=card) + bytes.fromhex(args["tail"])
    return skill_reply(skill, card, records.to_cards(args.get("bottom", "-1,-1,-1")),
                       records.to_cards(args.get("hand", "")), count_arg(args, "newcard", -1))


def language():
    """The body language with the Challenge's records and composites."""
    lang = records.BodyLanguage()
    for layout in LAYOUTS:
        lang.record(layout)
    lang.composite("login", lambda a: login(
        ROOM.pack(sub_fields(a, "room")), PLAYER.pack(sub_fields(a, "player")),
        COACH.pack(dict({"id": 1}, **sub_fields(a, "coach"))),
        numbered(LEVEL, a, "level", count_arg(a, "levels", 1), lambda k: {"id": k}),
        numbered(CLEAR_INFO, a, "clearinfo", count_arg(a, "clears", 0), lambda k: {}),
        numbered(SKILL_BASE, a, "skillbase", count_arg(a, "skills", 0), lambda k: {"id": k, "sort": k})),
        "reply to 500015: [levels=1] [clears=0] [skills=0] room.* player.* coach.* (sent when player.coach > 0) "
        "level.* levelK.* clearinfo.* skillbase.* skillbaseK.*")
    lang.composite("coaches", lambda a: coach_list(
        numbered(COACH, a, "coach", count_arg(a, "n", 1), lambda k: {"id": k}), count_arg(a, "unlocked", 1),
        count_arg(a, "total", 1)), "reply to 500105: [n=1] [unlocked=1] [total=1] coach.* coachK.*")
    lang.composite("skills", lambda a: counted(
        numbered(SKILL_INFO, a, "skill", count_arg(a, "n", 5), lambda k: {"id": k, "sort": k})),
        "reply to 500130: [n=5] skill.* skillK.*")
    lang.composite("startbody", lambda a: start(START.pack(sub_fields(a, "start")), _players(a)),
                   "reply 210200 to 702000 / 201160: start.* p0.* p1.* p2.* (pK.chair defaults to K, pK.uid to 9000K)")
    lang.composite("restorebody", lambda a: restore(TABLE.pack(sub_fields(a, "table")), _players(a)),
                   "reply 210210: table.* p0.* p1.* p2.*")
    lang.composite("resultbody", lambda a: result(
        RESULT.pack(sub_fields(a, "result")), PLAYER.pack(sub_fields(a, "player")),
        BOX.pack(sub_fields(a, "box")) if a.get("box") == "1" or sub_fields(a, "box") else None,
        CLEAR.pack(sub_fields(a, "clear")) if a.get("clear") == "1" or sub_fields(a, "clear") else None),
        "push 211080: result.* player.* [box=1 | box.*] [clear=1 | clear.*] (the flags follow)")
    lang.composite("skillreply", _skill_reply_of,
                   "reply to 220010: skill= card= [bottom=a,b,c hand=ids (skill 4)] [newcard=id (skill 5)] "
                   "[tail=HEX in place of the tail]")
    lang.composite("ranks", lambda a: rank_rows(
        numbered(RANK_ROW, a, "row", count_arg(a, "n", 3),
                  lambda k: {"uid": 1000 + k, "rank": k, "score": 1000 - 10 * k, "name": "P%d" % k}),
        count_arg(a, "seconds", 0) if "seconds" in a else None),
        "reply to 702200 (seconds=S) / 706100: [n=3] row.* rowK.*")
    lang.composite("bands", lambda a: rank_bands(
        numbered(BAND, a, "band", count_arg(a, "n", 3), lambda k: {"last": 3 ** (k - 1), "diamonds": 100 // k}),
        count_arg(a, "seconds", 0) if "seconds" in a else None),
        "reply to 702100 / 706300 and 706400 (seconds=S first): [n=3] band.* bandK.*")
    lang.composite("offers", lambda a: b"".join(
        numbered(OFFER, a, "offer", count_arg(a, "n", 2), lambda k: {"id": k, "stamina": 30 * k, "price": 10 * k})),
        "reply to 702400: [n=2] offer.* offerK.*")
    return lang
