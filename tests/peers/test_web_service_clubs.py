#!/usr/bin/python3
# The test web service's clubs: the list the club screens show, each club's page, and a joined club that the
# account's later user records carry, with and without the shared account store.
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import urllib.request

SOURCE = os.path.normpath(os.environ.get("DDZ_SOURCE_DIR") or
                          os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SERVICE = os.path.join(SOURCE, "tests", "peers", "web_service.py")
CLUB_WORD = "俱乐部"
TICKET = "ticket-abc+/="


class Service:
    """web_service.py in its test role, on a free port."""

    def __init__(self, *args):
        self.proc = subprocess.Popen([sys.executable, SERVICE] + list(args), stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("PORT "):
            self.close()
            raise AssertionError("the web service did not start: %r" % line)
        self.port = int(line.split()[1])

    def get(self, path, **query):
        url = "http://127.0.0.1:%d%s?%s" % (self.port, path, urllib.parse.urlencode(query))
        with urllib.request.urlopen(url, timeout=10) as reply:
            envelope = json.loads(reply.read().decode("utf-8"))
        if envelope.get("Success") != 1:
            raise AssertionError("%s failed: %r" % (path, envelope))
        return envelope["Data"]

    def command(self, order):
        self.proc.stdin.write(json.dumps(order) + "\n")
        self.proc.stdin.flush()
        return json.loads(self.proc.stdout.readline())

    def close(self):
        if self.proc.stdin:
            self.proc.stdin.close()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()


class Clubs(unittest.TestCase):
    def setUp(self):
        self.service = Service()

    def tearDown(self):
        self.service.close()

    def test_the_list_is_longer_than_the_guide_shows_with_club_3_first(self):
        clubs = self.service.get("/Club/GetClubList", pageIndex=1, pageSize=100, sign=TICKET)
        self.assertGreater(len(clubs), 6)
        self.assertEqual(clubs[0]["ClubID"], 3)
        self.assertEqual(len({club["ClubID"] for club in clubs}), len(clubs))
        for club in clubs:
            self.assertTrue(club["Name"].endswith(CLUB_WORD), club["Name"])
            self.assertGreater(len(club["Name"]), len(CLUB_WORD))
            self.assertIn(int(club["ProvinceID"]), range(1, 36))
            self.assertIn(club["ClubID"], range(1, 36))  # each has a logo
        names = self.service.get("/Other/GetGlobalParam")["ClubList"]
        self.assertEqual({(c["ClubID"], c["Name"]) for c in names}, {(c["ClubID"], c["Name"]) for c in clubs})

    def test_a_page_answers_the_club_asked_for_and_members_by_the_sort_asked_for(self):
        for club_id in (3, 15):
            info = self.service.get("/Club/GetClubInfo", sign=TICKET, clubID=club_id)
            self.assertEqual(info["ClubID"], club_id)
            self.assertTrue(info["Name"].endswith(CLUB_WORD))
        self.assertEqual(self.service.get("/Club/GetClubInfo", sign=TICKET, clubID=15)["Detail"], "")
        for sort, key in (("1", "LeaguePoint"), ("2", "Price")):
            members = self.service.get("/Club/GetClubMemberList", sign=TICKET, clubID=3, sortType=sort,
                                       pageIndex=1, pageSize=100)
            self.assertGreater(len(members), 8)  # more than a page of rows
            self.assertEqual([m["Index"] for m in members], list(range(1, len(members) + 1)))
            self.assertEqual([m[key] for m in members], sorted((m[key] for m in members), reverse=True))
            self.assertIn(1001, [m["UserID"] for m in members])

    def test_a_joined_club_is_in_the_later_user_records_until_reset(self):
        self.assertEqual(self.service.get("/user/ValidateUserSign", sign=TICKET)["ClubID"], 0)
        self.service.get("/Club/AddClub", sign=TICKET, clubID=99)  # no such club: nothing is kept
        self.assertEqual(self.service.get("/user/ValidateUserSign", sign=TICKET)["ClubID"], 0)
        joined = self.service.get("/Club/AddClub", sign=TICKET, clubID=6)
        self.assertIn("Diamond", joined)  # the join answers the wealth, as before
        self.assertEqual(self.service.get("/user/ValidateUserSign", sign=TICKET)["ClubID"], 6)
        self.assertEqual(self.service.get("/User/EnterGameByMobile", accountSign="x")["ClubID"], 6)
        self.service.command({"cmd": "reset"})
        self.assertEqual(self.service.get("/user/ValidateUserSign", sign=TICKET)["ClubID"], 0)


class StoredClubs(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="ddz_clubs")
        self.store = os.path.join(self.folder, "accounts.json")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_the_store_keeps_the_club_of_each_account_for_later_logins(self):
        first = Service("--accounts", self.store)
        try:
            made = first.get("/Account/OneKeyRegisterNew")
            other = first.get("/Account/OneKeyRegisterNew")
            user = first.get("/User/EnterGameByMobile", accountSign=made["Sign"])
            self.assertEqual(user["ClubID"], 0)
            first.get("/Club/AddClub", sign=user["Sign"], clubID=3)
        finally:
            first.close()
        # A later run of the service on the same store: a later login.
        later = Service("--accounts", self.store)
        try:
            self.assertEqual(later.get("/User/EnterGameByMobile", accountSign=made["Sign"])["ClubID"], 3)
            self.assertEqual(later.get("/user/ValidateUserSign", sign=user["Sign"])["ClubID"], 3)
            self.assertEqual(later.get("/User/EnterGameByMobile", accountSign=other["Sign"])["ClubID"], 0)
        finally:
            later.close()


if __name__ == "__main__":
    unittest.main()
