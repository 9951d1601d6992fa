#!/usr/bin/python3
"""Writes the seed corpus of one fuzz target: valid inputs made by the test peers' own code or
taken from the generated resources.

Usage: make_seeds.py TARGET OUT [--res DIR]
"""
import glob
import importlib
import io
import os
import re
import struct
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "peers"))
sys.path.insert(0, os.path.join(HERE, "..", "session"))
from game_peer import Codec, Request  # noqa: E402

KEY = bytes(range(16))


def codec_seeds(res):
    c = Codec(KEY)
    frames = [
        c.encode(2, 10, 1, b"0123456789"),
        c.encode(3, 500190, 0, None),
        c.encode(3, 7, 0, b""),
        c.encode(2, -1, 2, bytes(range(256)) * 3),
        c.encode(3, 9, 0, b"plain", opts=["plain"]),
        c.encode(3, 9, 0, b"x" * 40, opts=["badcrc"]),
        c.encode(3, 1, 0, b"ab") + c.encode(3, 2, 0, b"cd"),
    ]
    # The first byte picks the size of the pieces.
    return [bytes([i * 7]) + f for i, f in enumerate(frames)]


def codec_crc_seeds(res):
    """Bodies with the raw data still plain: the target enciphers it (option bit 0)."""
    out = []
    for i, payload in enumerate([b"0123456789", b"", bytes(range(256)) * 2, b"a" * 3000, None]):
        r = Request()
        r.sys_type, r.session_id, r.echo_wait, r.msg_type, r.request = 1, i, bool(i & 1), 2 + i % 2, 100 + i
        if payload is not None:
            z = Codec.deflate(payload)
            r.compress, r.compress_origin_len = 1024, len(payload)
            r.encrypt, r.encrypt_origin_len = 256, len(z)
            r.raw_data = z
        out.append(bytes([1 | (i << 1)]) + r.SerializePartialToString())
    # And whole enciphered bodies, deciphered as they stand.
    for payload in [b"hello", b"z" * 100]:
        frame = Codec(KEY).encode(3, 42, 0, payload)
        out.append(bytes([0]) + frame[8:])
    return out


