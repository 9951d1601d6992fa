#!/usr/bin/python3
# Draws the contact sheet of every screen (docs/screens.png) from the photographs the desktop tour kept.
"""Usage: screens_sheet.py --shots DIR --out FILE

DIR holds the tour's photographs and screens.txt, one "<file>\t<caption>" line per screen in the order the
tour took them (DDZ_TOUR_SHOTS=DIR desktop_tour_tests writes both). The sheet is a grid of labelled
thumbnails in that order."""
import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

COLUMNS = 4
THUMB_W = 400
CAPTION_H = 34
GAP = 12
FONT_FILE = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'


def font(size):
    try:
        return ImageFont.truetype(FONT_FILE, size)
    except OSError:
        return ImageFont.load_default()


def read_list(folder):
    path = os.path.join(folder, 'screens.txt')
    shots = []
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line:
                continue
            name, sep, caption = line.partition('\t')
            if not sep:
                raise ValueError('%s:%d: no caption after the file name' % (path, n))
            shots.append((os.path.join(folder, name), caption))
    return shots


def tile(path, caption):
    shot = Image.open(path).convert('RGB')
    shot = shot.resize((THUMB_W, round(shot.size[1] * THUMB_W / shot.size[0])), Image.LANCZOS)
    out = Image.new('RGB', (THUMB_W, shot.size[1] + CAPTION_H), (18, 42, 84))
    out.paste(shot, (0, CAPTION_H))
    ImageDraw.Draw(out).text((8, 5), caption, font=font(20), fill=(255, 220, 90))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--shots', required=True)
    ap.add_argument('--out', required=True)
    a = ap.parse_args()
    try:
        shots = read_list(a.shots)
        tiles = [tile(path, caption) for path, caption in shots]
    except (OSError, ValueError) as e:
        print('screens sheet: %s; run the tour with DDZ_TOUR_SHOTS first' % e, file=sys.stderr)
        return 1
    if not tiles:
        print('screens sheet: %s lists no screen' % a.shots, file=sys.stderr)
        return 1
    tile_h = max(t.size[1] for t in tiles)
    rows = (len(tiles) + COLUMNS - 1) // COLUMNS
    title_h = 48
    sheet = Image.new('RGB', (GAP + COLUMNS * (THUMB_W + GAP), title_h + rows * (tile_h + GAP)), (40, 40, 48))
    ImageDraw.Draw(sheet).text((GAP, 10), 'Every screen of the desktop tour (%d)' % len(tiles), font=font(26),
                               fill=(235, 235, 235))
    for i, t in enumerate(tiles):
        row, col = divmod(i, COLUMNS)
        sheet.paste(t, (GAP + col * (THUMB_W + GAP), title_h + row * (tile_h + GAP)))
    sheet.save(a.out, optimize=True)
    print('screens sheet: %d screens into %s' % (len(tiles), a.out))
    return 0


if __name__ == '__main__':
    sys.exit(main())
