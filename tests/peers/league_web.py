"""The League's answers of the test web service (web_service.py serves them) and the reset cards that both
the web service's goods not for sale and the League server's shop know.

The season's and the finished matches' rankings are fixed figures: club 3 (the club list's first, which
the club guide joins) ranks second, so that its row heads the lists and is shown again at its rank.
"""
import urllib.parse

WRITE_LOG = "/Other/WriteLog"

# The two rank-score reset cards: the shop's rows (goods not for sale) by the web service's names. The
# first is paid in diamonds, the second in medals; the League server sells them by "ID" and knows them by
# "GoodsCode".
RESET_CARDS = [
    {"ID": 601, "Name": "排位分重置卡", "Price": 20, "OriginPrice": 20, "PriceType": 1, "ImageUrl": "/img/601.png",
     "CountPerDay": -1, "PropType": 1, "PropLabel": 0, "Detail": "重置本场全国联赛排位分", "Value": 1,
     "GoodsCode": 1},
    {"ID": 602, "Name": "高级重置卡", "Price": 30, "OriginPrice": 30, "PriceType": 3, "ImageUrl": "/img/602.png",
     "CountPerDay": -1, "PropType": 1, "PropLabel": 0, "Detail": "重置本场全国联赛排位分", "Value": 1,
     "GoodsCode": 2},
]

# The clubs are the web service's own (its club list's ids and names).
CLUBS = [(1, "上海俱乐部", 52, 30, 1500, 1), (3, "北京俱乐部", 40, 25, 1200, 0), (10, "广东俱乐部", 33, 20, 800, -1)]
USERS = [("雀神", 1, 3, 12, 980), ("牌王", 3, 5, 10, 760), ("新手", 10, 7, 4, 120)]
# The season's reward table: rank bound, points, gold, medals, worth, phone credit, diamonds.
SEASON_REWARDS = [(1, 500, 50000, 100, 1000, 100, 200), (3, 300, 30000, 50, 500, 50, 100),
                  (10, 100, 10000, 20, 200, 0, 50), (50, 50, 5000, 10, 100, 0, 10)]
MATCH_USERS = [("雀神", 1, 1180, (12, 103, 3, 1), (30, 3000, 20, 0, 50, 50, 20)),
               ("牌王", 3, 1090, (13, 104, 2, 0), (20, 2000, 10, 0, 30, 0, 10)),
               ("新手", 10, 980, (0, 0, 0, 0), (5, 500, 2, 0, 10, 0, 0))]


def award_config():
    return [{"Param": bound, "Point": points, "Gold": gold, "Medal": medals, "Price": worth, "TeleFee": credit,
             "Diamond": diamonds} for bound, points, gold, medals, worth, credit, diamonds in SEASON_REWARDS]


def club_rank(season=True):
    rows = []
    for rank, (club, _, members, joined, points, trend) in enumerate(CLUBS, 1):
        row = {"Rank": rank, "ClubID": club, "MemberCount": members, "JoinCount": joined, "ClubPoint": points}
        if season:
            row["Trend"] = trend
        rows.append(row)
    return rows


def user_rank():
    return [{"Rank": rank, "AvatarID": avatar, "NickName": name, "ClubID": club, "JoinMatchCount": matches,
             "Point": points} for rank, (name, club, avatar, matches, points) in enumerate(USERS, 1)]


def match_user_rank():
    rows = []
    for rank, (name, club, score, (coach, avatar, quality, rare), award) in enumerate(MATCH_USERS, 1):
        points, gold, medals, coach_quality, worth, credit, diamonds = award
        rows.append({"Rank": rank, "NickName": name, "ClubID": club, "Score": score,
                     "CoachInfo": {"CoachID": coach, "CoachAvatarID": avatar, "CoachQuarlity": quality,
                                   "CoachRare": rare},
                     "AwardBox": {"Prize": 1, "Point": points, "Gold": gold, "Medal": medals,
                                  "CoachTempQuarlity": coach_quality, "Price": worth, "TeleFee": credit,
                                  "Diamond": diamonds}})
    return rows


# The built-in answers ("Data") of the League's paths.
DEFAULTS = {
    "/League/GetLeagueAwardConfig": award_config(),
    "/League/GetLeagueClubRank": club_rank(),
    "/League/GetLeagueUserRank": user_rank(),
    "/League/GetMatchClubResultRank": club_rank(season=False),
    "/League/GetMatchUserResultRank": match_user_rank(),
    WRITE_LOG: 0,
}


def log_message(query):
    """The text of a log report: its "msg" value percent-decoded, GBK as the game sends it."""
    for pair in query.split("&") if query else []:
        key, _, value = pair.partition("=")
        if key == "msg":
            return urllib.parse.unquote_to_bytes(value.replace("+", " ")).decode("gbk", "replace")
    return ""
