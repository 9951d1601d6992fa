"""Card rules of the test game servers: card ids, play classification, beating and the plays a seat picks.

Written on its own, apart from the client's rules, so that a server judges the client's plays with a
second opinion. A card id is 0..53: suit = id // 13 (0..3), face index = id % 13 + 1 for the 52 suit
cards; 52 is the small joker and 53 the big joker (suit 4, face indexes 14 and 15). Face index 1 is the
two, 2 the three ... 13 the ace. The comparison rank puts the two above the ace: three .. ace = 2 .. 13,
two = 20, small joker = 21, big joker = 22.

A play is a `Play(type, mask, value, cards)`: one type bit, the mask of the types it may beat, the key
value (larger beats smaller within one type and card count) and its card ids in play order. `NO_PLAY`
(type 0) stands for "nothing to beat": the seat leads.

    classify(ids)                 -> Play, or None when the ids are no play
    beats(play, standing)         -> True when play beats the standing play
    find(hand, type, standing)    -> the smallest play of that type in the hand above the standing one
    smallest_beating(hand, play)  -> the same type and count with a higher key, else the smallest bomb,
                                     else the rocket; None: pass. Against NO_PLAY: lead(hand)
    lead(hand)                    -> the smallest single
    sort_hand(ids)                -> display order, strongest first (-1 entries keep their places)
    ids_of("3 3 4 10 J 2 sj bj")  -> ids for the faces, suits handed out in turn (for tests and scripts)
"""
import itertools
from collections import namedtuple

SMALL_JOKER = 52
BIG_JOKER = 53
CARD_IDS = 54
EMPTY = -1

SINGLE = 0x1
COUPLE = 0x2
THREE = 0x4
THREE_1 = 0x8
THREE_COUPLE = 0x20
ABT_SINGLE = 0x40
ABT_COUPLE = 0x100
ABT_THREE = 0x200
ABT_THREE_1 = 0x100000
ABT_THREE_COUPLE = 0x400
FOUR_2 = 0x200000
FOUR_2_COUPLE = 0x400000
BOMB = 0x1000
BOMB_2KING = 0x800000  # the rocket: both jokers
ALL_TYPES = 0xF0176F
BOMB_MASK = 0x70176F  # every type but the rocket

# Classification tries the types in this order; the first that reads the cards wins.
ORDER = (SINGLE, COUPLE, THREE, THREE_1, THREE_COUPLE, ABT_SINGLE, ABT_COUPLE, ABT_THREE, ABT_THREE_1,
         ABT_THREE_COUPLE, FOUR_2, FOUR_2_COUPLE, BOMB, BOMB_2KING)
MASKS = {t: t for t in ORDER}
MASKS[BOMB] = BOMB_MASK
MASKS[BOMB_2KING] = ALL_TYPES
NAMES = {SINGLE: "Single", COUPLE: "Couple", THREE: "Three", THREE_1: "Three_1", THREE_COUPLE: "Three_Couple",
         ABT_SINGLE: "ABT_Single", ABT_COUPLE: "ABT_Couple", ABT_THREE: "ABT_Three", ABT_THREE_1: "ABT_Three_1",
         ABT_THREE_COUPLE: "ABT_Three_Couple", FOUR_2: "Four_2", FOUR_2_COUPLE: "Four_2_Couple", BOMB: "Bomb",
         BOMB_2KING: "BOMB_2King"}
RUN_TYPES = (ABT_SINGLE, ABT_COUPLE, ABT_THREE, ABT_THREE_1, ABT_THREE_COUPLE)

TWO, THREE_FACE, ACE, SMALL_FACE, BIG_FACE = 1, 2, 13, 14, 15
FACE_SLOTS = 16
FACE_TEXT = {1: "2", 10: "J", 11: "Q", 12: "K", 13: "A", 14: "sj", 15: "bj"}


class Play(namedtuple("Play", "type mask value cards")):
    """One classified play; `cards` is a tuple of ids in play order (main group first)."""

    @property
    def count(self):
        return len(self.cards)

    def __str__(self):
        if not self.type:
            return "no play"
        return "%s %d [%s]" % (NAMES.get(self.type, hex(self.type)), self.value, " ".join(map(card_text, self.cards)))


