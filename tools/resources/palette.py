# The palette of the game's programmer art and the drawing helpers every picture uses.
import math
import os
import subprocess
import zlib

from PIL import Image, ImageChops, ImageDraw, ImageFont

# One palette for every screen: deep blue backgrounds, cream panels with a gold rim, orange and blue buttons.
NAVY = (18, 42, 84, 255)
BLUE = (49, 105, 169, 255)
SKY = (96, 160, 226, 255)
CREAM = (252, 244, 222, 255)
PAPER = (236, 222, 190, 255)
GOLD = (255, 204, 64, 255)
GOLD_DARK = (150, 96, 20, 255)
BROWN = (96, 56, 24, 255)
ORANGE = (242, 138, 32, 255)
GREEN = (58, 168, 82, 255)
RED = (214, 58, 48, 255)
GREY = (150, 150, 150, 255)
WHITE = (255, 255, 255, 255)
BLACK = (24, 24, 28, 255)
FELT = (28, 112, 64, 255)

NEGATIVE = ('取消', '不出', '不叫', '不抢', '离开', '退出', '返回', '认输', '删除', '注销', '要不起', '退出游戏')

_FONT_FILE = None
_FONTS = {}


def font_file():
    """The CJK font: fontconfig's answer for the family, else the file Debian's package installs."""
    global _FONT_FILE
    if _FONT_FILE is None:
        path = ''
        try:
            path = subprocess.run(['fc-match', '-f', '%{file}', 'WenQuanYi Micro Hei'], capture_output=True,
                                  text=True, timeout=20).stdout.strip()
        except (OSError, subprocess.SubprocessError):
            path = ''
        if not path or not os.path.exists(path) or 'wqy' not in path.lower():
            path = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'
        _FONT_FILE = path
    return _FONT_FILE


def font(size):
    size = max(6, int(size))
    f = _FONTS.get(size)
    if f is None:
        f = ImageFont.truetype(font_file(), size)
        _FONTS[size] = f
    return f


def seed_of(text):
    return zlib.crc32(text.encode('utf-8'))


def hue(i, s=0.55, v=0.85):
    import colorsys
    r, g, b = colorsys.hsv_to_rgb((i * 0.137) % 1.0, s, v)
    return (int(r * 255), int(g * 255), int(b * 255), 255)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3]) + (c[3] if len(c) > 3 else 255,)


def canvas(w, h):
    return Image.new('RGBA', (max(1, w), max(1, h)), (0, 0, 0, 0))


class blend:
    """Draws into a layer that is composited over the picture on exit, since ImageDraw replaces RGBA
    pixels instead of blending translucent colours over them."""

    def __init__(self, img):
        self.img = img
        self.layer = Image.new('RGBA', img.size, (0, 0, 0, 0))

    def __enter__(self):
        return ImageDraw.Draw(self.layer)

    def __exit__(self, *exc):
        self.img.alpha_composite(self.layer)
        return False


def vgrad(img, box, top, bottom, radius=0):
    """Fills box with a vertical gradient, clipped to a rounded rectangle."""
    x0, y0, x1, y1 = [int(v) for v in box]
    if x1 <= x0 or y1 <= y0:
        return
    band = Image.new('RGBA', (x1 - x0, y1 - y0))
    d = ImageDraw.Draw(band)
    n = y1 - y0
    for y in range(n):
        t = y / max(1, n - 1)
        d.line([(0, y), (x1 - x0, y)], fill=tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4)))
    mask = Image.new('L', band.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, band.size[0] - 1, band.size[1] - 1], radius=radius, fill=255)
    img.paste(band, (x0, y0), mask)


def text_fit(d, box, text, colour=WHITE, stroke=BROWN, size=None, bold=True):
    """Draws text centred in box, shrunk until it fits."""
    x0, y0, x1, y1 = box
    bw, bh = x1 - x0, y1 - y0
    if not text or text == '-':
        return
    s = size or int(bh * 0.62)
    while s > 6:
        sw = max(1, s // 10) if stroke else 0
        f = font(s)
        l, t, r, b = d.textbbox((0, 0), text, font=f, stroke_width=sw)
        if r - l <= bw * 0.92 and b - t <= bh * 0.95:
            break
        s -= 1
    sw = max(1, s // 10) if stroke else 0
    f = font(s)
    l, t, r, b = d.textbbox((0, 0), text, font=f, stroke_width=sw)
    x = x0 + (bw - (r - l)) / 2 - l
    y = y0 + (bh - (b - t)) / 2 - t
    d.text((x, y), text, font=f, fill=colour, stroke_width=sw, stroke_fill=stroke if stroke else None)


def star_points(cx, cy, r, inner=0.45, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts
