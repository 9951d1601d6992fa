#!/usr/bin/python3
# Golden pictures of a dealt hand and of a dialog composed from the generated frames. They guard the look
# of the game against silent change; they prove nothing about correctness. After an intended change of the
# art, refresh them with --update and look at the new pictures before committing them.
import argparse
import os
import sys
import unittest

from PIL import Image, ImageChops

ARGS = None
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'golden')
# Anti-aliasing may differ by a step between builds of the imaging library; anything more is a change.
MAX_CHANNEL_STEP = 24
MAX_CHANGED_SHARE = 0.002


def scenes():
    sys.path.insert(0, os.path.join(ARGS.source, 'tools', 'resources'))
    import preview
    return preview.SCENES


def difference(a, b):
    """Share of pixels whose largest channel difference exceeds the step, or 1.0 for another size."""
    if a.size != b.size:
        return 1.0
    diff = ImageChops.difference(a.convert('RGB'), b.convert('RGB'))
    channels = diff.split()
    worst = channels[0]
    for c in channels[1:]:
        worst = ImageChops.lighter(worst, c)
    hist = worst.histogram()
    changed = sum(hist[MAX_CHANNEL_STEP + 1:])
    return changed / float(a.size[0] * a.size[1])


class Golden(unittest.TestCase):
    def check(self, name, golden):
        got = scenes()[name](ARGS.res)
        path = os.path.join(GOLDEN, golden)
        if ARGS.update:
            got.save(path)
            return
        want = Image.open(path)
        share = difference(got, want)
        if share > MAX_CHANGED_SHARE:
            out = os.path.join(ARGS.res, '..', 'golden-%s' % golden)
            got.save(out)
            self.fail('%s differs from its golden picture in %.2f %% of its pixels; the new one is %s'
                      % (name, share * 100, os.path.abspath(out)))

    def test_dealt_hand(self):
        self.check('hand', 'hand.png')

    def test_dialog_with_buttons(self):
        self.check('dialog', 'dialog.png')

    def test_comparison_sees_a_changed_card(self):
        want = Image.open(os.path.join(GOLDEN, 'hand.png')).convert('RGB')
        self.assertEqual(difference(want, want.copy()), 0.0)
        changed = want.copy()
        changed.paste((255, 0, 0), (100, 60, 140, 100))
        self.assertGreater(difference(changed, want), MAX_CHANGED_SHARE)
        self.assertEqual(difference(want.crop((0, 0, 10, 10)), want), 1.0)


def main():
    global ARGS
    ap = argparse.ArgumentParser()
    ap.add_argument('--source', required=True)
    ap.add_argument('--res', required=True)
    ap.add_argument('--update', action='store_true')
    ap.add_argument('case', nargs='*')
    ARGS, rest = ap.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + ARGS.case + rest, verbosity=2)


if __name__ == '__main__':
    main()
