"""Wire records of the mode peers, by field name, and the body language their tests script in.

Every record is little-endian and packed: a `Layout` names its fields at their offsets and packs a
zero-filled record of its size from field values (unnamed bytes stay zero). The table's own records
(bids, the end of bidding, robs, plays, passes, notes), the coach and the session's wealth record are here, so
that every mode peer writes them alike; a mode adds its own layouts and composite bodies.

The body language (one line of words, as a test writes it after a peer command):
    item [+ item ...]            the items' bytes one after another
    -                            no body at all (the message carries no raw data); "=" an empty body
Items:
    <record> [field=value ...]   a record of that name; fields not given take the layout's defaults
    <composite> [...]            a mode's body made of several records (its own arguments)
    int V [V ...]                32-bit ints;  hex HEX  raw bytes;  zero N  N zero bytes
    short                        drops the last byte of what the items before it built (a short body)
    over                         adds one zero byte (an oversized body);  trim N  drops N bytes
Values: ints in decimal or 0x hex; doubles as 1.5; texts as they stand (GBK on the wire, %20 for a
space); lists comma-separated ("1,2,3"), card lists also as faces ("f:3,3,10,J,sj"); "@N=V" puts the
int V at byte N of the record whatever its fields say.
"""
import os
import struct
import urllib.parse

import card_rules

UNITE_SIZE = 272  # a classified play: type, mask, value, count, 64 card ids
UNITE_CARDS = 64


class Layout:
    """A fixed record: name, size and fields (name, offset, kind, length); kinds are "int", "byte", "long"
    (int64, as the dates yyyyMMddHHmmss travel), "double",
    "text" (GBK, NUL-terminated inside `length` bytes), "ints" / "cards" (`length` ints, the rest 0 /
    -1), "bytes" (`length` raw bytes), "unite" (a play classified from its card ids) and a nested
    Layout."""

    def __init__(self, name, size, fields, defaults=None, doc=""):
        self.name = name
        self.size = size
        self.fields = {}
        self.doc = doc
        for field in fields:
            fname, offset, kind = field[:3]
            length = field[3] if len(field) > 3 else None
            self.fields[fname] = (offset, kind, length)
            end = offset + self.width(kind, length)
            if end > size:
                raise ValueError("%s.%s ends at %d, past %d" % (name, fname, end, size))
        self.defaults = dict(defaults or {})

    @staticmethod
    def width(kind, length):
        if isinstance(kind, Layout):
            return kind.size
        return {"int": 4, "byte": 1, "long": 8, "double": 8, "unite": UNITE_SIZE}.get(kind) or (
            length * 4 if kind in ("ints", "cards") else length)

    def pack(self, given=None, /, **more):
        """The record's bytes; values by field name (Python values or the language's texts), "@N" keys
        for raw ints at byte N, "sub.field" keys for the fields of a nested record."""
        merged = dict(self.defaults)
        merged.update(given or {})
        merged.update(more)
        out = bytearray(self.size)
        nested = {}
        for key, value in merged.items():
            if key.startswith("@"):
                struct.pack_into("<i", out, int(key[1:], 0), to_int(value))
                continue
            head, dot, tail = key.partition(".")
            if dot:
                nested.setdefault(head, {})[tail] = value
                continue
            if key not in self.fields:
                raise ValueError("%s has no field %r (fields: %s)" % (self.name, key, " ".join(self.fields)))
            offset, kind, length = self.fields[key]
            data = encode(kind, length, value)
            out[offset:offset + len(data)] = data
        for head, values_of in nested.items():
            if head not in self.fields or not isinstance(self.fields[head][1], Layout):
                raise ValueError("%s has no record %r" % (self.name, head))
            offset, kind, _ = self.fields[head]
            out[offset:offset + kind.size] = kind.pack(values_of)
        return bytes(out)

    def unpack(self, body, offset=0):
        """The fields of a record read from body at offset (ints, doubles, texts, lists)."""
        got = {}
        for fname, (at, kind, length) in self.fields.items():
            at += offset
            if kind == "int":
                got[fname] = struct.unpack_from("<i", body, at)[0]
            elif kind == "byte":
                got[fname] = body[at]
            elif kind == "long":
                got[fname] = struct.unpack_from("<q", body, at)[0]
            elif kind == "double":
                got[fname] = struct.unpack_from("<d", body, at)[0]
            elif kind in ("ints", "cards"):
                got[fname] = list(struct.unpack_from("<%di" % length, body, at))
            elif kind == "text":
                got[fname] = bytes(body[at:at + length]).split(b"\0", 1)[0].decode("gbk", "replace")
            elif isinstance(kind, Layout):
                got[fname] = kind.unpack(body, at)
            else:
                got[fname] = bytes(body[at:at + self.width(kind, length)])
        return got

    def describe(self):
        parts = []
        for fname, (offset, kind, length) in self.fields.items():
            kind_text = kind.name if isinstance(kind, Layout) else kind + ("[%d]" % length if length else "")
            parts.append("%s@%d:%s=%s" % (fname, offset, kind_text, self.defaults.get(fname, "")))
        return "%s %d %s" % (self.name, self.size, " ".join(parts))