NO_PLAY = Play(0, 0, 0, ())


def face(card):
    """Face index: 1 two, 2 three ... 13 ace, 14 small joker, 15 big joker; 0 for -1 (no card)."""
    card = int(card)
    if card < 0:
        return 0
    card %= CARD_IDS
    if card == SMALL_JOKER:
        return SMALL_FACE
    if card == BIG_JOKER:
        return BIG_FACE
    return card % 13 + 1


def suit(card):
    """0..3 for the suit cards, 4 for the jokers."""
    card = int(card) % CARD_IDS
    return 4 if card > 51 else card // 13


def face_rank(index):
    """Comparison rank of a face index: three .. ace = 2 .. 13, two 20, jokers 21 and 22."""
    if index == SMALL_FACE:
        return 21
    if index == BIG_FACE:
        return 22
    if index == TWO:
        return 20
    return index


def rank(card):
    return face_rank(face(card))


def card_text(card):
    f = face(card)
    if f == 0:
        return "-"
    return FACE_TEXT.get(f, str(f + 1))


def ids_of(text):
    """Ids for faces written as "3 3 10 J Q K A 2 sj bj"; each face takes the suits 0, 1, 2, 3 in turn."""
    by_text = {card_text(i): i for i in range(13)}
    used = {}
    out = []
    for word in text.split():
        word = word.upper() if word.lower() not in ("sj", "bj") else word.lower()
        if word == "sj":
            out.append(SMALL_JOKER)
            continue
        if word == "bj":
            out.append(BIG_JOKER)
            continue
        if word not in by_text:
            raise ValueError("no face %r" % word)
        k = used.get(word, 0)
        if k > 3:
            raise ValueError("a fifth %s" % word)
        used[word] = k + 1
        out.append(by_text[word] + 13 * k)
    return out


def _cards(hand):
    """The ids of a hand up to its first empty place."""
    out = []
    for c in hand:
        c = int(c)
        if c < 0:
            break
        out.append(c)
    return out


def _histogram(cards):
    h = [0] * FACE_SLOTS
    for c in cards:
        if 0 <= c < CARD_IDS:
            h[face(c)] += 1
    return h


def _take(scratch, f, k):
    """k ids of face f from scratch, the first in hand order, removed there; ascending by id."""
    got = []
    for i, c in enumerate(scratch):
        if len(got) == k:
            break
        if c >= 0 and face(c) == f:
            got.append(c)
            scratch[i] = EMPTY
    return sorted(got)


def _play(ptype, value, cards):
    return Play(ptype, MASKS[ptype], value, tuple(cards))


def _by_face(scratch):
    """The remaining ids listed by face index, ascending, hand order inside a face."""
    return sorted((c for c in scratch if c >= 0), key=face)


def _first_smallest(candidates):
    """The candidate (key, ...) with the smallest key, the first met on equal keys."""
    best = None
    for cand in candidates:
        if best is None or cand[0] < best[0]:
            best = cand
    return best


def _masks(m, n):
    """Every choice of n of m list places, in increasing order of a bit mask over the list (bit 0 = the
    first place): on equal keys the choice met first in that order is kept."""
    return sorted(itertools.combinations(range(m), n), key=lambda chosen: sum(1 << i for i in chosen))


# The finders: each answers the smallest play of its type above `beat` (a key value), or None.

def _find_single(cards, beat):
    best = None
    for c in cards:
        if not 0 <= c < CARD_IDS:
            continue
        r = rank(c)
        if r > beat and (best is None or r < rank(best)):
            best = c
    return None if best is None else _play(SINGLE, rank(best), [best])


def _same_face(h, need, beat):
    """The face holding at least `need` cards whose rank (plus the long-bomb bonus) is the smallest
    above beat."""
    bonus = need * 10000 - 40000 if need > 4 else 0
    best = None
    for f in range(FACE_SLOTS):
        if h[f] > 0 and h[f] >= need and face_rank(f) + bonus > beat:
            if best is None or face_rank(f) < face_rank(best):
                best = f
    return best


