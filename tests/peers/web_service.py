#!/usr/bin/python3
"""Test web service of the lobby: every path the session's data services call, scriptable per test.

Usage:
  web_service.py [servers]                      for tests: listens on 127.0.0.1 with an ephemeral
                                                port, prints "PORT <n>" on stdout and then reads
                                                commands, one JSON object per line, from stdin;
                                                each is answered with one line on stdout. It ends
                                                when stdin closes (so with the test that started it).
  web_service.py --serve [--config FILE] [--accounts STORE] [--update-offer OFFER] [--first-recharge] [servers]
                                                for a local try: listens where the setting
                                                "web.service" of FILE points (an http address on
                                                127.0.0.1; port 0: a free port), prints "PORT <n>",
                                                logs each request on stderr, reads no stdin and runs
                                                until SIGINT or SIGTERM. FILE defaults to the one
                                                DDZ_CONFIG names, else assets/game.conf.
STORE: the account store it shares with the game servers of a local try (account_store.py; scripts/services
names one): the accounts, their user records and every wealth the answers carry come from there, each account
with its own user id and ticket. Without it the accounts are its own and every answer has its built-in figures.
OFFER: the version reply offers a self-update of this service's own download (by default it offers none):
"optional" or "forced", then any of ",patch" (a patch address too, serving the same bytes), ",wrong-md5" (an
"ApkMd5" that is not the package's), ",size=N" (N bytes, by default 3 MiB), ",held=K" (the download stops
after K bytes until released, see /dl/held). Example: --update-offer optional,patch
servers: --chat HOST:PORT --challenge HOST:PORT --compete HOST:PORT --league HOST:PORT, the game
servers the user record hands out ("ChatMobileServer", ...; by default 127.0.0.1:9001 to :9004);
an empty value leaves the field out of the record.

Commands:
  {"cmd": "script", "path": "/Coach/GetCoachList", ...}   answer that path as described below
  {"cmd": "reset"}                                        forget every script and every request
  {"cmd": "requests"}                                     the request targets so far, as a JSON list, and
                                                          "logs": the texts of the log reports, decoded (when
                                                          there were any)
  {"cmd": "hits", "path": "/dl/ok/100"}                   how many requests that path received
  {"cmd": "held", "then": "go"}                           releases the held downloads: "go" sends the rest,
                                                          "reset" resets them; it stays until "reset"
  {"cmd": "feedback"}                                     the messages "/Other/FeedBack" took, decoded, newest
                                                          first
Script fields (all optional): "mode" one of
  ok        the success envelope with "data" (default: the built-in answer of the path)
  fail      {"Success": -1, "MsgNo": msgno (default 7), "Message": message}
  ticket    the failure with MsgNo 1 (invalid session ticket)
  code      the failure with MsgNo 2 (a verification code is needed)
  empty     an empty body (status 200)
  garbage   a body that is not JSON
  status    status "status" (default 500) with "body" (default "server error")
  raw       status 200 with "body" sent as it stands, as JSON (a reply Python's json would not write)
  compress  the success envelope with Data packed: base64 of zlib of the GBK JSON text
and "delay_ms" (wait before answering), "data" (the payload), "tick" (the mail tick, top level),
"times" (the script applies to that many requests, then the built-in answer returns), and "offer" for
"/Other/CheckChannelVersion": {"status": 2 or 3, "size": N, "patch": bool, "md5": "right" or "wrong",
"held": K} builds the update offer of this service's own downloads as data (see update_offer).

The login paths: "/user/ValidateUserSign" and "/User/EnterGameByMobile" answer the user record,
whose "Sign" is the session ticket; "/Account/OneKeyRegisterNew" makes a new numbered account
("guest0001", ...) at each built-in answer, "/LogIn/LogInByMobileNew" logs any name in with any
password, both with the account's own "Sign" (the account sign, another text than the ticket);
"reset" forgets the accounts too. The club paths answer the club asked for ("clubID"); "/Club/AddClub" remembers
the club for the account (in STORE, else for the session ticket until "reset"), so that the user records that
follow carry it as "ClubID". "/Other/FeedBack" keeps each message ("content") and "/Other/GetFeedBackList"
answers the kept ones newest first ({"IsSelf": 1, "Content", "FeedTime"}); in serve mode the service answers
each with a short message of its own ("IsSelf": 0), so the conversation grows. "/Login/GetVeryfyImage" answers a 160 x 60 PNG (not the
envelope; the scripts "empty", "garbage", "status" and "delay_ms" apply to it).

Downloads (Range and HEAD aware), for the file download:
  /dl/ok/<n>[/name]        n bytes (i % 251); HEAD gives Content-Length; Range answers 206
  /dl/norange/<n>          ignores Range: always 200 with the whole body
  /dl/status/<code>        that status with a small error body (HEAD too)
  /dl/reset/<n>            sends the headers and half the body, then resets the connection
  /dl/slow/<n>/<ms>        sends the body in 64-byte pieces <ms> milliseconds apart
  /dl/nolength             HEAD without Content-Length
  /dl/flaky/<n>/<k>        the first k GET requests reset the connection, later ones behave as ok
  /dl/held/<n>/<k>[/name]  as ok, but stops after byte k until released ("held" command, or a request
                           of /dl/release/go or /dl/release/reset, which serve mode can take too)
  /dl/to?url=ADDRESS       a redirect (302) to ADDRESS
Pictures, for the image cache:
  /img/png                 a valid 2 x 3 PNG;  /img/garbage  bytes that are no picture;  /img/fail  404
Payments, answered as the payment web service and its SMS gateway would (no envelope):
  /cz/createtrade.aspx     the trade of the query's "paywaycode" ("alipaywapsecure", "unionbankwapsecure",
                           "sshellsmswapsecure"), {"data": {"result_code": 1, "order_no", "order_price" (the
                           query's price), "ext_info": the way's keys}}, numbered T000001, ...; another way is
                           refused. Scripts: "fail" refuses ("result_code", default 0, and "message" as
                           "result_msg"), "data" replaces the reply's "data" object; "empty", "garbage",
                           "status", "raw", "delay_ms" and "times" as for every path.
  /callback/wapsshellsms.aspx  the SMS payment's report: "ok"; "requests" lists it and, decoded, under
                           "sms_reports" (when there were any).
"""