def to_int(value):
    if isinstance(value, str):
        return int(value, 0)
    return int(value)


def to_cards(value):
    if isinstance(value, str):
        if value.startswith("f:"):
            return card_rules.ids_of(value[2:].replace(",", " "))
        return [int(v, 0) for v in value.split(",") if v != ""]
    return [int(v) for v in value]


def encode(kind, length, value):
    if kind == "int":
        return struct.pack("<i", to_int(value))
    if kind == "byte":
        return struct.pack("<B", to_int(value))
    if kind == "long":
        return struct.pack("<q", to_int(value))
    if kind == "double":
        return struct.pack("<d", float(value))
    if kind == "text":
        text = urllib.parse.unquote(value) if isinstance(value, str) else value
        data = text.encode("gbk") if isinstance(text, str) else bytes(text)
        if len(data) >= length:
            raise ValueError("a text of %d bytes in a field of %d" % (len(data), length))
        return data
    if kind in ("ints", "cards"):
        values = to_cards(value) if isinstance(value, str) else [int(v) for v in value]
        if len(values) > length:
            raise ValueError("%d values in a list of %d" % (len(values), length))
        fill = -1 if kind == "cards" else 0
        return struct.pack("<%di" % length, *(values + [fill] * (length - len(values))))
    if kind == "bytes":
        data = bytes.fromhex(value) if isinstance(value, str) else bytes(value)
        if len(data) > length:
            raise ValueError("%d bytes in a field of %d" % (len(data), length))
        return data
    if kind == "unite":
        return unite(to_cards(value))
    if isinstance(kind, Layout):
        return value if isinstance(value, bytes) else kind.pack(value)
    raise ValueError("no kind %r" % (kind,))


def unite(cards, play=None):
    """A play record (272 bytes) of the card ids, with their classification (zero when they are no play)."""
    cards = list(cards)
    play = play or card_rules.classify(cards)
    head = (play.type, play.mask, play.value) if play else (0, 0, 0)
    return struct.pack("<4i", head[0], head[1], head[2], len(cards)) + struct.pack(
        "<%di" % UNITE_CARDS, *(cards + [-1] * (UNITE_CARDS - len(cards))))


def ints(*values):
    return struct.pack("<%di" % len(values), *values)


def int_at(body, offset):
    """The int at offset of a request body, or None when the body is shorter."""
    if body is None or len(body) < offset + 4:
        return None
    return struct.unpack_from("<i", body, offset)[0]


# The table's pushes, shared by every mode.
PUSH_BID, PUSH_BID_END, PUSH_ROB, PUSH_ROB_END = 221165, 221168, 222020, 222030
PUSH_PLAY, PUSH_PASS, PUSH_NOTE = 221170, 223100, 229500
PUSH_TALENT = 500175
# The end of bidding's status: robbing follows (its current chair the first robber), or the play at the banker.
STATUS_ROBBING, STATUS_PLAYING = 0x10001, 0x101
TALENT_PUSH_HEAD, TALENT_NAME = 20, 32  # the push's head; an effect's name field