def _find_group(cards, ptype, need, beat):
    h = _histogram(cards)
    f = _same_face(h, need, beat)
    if f is None:
        return None
    return _play(ptype, face_rank(f), _take(list(cards), f, need))


def _find_triple_with(cards, ptype, kick, beat):
    h = _histogram(cards)
    for exact in (True, False):  # a true single or pair is kicked before one broken out of a group
        found = _first_smallest(
            (10000 * face_rank(m) + face_rank(k), m, k)
            for m in range(FACE_SLOTS) if h[m] >= 3
            for k in range(FACE_SLOTS)
            if k != m and h[k] > 0 and (h[k] == kick if exact else h[k] >= kick)
            and 10000 * face_rank(m) + face_rank(k) > beat)
        if found:
            key, m, k = found
            scratch = list(cards)
            return _play(ptype, key, _take(scratch, m, 3) + _take(scratch, k, kick))
    return None


def _find_straight(cards, length, beat):
    """length 0: as long as the hand allows from the lowest start (at least 5, at most 12)."""
    h = _histogram(cards)
    shortest = length or 5
    cap = length or 12
    for s in range(THREE_FACE, 15 - shortest):
        run = 0
        while s + run <= ACE and h[s + run] > 0 and run < cap:
            run += 1
        if run >= shortest and 100 + face_rank(s) > beat:
            scratch = list(cards)
            return _play(ABT_SINGLE, 100 + face_rank(s), [c for f in range(s, s + run) for c in _take(scratch, f, 1)])
    return None


def _find_runs(cards, ptype, width, n, beat):
    h = _histogram(cards)
    for s in range(THREE_FACE, 15 - n):
        if all(h[f] >= width for f in range(s, s + n)) and 1000 * n + face_rank(s) > beat:
            scratch = list(cards)
            return _play(ptype, 1000 * n + face_rank(s), [c for f in range(s, s + n) for c in _take(scratch, f, width)])
    return None


def _planes_forbidden(h):
    """Planes with kickers exist only without a four of a kind and without both jokers."""
    return any(h[f] == 4 for f in range(TWO, ACE + 1)) or (h[SMALL_FACE] and h[BIG_FACE])


def _find_plane_singles(cards, n, beat):
    h = _histogram(cards)
    if _planes_forbidden(h):
        return None
    best = None
    for s in range(THREE_FACE, 15 - n):
        faces = range(s, s + n)
        if not all(h[f] == 3 for f in faces):
            continue
        rest = [c for c in _by_face(cards) if face(c) not in faces]
        for chosen in _masks(len(rest), n):
            key = 10000 * n + 100 * face_rank(s) + sum(rank(rest[i]) for i in chosen)
            if key > beat and (best is None or key < best[0]):
                best = (key, s, [rest[i] for i in chosen])
    if best is None:
        return None
    key, s, kickers = best
    scratch = list(cards)
    return _play(ABT_THREE_1, key, [c for f in range(s, s + n) for c in _take(scratch, f, 3)] + kickers)


def _find_plane_pairs(cards, n, beat):
    h = _histogram(cards)
    if _planes_forbidden(h):
        return None
    best = None
    for s in range(THREE_FACE, 15 - n):
        faces = range(s, s + n)
        if not all(h[f] == 3 for f in faces):
            continue
        left = list(h)
        for f in faces:
            left[f] -= 3
        pairs = [f for f in range(TWO, ACE + 1) if left[f] >= 2]
        for chosen in _masks(len(pairs), n):
            key = 10000 * n + 100 * face_rank(s) + sum(face_rank(pairs[i]) for i in chosen)
            if key > beat and (best is None or key < best[0]):
                best = (key, s, [pairs[i] for i in chosen])
    if best is None:
        return None
    key, s, pair_faces = best
    scratch = list(cards)
    main = [c for f in range(s, s + n) for c in _take(scratch, f, 3)]
    return _play(ABT_THREE_COUPLE, key, main + [c for f in pair_faces for c in _take(scratch, f, 2)])


