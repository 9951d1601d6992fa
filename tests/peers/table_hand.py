"""One hand at a three-seat table as a mode peer's serve mode plays it: the deal, the bidding and the
plays, judged by card_rules, with the pushes each step sends.

The turn goes from chair c to (c + 2) % 3. Bidding: each chair bids once, from the first bidder on; a
bid must be above the highest so far (1..3), and 3 ends the bidding at once; the highest bidder is the
banker; when all three pass, the last of them takes the banker with 1. The banker takes the three
bottom cards and leads. The seats a peer plays itself bid one more than the highest bid when they
hold a joker or two twos, else pass; they play card_rules.smallest_beating.

A hand with robbing (the League's, and Versus'): when the bidding ends, every other chair that did not
pass may rob the banker, one after another in turn order from the banker's next chair: the end of
bidding says so (status STATUS_ROBBING, the first robber), each decision is a rob push, and the last
one (next -1) is followed by the end of robbing. A rob takes the banker and doubles the multiplier;
the seats a peer plays itself decline. The banker takes the bottom cards when the robbing ends; when
no chair may rob, the end of bidding carries the caller's status and the play begins at once, as it
does after the end of robbing.

Every step answers (error, pushes): error None and the pushes (id, body) to send, or an error text
and no pushes (the hand is unchanged).

TablePeer is the serve mode's side of such a table that the League and Versus share: the seats' spaced
moves and the player's bids, robs, plays, passes and notes.
"""
import card_rules
import records

from records import PUSH_BID, PUSH_BID_END, PUSH_PASS, PUSH_PLAY, PUSH_ROB, PUSH_ROB_END

DEAL, BIDDING, BID_OVER, ROBBING, PLAYING, OVER = "deal", "bidding", "bid over", "robbing", "playing", "over"
STATUS_ROBBING = records.STATUS_ROBBING
HAND_CARDS, BOTTOM_CARDS = 17, 3


def next_chair(chair):
    return (chair + 2) % 3


