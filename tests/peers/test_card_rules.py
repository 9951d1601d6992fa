#!/usr/bin/python3
# The test servers' card rules against the play table and its edge cases: classification, beating, the
# plays a seat picks, and the hand's display order.
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import card_rules as R  # noqa: E402
from card_rules import ids_of  # noqa: E402


def play(text):
    p = R.classify(ids_of(text))
    assert p is not None, text
    return p


class CardIds(unittest.TestCase):
    def test_faces_suits_and_ranks(self):
        # id, face index, suit, rank
        for card, face, suit, rank in [(0, 1, 0, 20), (1, 2, 0, 2), (12, 13, 0, 13), (13, 1, 1, 20), (25, 13, 1, 13),
                                       (51, 13, 3, 13), (52, 14, 4, 21), (53, 15, 4, 22), (-1, 0, None, None),
                                       (54 + 5, 6, 0, 6)]:
            with self.subTest(card=card):
                self.assertEqual(R.face(card), face)
                if suit is not None:
                    self.assertEqual(R.suit(card), suit)
                    self.assertEqual(R.rank(card), rank)

    def test_ids_of_hands_out_suits_in_turn(self):
        self.assertEqual(ids_of("3 3 10 2 A sj bj"), [1, 14, 8, 0, 12, 52, 53])
        with self.assertRaises(ValueError):
            ids_of("5 5 5 5 5")


class Classification(unittest.TestCase):
    # One row per play type of the table, then the edge cases: cards, type, key (None: no play).
    CASES = [
        ("5", R.SINGLE, 4), ("9 9", R.COUPLE, 8), ("K K K", R.THREE, 12),
        ("7 7 7 3", R.THREE_1, 60002), ("8 8 8 4 4", R.THREE_COUPLE, 70003),
        ("3 4 5 6 7", R.ABT_SINGLE, 102), ("3 4 5 6 7 8 9 10 J Q K A", R.ABT_SINGLE, 102),
        ("3 3 4 4 5 5", R.ABT_COUPLE, 3002), ("5 5 6 6 7 7 8 8", R.ABT_COUPLE, 4004),
        ("3 3 3 4 4 4", R.ABT_THREE, 2002), ("Q Q Q K K K A A A", R.ABT_THREE, 3011),
        ("3 3 3 4 4 4 5 6", R.ABT_THREE_1, 20209), ("3 3 3 4 4 4 5 5", R.ABT_THREE_1, 20208),
        ("3 3 3 4 4 4 5 5 6 6", R.ABT_THREE_COUPLE, 20209),
        ("7 7 7 7 sj 9", R.FOUR_2, 100629), ("7 7 7 7 3 3", R.FOUR_2, 100604),
        ("7 7 7 7 3 3 9 9", R.FOUR_2_COUPLE, 100610),
        ("8 8 8 8", R.BOMB, 7), ("sj bj", R.BOMB_2KING, 1),
        # edge cases
        ("sj", R.SINGLE, 21), ("2", R.SINGLE, 20), ("A", R.SINGLE, 13),
        ("2 2 2 5", R.THREE_1, 200004), ("10 J Q K A", R.ABT_SINGLE, 109), ("J Q K A 2", None, None),
        ("3 3 4 4", None, None), ("3 3 3 3 4 4 4 5", None, None), ("3 3 3 4 4 4 5 5 5 5", None, None),
        ("7 7 7 7 sj bj", None, None), ("7 7 7 7 9 9 9 9", None, None),
        # four triples in a run are a run of triples, not a plane with kickers
        ("3 3 3 4 4 4 5 5 5 6 6 6", R.ABT_THREE, 4002),
        # a plane whose triples could start at the three or the four: the smaller key
        ("3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 9", R.ABT_THREE_1, 40226),
        ("3 4", None, None),
    ]

    def test_the_play_table(self):
        for text, ptype, key in self.CASES:
            with self.subTest(cards=text):
                ids = ids_of(text)
                got = R.classify(ids)
                if ptype is None:
                    self.assertIsNone(got)
                    continue
                self.assertIsNotNone(got)
                self.assertEqual((got.type, got.value, got.count), (ptype, key, len(ids)))
                self.assertEqual(got.mask, R.MASKS[ptype])
                self.assertEqual(sorted(got.cards), sorted(ids))

    def test_masks(self):
        self.assertEqual(play("8 8 8 8").mask, 0x70176F)
        self.assertEqual(play("sj bj").mask, 0xF0176F)
        self.assertEqual(play("3 3 3 4 4 4 5 6").mask, 0x100000)
        self.assertEqual(play("sj bj").cards, (52, 53))

    def test_places_and_ids(self):
        self.assertIsNone(R.classify([-1, 5]))
        self.assertEqual(R.classify([5, -1]).type, R.SINGLE)
        self.assertIsNone(R.classify([54]))
        self.assertIsNone(R.classify([5, 18, 60]))
        self.assertIsNone(R.classify([]))
        self.assertEqual(R.classify([5, 18, -1]).type, R.COUPLE)

    def test_main_group_comes_first(self):
        self.assertEqual([R.card_text(c) for c in play("9 3 3 3").cards], ["3", "3", "3", "9"])
        self.assertEqual([R.card_text(c) for c in play("6 5 4 4 4 3 3 3").cards],
                         ["3", "3", "3", "4", "4", "4", "5", "6"])


