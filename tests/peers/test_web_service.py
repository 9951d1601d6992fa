#!/usr/bin/python3
# The test web service's League answers, its log reports, the coach's user and the reset cards among the goods
# not for sale, read as the game reads them.
import json
import os
import subprocess
import sys
import unittest
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))


class League(unittest.TestCase):
    def setUp(self):
        self.service = subprocess.Popen([sys.executable, os.path.join(HERE, "web_service.py")], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        line = self.service.stdout.readline()
        self.assertTrue(line.startswith("PORT "), line)
        self.base = "http://127.0.0.1:%d" % int(line.split()[1])

    def tearDown(self):
        self.service.stdin.close()
        self.service.wait(10)
        self.service.stdout.close()

    def command(self, **order):
        self.service.stdin.write(json.dumps(order) + "\n")
        self.service.stdin.flush()
        return json.loads(self.service.stdout.readline())

    def data(self, target):
        with urllib.request.urlopen(self.base + target, timeout=5) as r:
            reply = json.loads(r.read())
        self.assertEqual(reply["Success"], 1, reply)
        return reply["Data"]

    def test_the_league_lists_carry_what_the_game_reads(self):
        keys = {
            "/League/GetLeagueAwardConfig": {"Param", "Point", "Gold", "Medal", "Price", "TeleFee", "Diamond"},
            "/League/GetLeagueClubRank": {"Rank", "ClubID", "MemberCount", "JoinCount", "ClubPoint", "Trend"},
            "/League/GetLeagueUserRank?sign=s&top=100": {"Rank", "AvatarID", "NickName", "ClubID", "JoinMatchCount",
                                                         "Point"},
            "/League/GetMatchClubResultRank?matchID=3": {"Rank", "ClubID", "MemberCount", "JoinCount", "ClubPoint"},
            "/League/GetMatchUserResultRank?sign=s&matchID=3&top=100": {"Rank", "NickName", "ClubID", "Score",
                                                                        "CoachInfo", "AwardBox"},
        }
        for target, fields in keys.items():
            with self.subTest(target=target):
                rows = self.data(target)
                self.assertIsInstance(rows, list)
                self.assertGreaterEqual(len(rows), 3)
                for row in rows:
                    self.assertLessEqual(fields, set(row))
                    self.assertTrue(all(isinstance(row[k], (int, dict)) or k == "NickName" for k in fields))
        # The club guide's club (3) is ranked, not first: it heads the game's list and is shown at its rank.
        clubs = [row["ClubID"] for row in self.data("/League/GetMatchClubResultRank?matchID=3")]
        self.assertIn(3, clubs[1:])
        for row in self.data("/League/GetMatchUserResultRank?sign=s&matchID=3&top=100"):
            self.assertLessEqual({"CoachID", "CoachAvatarID", "CoachQuarlity", "CoachRare"}, set(row["CoachInfo"]))
            self.assertLessEqual({"Prize", "Point", "Gold", "Medal", "CoachTempQuarlity", "Price", "TeleFee",
                                  "Diamond"}, set(row["AwardBox"]))
        bounds = [row["Param"] for row in self.data("/League/GetLeagueAwardConfig")]
        self.assertEqual(bounds, sorted(bounds))

    def test_a_log_report_is_kept_decoded(self):
        text = "联赛派奖(room), UserID=1001, nRequestID=800090"
        self.assertEqual(self.data("/Other/WriteLog?msg=" + urllib.parse.quote(text.encode("gbk"))), 0)
        self.assertEqual(self.command(cmd="hits", path="/Other/WriteLog"), {"hits": 1})
        self.assertEqual(self.command(cmd="requests")["logs"], [text])
        self.command(cmd="reset")
        self.assertEqual(self.command(cmd="requests"), {"requests": []})  # no reports: the answer as it always was

    def test_the_coach_names_its_user(self):
        coach = self.data("/Coach/GetCoachInfo?sign=s&coachID=5")
        self.assertEqual((coach["UserID"], coach["CoachID"]), (1001, 5))
        self.assertNotIn("UserID", self.data("/Coach/GetCoachList?sign=s")[0])

    def test_the_reset_cards_are_goods_not_for_sale(self):
        goods = self.data("/Other/GetGlobalParam")["NoShowPropList"]
        by_code = {row["GoodsCode"]: row for row in goods}
        self.assertEqual(sorted(by_code), [1, 2, 9001])
        self.assertEqual(sorted(by_code[code]["PriceType"] for code in (1, 2)), [1, 3])  # diamonds, medals
        self.assertEqual(len({row["ID"] for row in goods}), 3)


if __name__ == "__main__":
    unittest.main()
