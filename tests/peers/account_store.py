"""The account store the test servers of a local try share: one file, so that a player meets one account
with one wealth in the hall and in every game server.

The web service makes the accounts (a registration, a login of a new name, a ticket or account sign it
does not know) and answers their user record and wealth from here; a game server reads an account's
wealth, level and stamina here when the player logs in to it and writes them back whenever it changes
them. Each access takes the file's lock for the whole read-change-write, so two servers never lose each
other's change. Without a store (the tests' scripted servers) every server keeps its own built-in figures.

The file is JSON: {"users": <the last user id given>, "registered": <registrations so far>,
"accounts": {<account name>: <account>}}, an account holding its names, ids and signs (below) and the
wealth in the web service's field names.
"""
import fcntl
import json
import os

# A new account's wealth: what the web service's user record has always said.
FIRST_WEALTH = {"Diamond": 100, "Gold": 2000, "Medal": 50, "Exp": 20, "Price": 600, "PriceID": 1, "LevelID": 3,
                "LevelName": "Level 3", "Stamina": 0}
WEALTH_FIELDS = ("Diamond", "Gold", "Medal", "Exp", "Price", "PriceID", "LevelID", "LevelName")
FIRST_USER_ID = 1000  # user ids count up from 1001
# A game server's wealth record by the web service's names (records.WEALTH's fields).
GAME_FIELDS = {"diamonds": "Diamond", "gold": "Gold", "medals": "Medal", "exp": "Exp", "worth": "Price",
               "level": "LevelID"}


def account_sign(account_id):
    """The sign a login answers (another text than the ticket, with characters a URL must escape)."""
    return "acct-sign-%d+/=" % account_id


def ticket(user_id):
    """The session ticket of a user record."""
    return "ticket-%d+/=" % user_id


class AccountStore:
    def __init__(self, path):
        self.path = path

    def _locked(self, write, change):
        # The lock lives on a file of its own beside the store, so that a reader never sees a half-written
        # store and the store itself can be replaced whole.
        with open(self.path + ".lock", "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX if write else fcntl.LOCK_SH)
            try:
                with open(self.path, encoding="utf-8") as fh:
                    data = json.load(fh)
            except FileNotFoundError:
                data = {}
            except ValueError as exc:
                raise SystemExit("the account store %s is not JSON: %s" % (self.path, exc))
            data.setdefault("users", FIRST_USER_ID)
            data.setdefault("registered", 0)
            data.setdefault("accounts", {})
            before = json.dumps(data, sort_keys=True) if write else None
            result = change(data)
            if write and json.dumps(data, sort_keys=True) != before:
                temporary = self.path + ".new"
                with open(temporary, "w", encoding="utf-8") as fh:
                    json.dump(data, fh, ensure_ascii=False, indent=1, sort_keys=True)
                os.replace(temporary, self.path)
            return result

    def read(self, look):
        """look(data) under the shared lock."""
        return self._locked(False, look)

    def change(self, change):
        """change(data) under the exclusive lock; the store is written back when it changed anything."""
        return self._locked(True, change)

    # What the web service asks. Each answers a copy of the account.
    @staticmethod
    def _make(data, name, account_id):
        data["users"] += 1
        user_id = data["users"]
        account = {"AccountName": name, "AccountID": account_id, "AccountSign": account_sign(account_id),
                   "UserID": user_id, "Sign": ticket(user_id), "NickName": "玩家%d" % user_id}
        account.update(FIRST_WEALTH)
        data["accounts"][name] = account
        return account

    def register(self, number_to_id):
        """A new numbered account "guest0001", ...; number_to_id(n) gives the account id of the n-th."""
        def change(data):
            data["registered"] += 1
            number = data["registered"]
            return dict(self._make(data, "guest%04d" % number, number_to_id(number)))
        return self.change(change)

    def by_name(self, name, new_id):
        """The account of the name, made on first use with the account id new_id(data)."""
        def change(data):
            account = data["accounts"].get(name)
            return dict(account if account else self._make(data, name, new_id(data)))
        return self.change(change)

    def by_field(self, field, value, fallback_name, new_id):
        """The account whose field holds the value; a value no account holds (a sign or ticket of an earlier
        run) is taken as the fallback account's, made on first use."""
        def change(data):
            for account in data["accounts"].values():
                if account.get(field) == value:
                    return dict(account)
            account = data["accounts"].get(fallback_name) or self._make(data, fallback_name, new_id(data))
            return dict(account)
        return self.change(change)

    # What a game server asks.
    def game_wealth(self, user_id):
        """(wealth in the game server's names, stamina) of the user, or None when no account has the id."""
        def look(data):
            for account in data["accounts"].values():
                if account.get("UserID") == user_id:
                    return ({name: account[field] for name, field in GAME_FIELDS.items()}, account["Stamina"])
            return None
        return self.read(look)

    def save_game_wealth(self, user_id, wealth, stamina):
        """Writes the game server's wealth and stamina into the user's account; False when there is none."""
        def change(data):
            for account in data["accounts"].values():
                if account.get("UserID") == user_id:
                    for name, field in GAME_FIELDS.items():
                        account[field] = wealth[name]
                    account["LevelName"] = "Level %d" % wealth["level"]
                    account["Stamina"] = stamina
                    return True
            return False
        return self.change(change)

    def nickname(self, user_id):
        """The user's nickname, or None when no account has the id."""
        def look(data):
            for account in data["accounts"].values():
                if account.get("UserID") == user_id:
                    return account.get("NickName")
            return None
        return self.read(look)

    def club(self, user_id):
        """The club the user joined through the web service, or None."""
        def look(data):
            for account in data["accounts"].values():
                if account.get("UserID") == user_id:
                    return account.get("ClubID") or None
            return None
        return self.read(look)


class Kept:
    """What a game server took from the store at a user's login, so that it writes back only what it changed
    afterwards. The account it keeps has `uid`, `wealth` (records.WEALTH's names) and `stamina`."""

    def __init__(self, store, log):
        self.store, self.log = store, log
        self.stored = None  # (wealth, stamina) as the store last had them for the user; None: not stored

    def take(self, account, stamina_too):
        """The account's wealth and level from the store, and its stamina when stamina_too is set."""
        self.stored = None
        got = self.store.game_wealth(account.uid) if self.store else None
        if got is None:
            if self.store:
                self.log("user %d has no account in the store: the server's own figures" % account.uid)
            return
        wealth, stamina = got
        account.wealth.update(wealth)
        if stamina_too:
            account.stamina = stamina
        self.stored = (dict(account.wealth), stamina)

    def keep(self, account):
        """Writes what changed of the user's wealth, level and stamina back to the store."""
        if self.stored is None or account is None or self.stored == (account.wealth, account.stamina):
            return
        if self.store.save_game_wealth(account.uid, account.wealth, account.stamina):
            self.stored = (dict(account.wealth), account.stamina)
        else:
            self.log("user %d left the account store" % account.uid)
            self.stored = None