BID = Layout("bid", 32, [("uid", 0, "int"), ("pass", 4, "int"), ("score", 8, "int"), ("next", 12, "int")],
             doc="push 221165: a bid; a pass carries the highest bid so far; next -1 ends the bidding")
BID_END = Layout("bidend", 48, [("banker", 0, "int"), ("bid", 4, "int"), ("status", 8, "int"),
                                ("current", 12, "int"), ("count", 32, "int"), ("bottom", 36, "cards", 3)],
                 defaults={"count": 3, "status": 0x10001}, doc="push 221168: the end of bidding")
ROB = Layout("rob", 32, [("uid", 0, "int"), ("declined", 4, "byte"), ("multiple", 8, "int"), ("next", 12, "int")],
             doc="push 222020: a rob decision")
ROB_END = Layout("robend", 40, [("banker", 0, "int"), ("multiple", 4, "int"), ("count", 24, "int"),
                                ("bottom", 28, "cards", 3)], defaults={"count": 3}, doc="push 222030")
PASS = Layout("pass", 32, [("uid", 0, "int"), ("next", 4, "int"), ("new", 8, "int")],
              doc="push 223100: a pass; new = 1 when the next chair made the standing play")
WEALTH = Layout("wealth", 44, [("diamonds", 4, "int"), ("gold", 8, "int"), ("medals", 12, "int"), ("exp", 16, "int"),
                               ("worth", 20, "int"), ("level", 24, "int")],
                defaults={"diamonds": 500, "gold": 20000, "level": 5},
                doc="reply to 500100 (and the clear reward's totals): the session's wealth")
UNITE = Layout("unite", UNITE_SIZE, [("play", 0, "unite")], doc="a classified play record")
# The coach record every mode sends (the room's coach list, the players' coaches at a table).
COACH = Layout("coach", 224, [
    ("uid", 0, "int"), ("id", 4, "int"), ("name", 8, "text", 64), ("avatar", 72, "int"), ("quality", 76, "int"),
    ("rare", 80, "int"), ("flag", 84, "int"), ("talents", 88, "ints", 21), ("rprecover", 172, "int"),
    ("rpdouble", 176, "int"), ("baserecover", 180, "int"), ("powerrecover", 184, "int"),
    ("qualityrecover", 188, "int"), ("basedouble", 192, "int"), ("powerdouble", 196, "int"),
    ("qualitydouble", 200, "int")], doc="a coach; talents = 7 slots of (id, sort, star)")

PLAY_HEAD = 44  # a play record up to its first card id


def play_push(uid, next_chair, new_round, cards, play=None):
    """Push 221170 for the cards, with their classification: (11 + n) * 4 bytes."""
    cards = list(cards)
    record = unite(cards, play)
    return ints(uid, next_chair, 0, new_round, 0, 0, 0) + record[:16] + record[16:16 + 4 * len(cards)]


def read_play(body):
    """(uid, [ids]) of a play request, or None when the body is not a whole play of 1..20 cards."""
    if body is None or len(body) < PLAY_HEAD:
        return None
    uid, = struct.unpack_from("<i", body, 0)
    n, = struct.unpack_from("<i", body, 40)
    if not 1 <= n <= 20 or len(body) != PLAY_HEAD + 4 * n:
        return None
    return uid, list(struct.unpack_from("<%di" % n, body, PLAY_HEAD))


def talent_push(chair, talent_id, effects, double=0):
    """Push 500175: one talent trigger of a chair; effects are (name, change, value), name one of "hp", "rp",
    "combo_win", "rank_score"."""
    body = bytes(TALENT_PUSH_HEAD) + ints(talent_id, 0, chair, 0, double, len(effects))
    for name, change, value in effects:
        body += name.encode("ascii").ljust(TALENT_NAME, b"\0") + ints(change, value, 0)
    return body