class Hand:
    def __init__(self, rng, uids, first_bidder, finish_status, robbing=False):
        deck = list(range(card_rules.CARD_IDS))
        rng.shuffle(deck)
        self.hands = [deck[HAND_CARDS * c:HAND_CARDS * (c + 1)] for c in range(3)]
        self.bottom = deck[3 * HAND_CARDS:]
        self.uids = list(uids)
        self.first_bidder = first_bidder
        self.finish_status = finish_status  # of the end-of-bidding push (without robbing after it)
        self.robbing = robbing
        self.passed = set()  # the chairs that passed in the bidding
        self.robbers = []  # the chairs still to decide whether they rob, in order
        self.robs = 0
        self.plays = [0, 0, 0]  # plays made by chair (a spring: one side made none)
        self.phase = DEAL
        self.turn = first_bidder
        self.bids_made = 0
        self.highest, self.highest_chair = 0, -1
        self.banker, self.bid = -1, 0
        self.bombs = 0
        self.standing, self.standing_chair = card_rules.NO_PLAY, -1
        self.winner = -1

    def chair_of(self, uid):
        return self.uids.index(uid) if uid in self.uids else -1

    def left(self, chair):
        """The chair's cards as a -1 padded block of 20."""
        return self.hands[chair] + [-1] * (20 - len(self.hands[chair]))

    # Bidding.
    def start_bidding(self):
        if self.phase == DEAL:
            self.phase = BIDDING

    def seat_bid(self, chair):
        """The simple rule's bid for the chair: 0 is a pass."""
        hand = self.hands[chair]
        strong = any(c >= card_rules.SMALL_JOKER for c in hand) or sum(card_rules.face(c) == 1 for c in hand) >= 2
        return min(self.highest + 1, 3) if strong else 0

    def bid_by(self, chair, points):
        if self.phase != BIDDING:
            return "no bidding now", []
        if chair != self.turn:
            return "chair %d bids out of turn (turn of %d)" % (chair, self.turn), []
        if points and not self.highest < points <= 3:
            return "a bid of %d on %d" % (points, self.highest), []
        self.bids_made += 1
        if points:
            self.highest, self.highest_chair = points, chair
        else:
            self.passed.add(chair)
        done = points == 3 or self.bids_made == 3
        pushes = []
        if done:
            if self.highest_chair < 0:
                self.highest, self.highest_chair = 1, chair  # all passed: the last takes it with 1
            self.banker, self.bid = self.highest_chair, self.highest
            self.turn = self.banker
            self.phase = BID_OVER
            if self.robbing:
                order = [next_chair(self.banker), next_chair(next_chair(self.banker))]
                self.robbers = [c for c in order if c not in self.passed]
        else:
            self.turn = next_chair(chair)
        pushes.append((PUSH_BID, records.BID.pack(uid=self.uids[chair], **{"pass": 0 if points else 1},
                                                 score=self.highest, next=-1 if done else self.turn)))
        if done:
            status, current = self.finish_status, self.banker
            if self.robbers:
                status, current = STATUS_ROBBING, self.robbers[0]
                self.phase, self.turn = ROBBING, current
            else:
                self.hands[self.banker] += self.bottom
            pushes.append((PUSH_BID_END, records.BID_END.pack(banker=self.banker, bid=self.bid, status=status,
                                                             current=current, bottom=self.bottom)))
            if self.robbing and not self.robbers:
                self.start_play()
        return None, pushes

    # Robbing.
    def multiple(self):
        return 2 ** self.robs

    def rob_by(self, chair, robs):
        """The chair's decision: robs (True) takes the banker and doubles the multiplier."""
        if self.phase != ROBBING:
            return "no robbing now", []
        if chair != self.turn:
            return "chair %d robs out of turn (turn of %d)" % (chair, self.turn), []
        self.robbers.pop(0)
        if robs:
            self.robs += 1
            self.banker = chair
        done = not self.robbers
        self.turn = -1 if done else self.robbers[0]
        pushes = [(PUSH_ROB, records.ROB.pack(uid=self.uids[chair], declined=0 if robs else 1,
                                              multiple=self.multiple(), next=self.turn))]
        if done:
            self.hands[self.banker] += self.bottom
            self.phase = BID_OVER
            self.start_play()
            pushes.append((PUSH_ROB_END, records.ROB_END.pack(banker=self.banker, multiple=self.multiple(),
                                                             bottom=self.bottom)))
        return None, pushes

    # Play.
    def start_play(self):
        if self.phase == BID_OVER:
            self.phase = PLAYING
            self.turn = self.banker

    def leads(self, chair):
        return self.standing_chair in (-1, chair)

    def play_by(self, chair, ids):
        """A play of the ids in this order, pushed as they stand with the rules' classification."""
        if self.phase != PLAYING:
            return "no play now", []
        if chair != self.turn:
            return "chair %d plays out of turn (turn of %d)" % (chair, self.turn), []
        if len(set(ids)) != len(ids) or any(c not in self.hands[chair] for c in ids):
            return "cards %s are not all in the hand" % ids, []
        play = card_rules.classify(ids)
        if play is None:
            return "cards %s are no play" % ids, []
        new_round = self.leads(chair)
        if not new_round and not card_rules.beats(play, self.standing):
            return "%s does not beat %s" % (play, self.standing), []
        for c in ids:
            self.hands[chair].remove(c)
        if play.type in (card_rules.BOMB, card_rules.BOMB_2KING):
            self.bombs += 1
        self.plays[chair] += 1
        self.standing, self.standing_chair = play, chair
        if not self.hands[chair]:
            self.phase, self.winner, self.turn = OVER, chair, -1
        else:
            self.turn = next_chair(chair)
        return None, [(PUSH_PLAY, records.play_push(self.uids[chair], self.turn, 1 if new_round else 0, ids, play))]

    def pass_by(self, chair):
        if self.phase != PLAYING:
            return "no play now", []
        if chair != self.turn:
            return "chair %d passes out of turn (turn of %d)" % (chair, self.turn), []
        if self.leads(chair):
            return "chair %d leads and cannot pass" % chair, []
        self.turn = next_chair(chair)
        new_trick = self.turn == self.standing_chair
        if new_trick:
            self.standing, self.standing_chair = card_rules.NO_PLAY, -1
        return None, [(PUSH_PASS, records.PASS.pack(uid=self.uids[chair], next=self.turn, new=1 if new_trick else 0))]

    # The seats the peer plays.
    def seat_move(self, chair):
        """One move of the simple rule for the chair whose turn it is: a bid, a rob decision (never a rob), a
        play or a pass."""
        if self.phase == BIDDING:
            return self.bid_by(chair, self.seat_bid(chair))
        if self.phase == ROBBING:
            return self.rob_by(chair, False)
        if self.phase != PLAYING:
            return "no move now", []
        on = card_rules.NO_PLAY if self.leads(chair) else self.standing
        play = card_rules.smallest_beating(self.hands[chair], on)
        if play is None:
            return self.pass_by(chair)
        return self.play_by(chair, list(play.cards))

    def banker_won(self):
        return self.winner == self.banker

    def spring(self):
        """True when the winning side played out while the other side made no play beyond the banker's lead."""
        if self.phase != OVER:
            return False
        farmers = [c for c in range(3) if c != self.banker]
        if self.banker_won():
            return all(self.plays[c] == 0 for c in farmers)
        return self.plays[self.banker] == 1