import argparse
import base64
import functools
import hashlib
import json
import signal
import socket
import struct
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import account_store
import league_web
import peer_common

LOCK = threading.Lock()
SCRIPTS = {}
REQUESTS = []
HITS = {}
# The texts of the game's log reports ("/Other/WriteLog"), decoded, in the order they came.
LOGS = []
# The accounts the service made or logged in: name -> account id. Registered accounts are
# numbered from 5001, names that log in without a registration from 8001.
ACCOUNTS = {}
COUNTS = {"registered": 0, "other": 0}
# The game servers the user record hands out, in its field names; set from the arguments.
SERVERS = {"ChatMobileServer": "127.0.0.1:9001", "ChallengeMobileServer": "127.0.0.1:9002",
           "CompeteMobileServer": "127.0.0.1:9003", "LeagueMobileServer": "127.0.0.1:9004"}
SERVER_ARGUMENTS = {"chat": "ChatMobileServer", "challenge": "ChallengeMobileServer",
                    "compete": "CompeteMobileServer", "league": "LeagueMobileServer"}
CODE_PICTURE = "/Login/GetVeryfyImage"
# The shared account store of a local try (--accounts), or None.
STORE = None
# The account of a ticket or account sign no stored account holds (one of an earlier run).
FALLBACK_ACCOUNT = "acct01"
# The answers that carry the user's wealth (with the store: the account's).
WEALTH_PATHS = ("/User/GetUserWealth", "/Other/Signin", "/Mail/GetMailAward", "/Coach/IncreaseCapacity",
                "/Coach/UpgradeTalent", "/Coach/PowerCoach", "/Coach/JoinCoach", "/Coach/FireCoach", "/Club/AddClub",
                "/Prop/BuyProp")
# The payment web service's trade page and the SMS payment gateway's report page.
TRADE_PATH = "/cz/createtrade.aspx"
SMS_REPORT_PATH = "/callback/wapsshellsms.aspx"
# The SMS reports, each its query decoded, in the order they came; the trades numbered so far.
SMS_REPORTS = []
TRADES = {"count": 0}
# The serve mode logs every request on stderr, without these query values (passwords).
LOG_REQUESTS = False
SECRET_KEYS = ("pwd", "newPwd")
# This service's own address, for the update offer's download addresses; set once it listens.
SELF_ADDRESS = "http://127.0.0.1:0"
# The held downloads wait for this verdict ("go" or "reset"); None: they hold.
HELD = {"then": None}
HELD_CHANGED = threading.Condition(LOCK)
HOLD_LIMIT_S = 120  # a held download nobody releases ends by a reset
OFFER_SIZE = 3 * 1024 * 1024


def wealth(**extra):
    value = {"Diamond": 120, "Gold": 5000, "Medal": 300, "Price": 800, "PriceID": 2, "Exp": 40,
             "LevelID": 3, "LevelName": "Level 3"}
    value.update(extra)
    return value


TALENT = {"NeedGold": 100, "NeedLevel": 2, "TalentID": 11, "Star": 2, "MaxStar": 5, "TalentSort": 1, "Status": 0}


def coach(coach_id, quality=2, rare=1, flag=0, join_medal=50, **extra):
    value = {"CoachID": coach_id, "GameFlag": flag, "AvatarID": 101, "Quality": quality, "Rare": rare,
             "RpRecover": 10, "RpDouble": 20, "SellMedal": 30, "TotalLearnStar": 2, "BaseRpRecover": 5,
             "PowerRpRecover": 3, "QualityRpRecover": 2, "BaseRpDouble": 10, "PowerRpDouble": 6,
             "QualityRpDouble": 4, "PowerCount": 1, "PowerMedal": 40, "JoinMedal": join_medal,
             "CoachName": "教练%d" % coach_id, "CreateTime": "2015-03-01 10:00:00", "TalentList": [TALENT]}
    value.update(extra)
    return value


# The clubs of the club screens, club 3 first (the one the guide's tests join), more than the guide's list
# shows at once; names end in the word the screens take off; regions 1..35 of the guide's map.
CLUBS = [
    {"ClubID": 3, "Name": "北京俱乐部", "ProvinceID": "1", "MemberCount": 40, "Sort": 1, "LeaguePoint": 900,
     "LeagueRank": 2, "ClubLevel": 3, "Detail": "简介", "QQ": "123456"},
    {"ClubID": 1, "Name": "上海俱乐部", "ProvinceID": "3", "MemberCount": 38, "Sort": 2, "LeaguePoint": 950,
     "LeagueRank": 1, "ClubLevel": 1, "Detail": "浪奔浪流，欢迎加入！", "QQ": "223344"},
    {"ClubID": 10, "Name": "广东俱乐部", "ProvinceID": "10", "MemberCount": 35, "Sort": 3, "LeaguePoint": 820,
     "LeagueRank": 3, "ClubLevel": 2, "Detail": "每周六晚八点集合打联赛。", "QQ": "334455"},
    {"ClubID": 15, "Name": "四川俱乐部", "ProvinceID": "15", "MemberCount": 30, "Sort": 4, "LeaguePoint": 700,
     "LeagueRank": 4, "ClubLevel": 3, "Detail": "", "QQ": ""},
    {"ClubID": 18, "Name": "湖北俱乐部", "ProvinceID": "18", "MemberCount": 26, "Sort": 5, "LeaguePoint": 640,
     "LeagueRank": 5, "ClubLevel": 3, "Detail": "热干面管够。", "QQ": ""},
    {"ClubID": 6, "Name": "浙江俱乐部", "ProvinceID": "6", "MemberCount": 22, "Sort": 6, "LeaguePoint": 600,
     "LeagueRank": 6, "ClubLevel": 3, "Detail": "", "QQ": ""},
    {"ClubID": 25, "Name": "辽宁俱乐部", "ProvinceID": "25", "MemberCount": 18, "Sort": 7, "LeaguePoint": 520,
     "LeagueRank": 7, "ClubLevel": 3, "Detail": "", "QQ": ""},
    {"ClubID": 32, "Name": "新疆俱乐部", "ProvinceID": "32", "MemberCount": 12, "Sort": 8, "LeaguePoint": 410,
     "LeagueRank": 8, "ClubLevel": 3, "Detail": "", "QQ": ""},
]
# The members every club page lists: the user of the built-in record among them (second by league points),
# more than a page shows.
MEMBERS = [{"UserID": 1001 + k, "NickName": name, "LevelID": 3 + k % 5, "LeaguePoint": 205 if k == 0 else 30 + (k * 37) % 200,
            "Price": 600 + (k * 53) % 900, "IsOnline": 1 if k % 3 == 0 else 0}
           for k, name in enumerate(("玩家一", "雀神", "小李飞刀", "牌王", "快乐农夫", "地主大人", "春天", "阿甘",
                                     "天天向上", "大赢家", "无名", "老王"))]