def _find_four_two(cards, beat):
    h = _histogram(cards)
    if h[SMALL_FACE] and h[BIG_FACE]:
        return None
    best = None
    for f in range(TWO, ACE + 1):
        if h[f] != 4:
            continue
        rest = [c for c in _by_face(cards) if face(c) != f]
        for i, j in _masks(len(rest), 2):
            key = 100000 + 100 * face_rank(f) + rank(rest[i]) + rank(rest[j])
            if key > beat and (best is None or key < best[0]):
                best = (key, f, [rest[i], rest[j]])
    if best is None:
        return None
    key, f, kickers = best
    return _play(FOUR_2, key, _take(list(cards), f, 4) + kickers)


def _find_four_two_pairs(cards, beat):
    h = _histogram(cards)
    fours = [f for f in range(TWO, ACE + 1) if h[f] == 4]
    if len(fours) > 1 or (h[SMALL_FACE] and h[BIG_FACE]):
        return None
    best = None
    for f in fours:
        pairs = [p for p in range(TWO, ACE + 1) if p != f and h[p] >= 2]
        for i, j in itertools.combinations(range(len(pairs)), 2):
            key = 100000 + 100 * face_rank(f) + face_rank(pairs[i]) + face_rank(pairs[j])
            if key > beat and (best is None or key < best[0]):
                best = (key, f, [pairs[i], pairs[j]])
    if best is None:
        return None
    key, f, pair_faces = best
    scratch = list(cards)
    main = _take(scratch, f, 4)
    return _play(FOUR_2_COUPLE, key, main + [c for p in pair_faces for c in _take(scratch, p, 2)])


def _find_bomb(cards, size, beat):
    h = _histogram(cards)
    for need in ([size] if size else [4]):  # one pack: no bomb is longer than four cards
        f = _same_face(h, need, beat)
        if f is not None:
            return _play(BOMB, face_rank(f) + 10000 * (need - 4), _take(list(cards), f, need))
    return None


def _find_rocket(cards, standing_rocket):
    h = _histogram(cards)
    if standing_rocket or h[SMALL_FACE] != 1 or h[BIG_FACE] != 1:
        return None
    return _play(BOMB_2KING, 1, [SMALL_JOKER, BIG_JOKER])


def find(hand, ptype, standing=NO_PLAY, size=0):
    """The smallest play of type `ptype` in the hand whose key is above the standing play's (when that
    play is of the same type; its card count then fixes the length of runs), else with any key.
    `size` gives the number of runs (pairs, triples) of a run type, or a bomb's card count, when no
    standing play of that type fixes it; a straight without one is as long as the hand allows."""
    cards = _cards(hand)
    if not cards:
        return None
    same = standing.type == ptype
    beat = standing.value if same else 0
    if ptype == SINGLE:
        return _find_single(cards, beat)
    if ptype == COUPLE:
        return _find_group(cards, COUPLE, 2, beat)
    if ptype == THREE:
        return _find_group(cards, THREE, 3, beat)
    if ptype in (THREE_1, THREE_COUPLE):
        return _find_triple_with(cards, ptype, 1 if ptype == THREE_1 else 2, beat)
    if ptype == ABT_SINGLE:
        if same and standing.count <= 4:
            return None
        return _find_straight(cards, standing.count if same else size, beat)
    width = {ABT_COUPLE: 2, ABT_THREE: 3, ABT_THREE_1: 4, ABT_THREE_COUPLE: 5}.get(ptype)
    if width:
        if same and standing.count % width:
            return None
        n = standing.count // width if same else size
        if n < (3 if ptype == ABT_COUPLE else 2):
            return None
        if ptype == ABT_THREE_1:
            return _find_plane_singles(cards, n, beat)
        if ptype == ABT_THREE_COUPLE:
            return _find_plane_pairs(cards, n, beat)
        return _find_runs(cards, ptype, width, n, beat)
    if ptype == FOUR_2:
        return None if same and standing.count != 6 else _find_four_two(cards, beat)
    if ptype == FOUR_2_COUPLE:
        return None if same and standing.count != 8 else _find_four_two_pairs(cards, beat)
    if ptype == BOMB:
        return _find_bomb(cards, size, beat)
    if ptype == BOMB_2KING:
        return _find_rocket(cards, same and standing.value != 0)
    return None