class TablePeer:
    """What the serve modes with a room and a robbing table (the League's, Versus') do alike beside
    game_peer.ModeGame's hooks: the seats' spaced moves and the player's moves. A mode names the word its logs
    call a hand by (UNIT), the table's pause before the play (PLAY_START), its refused play's code (REFUSED_PLAY)
    and its coach record, and writes its own deal, snapshot and end of a hand (over_pushes)."""

    tick_seconds = 0.05
    UNIT = "hand"
    OTHER_SEAT_NOTES = ()  # notes that another seat's clock ran out

    def side_requests(self):
        return {self.W.CLIENT_NOTE: self.on_note}

    def after_request(self):
        self.drive()

    # The table.
    def coaches(self):
        a = self.account
        return [self.coach_record(a.uid, a.coach) if c == self.own and a.coach > 0
                else bytes(records.COACH.size) for c in range(3)]

    def abandon(self):
        if self.hand is not None:
            self.log("the %s is abandoned" % self.UNIT)
            self.hand = None

    def seat_move(self, chair):
        return self.hand.seat_move(chair)

    def drive(self):
        """The seats' moves that are due: all at once without a delay, else one per delay."""
        h = self.hand
        while h is not None and h is self.hand and h.turn not in (-1, self.own) and h.phase in (
                BIDDING, ROBBING, PLAYING):
            if self.delay > 0 and self.monotonic() < self.due:
                return
            before = h.phase
            error, pushes = self.seat_move(h.turn)
            if error:
                self.log("the seat's move failed: %s" % error)
                return
            self.space(before)
            self.send_all(pushes + self.end_if_over())
            self.kept.keep(self.account)

    def space(self, before):
        """When the next seat move may go: a delay after this one; with a delay, the play's first move waits
        for the table, which begins the play PLAY_START after the end of bidding or robbing."""
        h, wait = self.hand, self.delay
        if wait > 0 and h is not None and before in (BIDDING, ROBBING) and h.phase == PLAYING:
            wait = max(wait, self.PLAY_START)
        self.due = self.monotonic() + wait

    def send_all(self, pushes):
        if self.link is not None:
            for push_id, body in pushes:
                self.link.send(3, push_id, 0, body)

    def moved(self, error, pushes, code=None, before=None):
        if error:
            return self.refuse(error, code)
        self.space(before)
        return self.ok(None, pushes + self.end_if_over())

    def on_bid(self, body):
        if self.hand is None or records.int_at(body, 8) is None:
            return self.refuse("a bid without a %s or of a broken body" % self.UNIT)
        points = 0 if records.int_at(body, 4) else records.int_at(body, 8)
        before = self.hand.phase
        return self.moved(*self.hand.bid_by(self.own, points), before=before)

    def on_rob(self, body):
        if self.hand is None or body is None or len(body) < 5:
            return self.refuse("a rob without a %s or of a broken body" % self.UNIT)
        before = self.hand.phase
        return self.moved(*self.hand.rob_by(self.own, body[4] == 0), before=before)

    def on_play(self, body):
        got = records.read_play(body)
        if self.hand is None or got is None:
            return self.refuse("a play without a %s or of a broken body" % self.UNIT, self.REFUSED_PLAY)
        return self.moved(*self.hand.play_by(self.own, got[1]), code=self.REFUSED_PLAY)

    def on_pass(self, body):
        if self.hand is None:
            return self.refuse("a pass without a %s" % self.UNIT, self.REFUSED_PLAY)
        return self.moved(*self.hand.pass_by(self.own), code=self.REFUSED_PLAY)

    def on_note(self, link, body):
        sub, W = records.int_at(body, 4), self.W
        if sub in (W.NOTE_AUTO_ON, W.NOTE_AUTO_OFF):
            self.log("auto-play %s" % ("on" if sub == W.NOTE_AUTO_ON else "off"))
            link.send(3, W.PUSH_NOTE, 0, records.system_note(sub, records.ints(max(self.own, 0))))
        elif sub in self.OTHER_SEAT_NOTES:
            self.log("note %d: another seat's clock ran out" % sub)
        elif sub is not None:
            self.log("note %d" % sub)

    def end_if_over(self):
        h = self.hand
        if h is None or h.phase != OVER:
            return []
        return self.over_pushes()