# The club each session ticket joined, when the service keeps no account store.
JOINED = {}


def club_row(club):
    return {"ClubID": club["ClubID"], "Name": club["Name"], "ProvinceID": club["ProvinceID"],
            "Logo": "%d.jpg" % club["ClubID"], "MemberCount": club["MemberCount"], "IfAdd": 0, "Sort": club["Sort"]}


def club_of(query):
    wanted = query.get("clubID", "")
    return next((club for club in CLUBS if str(club["ClubID"]) == wanted), None)


def club_info(query):
    club = club_of(query) or CLUBS[0]
    return dict(club_row(club), IfAdd=1, **{key: club[key] for key in
                                            ("LeaguePoint", "LeagueRank", "ClubLevel", "Detail", "QQ")})


def club_members(query):
    """Sort type 1 by league points, any other by worth, highest first, numbered from 1."""
    key = "LeaguePoint" if query.get("sortType") == "1" else "Price"
    ordered = sorted(MEMBERS, key=lambda member: -member[key])
    return [dict(member, Index=k + 1, SelfSort=k + 1) for k, member in enumerate(ordered)]


def join_club(query):
    """Remembers the club for the session's account (in the store when there is one); answers the wealth."""
    club = club_of(query)
    sign = query.get("sign", "")
    data = wealth()
    if STORE is not None:
        kept = stored_account("Sign", sign)
        if club is not None:
            def change(store):
                for account in store["accounts"].values():
                    if account.get("UserID") == kept["UserID"]:
                        account["ClubID"] = club["ClubID"]
            STORE.change(change)
        data.update((field, kept[field]) for field in account_store.WEALTH_FIELDS)
    elif club is not None:
        with LOCK:
            JOINED[sign] = club["ClubID"]
    return data


def user_object(account_name="acct01"):
    user = {"Sign": "ticket-abc+/=", "UserID": 1001, "NickName": "玩家一", "AvatarID": 2, "GameStatus": 0,
            "TriggerStatus": 0, "LevelID": 3, "LevelName": "Level 3", "Diamond": 100, "Gold": 2000,
            "Medal": 50, "Exp": 20, "ClubID": 0, "Price": 600, "PriceID": 1, "IfSigninToday": 0,
            "AccountName": account_name}
    user["ClubID"] = JOINED.get(user["Sign"], 0)
    user.update((field, address) for field, address in SERVERS.items() if address)
    return user


account_sign = account_store.account_sign


def login_reply(account_id, name):
    return {"AccountID": account_id, "SourceUserID": account_id, "AccountName": name,
            "Sign": account_sign(account_id), "LoginIP": "127.0.0.1"}


def stored_user(account):
    """The user record of a stored account: its own ids, ticket, name and wealth."""
    user = user_object(account["AccountName"])
    user.update((field, account[field]) for field in ("Sign", "UserID", "NickName") + account_store.WEALTH_FIELDS)
    user["ClubID"] = account.get("ClubID", 0)
    return user


def other_id(data):
    """The account id of a name that logs in without a registration (from 8001)."""
    return 8001 + sum(1 for kept in data["accounts"].values() if kept["AccountID"] > 8000)


def stored_account(field, value):
    return STORE.by_field(field, value, FALLBACK_ACCOUNT, other_id)


def account(name):
    """The login reply of an account (made on first use); the caller holds LOCK."""
    if name not in ACCOUNTS:
        COUNTS["other"] += 1
        ACCOUNTS[name] = 8000 + COUNTS["other"]
    return login_reply(ACCOUNTS[name], name)


def register(query):
    if STORE is not None:
        made = STORE.register(lambda n: 5000 + n)
        number = made["AccountID"] - 5000
        reply = login_reply(made["AccountID"], made["AccountName"])
    else:
        with LOCK:
            COUNTS["registered"] += 1
            number = COUNTS["registered"]
            name = "guest%04d" % number
            ACCOUNTS[name] = 5000 + number
            reply = account(name)
    # Six to sixteen characters, not in the name and no common weak password, as the game asks.
    reply["Pwd"] = "k%05dq" % (number * 7919 % 100000)
    return reply


def log_in(query):
    name = query.get("username", "")
    if STORE is not None:
        kept = STORE.by_name(name, other_id)
        return login_reply(kept["AccountID"], name)
    with LOCK:
        return account(name)


def enter_game(query):
    sign = query.get("accountSign", "")
    if STORE is not None:
        return stored_user(stored_account("AccountSign", sign))
    with LOCK:
        names = [name for name, account_id in ACCOUNTS.items() if account_sign(account_id) == sign]
    return user_object(*names[:1])


# The lucky draw's goods in "/Prop/GetPropList", and the coach a draw of them gives.
DRAW_PROP_ID = "2"
DRAWN_COACH = coach(10, quality=4, rare=2, AvatarID=205, CoachName="幸运教练")
# The coach goods of that list, and the coach buying them gives (the one the list shows).
COACH_PROP_ID = "3"
SHOP_COACH = coach(11, quality=4, rare=2, AvatarID=104, CoachName="商店教练")


def coach_info(query):
    """The coach of "/Coach/GetCoachInfo", with the id of its user (the signed-in account's with the store)."""
    user_id = stored_account("Sign", query.get("sign", ""))["UserID"] if STORE is not None else 1001
    return dict(DEFAULTS["/Coach/GetCoachInfo"], UserID=user_id)


def validate_ticket(query):
    if STORE is not None:
        return stored_user(stored_account("Sign", query.get("sign", "")))
    return user_object()