class Beating(unittest.TestCase):
    def test_edge_cases(self):
        five, other_five = R.classify([4]), R.classify([17])
        cases = [
            (other_five, five, False),  # equal keys do not beat
            (play("4 5 6 7 8 9"), play("3 4 5 6 7"), False),  # different card counts
            (play("8 8 8 8"), play("3 3"), True),
            (play("8 8 8 8"), play("7 7 7 7"), True),
            (play("7 7 7 7"), play("8 8 8 8"), False),
            (play("sj bj"), play("8 8 8 8"), True),
            (play("8 8 8 8"), play("sj bj"), False),
            (play("sj bj"), play("sj bj"), False),
            (play("2"), play("A"), True),
            (play("4 4 4 3"), play("3 3 3 4 4"), False),  # another type without a bomb's mask
            (play("4 5 6 7 8"), play("3 4 5 6 7"), True),
            (play("9"), R.NO_PLAY, False),  # nothing beats an empty play
            (R.NO_PLAY, play("9"), False),
        ]
        for a, b, want in cases:
            with self.subTest(play=str(a), standing=str(b)):
                self.assertEqual(R.beats(a, b), want)


class Choices(unittest.TestCase):
    # hand, standing play (None: the seat leads), the faces played (None: pass)
    CASES = [
        ("K 5 3 2", None, "3"),
        ("3 5 5 9 K", "4", "5"),
        ("A A sj 3", "2", "sj"),
        ("10 10 J J 2 2", "9 9", "10 10"),
        ("8 8 8 3 4 4", "7 7 7 9", "8 8 8 3"),
        # a true single is kicked before one broken out of a pair
        ("9 9 9 3 3 5", "4 4 4 K", "9 9 9 5"),
        ("4 5 6 7 8 9", "3 4 5 6 7", "4 5 6 7 8"),
        ("4 5 6 7 8 K", "3 4 5 6 7 8", None),
        ("7 7 7 7 3", "bj", "7 7 7 7"),
        ("Q Q Q", "J J J", "Q Q Q"),
        ("9 9 9 9 5", "8 8 8 8", "9 9 9 9"),
        ("7 7 7 7 sj bj", "8 8 8 8", "sj bj"),
        ("7 7 7 7 2 2", "sj bj", None),
        ("5 5 6 6 7 7 8 8", "3 3 4 4 5 5", "5 5 6 6 7 7"),
        ("4 4 4 5 5 5 9 K 2", "3 3 3 4 4 4 5 6", "4 4 4 5 5 5 9 K"),
        # with a four of a kind in the hand no plane with kickers is formed: the bomb beats
        ("4 4 4 5 5 5 9 K 8 8 8 8", "3 3 3 4 4 4 5 6", "8 8 8 8"),
        ("9 9 9 9 3 4", "8 8 8 8 5 6", "9 9 9 9 3 4"),
        ("3 2", "A", "2"),
        ("3 4", "K K", None),
    ]

    def test_smallest_play_that_beats(self):
        for hand, standing, want in self.CASES:
            with self.subTest(hand=hand, standing=standing):
                on = R.NO_PLAY if standing is None else play(standing)
                got = R.smallest_beating(ids_of(hand), on)
                if want is None:
                    self.assertIsNone(got)
                    continue
                self.assertIsNotNone(got)
                self.assertEqual(sorted(R.card_text(c) for c in got.cards), sorted(want.split()))
                self.assertEqual(R.classify(list(got.cards)), got)  # what it plays reads back the same
                if standing is not None:
                    self.assertTrue(R.beats(got, on))

    def test_find_by_type_and_size(self):
        hand = ids_of("3 3 4 4 5 5 6 6 9 9 9 10 10 10")
        self.assertEqual(R.find(hand, R.ABT_COUPLE, size=4).value, 4002)
        self.assertIsNone(R.find(hand, R.ABT_COUPLE, size=5))
        self.assertEqual(R.find(hand, R.ABT_THREE, size=2).value, 2008)
        self.assertIsNone(R.find(hand, R.ABT_SINGLE))  # 3-6 is no straight
        self.assertEqual(R.find(ids_of("3 4 5 6 7 8 K"), R.ABT_SINGLE).count, 6)
        self.assertEqual(R.find(ids_of("3 4 5 6 7 8 K"), R.ABT_SINGLE, size=5).count, 5)
        self.assertIsNone(R.find([], R.SINGLE))

    def test_a_whole_deal_is_played_out_by_the_simple_rule(self):
        # Three seats play every card of a deal by the rule; each play beats the standing one.
        deck = list(range(54))
        hands = [sorted(deck[i::3][:17]) for i in range(3)]
        hands[0] += deck[51:]
        seat, standing, last, plays = 0, R.NO_PLAY, 0, 0
        while all(hands):
            p = R.smallest_beating(hands[seat], standing)
            if p is None:
                self.assertNotEqual(last, seat)
            else:
                self.assertTrue(not standing.type or R.beats(p, standing))
                for c in p.cards:
                    hands[seat].remove(c)
                standing, last, plays = p, seat, plays + 1
            seat = (seat + 2) % 3
            if p is None and seat == last:
                standing = R.NO_PLAY
            self.assertLess(plays, 60)
        self.assertGreater(plays, 0)


class HandOrder(unittest.TestCase):
    def test_display_order(self):
        self.assertEqual(R.sort_hand([0, 53, 12, 52, 1, -1]), [53, 52, 0, 12, 1, -1])
        self.assertEqual(R.sort_hand([1, -1, 14, 0, 13]), [13, -1, 0, 14, 1])


if __name__ == "__main__":
    unittest.main()