# The seed files' table: what the League's and Versus' seeds (league_seeds.py, versus_seeds.py) take alike.
def robbed_hand(g):
    """Deals until the bidding leaves the player of the serve mode g a rob, which he takes; answers the pushes
    of the bidding and the robbing, and the snapshot of the hand while it is robbed."""
    for _ in range(200):
        g.deal()
        h, pushes = g.hand, []
        while h.phase == BIDDING:
            pushes += h.bid_by(h.turn, 1 if h.turn == g.own and h.highest == 0 else h.seat_bid(h.turn))[1]
        if h.phase != ROBBING or g.own not in h.robbers:
            continue
        snapshot = g.snapshot()
        while h.phase == ROBBING:
            pushes += h.rob_by(h.turn, h.turn == g.own)[1]
        return pushes, snapshot
    raise AssertionError("no deal left the player a rob")


def play_out(h, pushes):
    """Plays the hand h to its end by the seats' rule, adding its pushes to pushes."""
    while h.phase != OVER:
        pushes += h.seat_move(h.turn)[1]


def table_seeds(pushes):
    """Seeds of the table's pushes from a whole hand's pushes: the first of each kind, the last play and an end
    of bidding that goes straight to the play."""
    names = {PUSH_BID: "bid", PUSH_BID_END: "bid_end", PUSH_ROB: "rob", PUSH_ROB_END: "rob_end", PUSH_PLAY: "play",
             PUSH_PASS: "pass"}
    out = [("push", pid, 0, names[pid], next(body for p, body in pushes if p == pid)) for pid in sorted(names)]
    out.append(("push", PUSH_PLAY, 0, "play_last", next(body for p, body in reversed(pushes) if p == PUSH_PLAY)))
    out.append(("push", PUSH_BID_END, 0, "bid_end_playing",
                records.BID_END.pack(banker=0, bid=1, status=records.STATUS_PLAYING, current=0, bottom=[1, 2, 3])))
    return out
