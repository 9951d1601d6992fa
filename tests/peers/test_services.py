#!/usr/bin/python3
# scripts/services itself, on free ports: its servers answer, share one account store (the hall's wealth is the
# Challenge's, the League's and the Versus'), Ctrl-C or SIGTERM stops them all, a port in use is reported.
import json
import os
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

SOURCE = os.path.normpath(os.environ.get("DDZ_SOURCE_DIR") or
                          os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "peers"))

import challenge_records  # noqa: E402
import game_peer  # noqa: E402
import league_records  # noqa: E402
import league_web  # noqa: E402
import records  # noqa: E402
import versus_peer  # noqa: E402
import versus_records  # noqa: E402

KEY = "00112233445566778899aabbccddeeff"
BOUND = 20  # seconds for the script to come up or to stop
# The game servers of the script on free ports, so that the tests run beside a local try.
FREE_PORTS = ("--chat", "127.0.0.1:0", "--challenge", "127.0.0.1:0", "--compete", "127.0.0.1:0", "--league",
              "127.0.0.1:0")


def servers_naming(text):
    """Pids of the live test servers (tests/peers/*.py) whose command line holds text."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as fh:
                cmdline = fh.read()
            with open("/proc/%s/stat" % entry) as fh:
                state = fh.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        args = cmdline.split(b"\0")
        if text.encode() in cmdline and len(args) > 1 and args[1].endswith(b".py") and state != "Z":
            found.append(int(entry))
    return found


def login_body(uid=1001, ticket=b"ticket-abc+/="):
    return struct.pack("<i", uid) + ticket.ljust(256, b"\0") + struct.pack("<i", 2) + bytes(12)


class GameLink:
    """One link to a game server: awaited requests, their replies (pushes between are passed over)."""

    def __init__(self, codec, address):
        host, port = address.rsplit(":", 1)
        self.sock = socket.create_connection((host, int(port)), timeout=5)
        self.codec, self.pending, self.session = codec, b"", 0

    def ask(self, request, body):
        self.session += 1
        self.sock.sendall(self.codec.encode(1, request, self.session, body, echo=True))
        while True:
            frame, self.pending = game_peer.read_frame(self.sock, self.pending, 5)
            if not isinstance(frame, bytes):
                raise AssertionError("no reply to %d: %s" % (request, frame))
            reply, payload = self.codec.decode(frame)
            if reply.msg_type == 2 and reply.session_id == self.session:
                return reply.request, payload

    def close(self):
        self.sock.close()


def room_login(codec, address):
    """(kind, result, session, body) of the reply to a room login at the game server's address."""
    host, port = address.rsplit(":", 1)
    with socket.create_connection((host, int(port)), timeout=5) as link:
        link.sendall(codec.encode(1, 500015, 7, login_body(), echo=True))
        frame, _ = game_peer.read_frame(link, b"", 5)
        if not isinstance(frame, bytes):
            raise AssertionError("no reply from %s: %s" % (address, frame))
        reply, body = codec.decode(frame)
        return reply.msg_type, reply.request, reply.session_id, body