def create_user(query):
    return enter_game(query) if STORE is not None else user_object()


# The customer-service conversation: every message "/Other/FeedBack" took (its content decoded), newest
# first as the list answers it; in serve mode each is followed by a short answer of the service. The times
# are the service's own, a minute apart from a fixed day, so that a photographed conversation is the same
# in every run.
FEEDBACK = []
FEEDBACK_TIME = "2015-03-01 12:00"
FEEDBACK_ANSWER = "客服已收到：%s"


def feedback_row(is_self, content, feed_time=FEEDBACK_TIME):
    return {"IsSelf": is_self, "Content": content, "FeedTime": feed_time}


def feed_back(query):
    content = query.get("content", "")
    with LOCK:
        stamp = "2015-03-01 %02d:%02d" % (12 + len(FEEDBACK) // 60, len(FEEDBACK) % 60)
        FEEDBACK.insert(0, feedback_row(1, content, stamp))
        if LOG_REQUESTS:
            FEEDBACK.insert(0, feedback_row(0, FEEDBACK_ANSWER % content[:20], stamp))
    return 0


def feedback_list(query):
    with LOCK:
        return list(FEEDBACK)


# Built-in answers that depend on the query or on what the service answered before.
ANSWERS = {
    "/user/ValidateUserSign": validate_ticket,
    "/User/EnterGameByMobile": enter_game,
    "/User/CreateUserByMobile": create_user,
    "/Account/OneKeyRegisterNew": register,
    "/LogIn/LogInByMobileNew": log_in,
    "/Account/UpdatePasswordByOneKeyUser": lambda query: {"AccountName": query.get("accountName", "")},
    "/Coach/GetCoachInfo": coach_info,
    "/Club/GetClubInfo": club_info,
    "/Club/GetClubMemberList": club_members,
    "/Club/AddClub": join_club,
    "/Other/FeedBack": feed_back,
    "/Other/GetFeedBackList": feedback_list,
}


def mail(mail_id, status=0):
    return {"ID": mail_id, "MailType": 1, "Title": "邮件%d" % mail_id, "Time": "2015-03-01",
            "Status": status, "SenderName": "系统", "UserAwardID": 7}


# Besides the two award mails: a plain notice and a phone credit, each with its own detail (mail_info).
MAIL_NOTICE = dict(mail(3), MailType=1, UserAwardID=0, Title="系统公告", Time="2015-02-27")
MAIL_PHONE_CREDIT = dict(mail(4), MailType=3, UserAwardID=0, Title="话费奖励", Time="2015-02-26")
MAIL_DETAILS = {
    "3": dict(MAIL_NOTICE, Detail="亲爱的玩家：\n欢迎来到斗地主！每天登录即可领取签到奖励，完成每日任务还能获得金币和经验。"
                              "\n祝您游戏愉快！", intDate=20150227, intTime=90000),
    "4": dict(MAIL_PHONE_CREDIT, Detail="恭喜您在联赛中获得话费奖励，请填写手机号码领取。", TeleFee=10,
              intDate=20150226, intTime=90000),
}


def mail_info(query):
    """The detail of the mail asked for: the notice and the phone credit have their own, any other mail the
    award mail's under its own id."""
    asked = query.get("mailID", "")
    if asked in MAIL_DETAILS:
        return MAIL_DETAILS[asked]
    detail = DEFAULTS["/Mail/GetUserMailInfo"]
    return dict(detail, ID=int(asked)) if asked.isdigit() else detail


ANSWERS["/Mail/GetUserMailInfo"] = mail_info


# The built-in answer ("Data") of every path of the lobby services.
DEFAULTS = {
    "/Other/CheckChannelVersion": {"UpdateStatus": 1},  # no update; tests that want one script it
    "/Other/GetGlobalParam": {
        "CoachConfig": {"PowerMaxCount": 5, "PowerRpDouble": 2, "PowerRpRecover": 3},
        "TalentList": [{"NeedGold": 100, "NeedLevel": 2, "ID": 11, "TalentName": "连击", "TalentType": 7,
                        "Detail": "detail", "DetailExp": "exp", "DetailExp2": "加{X}点",
                        "StarValue": [1, 2, 3, 4, 5]}],
        "PriceConfig": [{"ID": 1, "PriceMin": 0, "PriceMax": 999, "PriceRank": 0, "PriceTitle": "新手",
                         "AwardCondition": 0, "AwardPrice": 0, "Type": 1},
                        {"ID": 2, "PriceMin": 1000, "PriceMax": 4999, "PriceRank": 0, "PriceTitle": "富豪",
                         "AwardCondition": 0, "AwardPrice": 10, "Type": 1},
                        {"ID": 3, "PriceMin": 0, "PriceMax": 0, "PriceRank": 10, "PriceTitle": "大亨",
                         "AwardCondition": 0, "AwardPrice": 50, "Type": 2}],
        "LevelList": [{"ID": 3, "Exp": 100, "Salary": 10, "Medal": 1}, {"ID": 4, "Exp": 200, "Salary": 20, "Medal": 2},
                      {"ID": 5, "Exp": 300, "Salary": 30, "Medal": 3}],
        "SkillLevelList": [{"UnLockLevel": 4, "SkillID": 9}],
        "ClubList": [{"ClubID": club["ClubID"], "Name": club["Name"]} for club in CLUBS],
        "ActList": [{"ActTypeID": 1, "Title": "首充", "Content": "c", "BeginTime": "2015-01-01",
                     "EndTime": "2099-12-31", "IsStart": 1,
                     "AwardInfo": {"Diamond": 10, "Medal": 2, "Gold": 300, "Exp": 4, "Price": 5, "TeleFee": 0,
                                   "CoachInfo": {"CoachID": 77, "CoachRare": 2, "CoachQuarlity": 4,
                                                 "CoachAvatarID": 105}}}],
        "NoShowPropList": [{"ID": 501, "Name": "补给", "Price": 6, "OriginPrice": 8, "PriceType": 1,
                            "ImageUrl": "/img/501.png", "CountPerDay": 1, "PropType": 1, "PropLabel": 0,
                            "Detail": "d", "Value": 100, "GoodsCode": 9001}] + league_web.RESET_CARDS},
    "/User/GetUserAllInfo": {"FirstRechargeStatus": 0},
    "/Other/HeartBeatNew": 0,
    "/User/RandomNickName": {"NickName": "随机名"},
    "/User/UpdateNickName": 0,
    "/User/UpdateAvatarID": 0,
    "/User/GetRoleInfo": {"ClubID": 3, "ChallengeCount": 4, "ClearCount": 2, "TotalBout": 50, "WinRate": "52%",
                          "LgBout": 5, "LgWinRate": "40%", "Price": 900, "PriceID": 2, "PriceTitle": "富豪",
                          "LeftAvatarCount": 1, "LeftNameCount": 2},
    "/User/GetUserCupList": [{"CupID": 1, "CupName": "金杯", "CupDetail": "d", "Count": 1, "Price": 100},
                             {"CupID": 2, "CupName": "银杯", "CupDetail": "d", "Count": 0, "Price": 50}],
    "/User/GetUserWealth": wealth(),
    "/User/UpdateTriggerStatus": 0,
    "/Other/Signin": wealth(),
    "/Other/GetSigninPanel": {"LevelID": 3, "ContinueDay": 2, "IfSignToday": 0, "Salary": 100,
                              "ContinueAwardList": [{"AddDiamond": 1, "AddPrice": 2, "AddMedal": 3},
                                                    {"AddDiamond": 4, "AddPrice": 5, "AddMedal": 6}]},
    "/Mail/GetUserMailList": [mail(1), mail(2, 1), MAIL_NOTICE, MAIL_PHONE_CREDIT],
    "/Mail/GetMailTick": 0,
    "/Mail/GetUserMailInfo": dict(mail(1), Detail="正文", Diamond=1, Gold=2, Medal=3, Exp=4, Price=5, TeleFee=6,
                                  intDate=20150301, intTime=120000,
                                  CoachInfo={"CoachID": 9, "AvatarID": 102, "Quality": 3, "Rare": 1,
                                             "RpRecover": 1, "RpDouble": 2, "SellMedal": 3, "TotalLearnStar": 4,
                                             "CoachName": "邮件教练", "TalentList": [TALENT]}),
    "/Mail/GetMailAward": wealth(),
    "/Mail/GetMailTeleFee": 0,
    "/Mail/GetNoReadMailCount": {"Count": 4},
    # The day's task as a player meets it: a Challenge task with two rewards.
    "/Task/GetUserTask": {"TaskSortID": 3, "TaskName": "闯关", "TaskStory": "今天去挑战赛露一手吧!",
                          "TaskContent": "赢三局", "TaskValue": 3, "TaskSence": 1, "IfFastFinish": 1,
                          "FastFinishDiamond": 20, "Gold": 500, "Exp": 20, "CurValue": 1, "Status": 0},
    "/Coach/IncreaseCapacity": wealth(Capacity=12),
    "/Coach/GetCapacityInfo": {"IncreasePrice": 50, "Capacity": 10, "MaxCapacity": 30},
    "/Coach/UpgradeTalent": dict(TALENT, **wealth()),
    "/Coach/PowerCoach": dict(coach(5), **wealth()),
    "/Coach/JoinCoach": dict(coach(6, quality=3), **wealth()),
    "/Coach/GetCoachInfo": coach(5),
    "/Coach/FireCoach": wealth(),
    # Two of each lower quality for the list, three of Quality 3 for a merge and two legendary ones (the
    # second never strengthened) for a strengthening.
    "/Coach/GetCoachList": [coach(1), coach(2), coach(3, quality=3), coach(4, quality=3),
                            coach(5, quality=3, join_medal=40), coach(8, quality=5, AvatarID=201),
                            coach(9, quality=5, AvatarID=202, PowerCount=0, TotalLearnStar=1)],
    "/Club/GetClubList": [club_row(club) for club in CLUBS],
    # The answers of these depend on the query (ANSWERS); a script's data still goes first.
    "/Club/GetClubInfo": club_info({"clubID": "3"}),
    "/Club/GetClubMemberList": club_members({"sortType": "1"}),
    "/Club/AddClub": wealth(),
    "/Prop/GetPropList": [
        {"ID": 1, "Name": "金币", "Price": 10, "OriginPrice": 12, "PriceType": 1, "ImageUrl": "/img/1.png",
         "CountPerDay": 5, "PropType": 1, "PropLabel": 1, "Detail": "d", "Value": 1000, "FirstBuyRate": 0,
         "IfHasFirstRate": False},
        {"ID": 2, "Name": "抽奖", "Price": 40, "OriginPrice": 40, "PriceType": 3, "ImageUrl": "/img/2.png",
         "CountPerDay": -1, "PropType": 2, "PropLabel": 0, "Detail": "d", "Value": 1, "FirstBuyRate": 0,
         "IfHasFirstRate": False},
        {"ID": 3, "Name": "教练", "Price": 50, "OriginPrice": 60, "PriceType": 1, "ImageUrl": "http://cdn.example/3.png",
         "CountPerDay": 1, "PropType": 3, "PropLabel": 2, "Detail": "d", "Value": 1, "FirstBuyRate": 0,
         "IfHasFirstRate": False,
         "CoachTempResultInfo": {"AvatarID": 104, "CoachName": "商店教练", "Quality": 4, "Rare": 2, "RpRecover": 1,
                                 "RpDouble": 2, "SellMedal": 3, "TotalLearnStar": 0, "TalentList": [TALENT]}},
        {"ID": 4, "Name": "奖章", "Price": 5, "OriginPrice": 5, "PriceType": 1, "ImageUrl": "/img/4.png",
         "CountPerDay": 5, "PropType": 4, "PropLabel": 0, "Detail": "d", "Value": 70, "FirstBuyRate": 0,
         "IfHasFirstRate": False},
        {"ID": 5, "Name": "礼包", "Price": 30, "OriginPrice": 30, "PriceType": 1, "ImageUrl": "/img/5.png",
         "CountPerDay": 1, "PropType": 5, "PropLabel": 3, "Detail": "d", "Value": 1, "FirstBuyRate": 0,
         "IfHasFirstRate": False},
        {"ID": 6, "Name": "充值", "Price": 6, "OriginPrice": 6, "PriceType": 1, "ImageUrl": "/img/6.png",
         "CountPerDay": -1, "PropType": 100, "PropLabel": 0, "Detail": "d", "Value": 60, "FirstBuyRate": 100,
         "IfHasFirstRate": True}],
    # Any goods: the wealth. The lucky draw's goods (DRAW_PROP_ID) add the drawn coach, the coach goods
    # (COACH_PROP_ID) the coach bought (built_in).
    "/Prop/BuyProp": wealth(),
    "/League/GetStartMatchCount": {"Count": 0},
    **league_web.DEFAULTS,
    "/Other/GetPriceRank": [{"Rank": 1, "UserID": 7, "UserName": "首富", "ClubID": 3, "Price": 99999, "PriceID": 9},
                            {"Rank": 2, "UserID": 8, "UserName": "次富", "ClubID": 0, "Price": 8888, "PriceID": 8}],
}

# Top-level fields some replies carry besides the envelope (the mail list's change tick).
DEFAULT_TICK = {"/Mail/GetUserMailList": 5, "/Mail/GetMailTick": 5}


def png_bytes(width=2, height=3, pixel=lambda x, y: b"\xff\x00\x00\xff"):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(width)) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def code_picture(serial):
    """The verification picture, 160 x 60: slanted stripes whose colour changes with each request."""
    tint = (serial * 53) % 256
    def pixel(x, y):
        on = ((x + y // 2) // 10) % 2 == 0
        return bytes((tint, 90, 255 - tint, 255)) if on else b"\xf0\xf0\xf0\xff"
    return png_bytes(160, 60, pixel)


@functools.lru_cache(maxsize=8)
def file_bytes(n):
    return bytes(i % 251 for i in range(n))


def update_offer(status=2, size=OFFER_SIZE, patch=False, md5="right", held=None):
    """The version reply's data offering this service's own download as the new package."""
    where = "/dl/held/%d/%d" % (size, held) if held is not None else "/dl/ok/%d" % size
    right = hashlib.md5(file_bytes(size)).hexdigest()
    return {"UpdateStatus": status, "ChannelInfo": {
        "IfCanSelfUpdate": 1, "SelfUpdateUrl": SELF_ADDRESS + where + "/pkg.apk",
        "IfCanDiffUpdate": 1 if patch else 0, "DiffUpdateUrl": SELF_ADDRESS + where + "/pkg.patch" if patch else "",
        "UpdateLog": "新版本：更流畅的牌桌。", "ApkMd5": right if md5 == "right" else right[::-1]}}


def offer_option(text):
    """--update-offer: "optional" or "forced", then ",patch", ",wrong-md5", ",size=N", ",held=K"."""
    words = text.split(",")
    if words[0] not in ("optional", "forced"):
        raise SystemExit("--update-offer %s: starts with optional or forced" % text)
    offer = {"status": 2 if words[0] == "optional" else 3}
    for word in words[1:]:
        name, _, value = word.partition("=")
        if name == "patch" and not value:
            offer["patch"] = True
        elif name == "wrong-md5" and not value:
            offer["md5"] = "wrong"
        elif name in ("size", "held") and value.isdigit() and int(value) > 0:
            offer[name] = int(value)
        else:
            raise SystemExit("--update-offer %s: %s is not patch, wrong-md5, size=N or held=K" % (text, word))
    return offer


def release_held(then):
    with HELD_CHANGED:
        HELD["then"] = then
        HELD_CHANGED.notify_all()


def built_in(path, query):
    if path in ANSWERS:
        return ANSWERS[path](query)
    data = DEFAULTS.get(path, 0)
    if STORE is not None and path in WEALTH_PATHS:
        kept = stored_account("Sign", query.get("sign", ""))
        data = dict(data, **{field: kept[field] for field in account_store.WEALTH_FIELDS})
    if path == "/Prop/BuyProp" and query.get("propID", "") == DRAW_PROP_ID:
        data = dict(DRAWN_COACH, **data)
    if path == "/Prop/BuyProp" and query.get("propID", "") == COACH_PROP_ID:
        data = dict(SHOP_COACH, **data)
    return data


def envelope(script, path, query):
    mode = script.get("mode", "ok")
    tick = script.get("tick", DEFAULT_TICK.get(path))
    if mode == "fail":
        return {"Success": -1, "MsgNo": script.get("msgno", 7), "Message": script.get("message", "服务器忙")}
    if mode == "ticket":
        return {"Success": -1, "MsgNo": 1, "Message": script.get("message", "ticket invalid")}
    if mode == "code":
        return {"Success": -1, "MsgNo": 2, "Message": script.get("message", "verification code needed")}
    data = script["data"] if "data" in script else built_in(path, query)
    reply = {"Success": 1, "MsgNo": 0, "Message": script.get("message", ""), "Compress": 0, "Data": data}
    if mode == "compress":
        packed = zlib.compress(json.dumps(data, ensure_ascii=False).encode("gbk"))
        reply["Compress"] = 1
        reply["Data"] = base64.b64encode(packed).decode("ascii")
    if tick is not None:
        reply["Tick"] = tick
    return reply


def trade_ext_info(way, order_no, price):
    """The keys each payment plug-in needs, as the payment web service hands them out; None for another way."""
    if way == "alipaywapsecure":
        content = 'partner="p1"&seller_id="s1"&out_trade_no="%s"&subject="钻石"&total_fee="%s"' % (order_no, price)
        return {"res_client_content": urllib.parse.quote(content, safe=""), "res_client_sign": "c2lnbmVk+/=",
                "res_client_sign_type": "RSA"}
    if way == "unionbankwapsecure":
        return {"res_client_trade_no": "U" + order_no}
    if way == "sshellsmswapsecure":
        return {"res_client_trade_no": "S" + order_no, "res_client_app_key": "300008",
                "res_client_product_id": "30000801", "res_client_product_name": "钻石", "res_client_money": price,
                "res_client_service_tel": "4000000000", "res_client_game_name": "斗地主", "res_client_cp_name": "测试"}
    return None


def trade_reply(script, query):
    """The trade reply: a JSON object without the envelope."""
    if script.get("mode", "ok") == "fail":
        return {"data": {"result_code": script.get("result_code", 0),
                         "result_msg": script.get("message", "交易创建失败")}}
    if "data" in script:
        return {"data": script["data"]}
    way = query.get("paywaycode", "")
    with LOCK:
        TRADES["count"] += 1
        order_no = "T%06d" % TRADES["count"]
    price = query.get("price", "")
    ext = trade_ext_info(way, order_no, price)
    if ext is None:
        return {"data": {"result_code": 0, "result_msg": "不支持的支付方式"}}
    return {"data": {"result_code": 1, "result_msg": "", "order_no": order_no, "order_price": price, "ext_info": ext}}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # keep the test output quiet
        pass

    def send_body(self, code, body, content_type="application/json; charset=utf-8", headers=(), head_only=False):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if head_only:
            return
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def reset_connection(self):
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()
        self.close_connection = True

    def do_HEAD(self):
        self.handle_request(head_only=True)

    def do_GET(self):
        self.handle_request(head_only=False)

    def handle_request(self, head_only):
        url = urllib.parse.urlsplit(self.path)
        with LOCK:
            REQUESTS.append(("HEAD " if head_only else "") + self.path)
            HITS[url.path] = HITS.get(url.path, 0) + 1
            hits = HITS[url.path]
            if url.path == league_web.WRITE_LOG:
                LOGS.append(league_web.log_message(url.query))
            if url.path == SMS_REPORT_PATH:
                SMS_REPORTS.append(dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True, errors="replace")))
        if LOG_REQUESTS:
            log_request(("HEAD " if head_only else "GET ") + url.path, url.query)
            if url.path == league_web.WRITE_LOG:
                print("web: the game's log report: " + LOGS[-1], file=sys.stderr, flush=True)
        parts = [p for p in url.path.split("/") if p]
        try:
            if parts and parts[0] == "dl":
                return self.download(parts[1:], head_only, hits)
            if parts and parts[0] == "img":
                return self.picture(parts[1:])
            self.service(url.path, dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True,
                                                               errors="replace")), hits)
        except (ValueError, IndexError):
            self.send_body(400, "bad request", "text/plain")

    def service(self, path, query, hits):
        with LOCK:
            script = SCRIPTS.get(path)
            if script is not None and "times" in script:
                script["times"] -= 1
                if script["times"] <= 0:
                    del SCRIPTS[path]
        script = script or {}
        if script.get("delay_ms"):
            time.sleep(script["delay_ms"] / 1000.0)
        mode = script.get("mode", "ok")
        if path == CODE_PICTURE and mode == "ok":
            return self.send_body(200, code_picture(hits), "image/png")
        if (path not in DEFAULTS and path not in ANSWERS and path not in (TRADE_PATH, SMS_REPORT_PATH) and
                "data" not in script and mode == "ok"):
            return self.send_body(404, "no such path", "text/plain")
        if mode == "empty":
            return self.send_body(200, b"")
        if mode == "garbage":
            return self.send_body(200, "<html>not json", "text/html")
        if mode == "raw":
            return self.send_body(200, script.get("body", ""))
        if mode == "status":
            return self.send_body(script.get("status", 500), script.get("body", "server error"), "text/plain")
        if path == TRADE_PATH:
            return self.send_body(200, json.dumps(trade_reply(script, query), ensure_ascii=False))
        if path == SMS_REPORT_PATH:
            return self.send_body(200, "ok", "text/plain")
        self.send_body(200, json.dumps(envelope(script, path, query), ensure_ascii=False))

    def download(self, parts, head_only, hits):
        kind = parts[0]
        if kind == "release" and len(parts) == 2 and parts[1] in ("go", "reset"):
            release_held(parts[1])
            return self.send_body(200, "released", "text/plain", head_only=head_only)
        if kind == "to":
            target = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query).get("url", [""])[0]
            return self.send_body(302, "moved", "text/plain", [("Location", target)], head_only=head_only)
        if kind == "status":
            return self.send_body(int(parts[1]), "error page %s" % parts[1], "text/html", head_only=head_only)
        if kind == "nolength":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            if not head_only:
                self.wfile.write(b"0\r\n\r\n")
            return
        body = file_bytes(int(parts[1]))
        if head_only:
            return self.send_body(200, body, "application/octet-stream", head_only=True)
        if kind == "flaky":
            kind = "reset" if hits <= int(parts[2]) else "ok"
        if kind == "held":
            return self.held(body, int(parts[2]))
        start = 0
        ranged = self.headers.get("Range")
        if ranged and kind != "norange" and ranged.startswith("bytes="):
            start = int(ranged[6:].split("-")[0] or 0)
        if start > len(body):
            return self.send_body(416, "", "text/plain")
        code = 206 if start > 0 else 200
        headers = [("Content-Range", "bytes %d-%d/%d" % (start, len(body) - 1, len(body)))] if code == 206 else []
        piece = body[start:]
        if kind in ("ok", "norange"):
            return self.send_body(code, piece, "application/octet-stream", headers)
        if kind == "reset":
            self.send_response(code)
            self.send_header("Content-Length", str(len(piece)))
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(piece[: len(piece) // 2])
            self.wfile.flush()
            return self.reset_connection()
        if kind == "slow":
            pause = int(parts[2]) / 1000.0
            self.send_response(code)
            self.send_header("Content-Length", str(len(piece)))
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            try:
                for at in range(0, len(piece), 64):
                    self.wfile.write(piece[at:at + 64])
                    self.wfile.flush()
                    time.sleep(pause)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        self.send_body(404, "unknown download", "text/plain")

    def held(self, body, hold_at):
        """As ok (Range aware), but the bytes from hold_at on wait for the release."""
        ranged = self.headers.get("Range")
        start = int(ranged[6:].split("-")[0] or 0) if ranged and ranged.startswith("bytes=") else 0
        if start > len(body):
            return self.send_body(416, "", "text/plain")
        piece = body[start:]
        self.send_response(206 if start > 0 else 200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(piece)))
        if start > 0:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(body) - 1, len(body)))
        self.end_headers()
        first = max(0, hold_at - start)
        try:
            self.wfile.write(piece[:first])
            self.wfile.flush()
            with HELD_CHANGED:
                HELD_CHANGED.wait_for(lambda: HELD["then"] is not None, timeout=HOLD_LIMIT_S)
                then = HELD["then"]
            if then != "go":
                return self.reset_connection()
            self.wfile.write(piece[first:])
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def picture(self, parts):
        if parts == ["png"]:
            return self.send_body(200, png_bytes(), "image/png")
        if parts == ["garbage"]:
            return self.send_body(200, b"this is not a picture at all", "image/png")
        self.send_body(404, "no picture", "text/plain")


