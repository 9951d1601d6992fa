#!/usr/bin/python3
"""Seeded card sets with what the test servers' card rules (card_rules.py) make of them, for the client's rules
engine to be held against (tests/peers/PeerCardRulesTest.cpp): the servers must never refuse a play the table
offers, nor push a classification the table reads otherwise.

Usage: card_cases.py SEED DEALS
One line per case, ids comma-separated:
  C <ids> <type> <mask> <value>      the play the ids form (0 0 0: none)
  B <standing> <play> <0|1>          whether the play beats the standing play
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import card_rules as R  # noqa: E402

SIZES = {R.ABT_COUPLE: (3, 4), R.ABT_THREE: (2, 3), R.ABT_THREE_1: (2, 3), R.ABT_THREE_COUPLE: (2,), R.BOMB: (4,)}


def ids(cards):
    return ",".join(str(c) for c in cards)


def classified(cards):
    play = R.classify(cards)
    head = (play.type, play.mask, play.value) if play else (0, 0, 0)
    return "C %s %d %d %d" % ((ids(cards),) + head)


def plays_of(hand):
    """Every type's smallest play the hand holds, in each size a run type may have."""
    out = []
    for ptype in R.ORDER:
        for size in SIZES.get(ptype, (0,)):
            play = R.find(hand, ptype, R.NO_PLAY, size)
            if play is not None:
                out.append(play)
    return out


def cases(seed, deals):
    rng = random.Random(seed)
    for _ in range(deals):
        deck = list(range(R.CARD_IDS))
        rng.shuffle(deck)
        hands = [deck[:20], deck[20:37], deck[37:54]]
        found = [plays_of(hand) for hand in hands]
        for plays in found:
            for play in plays:
                yield classified(list(play.cards))
        for _ in range(6):  # sets the hands hold by chance: mostly no play
            hand = rng.choice(hands)
            yield classified(rng.sample(hand, rng.randint(1, min(8, len(hand)))))
        # Each hand's answer to the others' plays, and plays of the same type against each other.
        for k, plays in enumerate(found):
            for standing in plays:
                answer = R.smallest_beating(hands[(k + 1) % 3], standing)
                if answer is not None:
                    yield "B %s %s %d" % (ids(standing.cards), ids(answer.cards), R.beats(answer, standing))
                other = rng.choice(found[(k + 2) % 3] or [standing])
                yield "B %s %s %d" % (ids(standing.cards), ids(other.cards), R.beats(other, standing))


def main():
    seed, deals = int(sys.argv[1]), int(sys.argv[2])
    for line in cases(seed, deals):
        print(line)


if __name__ == "__main__":
    main()