# Each type's rule on the card count before its finder reads the cards.
_COUNT_RULES = {
    SINGLE: lambda n: n == 1, COUPLE: lambda n: n == 2, THREE: lambda n: n == 3, THREE_1: lambda n: n == 4,
    THREE_COUPLE: lambda n: n == 5, ABT_SINGLE: lambda n: n >= 5, ABT_COUPLE: lambda n: n >= 6 and n % 2 == 0,
    ABT_THREE: lambda n: n >= 6 and n % 3 == 0, ABT_THREE_1: lambda n: n >= 8 and n % 4 == 0,
    ABT_THREE_COUPLE: lambda n: n >= 10 and n % 5 == 0, FOUR_2: lambda n: n == 6, FOUR_2_COUPLE: lambda n: n == 8,
    BOMB: lambda n: n >= 4, BOMB_2KING: lambda n: n == 2,
}


def classify(ids, types=ALL_TYPES):
    """The play the ids form, or None. Empty places (-1) are not counted; an id above 53 makes the
    cards no play, and a lone card counts only when it stands first."""
    ids = [int(c) for c in ids]
    count = sum(1 for c in ids if c >= 0)
    cards = [c for c in ids if c >= 0]
    if count == 0 or any(c >= CARD_IDS for c in cards):
        return None
    for ptype in ORDER:
        if not types & ptype or not _COUNT_RULES[ptype](count):
            continue
        if ptype == SINGLE and not 0 <= ids[0] < CARD_IDS:
            continue
        if ptype == ABT_SINGLE:
            play = _find_straight(cards, 0, 0)
        elif ptype in (ABT_COUPLE, ABT_THREE, ABT_THREE_1, ABT_THREE_COUPLE, BOMB):
            width = {ABT_COUPLE: 2, ABT_THREE: 3, ABT_THREE_1: 4, ABT_THREE_COUPLE: 5, BOMB: count}[ptype]
            play = find(cards, ptype, NO_PLAY, count // width if ptype != BOMB else count)
        else:
            play = find(cards, ptype)
        if play is not None and play.count == count:
            return play
    return None


def beats(play, standing):
    """True when `play` beats `standing`: neither is empty, the play's mask holds the standing type,
    and either the types differ or the play has as many cards and a higher key."""
    if not play.type or not standing.type:
        return False
    if standing.type & play.mask != standing.type:
        return False
    if play.type != standing.type:
        return True
    return play.count == standing.count and (play.value & 0xFFFFFFFF) > (standing.value & 0xFFFFFFFF)


def lead(hand):
    """A leading seat's choice: its smallest single."""
    return _find_single(_cards(hand), 0)


def smallest_beating(hand, standing):
    """What a simple seat plays on the standing play: the same type and count with the smallest
    higher key, else its smallest bomb that beats, else the rocket; None when it must pass.
    Against no play it leads."""
    if not standing.type:
        return lead(hand)
    tries = []
    if standing.type not in (BOMB, BOMB_2KING):
        tries.append(find(hand, standing.type, standing))
    tries.append(find(hand, BOMB, standing if standing.type == BOMB else NO_PLAY))
    tries.append(find(hand, BOMB_2KING, standing))
    for play in tries:
        if play is not None and beats(play, standing):
            return play
    return None


def _hand_key(card):
    if card == BIG_JOKER:
        return (15, 5)
    value = card % CARD_IDS % 13 + 1
    return (14 if value == 1 else value, suit(card))


def sort_hand(ids):
    """The display order of a hand: big joker, small joker, twos, aces ... threes, higher suit first on
    one face; empty places (-1) keep their positions."""
    ids = list(ids)
    places = [i for i, c in enumerate(ids) if c >= 0]
    ordered = sorted((ids[i] for i in places), key=_hand_key, reverse=True)
    for i, c in zip(places, ordered):
        ids[i] = c
    return ids