def system_note(sub_id, data=b""):
    """Push 229500: a system note with its data."""
    return ints(0, sub_id, len(data)) + data



# The parts the modes' composite bodies are made of.
CARD_RECORD, DECK_CARDS, DECK_IN_HAND = 28, 54, 2  # the snapshot's deck: one record per card id; a held card's place
HEAD_START, HEAD_RESTORE = 64, 60  # unread heads of the robbing tables' start push and restore reply


def counted(rows):
    """int n and the n records."""
    return ints(len(rows)) + b"".join(rows)


def coach_list(coaches, unlocked=1, total=1):
    return ints(0, unlocked, total) + counted(coaches)


def reward_group(rows):
    """One group of the reward table reply (the reply holds groups until the body ends)."""
    return ints(0) + counted(rows)


def start_push(players, coaches, start):
    """Push 211028 of a robbing table: the head, the three players and their coaches in chair order, the start."""
    assert len(players) == 3 and len(coaches) == 3
    return bytes(HEAD_START) + b"".join(players) + b"".join(coaches) + start


def deck(hands):
    """The snapshot's deck: for each card id its record, in a hand (with the owner chair) or not."""
    owner = {card: chair for chair, held in enumerate(hands) for card in held}
    return b"".join(struct.pack("<i12xii4x", card, DECK_IN_HAND if card in owner else 0, owner.get(card, -1))
                    for card in range(DECK_CARDS))


def restore(table, players, coaches):
    """Reply 210210 of a robbing table: the snapshot, the head, the three players and their coaches."""
    assert len(players) == 3 and len(coaches) == 3
    return table + bytes(HEAD_RESTORE) + b"".join(players) + b"".join(coaches)


def sub_fields(args, prefix):
    """The fields given for one part of a composite: "prefix.field=value" as {field: value}."""
    head = prefix + "."
    return {k[len(head):]: v for k, v in args.items() if k.startswith(head)}


def count_arg(args, key, default):
    return to_int(args.get(key, default))


def numbered(layout, args, prefix, n, numbering):
    """n records, each from the numbering's defaults for record K (from 1), the shared fields "prefix.f" and the
    fields "prefixK.f" of record K."""
    out = []
    for k in range(1, n + 1):
        fields = dict(numbering(k))
        fields.update(sub_fields(args, prefix))
        fields.update(sub_fields(args, "%s%d" % (prefix, k)))
        out.append(layout.pack(fields))
    return out


def coaches_of(args):
    """A composite's three coaches: "cK.f" the fields of chair K's."""
    return [COACH.pack(sub_fields(args, "c%d" % c)) for c in range(3)]


def players_of(layout, args, **defaults):
    """A composite's three players of the mode's layout: chair K's with uid 9000K, chair K, the defaults and its
    fields "pK.f"."""
    out = []
    for c in range(3):
        fields = {"uid": 90000 + c, "chair": c}
        fields.update(defaults)
        fields.update(sub_fields(args, "p%d" % c))
        out.append(layout.pack(fields))
    return out


def robbing_table_composites(lang, table, start, players):
    """Adds the robbing table's start push and restore reply to the language, with the mode's table and start
    layouts and its players (args -> the three player records)."""
    def restore_of(args):
        hands = [to_cards(args.get("hand%d" % c, "")) for c in range(3)]
        fields = sub_fields(args, "table")
        fields.setdefault("deck", deck(hands))
        fields.setdefault("hand", hands[count_arg(args, "own", 0)])
        return restore(table.pack(fields), players(args), coaches_of(args))

    lang.composite("startpush", lambda a: start_push(players(a), coaches_of(a), start.pack(sub_fields(a, "start"))),
                   "push 211028: p0.* p1.* p2.* (pK.chair defaults to K, pK.uid to 9000K) c0.* c1.* c2.* (coaches) "
                   "start.*")
    lang.composite("restorebody", restore_of,
                   "reply 210210: table.* [own=0] hand0= hand1= hand2= (the deck; table.hand defaults to the own "
                   "chair's) p0.* p1.* p2.* c0.* c1.* c2.*")