def log_request(what, query):
    """One line, the query as it came (percent-encoded), passwords masked."""
    shown = []
    for pair in query.split("&") if query else []:
        key = pair.split("=", 1)[0]
        shown.append(key + "=***" if urllib.parse.unquote(key) in SECRET_KEYS else pair)
    print("web: " + what + ("?" + "&".join(shown) if shown else ""), file=sys.stderr, flush=True)


def command(line):
    try:
        order = json.loads(line)
    except ValueError:
        return {"error": "not json"}
    cmd = order.get("cmd")
    with LOCK:
        if cmd == "script":
            path = order.pop("path")
            order.pop("cmd")
            if "offer" in order:
                order["data"] = update_offer(**order.pop("offer"))
            SCRIPTS[path] = order
            return {"ok": True}
        if cmd == "reset":
            SCRIPTS.clear()
            REQUESTS.clear()
            HITS.clear()
            LOGS.clear()
            SMS_REPORTS.clear()
            TRADES["count"] = 0
            ACCOUNTS.clear()
            JOINED.clear()
            FEEDBACK.clear()
            COUNTS.update(registered=0, other=0)
            HELD["then"] = None
            return {"ok": True}
        if cmd == "requests":
            answer = {"requests": list(REQUESTS)}
            if LOGS:
                answer["logs"] = list(LOGS)
            if SMS_REPORTS:
                answer["sms_reports"] = list(SMS_REPORTS)
            return answer
        if cmd == "hits":
            return {"hits": HITS.get(order.get("path"), 0)}
        if cmd == "held" and order.get("then") in ("go", "reset"):
            HELD["then"] = order["then"]
            HELD_CHANGED.notify_all()
            return {"ok": True}
        if cmd == "feedback":
            return {"feedback": [row["Content"] for row in FEEDBACK if row["IsSelf"] == 1]}
    return {"error": "unknown command"}


