"""Test case bases the mode peers' tests share: a scripted peer, or a serving peer with its client, each in a
scratch folder the test removes."""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import account_store
import game_peer
import records

HERE = os.path.dirname(os.path.abspath(__file__))
BOUND = 5.0  # seconds for any one answer of the server


class ScriptedCase(unittest.TestCase):
    """A scripted peer of the Peer class PEER, in a scratch folder whose name begins with SCRATCH."""

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix=self.SCRATCH)
        self.peer = self.PEER(self.scratch)

    def tearDown(self):
        self.peer.stop()
        shutil.rmtree(self.scratch, ignore_errors=True)


class ServeCase(unittest.TestCase):
    """A serving peer (self.peer), its client (self.client) and the scratch folder, which the test's setUp
    makes; OK is the mode's success code."""

    def tearDown(self):
        self.client.close()
        self.peer.stop()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def assert_ok(self, answer, size=None, result=None):
        got, body = answer
        self.assertEqual(got, self.OK if result is None else result, self.peer.log())
        if size is not None:
            self.assertEqual(len(body or b""), size)
        return body

    def push(self):
        if self.client.pushes:
            return self.client.pushes.pop(0)
        r, body = self.client.message()
        self.assertEqual(r.msg_type, 3, "a reply where a push was due")
        return r.request, body

    def assert_a_second_login_replaces_the_link(self, login, body):
        """A second client's login (request login with body) succeeds and closes the first client's link."""
        second = type(self.client)(self.peer.port)
        try:
            self.assertEqual(second.ask(login, body)[0], self.OK)
        finally:
            second.close()
        frame, _ = game_peer.read_frame(self.client.sock, self.client.pending, BOUND)
        self.assertEqual(frame, "CLOSED")

    def play_through(self, table, refuse_once, play_req, refused_play, unit):
        """Plays the robbing table's hand (a test Table on the start push) to its end for the player, the seats'
        moves coming as pushes; with refuse_once his first play is a card he does not hold, which the server
        refuses with refused_play and nothing pushed. Answers the result push's body and the table."""
        for _ in range(400):
            if table.turn == table.own:
                if refuse_once and table.phase == "playing":
                    refuse_once = False
                    stranger = next(c for c in range(54) if c not in table.hand)
                    result, _ = self.client.ask(play_req, play_body(self.uid, [stranger]))
                    self.assertEqual(result, refused_play)
                    self.assertEqual(self.client.pushes, [])
                    continue
                self.assert_ok(self.client.ask(*table.move()), 0)
            result = table.take(*self.push())
            if result is not None:
                return result, table
        self.fail("the %s did not end" % unit)

    def restart_with_store(self):
        """Stops the peer of setUp and starts one (start_peer) on a new account store of the web service with a
        user registered in it, who becomes self.uid; answers the store's path and the user."""
        self.client.close()
        self.peer.stop()
        store_path = os.path.join(self.scratch, "accounts.json")
        user = account_store.AccountStore(store_path).register(lambda n: 5000 + n)
        self.uid = user["UserID"]
        self.start_peer("--accounts", store_path)
        return store_path, user


def play_body(uid, cards):
    """A play request of the cards with their classification."""
    return records.ints(uid, 0, 0, 0, 0, 0, 0) + records.unite(cards)[:16] + records.ints(*cards)


def kept_account(store_path, user):
    """The account the store at store_path keeps of the user."""
    with open(store_path, encoding="utf-8") as fh:
        return json.load(fh)["accounts"][user["AccountName"]]


def seed_bodies(case, script, prefix):
    """Runs the peer script with --seeds into a scratch folder whose name begins with prefix (removed after) and
    answers {file name without ".bin": body}; every file's id and result must be the ones its name says."""
    scratch = tempfile.mkdtemp(prefix=prefix)
    try:
        subprocess.run([sys.executable, os.path.join(HERE, script), "--seeds", scratch], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        seen = {}
        for name in sorted(os.listdir(scratch)):
            with open(os.path.join(scratch, name), "rb") as fh:
                data = fh.read()
            ident, result = struct.unpack_from("<ii", data)
            kind, file_id, file_result = name.split("_")[:3]
            case.assertEqual((ident, result), (int(file_id), int(file_result)), name)
            seen[name[:-4]] = data[8:]
        return seen
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