def packager_seeds(res):
    def block(alg, length, data):
        return struct.pack("<i", alg) + b"\0" * 12 + struct.pack("<I", length) + data

    def pack(record):
        z = Codec.deflate(record)
        zipped = block(1024, len(record), z)
        return block(256, len(zipped), Codec(KEY).encipher(zipped))

    def pieces(data, size):
        out = b""
        for i in range(0, len(data), size):
            part = data[i:i + size]
            out += struct.pack("<I", len(part)) + part
        return out

    out = []
    for kind, rid, payload, piece in [(2, 10, b"reply", 64), (3, 500190, bytes(range(200)), 40), (1, 3, b"", 1024)]:
        record = struct.pack("<8i", kind, 0, rid, 0, 0, 0, 0, len(payload)) + payload
        head = struct.pack("<6i", 0, 7, 0, 0, 0, 0)
        out.append(bytes([(piece - 1) // 8]) + head + pieces(pack(record), piece))
    out.append(bytes([1]) + block(0, 5, b"plain"))
    return out


def buffer_seeds(res):
    write = lambda text: bytes([0, 0, len(text)]) + text  # noqa: E731
    return [
        write(b"hello world") + bytes([2, 0]) + bytes([0x52, 0]),
        write(struct.pack("<i", 5) + b"abcdefgh") + bytes([4, 0]) + bytes([2, 1]),
        write(b"x" * 200) + bytes([5, 4]) + bytes([6, 0]) + bytes([3, 2]) + write(b"tail") + bytes([2, 64]),
        write(struct.pack("<i", -1) + b"rest") + bytes([4, 0]),
    ]


CHARSET_SOURCES = ["ascii", "latin-1", "utf-16-be", "utf-16-le", "utf-16-be", "utf-16-be", "utf-16-le",
                   "utf-16-be"] + ["utf-8"] * 8 + ["ascii", "ascii", "latin-1", "latin-1", "utf-16-be",
                                                  "iso8859-2", "utf-8", "iso8859-8", "utf-8", "utf-8", "gbk",
                                                  "utf-8", "utf-16-le", "utf-8", "utf-16", "utf-16"]


def charset_seeds(res):
    text = "Dou Di Zhu \u6597\u5730\u4e3b \u00d7\u00f7 \u0105\u0119 \u05e9\u05dc\u05d5\u05dd \u2605 ok"
    out = []
    for i, codec in enumerate(CHARSET_SOURCES):
        out.append(bytes([i]) + text.encode(codec, errors="ignore"))
    out.append(bytes([27]) + "\U0001F600 and a broken \xff".encode("utf-8", errors="surrogatepass"))
    return out


def settings_seeds(res):
    def entry(kind, key, value):
        return bytes([kind, len(key)]) + key + bytes([len(value)]) + value

    files = [b"# ddz settings 1\nhighest=500\nname=%E6%96%97\nsound=true\n",
             b"# ddz settings 1\r\nhighest=500\r\nvolume=0.75\r\n",
             b"# ddz settings 1\nbroken line\nx%zz=1\nlast=1"]
    out = []
    for f in files:
        body = entry(0, b"highest", b"") + entry(1, b"score", struct.pack("<i", 82)) + entry(0, b"name", b"")
        body += entry(2, b"volume", struct.pack("<d", 0.75)) + entry(4, b"sound", b"") + entry(4, b"music", b"\1")
        out.append(struct.pack("<H", len(f)) + f + body)
    return out


def accounts_seeds(res):
    import usl_writer
    out = []
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "ddz.usl")
        for accounts in [["alice:secret:1", "bob::0"], ["carol:pw:1"] * 3, []]:
            usl_writer.write_usl(path, "sys-fuzz-0001", accounts)
            with open(path, "rb") as f:
                content = f.read()
            for options, name, password, save in [(0, b"dave", b"pw1", 1), (1, b"alice", b"", 0)]:
                out.append(bytes([options]) + struct.pack("<H", len(content)) + content + bytes([len(name)]) +
                           name + bytes([len(password)]) + password + bytes([save]))
    return out


def device_ids_seeds(res):
    whole = ("# Identity of this desktop as the game sees a device.\ndeviceId=0123456789abcdef\n"
             "imei=860000000000001\nimsi=460000000000001\nmac=02:00:00:00:00:01\nline1=\n"
             "simSerial=8986000000000000001\nsystemId=fedcba9876543210\nsystemIdQK=fedcba9876543210\n"
             "imeiQK=860000000000001\n")
    return [whole.encode(), whole.replace("\n", "\r\n").encode(), whole[:120].encode(), b"systemId=aaaabb"]


def res_files(res, pattern, limit, largest=None):
    """The smallest generated resources of a kind; none without a resource tree."""
    if not res:
        return []
    files = sorted(glob.glob(os.path.join(res, pattern), recursive=True))
    if largest:
        files = [f for f in files if os.path.getsize(f) <= largest]
    files.sort(key=os.path.getsize)
    out = []
    for f in files[:limit]:
        with open(f, "rb") as fh:
            out.append(fh.read())
    return out


def sheet_seeds(res):
    own = (b'<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>frames</key><dict>'
           b"<key>one</key><dict><key>frame</key><string>{{0,0},{32,24}}</string>"
           b"<key>offset</key><string>{1,-1}</string></dict>"
           b"<key>two</key><dict><key>x</key><integer>32</integer><key>y</key><integer>24</integer>"
           b"<key>width</key><integer>32</integer><key>height</key><integer>24</integer></dict>"
           b"</dict></dict></plist>\n")
    sheets = [s for s in res_files(res, "plist/*.plist", 200, 20000) if b"<key>frames</key>" in s]
    return [own] + sheets[:12]


def animation_seeds(res):
    own = (b'<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>animations</key><dict>'
           b"<key>spin</key><dict><key>delayPerUnit</key><real>0.1</real><key>loops</key><integer>2</integer>"
           b"<key>restoreOriginalFrame</key><true/><key>frames</key><array>"
           b"<dict><key>spriteframe</key><string>a0</string><key>delayUnits</key><real>1</real></dict>"
           b"<dict><key>spriteframe</key><string>a1</string><key>delayUnits</key><real>2</real></dict>"
           b"<dict><key>spriteframe</key><string>a3</string></dict></array></dict></dict>"
           b"<key>properties</key><dict><key>spritesheets</key><array><string>anim_sheet.plist</string>"
           b"</array><key>format</key><integer>2</integer></dict></dict></plist>\n")
    return [own] + [s for s in res_files(res, "plist/*_ani*.plist", 12) if b"animations" in s]


def particle_seeds(res):
    found = [s for s in res_files(res, "**/*.plist", 400) if b"maxParticles" in s]
    own = []
    for text in found[:1]:
        own.append(re.sub(rb"<key>textureFileName</key>\s*<string>[^<]*</string>",
                          b"<key>textureFileName</key><string>particle.png</string>", text))
    return found[:8] + own


def bmfont_seeds(res):
    fonts = res_files(res, "fonts/*.fnt", 8)
    # The same fonts with their pages named as the target's one page.
    return fonts + [re.sub(rb'file="[^"]*"', b'file="page.png"', f) for f in fonts]


def picture_seeds(res):
    from PIL import Image
    out = []
    pic = Image.new("RGBA", (19, 13))
    for x in range(19):
        for y in range(13):
            pic.putpixel((x, y), (x * 13, y * 19, 128, 255 if (x + y) % 3 else 90))
    for mode, fmt, opts in [("RGBA", "PNG", {}), ("RGB", "PNG", {"optimize": True}), ("P", "PNG", {}),
                            ("L", "PNG", {}), ("LA", "PNG", {}), ("I", "PNG", {}), ("1", "PNG", {}),
                            ("RGB", "JPEG", {"quality": 70}), ("RGB", "JPEG", {"progressive": True}),
                            ("L", "JPEG", {}), ("CMYK", "JPEG", {})]:
        b = io.BytesIO()
        (pic.convert("L").convert("I") if mode == "I" else pic.convert(mode)).save(b, fmt, **opts)
        out.append(b.getvalue())
    return out + res_files(res, "**/*.png", 4, 6000) + res_files(res, "**/*.jpg", 2, 40000) + \
        res_files(res, "**/*.pvr.ccz", 1, 20000)


def text_entry_seeds(res):
    """A mode byte, a flags byte, then typed pieces (an operation byte whose top bits give the length)."""
    def typed(text):
        return bytes([len(text) << 3]) + text
    return [bytes([0, 0]) + typed(b"player1") + typed("\u6597\u5730\u4e3b".encode()),
            bytes([9, 1]) + typed(b"secret") + bytes([1 << 3 | 1]) + b"x",
            bytes([2, 0]) + typed(b"12a34") + typed(b"\xff\xfe")]


def harness_list(name, pattern):
    """What a harness lists in order (its rows or ids), read from its source so the two never differ."""
    with open(os.path.join(HERE, name), encoding="utf-8") as fh:
        return re.findall(pattern, fh.read())


def message(op, selector, body):
    """One message of the sequence targets: an operation byte, a selector byte, the body with its length."""
    return bytes([op, selector]) + struct.pack("<H", len(body)) + body


def reply_seeds(res):
    """The test web service's own replies to each request of the reply target, plain and packed; a few
    failures; the global parameters followed by replies that read the talent catalogue; and the payment
    service's trade of each way and a refusal, which come without the envelope."""
    import json
    import web_service
    paths = harness_list("reply_fuzz.cpp", r'\{"(/[A-Za-z/.]+)",')
    query = {"username": "player1", "accountName": "guest0001", "accountSign": web_service.account_sign(5001)}

    def body(path, **script):
        return json.dumps(web_service.envelope(script, path, query), ensure_ascii=False).encode("utf-8")

    def reply(path, options=0, **script):
        return bytes([paths.index(path), options]) + struct.pack("<H", len(body(path, **script))) + \
            body(path, **script)

    def numbers(value, change):
        if isinstance(value, bool):
            return value
        if isinstance(value, int):
            return change(value)
        if isinstance(value, list):
            return [numbers(v, change) for v in value]
        if isinstance(value, dict):
            return {k: numbers(v, change) for k, v in value.items()}
        return value

    out = []
    for path in paths:
        if path == web_service.TRADE_PATH:
            continue
        out.append(reply(path))
        out.append(reply(path, mode="compress"))
        # The same data with every number negative, past int, or a numeric text.
        data = web_service.envelope({}, path, query)["Data"]
        for change in (lambda v: -1 - v, lambda v: 2 ** 31 + v, lambda v: str(v)):
            out.append(reply(path, data=numbers(data, change)))
    out += [reply("/Other/Signin", mode="fail"), reply("/Coach/GetCoachList", 4, mode="ticket"),
            reply("/LogIn/LogInByMobileNew", mode="code"), reply("/Mail/GetUserMailList", 1, mode="compress")]
    # The trade row's options pick the way (bits 2-4: 0 Alipay, 1 UnionPay, 2 SMS).
    for extra, way in enumerate(["alipaywapsecure", "unionbankwapsecure", "sshellsmswapsecure"]):
        trade = json.dumps(web_service.trade_reply({}, {"paywaycode": way, "price": "15"}),
                           ensure_ascii=False).encode("utf-8")
        out.append(bytes([paths.index(web_service.TRADE_PATH), extra << 2]) + struct.pack("<H", len(trade)) + trade)
    refusal = json.dumps(web_service.trade_reply({"mode": "fail"}, {}), ensure_ascii=False).encode("utf-8")
    out.append(bytes([paths.index(web_service.TRADE_PATH), 0]) + struct.pack("<H", len(refusal)) + refusal)
    # A short conversation, as the list answers once messages were sent (it starts empty).
    talk = [web_service.feedback_row(0, web_service.FEEDBACK_ANSWER % "金币"),
            web_service.feedback_row(1, "我的金币&=#没有到账")]
    out += [reply("/Other/GetFeedBackList", data=talk), reply("/Other/GetFeedBackList", mode="compress", data=talk),
            reply("/Other/GetFeedBackList", data=numbers(talk, str)), reply("/Other/FeedBack", mode="fail")]
    catalogue = reply("/Other/GetGlobalParam", mode="compress")
    for path in ["/Coach/UpgradeTalent", "/Coach/GetCoachInfo", "/Prop/GetPropList", "/Mail/GetUserMailInfo"]:
        out.append(catalogue + reply(path))
    return out


# The table's pushes as a mode peer's serve mode plays them (tests/peers/table_hand.py).
TABLE_PUSHES = ["kPushAuction", "kPushAuctionFinish", "kPushThrow", "kPushRob", "kPushRobFinish", "kPushPass",
                "kPushOffline", "kPushSystem", "kPushTalent", "kMsgStart", "kPushWin"]


def offline_start(current=0, cards=None):
    cards = list(range(17)) if cards is None else cards
    start = struct.pack("<4i", 1, current, 0x11, len(cards)) + struct.pack("<20i", *(cards + [-1] * (20 - len(cards))))
    start += struct.pack("<i", -1)
    players = b""
    for chair, uid in enumerate([1, -1, -2]):
        name = ("p%d" % chair).encode()
        players += struct.pack("<i", uid) + name + bytes(32 - len(name)) + struct.pack("<i", 101 + chair) + bytes(8)
        players += struct.pack("<2i", chair % 2, 0) + bytes(8) + struct.pack("<8i", 100, 100, chair, 1, 0, 100, 0, 0)
        players += struct.pack("<2i", 100, 0) + bytes(4)
    assert len(players) == 3 * 108
    return start + players


def table_push_seeds(res):
    import random
    import records
    import table_hand
    ids = harness_list("table_push_fuzz.cpp", r"table::(k\w+),?")[:len(TABLE_PUSHES)]
    assert ids == TABLE_PUSHES, ids
    names = {records.PUSH_BID: "kPushAuction", records.PUSH_BID_END: "kPushAuctionFinish",
             records.PUSH_PLAY: "kPushThrow", records.PUSH_PASS: "kPushPass"}
    pick = {pid: ids.index(name) for pid, name in names.items()}
    out = []
    for seed in range(3):
        hand = table_hand.Hand(random.Random(seed), [1001, 1002, 1003], seed % 3, 0x10101)
        hand.start_bidding()
        pushes = []
        while hand.phase == table_hand.BIDDING:
            pushes += hand.seat_move(hand.turn)[1]
        hand.start_play()
        while hand.phase != table_hand.OVER and len(pushes) < 60:
            pushes += hand.seat_move(hand.turn)[1]
        body = bytes([seed & 1])
        if seed == 1:
            body += message(0, ids.index("kMsgStart"), offline_start())  # offline play's start
        for i, (pid, push) in enumerate(pushes):
            if seed == 2 and i == 3:
                body += message(1, 1, b"")  # the table deals: what follows is held, then replayed
            if seed == 2 and i == 8:
                body += message(1, 0, b"")
            body += message(0, pick[pid], push)
        out.append(body)
    talent = struct.pack("<5i", 0, 0, 0, 0, 0) + struct.pack("<6i", 7, 0, 1, 0, 1, 1) + b"hp" + bytes(30) + \
        struct.pack("<3i", -5, 95, 0)
    win = struct.pack("<2iB3xiBB2x2i", 1, 0, 1, 2, 1, 0, 0, 40) + struct.pack("<60i", *([-1] * 60)) + \
        offline_start()[100:208]
    out.append(bytes([1]) + message(0, ids.index("kPushOffline"), struct.pack("<4i", 0, 0, 0, 2)) +
               message(0, ids.index("kPushSystem"), records.system_note(19840329, records.ints(1))) +
               message(0, ids.index("kPushTalent"), talent) + message(0, ids.index("kPushWin"), win) + message(2, 1, records.WEALTH.pack()) + message(2, 2, b"") +
               message(3, 3, struct.pack("<2i", 3, 0)) + message(4, 3, b""))
    return out


def offline_server_seeds(res):
    """Whole offline hands from the start request: the seats' own moves (the first bidder bids 3, nobody
    robs, the banker leads one card at a time and the others pass), which every deal allows; one hand of
    the table's computer players; one of moves the table mostly refuses."""
    player = struct.pack("<i", 1) + b"local" + bytes(27) + bytes(28) + struct.pack("<3i", 100, 100, 0)
    player += bytes(108 - len(player))
    start = message(0, 0, player + bytes(224))
    own = message(1, 3, b"") + message(2, 1, b"") * 2
    own += (message(3, 1, bytes([0])) + message(4, 0, b"") * 2) * 20
    out = [bytes([seed]) + start + own for seed in range(3)]
    out.append(bytes([3]) + start + message(5, 0, b"") * 60)
    mixed = bytes([7]) + start
    for i in range(90):
        mixed += message([1, 2, 3, 4, 5][i % 5], [3, 0, 1, 2, 5][i % 5], bytes([i % 7, (i + 1) % 7]))
    out.append(mixed)
    return out


def lobby_seeds(res):
    """The lobby server's login and pushes, the web service's task, count and user replies."""
    import json
    import web_service

    def web(path):
        return json.dumps(web_service.envelope({}, path, {}), ensure_ascii=False).encode("utf-8")
    ids = harness_list("lobby_fuzz.cpp", r"CMfNotify::(kPush\w+)")[:6]
    assert ids == ["kPushWealth", "kPushChat", "kPushMail", "kPushTask1", "kPushTask2", "kPushCup"], ids
    wealth = struct.pack("<11i", 0, 120, 5000, 300, 40, 800, 3, 0, 0, 0, 0)
    chat = bytes(36) + struct.pack("<i", 8) + bytes(12) + "系统: 欢迎".encode("gbk")
    chat += bytes(308 - len(chat))
    cup = struct.pack("<3i", 0, 2, 100) + bytes(32) + "银杯".encode("gbk")
    cup += bytes(108 - len(cup))
    login = message(0, 3, b"") + message(3, 0, web("/Task/GetUserTask")) + message(1, 0, b"")
    return [bytes([0]) + login + message(2, 0, wealth) + message(2, 1, chat) + message(2, 5, cup),
            bytes([1]) + message(3, 0, web("/User/GetUserAllInfo")) + message(2, 0, wealth[:20]),
            bytes([0]) + message(3, 0, web("/Mail/GetNoReadMailCount")) + message(2, 2, b"") +
            message(3, 0, web("/Task/GetUserTask")) + message(2, 3, b"") + message(0, 2, b"") + message(4, 1, chat),
            bytes([0]) + login + message(1, 0x81, struct.pack("<i", 9)) + message(0, 4, b"")]


def plist_seeds(res):
    return res_files(res, "**/*.plist", 20, 30000) + sheet_seeds(res)[:1] + animation_seeds(res)[:1]


def peer_seeds(mode):
    """What the mode's server (challenge, league, versus, legacy) writes with --seeds: int32 id, int32 result (0 for a
    push), the body."""
    def seeds(res):
        peer = importlib.import_module(mode + "_peer")
        written = importlib.import_module(mode + "_seeds")
        peer.LOGGING = False
        return [struct.pack("<ii", ident, result) + (body or b"")
                for _, ident, result, _, body in written.seed_bodies()]
    return seeds


def league_web_seeds():
    """The League's web answers as the harness's kind of its own (id "json"): the test web service's coach
    and a row of each ranking and reward list."""
    import json
    import web_service
    web = struct.unpack("<i", b"json")[0]
    coach = web_service.built_in("/Coach/GetCoachInfo", {})
    answers = [
        coach,
        dict(coach, CoachName="教练" * 40, TalentList=[{"TalentID": k, "TalentSort": 1, "Star": 2} for k in range(9)]),
        [{"Param": 3, "Gold": 50, "TeleFee": "20", "Rank": 1}],
        [{"Rank": 1, "ClubID": 3, "ClubName": "青龙", "Point": 700}],
        [{"Rank": 2, "NickName": "玩家" * 12, "Point": 7, "ClubID": 3}],
        [{"Rank": 1, "Score": 90, "NickName": "P1", "CoachInfo": {"CoachID": 12, "CoachQuarlity": 3},
          "AwardBox": {"Prize": 1, "Gold": 500, "TeleFee": 5}}],
    ]
    return [struct.pack("<ii", web, 0) + json.dumps(a, ensure_ascii=False).encode("utf-8") for a in answers]


def league_seeds(res):
    """The League server's bodies and the League's web answers."""
    return peer_seeds("league")(res) + league_web_seeds()


TARGETS = {
    "codec": codec_seeds, "codec_crc": codec_crc_seeds, "packager": packager_seeds, "buffer": buffer_seeds,
    "charset": charset_seeds, "settings": settings_seeds, "accounts": accounts_seeds,
    "device_ids": device_ids_seeds, "plist": plist_seeds, "sheet": sheet_seeds, "animation": animation_seeds,
    "particle": particle_seeds, "bmfont": bmfont_seeds, "picture": picture_seeds,
    "text_entry": text_entry_seeds, "reply": reply_seeds, "table_push": table_push_seeds,
    "offline_server": offline_server_seeds, "lobby": lobby_seeds, "challenge": peer_seeds("challenge"),
    "league": league_seeds,
    "versus": peer_seeds("versus"),
    "legacy_notify": peer_seeds("legacy"),
}


def main():
    args = sys.argv[1:]
    res = ""
    if "--res" in args:
        i = args.index("--res")
        res = args[i + 1]
        del args[i:i + 2]
    target, out = args
    if target not in TARGETS:
        raise SystemExit("make_seeds: no target " + target)
    os.makedirs(out, exist_ok=True)
    seeds = TARGETS[target](res)
    for i, s in enumerate(seeds):
        with open(os.path.join(out, "seed%03d" % i), "wb") as fh:
            fh.write(s)
    print("make_seeds: %s: %d seeds" % (target, len(seeds)))


if __name__ == "__main__":
    main()
