#!/usr/bin/python3
# Draws the contact sheet of the main sprite sheets (docs/contact-sheet.png) from a generated resource tree.
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image, ImageDraw  # noqa: E402

import art  # noqa: E402
import manifest  # noqa: E402
import sheets  # noqa: E402

MAIN = ['g_card.plist', 'all.plist', 'g_play.plist', 'g_game.plist', 'number.plist', 'frame.plist', 'g_common.plist',
        'g_game_result.plist', 'login.plist', 'shop.plist', 'role.plist', 'card_type_ani.plist']
WIDTH = 2000


def checker(size, cell=12):
    img = Image.new('RGBA', size, (70, 70, 78, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, size[1], cell):
        for x in range((y // cell) % 2 * cell, size[0], cell * 2):
            d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(90, 90, 98, 255))
    return img


def tile(path, label, max_w):
    tex = Image.open(path).convert('RGBA')
    if path.endswith('.pvr.ccz'):
        tex = sheets.unpremultiply(tex)
    scale = min(1.0, max_w / tex.size[0])
    if scale < 1.0:
        tex = tex.resize((max(1, int(tex.size[0] * scale)), max(1, int(tex.size[1] * scale))), Image.LANCZOS)
    out = checker((tex.size[0], tex.size[1] + 34))
    out.alpha_composite(tex, (0, 34))
    d = ImageDraw.Draw(out)
    d.rectangle([0, 0, out.size[0], 33], fill=(18, 42, 84, 255))
    d.text((8, 4), label, font=art.font(22), fill=(255, 220, 90, 255))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--manifest', required=True)
    ap.add_argument('--res', required=True)
    ap.add_argument('--out', required=True)
    a = ap.parse_args()
    m = manifest.load(a.manifest)
    tiles = []
    for name in MAIN:
        s = m.sheet(name)
        if s is None:
            continue
        path = os.path.join(a.res, 'plist', s.texture)
        if not os.path.exists(path):
            print('contact sheet: %s is missing; build game_resources first' % path, file=sys.stderr)
            return 1
        tiles.append(tile(path, '%s  (%d frames)' % (name, len(s.frames)), WIDTH // 2 - 12))
    # two columns, each tile placed in the shorter column
    cols = [[], []]
    heights = [0, 0]
    for t in tiles:
        c = 0 if heights[0] <= heights[1] else 1
        cols[c].append((heights[c], t))
        heights[c] += t.size[1] + 12
    sheet = Image.new('RGBA', (WIDTH, max(heights) + 60), (18, 42, 84, 255))
    d = ImageDraw.Draw(sheet)
    d.text((12, 10), 'Generated sprite sheets (frames as packed in their textures)', font=art.font(28),
           fill=(255, 255, 255, 255))
    for c in range(2):
        for y, t in cols[c]:
            sheet.alpha_composite(t, (8 + c * (WIDTH // 2), 56 + y))
    os.makedirs(a.out, exist_ok=True)
    sheet.convert('RGB').save(os.path.join(a.out, 'contact-sheet.png'), optimize=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