class BodyLanguage:
    """Turns the words of a body (see the module's text) into bytes. A mode registers its records and
    composites; the table's records are always there."""

    def __init__(self):
        self.items = {}
        for layout in (BID, BID_END, ROB, ROB_END, PASS, WEALTH, UNITE):
            self.record(layout)
        self.composite("play", self._play, "push 221170: uid= next= new= cards= [type= mask= value=]")
        self.composite("note", lambda a: system_note(to_int(a.get("sub", 0)), bytes.fromhex(a.get("data", ""))),
                       "push 229500: sub= data=HEX")
        self.composite("talent", self._talent,
                       "push 500175: chair= id= [double=] effects=name:change:value,... (hp, rp, combo_win, "
                       "rank_score)")

    def record(self, layout):
        self.items[layout.name] = (lambda args, layout=layout: layout.pack(args), layout.doc, layout)

    def composite(self, name, build, doc):
        self.items[name] = (build, doc, None)

    @staticmethod
    def _talent(args):
        effects = []
        for item in filter(None, args.get("effects", "").split(",")):
            name, change, value = item.split(":")
            effects.append((name, to_int(change), to_int(value)))
        return talent_push(to_int(args.get("chair", 0)), to_int(args.get("id", 0)), effects,
                           to_int(args.get("double", 0)))

    @staticmethod
    def _play(args):
        cards = to_cards(args.get("cards", ""))
        play = card_rules.classify(cards)
        if any(k in args for k in ("type", "mask", "value")):
            base = play or card_rules.NO_PLAY
            play = card_rules.Play(to_int(args.get("type", base.type)), to_int(args.get("mask", base.mask)),
                                   to_int(args.get("value", base.value)), tuple(cards))
        return play_push(to_int(args.get("uid", 0)), to_int(args.get("next", -1)), to_int(args.get("new", 0)),
                         cards, play)

    def build(self, words):
        """The body the words describe: bytes, or None for "-"."""
        if words == ["-"]:
            return None
        if words == ["="] or not words:
            return b""
        out = b""
        item = []
        for word in list(words) + ["+"]:
            if word != "+":
                item.append(word)
                continue
            if item:
                out = self._item(out, item)
            item = []
        return out

    def _item(self, out, item):
        name, rest = item[0], item[1:]
        if name == "int":
            return out + b"".join(struct.pack("<i", to_int(v)) for v in rest)
        if name == "hex":
            return out + bytes.fromhex("".join(rest))
        if name == "zero":
            return out + bytes(to_int(rest[0]))
        if name == "short":
            return out[:-1]
        if name == "over":
            return out + b"\0"
        if name == "trim":
            return out[:len(out) - to_int(rest[0])]
        if name not in self.items:
            raise ValueError("no record or body %r" % name)
        args = {}
        for word in rest:
            key, sep, value = word.partition("=")
            if not sep:
                raise ValueError("%r is not field=value" % word)
            args[key] = value
        return out + self.items[name][0](args)

    def help(self, name=None):
        if name is None:
            return " ".join(sorted(self.items))
        build, doc, layout = self.items[name]
        return layout.describe() if layout else "%s: %s" % (name, doc)


def write_seeds(folder, bodies):
    """Writes the seed files of a fuzz target: for each (kind, id, result, what, body) the file
    <kind>_<id>_<result>_<what>.bin (numbered when the name repeats) holding int32 id, int32 result and the
    body; answers how many it wrote."""
    os.makedirs(folder, exist_ok=True)
    names = set()
    for kind, ident, result, what, body in bodies:
        name = "%s_%d_%d_%s" % (kind, ident, result, what)
        k = 2
        while name in names:
            name, k = "%s_%d_%d_%s_%d" % (kind, ident, result, what, k), k + 1
        names.add(name)
        with open(os.path.join(folder, name + ".bin"), "wb") as fh:
            fh.write(struct.pack("<ii", ident, result) + (body or b""))
    return len(names)