def first_recharge_campaign():
    """--first-recharge: the user has never recharged (the top bar shows its first-recharge button) and the
    campaign's activity reads as a real one: its text, and a reward of diamonds, gold and a rare coach."""
    DEFAULTS["/User/GetUserAllInfo"] = {"FirstRechargeStatus": -1}
    catalogue = DEFAULTS["/Other/GetGlobalParam"]
    catalogue["ActList"] = [{"ActTypeID": 1, "Title": "首充", "Content": "首次充值任意金额，即送钻石、金币和一位稀有教练！",
                             "BeginTime": "2015-01-01", "EndTime": "2099-12-31", "IsStart": 1,
                             "AwardInfo": {"Diamond": 100, "Medal": 0, "Gold": 30000, "Exp": 0, "Price": 0,
                                           "TeleFee": 0,
                                           "CoachInfo": {"CoachID": 77, "CoachRare": 2, "CoachQuarlity": 4,
                                                         "CoachAvatarID": 105}}}]


def parse_arguments():
    parser = argparse.ArgumentParser(description="Test web service of the lobby.", allow_abbrev=False)
    parser.add_argument("--serve", action="store_true")
    parser.add_argument("--config")
    parser.add_argument("--accounts", metavar="STORE")
    parser.add_argument("--update-offer", metavar="OFFER", type=offer_option)
    parser.add_argument("--first-recharge", action="store_true",
                        help="the player has never recharged and the first-recharge campaign runs")
    for name, field in SERVER_ARGUMENTS.items():
        parser.add_argument("--" + name, metavar="HOST:PORT", default=SERVERS[field])
    args = parser.parse_args()
    for name, field in SERVER_ARGUMENTS.items():
        SERVERS[field] = getattr(args, name)
    return args