class Services(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="ddz_services_test_")
        self.script = None

    def tearDown(self):
        if self.script and self.script.poll() is None:
            os.killpg(self.script.pid, signal.SIGKILL)
            self.script.wait()
        if self.script:
            self.script.stdout.close()
        for pid in servers_naming(self.scratch):
            os.kill(pid, signal.SIGKILL)
        shutil.rmtree(self.scratch, ignore_errors=True)

    def config(self, web_port):
        path = os.path.join(self.scratch, "game.conf")
        with open(path, "w", encoding="utf-8") as fh:
            fh.write("web.service = http://127.0.0.1:%d\ntcp.cipher_key = %s\n" % (web_port, KEY))
        return path

    def run_services(self, *args):
        # Its own process group, so that SIGINT reaches it as Ctrl-C in a terminal does: to every process.
        # Its own scratch folder inside ours, so that nothing stays behind even when it is killed.
        env = dict(os.environ, TMPDIR=self.scratch)
        self.script = subprocess.Popen([os.path.join(SOURCE, "scripts", "services")] + list(args), env=env,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
        self.output = b""

    def read_until(self, done):
        deadline = time.monotonic() + BOUND
        while not done(self.output.decode("utf-8", "replace")):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.script.stdout], [], [], left)[0]:
                break
            chunk = os.read(self.script.stdout.fileno(), 4096)
            if not chunk:
                break
            self.output += chunk
        return self.output.decode("utf-8", "replace")

    def row(self, text, label):
        for line in text.splitlines():
            if line.strip().startswith(label + " "):
                return line.split()[len(label.split())]
        self.fail("no row %r in:\n%s" % (label, text))

    def test_servers_answer_and_ctrl_c_stops_them_all(self):
        self.run_services("--config", self.config(0), *FREE_PORTS)
        text = self.read_until(lambda t: "league" in t)
        web = self.row(text, "web service")
        chat = self.row(text, "chat")
        challenge = self.row(text, "challenge")
        compete = self.row(text, "compete")
        league = self.row(text, "league")
        self.assertTrue(web.startswith("http://127.0.0.1:"), text)
        for game in (challenge, compete, league):
            self.assertTrue(game.startswith("127.0.0.1:") and not game.endswith(":0"), text)
        self.assertEqual(len(servers_naming(self.scratch)), 5, text)

        with urllib.request.urlopen(web + "/Other/CheckChannelVersion?channelID=100001&versionID=1", timeout=5) as r:
            self.assertEqual(json.loads(r.read())["Data"]["UpdateStatus"], 1)
        with urllib.request.urlopen(web + "/LogIn/LogInByMobileNew?username=a&pwd=b&vcode=&channelID=1",
                                    timeout=5) as r:
            self.assertEqual(json.loads(r.read())["Data"]["AccountName"], "a")
        with urllib.request.urlopen(web + "/User/EnterGameByMobile?accountSign=x", timeout=5) as r:
            user = json.loads(r.read())["Data"]
        self.assertEqual((user["ChatMobileServer"], user["ChallengeMobileServer"], user["CompeteMobileServer"],
                          user["LeagueMobileServer"]), (chat, challenge, compete, league))

        codec = game_peer.Codec(bytes.fromhex(KEY))
        self.assertEqual(room_login(codec, chat), (2, 10, 7, None))
        # The Challenge server answers its room login with the room, the new player and the levels.
        kind, result, session, body = room_login(codec, challenge)
        self.assertEqual((kind, result, session), (2, 10, 7))
        self.assertEqual(challenge_records.PLAYER.unpack(body, 48)["uid"], 1001)
        self.assertEqual(struct.unpack_from("<i", body, 48 + 232)[0], 6)
        # The League server answers with the player in club 3 (no coach record follows).
        kind, result, session, body = room_login(codec, league)
        self.assertEqual((kind, result, session, len(body)), (2, 10, 7, 156))
        self.assertEqual((league_records.PLAYER.unpack(body)["uid"], league_records.PLAYER.unpack(body)["club"]),
                         (1001, 3))
        # The Versus server answers with its relief rule and the player, seated nowhere (no coach record follows).
        kind, result, session, body = room_login(codec, compete)
        self.assertEqual((kind, result, session, len(body)), (2, 10, 7, 12 + 156))
        self.assertEqual((versus_records.PLAYER.unpack(body, 12)["uid"], versus_records.PLAYER.unpack(body, 12)
                          ["flags"]), (1001, 0))

        os.killpg(self.script.pid, signal.SIGINT)
        self.assertEqual(self.script.wait(BOUND), 0, self.read_until(lambda t: False))
        self.assertEqual(servers_naming(self.scratch), [])
        self.assertEqual(os.listdir(self.scratch), ["game.conf"])  # its own scratch folder is gone

    def web(self, base, path):
        with urllib.request.urlopen(base + path, timeout=5) as r:
            reply = json.loads(r.read())
        self.assertEqual(reply["Success"], 1, reply)
        return reply["Data"]

    def test_one_account_one_wealth_in_the_hall_and_the_challenge(self):
        self.run_services("--config", self.config(0), *FREE_PORTS)
        text = self.read_until(lambda t: "league" in t)
        web, challenge = self.row(text, "web service"), self.row(text, "challenge")
        quote = urllib.parse.quote

        def hall(account_sign):
            """The user record of entering the game and the wealth the hall asks for then, as the hall shows
            them: diamonds, medals, gold."""
            user = self.web(web, "/User/EnterGameByMobile?accountSign=" + quote(account_sign))
            wealth = self.web(web, "/User/GetUserWealth?sign=" + quote(user["Sign"]))
            return user, [(got["Diamond"], got["Medal"], got["Gold"]) for got in (user, wealth)]

        # A registration, then a second login of the same account: the same account, the same wealth.
        made = self.web(web, "/Account/OneKeyRegisterNew?wifiID=w&deviceID=d&channelID=1")
        user, shown = hall(made["Sign"])
        self.assertEqual(shown, [(100, 50, 2000)] * 2)
        again = self.web(web, "/LogIn/LogInByMobileNew?username=%s&pwd=%s&vcode=&channelID=1" %
                         (made["AccountName"], made["Pwd"]))
        self.assertEqual(again["Sign"], made["Sign"])
        second, shown = hall(again["Sign"])
        self.assertEqual((second["UserID"], second["Sign"]), (user["UserID"], user["Sign"]))
        self.assertEqual(shown, [(100, 50, 2000)] * 2)
        # Another account is another user with a wealth of its own.
        other, _ = hall(self.web(web, "/LogIn/LogInByMobileNew?username=b&pwd=c&vcode=&channelID=1")["Sign"])
        self.assertNotEqual(other["UserID"], user["UserID"])

        # The Challenge room shows the account's wealth; what the Challenge spends the hall shows afterwards.
        codec = game_peer.Codec(bytes.fromhex(KEY))
        C = challenge_records
        uid, ticket = user["UserID"], user["Sign"].encode()
        link = GameLink(codec, challenge)
        try:
            self.assertEqual(link.ask(C.LOGIN, login_body(uid, ticket))[0], C.OK)
            result, body = link.ask(C.WEALTH_REQ, struct.pack("<i", uid) + bytes(16))
            wealth = records.WEALTH.unpack(body)
            self.assertEqual((result, wealth["diamonds"], wealth["medals"], wealth["gold"], wealth["level"]),
                             (C.OK, 100, 50, 2000, 3))
            self.assertEqual(link.ask(C.NEW_CHALLENGE, struct.pack("<iii", uid, 1, 0) + bytes(16))[0], C.STARTED)
            result, body = link.ask(C.BUY_CHANCE, struct.pack("<i", uid) + bytes(16))
            self.assertEqual((result, C.CHANCE.unpack(body)["chances"]), (C.OK, 5))
        finally:
            link.close()
        _, shown = hall(made["Sign"])
        self.assertEqual(shown, [(80, 50, 2000)] * 2)  # a chance costs 20 diamonds
        # The stamina of the challenge is the account's too.
        stores = [os.path.join(root, "accounts.json") for root, _, files in os.walk(self.scratch)
                  if "accounts.json" in files]
        self.assertEqual(len(stores), 1)
        with open(stores[0], encoding="utf-8") as fh:
            kept = json.load(fh)["accounts"][made["AccountName"]]
        self.assertEqual((kept["Diamond"], kept["Stamina"]), (80, 100))
        # A new link (the room entered again) reads the account where the Challenge left it.
        link = GameLink(codec, challenge)
        try:
            self.assertEqual(link.ask(C.LOGIN, login_body(uid, ticket))[0], C.OK)
            self.assertEqual(records.WEALTH.unpack(link.ask(C.WEALTH_REQ, struct.pack("<i", uid) + bytes(16))[1])
                             ["diamonds"], 80)
        finally:
            link.close()

    def test_one_account_one_wealth_in_the_hall_and_the_league(self):
        self.run_services("--config", self.config(0), *FREE_PORTS)
        text = self.read_until(lambda t: "league" in t)
        web, league = self.row(text, "web service"), self.row(text, "league")
        made = self.web(web, "/Account/OneKeyRegisterNew?wifiID=w&deviceID=d&channelID=1")
        user = self.web(web, "/User/EnterGameByMobile?accountSign=" + urllib.parse.quote(made["Sign"]))
        L = league_records
        price = league_web.RESET_CARDS[0]["Price"]
        link = GameLink(game_peer.Codec(bytes.fromhex(KEY)), league)
        try:
            result, body = link.ask(L.LOGIN, login_body(user["UserID"], user["Sign"].encode()))
            self.assertEqual((result, L.PLAYER.unpack(body)["name"]), (L.OK, user["NickName"]))
            wealth = records.WEALTH.unpack(link.ask(L.WEALTH_REQ, struct.pack("<i", user["UserID"]) + bytes(16))[1])
            self.assertEqual((wealth["diamonds"], wealth["medals"]), (user["Diamond"], user["Medal"]))
            # A reset card bought in the League is paid from the account's diamonds.
            result, body = link.ask(L.BUY_CARD, struct.pack("<ii", user["UserID"], league_web.RESET_CARDS[0]["ID"]))
            self.assertEqual((result, records.WEALTH.unpack(body)["diamonds"]), (L.OK, user["Diamond"] - price))
        finally:
            link.close()
        wealth = self.web(web, "/User/GetUserWealth?sign=" + urllib.parse.quote(user["Sign"]))
        self.assertEqual(wealth["Diamond"], user["Diamond"] - price)

    def test_one_account_one_wealth_in_the_hall_and_versus(self):
        self.run_services("--config", self.config(0), *FREE_PORTS)
        text = self.read_until(lambda t: "league" in t)
        web, compete = self.row(text, "web service"), self.row(text, "compete")
        made = self.web(web, "/Account/OneKeyRegisterNew?wifiID=w&deviceID=d&channelID=1")
        user = self.web(web, "/User/EnterGameByMobile?accountSign=" + urllib.parse.quote(made["Sign"]))
        V = versus_records
        uid = user["UserID"]
        room, _, deposit, _, _ = versus_peer.ROOMS[0]

        def hall_gold():
            return self.web(web, "/User/GetUserWealth?sign=" + urllib.parse.quote(user["Sign"]))["Gold"]

        link = GameLink(game_peer.Codec(bytes.fromhex(KEY)), compete)
        try:
            result, body = link.ask(V.LOGIN, login_body(uid, user["Sign"].encode()))
            self.assertEqual((result, V.PLAYER.unpack(body, 12)["name"]), (V.OK, user["NickName"]))
            wealth = records.WEALTH.unpack(link.ask(V.WEALTH_REQ, struct.pack("<i", uid) + bytes(16))[1])
            self.assertEqual((wealth["gold"], wealth["diamonds"]), (user["Gold"], user["Diamond"]))
            # The deposit of a room is paid from the account's gold; leaving the room pays the stamina back.
            result, body = link.ask(V.ENTER_ROOM, struct.pack("<iii", uid, room, 1) + bytes(16))
            self.assertEqual((result, V.ENTER.unpack(body)["stamina"]), (V.OK, deposit))
            self.assertEqual(hall_gold(), user["Gold"] - deposit)
            self.assertEqual(link.ask(V.LEAVE_ROOM, struct.pack("<i", uid) + bytes(20))[0], V.OK)
        finally:
            link.close()
        self.assertEqual(hall_gold(), user["Gold"])

    def test_sigterm_to_the_script_alone_stops_its_servers(self):
        self.run_services("--config", self.config(0), *FREE_PORTS)
        text = self.read_until(lambda t: "league" in t)
        self.assertEqual(len(servers_naming(self.scratch)), 5, text)
        self.script.send_signal(signal.SIGTERM)
        self.assertEqual(self.script.wait(BOUND), 0, self.read_until(lambda t: False))
        self.assertEqual(servers_naming(self.scratch), [])
        self.assertEqual(os.listdir(self.scratch), ["game.conf"])

    def test_a_port_in_use_is_reported_and_nothing_is_left(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen(1)
            port = taken.getsockname()[1]
            # The game servers come up first, then the web service finds its port taken.
            self.run_services("--config", self.config(port), *FREE_PORTS)
            status = self.script.wait(BOUND)
            text = self.read_until(lambda t: False)
        self.assertEqual(status, 1, text)
        self.assertIn("cannot listen on 127.0.0.1:%d" % port, text)
        self.assertIn("nothing is left running", text)
        self.assertEqual(servers_naming(self.scratch), [])
        self.assertEqual(os.listdir(self.scratch), ["game.conf"])

    def test_a_taken_challenge_address_is_reported_and_nothing_is_left(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen(1)
            port = taken.getsockname()[1]
            self.run_services("--config", self.config(0), "--chat", "127.0.0.1:0", "--challenge",
                              "127.0.0.1:%d" % port, "--compete", "127.0.0.1:0", "--league",
                              "127.0.0.1:0")
            status = self.script.wait(BOUND)
            text = self.read_until(lambda t: False)
        self.assertEqual(status, 1, text)
        self.assertIn("challenge: cannot listen on 127.0.0.1:%d" % port, text)
        self.assertIn("the challenge server did not start", text)
        self.assertEqual(servers_naming(self.scratch), [])
        self.assertEqual(os.listdir(self.scratch), ["game.conf"])


if __name__ == "__main__":
    unittest.main()
