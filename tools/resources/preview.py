#!/usr/bin/python3
# Composes scenes from generated frames as the table lays them out: a dealt hand and a dialog with buttons.
import argparse
import os
import plistlib
import re
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sheets import unpremultiply  # noqa: E402

SCALE = 480.0 / 720.0  # points to pixels


def pts(v):
    return int(round(v * SCALE))


class Frames:
    """Cuts frames out of the sheets of a generated tree by name, as the sprite-frame cache would."""

    def __init__(self, res, plists):
        self.frames = {}
        for name in plists:
            path = os.path.join(res, 'plist', name)
            with open(path, 'rb') as fh:
                root = plistlib.load(fh)
            tex = Image.open(os.path.join(res, 'plist', root['metadata']['textureFileName'])).convert('RGBA')
            if root['metadata']['textureFileName'].endswith('.pvr.ccz'):
                tex = unpremultiply(tex)
            for fname, fr in root['frames'].items():
                x, y, w, h = [int(v) for v in re.findall(r'-?\d+', fr['frame'])]
                self.frames[fname] = tex.crop((x, y, x + w, y + h))

    def __getitem__(self, name):
        return self.frames[name]


def card(frames, cid, banker=False, bottom=False):
    """One card from its id with the card sprite's layout (positions in points from the lower left corner)."""
    base = frames['g_card_base.png'].copy()
    w, h = base.size

    def put(img, x, y, ax, ay):
        # (x, y) in points from the lower left; anchor (ax, ay) of the child
        left = pts(x) - int(round(img.size[0] * ax))
        top = h - pts(y) - int(round(img.size[1] * (1 - ay)))
        base.alpha_composite(img, (max(0, left), max(0, top)))

    if cid < 0:
        return frames['g_card_back.png'].copy()
    suit = 4 if cid > 51 else cid // 13
    value = cid % 13 + 1
    red = suit in (0, 2) or cid == 53
    prefix = 'g_card_red' if red else 'g_card_black'
    ch = h / SCALE
    if suit == 4:
        put(frames['%s%d.png' % (prefix, 14)], 14, ch - 14, 0, 1)
        put(frames['g_card_shape%d.png' % (5 if cid == 53 else 4)], 35, ch - 57, 0, 1)
    else:
        put(frames['%s%d.png' % (prefix, value)], 14, ch - 14, 0, 1)
        put(frames['g_card_shape%d.png' % suit], 76, 15, 0, 0)
        put(frames['g_card_shape%ds.png' % suit], 16, ch - 66, 0, 1)
    if banker:
        put(frames['g_card_banker.png'], w / SCALE, ch, 1, 1)
    if bottom:
        put(frames['g_card_bottom_flag.png'], 13, 13, 0, 0)
    return base


def dealt_hand(res):
    """Seventeen cards of a landlord's hand in a row over the table, two of them lifted as selected."""
    frames = Frames(res, ['g_card.plist'])
    ids = [53, 52, 12, 25, 38, 51, 11, 24, 10, 9, 22, 35, 8, 7, 6, 5, 1]
    space = 50
    cw, chh = frames['g_card_base.png'].size
    width = pts(space * (len(ids) - 1) + 142) + 40
    bg = Image.new('RGBA', (width + 40, chh + 60), (28, 112, 64, 255))
    for i, cid in enumerate(ids):
        lifted = i in (3, 4)
        img = card(frames, cid, banker=(i == len(ids) - 1), bottom=(i == 2))
        bg.alpha_composite(img, (60 + pts(space * i), 40 - (pts(15) if lifted else 0)))
    back = card(frames, -1)
    small = back.resize((back.size[0] // 2, back.size[1] // 2), Image.LANCZOS)
    bg.alpha_composite(small, (4, 4))
    return bg.convert('RGB')


def dialog(res):
    """The settings-sized dialog frame with its title, a close button and an OK / Cancel pair."""
    frames = Frames(res, ['all.plist', 'set.plist'])
    panel = frames['layer_1.png']
    w, h = panel.size
    bg = Image.new('RGBA', (w + 80, h + 80), (49, 105, 169, 255))
    ox, oy = 40, 40
    bg.alpha_composite(panel, (ox, oy))
    t = frames['set_title.png']
    bg.alpha_composite(t, (ox + (w - t.size[0]) // 2, oy - t.size[1] // 3))
    c = frames['all_close_0.png']
    bg.alpha_composite(c, (ox + w - c.size[0] * 2 // 3, oy - c.size[1] // 3))
    ok, cancel = frames['all_sure_0.png'], frames['all_cancel_1.png']
    y = oy + h - ok.size[1] - pts(40)
    bg.alpha_composite(ok, (ox + w // 2 - ok.size[0] - pts(30), y))
    bg.alpha_composite(cancel, (ox + w // 2 + pts(30), y))
    for i, name in enumerate(('set_backmusic.png', 'set_gamemusic.png', 'set_nomusic.png')):
        lab = frames[name]
        bg.alpha_composite(lab, (ox + pts(80), oy + pts(110) + i * pts(90)))
        bar_back, bar = frames['set_proceback.png'], frames['set_proce.png']
        if i < 2:
            by = oy + pts(110) + i * pts(90) + (lab.size[1] - bar_back.size[1]) // 2
            bg.alpha_composite(bar_back, (ox + pts(300), by))
            part = bar.crop((0, 0, bar.size[0] * (2 + i) // 5, bar.size[1]))
            bg.alpha_composite(part, (ox + pts(300), by))
            knob = frames['set_drag_0.png']
            bg.alpha_composite(knob, (ox + pts(300) + part.size[0] - knob.size[0] // 2, by + (bar.size[1] - knob.size[1]) // 2))
        else:
            bg.alpha_composite(frames['set_noselect.png'], (ox + pts(300), oy + pts(110) + i * pts(90)))
    return bg.convert('RGB')


SCENES = {'hand': dealt_hand, 'dialog': dialog}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--res', required=True)
    ap.add_argument('--out', required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for name, fn in SCENES.items():
        fn(a.res).save(os.path.join(a.out, 'preview-%s.png' % name))
    return 0


if __name__ == '__main__':
    sys.exit(main())