def serve_address(config):
    """Host and port of the setting "web.service": plain http on this machine only."""
    value = peer_common.read_setting(config, "web.service")
    url = urllib.parse.urlsplit(value)
    if url.scheme != "http" or not url.hostname:
        raise SystemExit("web.service = %s: the test web service speaks plain http (http://127.0.0.1:PORT)"
                         % value)
    try:
        port = url.port if url.port is not None else 80
    except ValueError:
        raise SystemExit("web.service = %s: not a port" % value)
    return peer_common.split_address("%s:%d" % (url.hostname, port))


def main():
    global LOG_REQUESTS, STORE, SELF_ADDRESS
    args = parse_arguments()
    if args.accounts:
        STORE = account_store.AccountStore(args.accounts)
    host, port = serve_address(peer_common.config_path(args.config)) if args.serve else ("127.0.0.1", 0)
    if args.serve:
        peer_common.stop_on_signals()
    try:
        server = ThreadingHTTPServer((host, port), Handler)
    except OSError as exc:
        peer_common.bind_error("web service", host, port, exc)
    server.daemon_threads = True
    SELF_ADDRESS = "http://127.0.0.1:%d" % server.server_address[1]
    if args.update_offer:
        DEFAULTS["/Other/CheckChannelVersion"] = update_offer(**args.update_offer)
    if args.first_recharge:
        first_recharge_campaign()
    if args.serve:
        # A player trying the game meets a whole week of sign-in awards, as the real service sends; the tests'
        # default of two keeps the short list's edge in view.
        week = [(2, 0), (0, 5), (3, 0), (0, 10), (5, 0), (0, 20), (10, 0)]
        DEFAULTS["/Other/GetSigninPanel"] = dict(
            DEFAULTS["/Other/GetSigninPanel"],
            ContinueAwardList=[{"AddDiamond": d, "AddPrice": 0, "AddMedal": m} for d, m in week])
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    if args.serve:
        LOG_REQUESTS = True
        try:
            while True:
                signal.pause()
        except peer_common.Stop:
            pass
    else:
        for line in sys.stdin:  # ends when the test closes our stdin or dies
            if line.strip():
                print(json.dumps(command(line)), flush=True)
    server.shutdown()
    server.server_close()


if __name__ == "__main__":
    main()
