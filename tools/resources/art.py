# Programmer art of the game: one palette and one drawing routine per kind of picture in the manifest.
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


# ---------------------------------------------------------------- suits and icons drawn as shapes

def suit_shape(d, suit, box, colour):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    cx = (x0 + x1) / 2
    if suit == 0:  # diamond
        d.polygon([(cx, y0), (x1, (y0 + y1) / 2), (cx, y1), (x0, (y0 + y1) / 2)], fill=colour)
    elif suit == 2:  # heart
        r = w * 0.27
        d.ellipse([x0 + w * 0.02, y0 + h * 0.05, x0 + w * 0.02 + 2 * r, y0 + h * 0.05 + 2 * r], fill=colour)
        d.ellipse([x1 - w * 0.02 - 2 * r, y0 + h * 0.05, x1 - w * 0.02, y0 + h * 0.05 + 2 * r], fill=colour)
        d.polygon([(x0 + w * 0.03, y0 + h * 0.05 + r * 1.2), (x1 - w * 0.03, y0 + h * 0.05 + r * 1.2), (cx, y1)],
                  fill=colour)
    elif suit == 3:  # spade
        r = w * 0.26
        yb = y0 + h * 0.72
        d.polygon([(cx, y0), (x1 - w * 0.02, yb - r * 0.6), (x0 + w * 0.02, yb - r * 0.6)], fill=colour)
        d.ellipse([x0 + w * 0.02, yb - 2 * r * 0.95, x0 + w * 0.02 + 2 * r, yb], fill=colour)
        d.ellipse([x1 - w * 0.02 - 2 * r, yb - 2 * r * 0.95, x1 - w * 0.02, yb], fill=colour)
        d.polygon([(cx, yb - r * 0.8), (cx + w * 0.18, y1), (cx - w * 0.18, y1)], fill=colour)
    else:  # club
        r = w * 0.22
        d.ellipse([cx - r, y0, cx + r, y0 + 2 * r], fill=colour)
        d.ellipse([x0 + w * 0.04, y0 + h * 0.34, x0 + w * 0.04 + 2 * r, y0 + h * 0.34 + 2 * r], fill=colour)
        d.ellipse([x1 - w * 0.04 - 2 * r, y0 + h * 0.34, x1 - w * 0.04, y0 + h * 0.34 + 2 * r], fill=colour)
        d.rectangle([cx - r * 0.5, y0 + r, cx + r * 0.5, y0 + h * 0.6], fill=colour)
        d.polygon([(cx, y0 + h * 0.5), (cx + w * 0.18, y1), (cx - w * 0.18, y1)], fill=colour)


def icon(img, box, what):
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    r = min(w, h) / 2 - 1
    if what == 'diamond':
        pts = [(cx - r * 0.9, cy - r * 0.35), (cx - r * 0.45, cy - r * 0.8), (cx + r * 0.45, cy - r * 0.8),
               (cx + r * 0.9, cy - r * 0.35), (cx, cy + r * 0.9)]
        d.polygon(pts, fill=(70, 190, 250, 255), outline=(20, 80, 160, 255))
        d.polygon([(cx - r * 0.45, cy - r * 0.8), (cx, cy - r * 0.35), (cx + r * 0.45, cy - r * 0.8)],
                  fill=(170, 230, 255, 255))
        d.line([(cx - r * 0.9, cy - r * 0.35), (cx + r * 0.9, cy - r * 0.35)], fill=(20, 80, 160, 255))
    elif what in ('gold', 'money', 'worth'):
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=GOLD, outline=GOLD_DARK, width=max(1, int(r / 7)))
        d.ellipse([cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7], outline=GOLD_DARK, width=max(1, int(r / 10)))
        text_fit(d, (cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6),
                 {'gold': '金', 'money': '¥', 'worth': '价'}[what], colour=GOLD_DARK, stroke=None)
    elif what == 'medal':
        d.polygon([(cx - r * 0.5, cy - r), (cx - r * 0.1, cy - r), (cx + r * 0.1, cy), (cx - r * 0.3, cy)], fill=RED)
        d.polygon([(cx + r * 0.5, cy - r), (cx + r * 0.1, cy - r), (cx - r * 0.1, cy), (cx + r * 0.3, cy)], fill=BLUE)
        d.ellipse([cx - r * 0.62, cy - r * 0.25, cx + r * 0.62, cy + r * 0.99], fill=(240, 180, 50, 255),
                  outline=GOLD_DARK)
        d.polygon(star_points(cx, cy + r * 0.37, r * 0.4), fill=(255, 240, 160, 255))
    elif what == 'exp':
        d.polygon(star_points(cx, cy + r * 0.08, r), fill=(140, 220, 80, 255), outline=(40, 110, 30, 255))
        text_fit(d, (cx - r * 0.5, cy - r * 0.3, cx + r * 0.5, cy + r * 0.45), 'EXP', colour=WHITE, stroke=(40, 110, 30, 255))
    elif what == 'level':
        d.rounded_rectangle([x0 + 1, y0 + h * 0.15, x1 - 1, y1 - h * 0.15], radius=h * 0.2, fill=(250, 120, 40, 255),
                            outline=BROWN)
        text_fit(d, (x0 + 2, y0 + h * 0.18, x1 - 2, y1 - h * 0.18), 'LV', colour=WHITE)
    elif what in ('stamina', 'stamina_off'):
        col = RED if what == 'stamina' else GREY
        suit_shape(d, 2, (cx - r * 0.95, cy - r * 0.85, cx + r * 0.95, cy + r * 0.95), col)
    elif what == 'telefee':
        d.rounded_rectangle([cx - r * 0.55, cy - r, cx + r * 0.55, cy + r], radius=r * 0.2, fill=(60, 60, 70, 255))
        d.rectangle([cx - r * 0.42, cy - r * 0.75, cx + r * 0.42, cy + r * 0.55], fill=SKY)
        d.ellipse([cx - r * 0.12, cy + r * 0.66, cx + r * 0.12, cy + r * 0.9], fill=WHITE)
    elif what == 'signal':
        for i in range(4):
            bh = h * (0.3 + 0.23 * i)
            d.rectangle([x0 + w * (0.05 + 0.24 * i), y1 - bh, x0 + w * (0.22 + 0.24 * i), y1 - 1], fill=(110, 230, 110, 255))
    elif what == 'power':
        d.rounded_rectangle([x0 + 1, y0 + h * 0.15, x1 - w * 0.12, y1 - h * 0.15], radius=2, outline=WHITE,
                            width=max(1, int(h / 10)))
        d.rectangle([x1 - w * 0.12, cy - h * 0.15, x1 - 1, cy + h * 0.15], fill=WHITE)
        d.rectangle([x0 + w * 0.1, y0 + h * 0.3, x1 - w * 0.24, y1 - h * 0.3], fill=(110, 230, 110, 255))
    elif what == 'coach':
        d.ellipse([cx - r * 0.5, cy - r * 0.95, cx + r * 0.5, cy + r * 0.05], fill=(250, 214, 170, 255), outline=BROWN)
        d.pieslice([cx - r * 0.95, cy - r * 0.05, cx + r * 0.95, cy + r * 1.9], 180, 360, fill=BLUE, outline=NAVY)
        d.rectangle([cx - r * 0.6, cy - r * 1.0, cx + r * 0.6, cy - r * 0.7], fill=RED)
    elif what == 'user':
        d.ellipse([cx - r * 0.45, cy - r * 0.9, cx + r * 0.45, cy], fill=WHITE)
        d.pieslice([cx - r * 0.9, cy + r * 0.05, cx + r * 0.9, cy + r * 1.8], 180, 360, fill=WHITE)
    elif what == 'lock':
        d.arc([cx - r * 0.5, cy - r * 0.95, cx + r * 0.5, cy + r * 0.1], 180, 360, fill=(200, 200, 210, 255),
              width=max(2, int(r / 4)))
        d.line([(cx - r * 0.5, cy - r * 0.42), (cx - r * 0.5, cy)], fill=(200, 200, 210, 255), width=max(2, int(r / 4)))
        d.line([(cx + r * 0.5, cy - r * 0.42), (cx + r * 0.5, cy)], fill=(200, 200, 210, 255), width=max(2, int(r / 4)))
        d.rounded_rectangle([cx - r * 0.8, cy - r * 0.1, cx + r * 0.8, cy + r * 0.95], radius=r * 0.2, fill=GOLD,
                            outline=GOLD_DARK)
        d.ellipse([cx - r * 0.15, cy + r * 0.25, cx + r * 0.15, cy + r * 0.55], fill=GOLD_DARK)
    elif what in ('mail', 'mailopen'):
        d.rectangle([x0 + w * 0.08, y0 + h * 0.25, x1 - w * 0.08, y1 - h * 0.15], fill=CREAM, outline=BROWN)
        if what == 'mail':
            d.line([(x0 + w * 0.08, y0 + h * 0.25), (cx, cy + h * 0.05), (x1 - w * 0.08, y0 + h * 0.25)], fill=BROWN,
                   width=max(1, int(h / 20)))
            d.ellipse([x1 - w * 0.32, y0 + h * 0.05, x1 - w * 0.04, y0 + h * 0.33], fill=RED)
        else:
            d.polygon([(x0 + w * 0.08, y0 + h * 0.25), (cx, y0 + h * 0.02), (x1 - w * 0.08, y0 + h * 0.25)], fill=PAPER,
                      outline=BROWN)
    else:
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=SKY, outline=NAVY)
        text_fit(d, (cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7), what[:2], colour=WHITE, stroke=NAVY)


# ---------------------------------------------------------------- widgets

def panel(w, h, style):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    rad = max(2, min(w, h) // 8)
    edge = max(1, min(w, h) // 40)
    if style == 'dialog':
        vgrad(img, (0, 0, w, h), (38, 78, 140, 250), (20, 46, 94, 250), rad)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, outline=GOLD, width=max(2, edge * 2))
        with blend(img) as bd:
            bd.rounded_rectangle([edge * 4, edge * 4, w - 1 - edge * 4, h - 1 - edge * 4],
                                 radius=max(1, rad - edge * 3), outline=(120, 170, 230, 160), width=max(1, edge))
    elif style in ('bar', 'banner'):
        vgrad(img, (0, 0, w, h), (40, 90, 160, 245), (16, 40, 84, 245), min(rad, h // 4))
        d.line([(0, h - max(1, h // 16)), (w, h - max(1, h // 16))], fill=GOLD, width=max(1, h // 16))
    elif style == 'plate':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 2, fill=(10, 24, 52, 190), outline=(120, 170, 230, 200),
                            width=max(1, h // 16))
    elif style == 'field':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(rad, h // 3), fill=WHITE, outline=(120, 140, 170, 255),
                            width=max(1, h // 20))
    elif style == 'toast':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 2, fill=(0, 0, 0, 170))
    elif style == 'curtain':
        vgrad(img, (0, 0, w, h), (150, 30, 40, 255), (90, 10, 20, 255), 0)
        for x in range(0, w, max(4, w // 12)):
            d.line([(x, 0), (x, h)], fill=(180, 60, 60, 255), width=max(1, w // 80))
        d.rectangle([0, 0, w - 1, h - 1], outline=GOLD, width=max(1, edge))
    elif style == 'bubble':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(rad, h // 3), fill=CREAM, outline=BROWN, width=max(1, edge))
    else:
        vgrad(img, (0, 0, w, h), CREAM, PAPER, rad)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, outline=GOLD_DARK, width=max(1, edge * 2))
    return img


def button(w, h, text):
    caption, _, state = text.rpartition(':')
    if not caption:
        caption, state = text, 'n'
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if caption == '✕':
        col = RED
    elif caption in NEGATIVE:
        col = (52, 126, 214, 255)
    elif caption in ('＋',):
        col = GREEN
    else:
        col = ORANGE
    if state == 'd':
        col = GREY
    rad = h // 2 if w > h * 1.3 else max(2, h // 4)
    off = 0
    if state == 'p':
        col = shade(col, 0.72)
        off = max(1, h // 20)
    d.rounded_rectangle([0, off + h // 14, w - 1, h - 1], radius=rad, fill=shade(col, 0.55))
    vgrad(img, (0, off, w, h - h // 14 + off - 1), shade(col, 1.25), col, rad)
    d.rounded_rectangle([0, off, w - 1, h - h // 14 + off - 1], radius=rad, outline=shade(col, 0.5),
                        width=max(1, h // 24))
    with blend(img) as hd:
        hd.rounded_rectangle([w * 0.12, off + h * 0.1, w * 0.88, off + h * 0.3], radius=max(1, h // 10),
                             fill=(255, 255, 255, 60))
    if caption == '✕':
        m = h * 0.3
        lw = max(2, h // 9)
        d.line([(m, m + off), (w - m, h - m + off - h // 14)], fill=WHITE, width=lw)
        d.line([(w - m, m + off), (m, h - m + off - h // 14)], fill=WHITE, width=lw)
    else:
        text_fit(d, (w * 0.08, off + h * 0.06, w * 0.92, off + h * 0.86), caption, colour=WHITE, stroke=shade(col, 0.45))
    return img


def title(w, h, text, colour=GOLD):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    # a ribbon behind the words keeps the title readable on any background
    d.polygon([(0, h * 0.2), (w * 0.08, h * 0.5), (0, h * 0.8), (w * 0.12, h * 0.8), (w * 0.12, h * 0.2)],
              fill=(150, 40, 30, 220))
    d.polygon([(w, h * 0.2), (w * 0.92, h * 0.5), (w, h * 0.8), (w * 0.88, h * 0.8), (w * 0.88, h * 0.2)],
              fill=(150, 40, 30, 220))
    d.rounded_rectangle([w * 0.06, h * 0.1, w * 0.94, h * 0.9], radius=max(1, h // 6), fill=(200, 60, 40, 235),
                        outline=GOLD, width=max(1, h // 20))
    text_fit(d, (w * 0.1, h * 0.12, w * 0.9, h * 0.88), text, colour=(255, 240, 180, 255), stroke=(110, 30, 20, 255))
    return img


def badge(w, h, text, col=RED):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if text in ('地主',):
        col = (230, 150, 20, 255)
    elif text in ('农民',):
        col = GREEN
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(w, h) // 3, fill=col, outline=shade(col, 0.5),
                        width=max(1, min(w, h) // 14))
    text_fit(d, (w * 0.08, h * 0.08, w * 0.92, h * 0.92), text, colour=WHITE, stroke=shade(col, 0.45))
    return img


def tab(w, h, text):
    caption, _, state = text.rpartition(':')
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    col = ORANGE if state == '1' else (60, 100, 160, 255)
    vgrad(img, (0, 0, w, h), shade(col, 1.2), col, max(2, h // 3))
    d.rectangle([0, h - h // 3, w - 1, h - 1], fill=col)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=max(2, h // 3), outline=shade(col, 0.5), width=max(1, h // 20))
    if caption:
        text_fit(d, (w * 0.08, h * 0.1, w * 0.92, h * 0.9), caption, colour=WHITE, stroke=shade(col, 0.45))
    return img


def tabtext(w, h, text):
    caption, _, state = text.rpartition(':')
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    text_fit(d, (0, 0, w, h), caption, colour=(255, 240, 180, 255) if state == 's' else (200, 220, 255, 255),
             stroke=BROWN if state == 's' else NAVY)
    return img


def bar(w, h, style):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if style == 'v':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w // 2, fill=(200, 210, 230, 200))
        return img
    if style == 'back':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 2, fill=(20, 30, 50, 220), outline=(150, 170, 200, 255),
                            width=max(1, h // 10))
    else:
        col = {'fill': (90, 210, 80, 255), 'heal': (250, 200, 60, 255)}.get(style, (90, 210, 80, 255))
        vgrad(img, (0, 0, w, h), shade(col, 1.25), shade(col, 0.8), h // 2)
    return img


def line(w, h, style):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if style == 'v':
        d.rectangle([0, 0, w - 1, h - 1], fill=(200, 180, 130, 200))
    else:
        for x in range(w):
            t = 1 - abs(x - w / 2) / (w / 2)
            d.line([(x, 0), (x, h - 1)], fill=(230, 200, 120, int(60 + 180 * t)))
    return img


def arrow(w, h, direction):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    m = 0.12
    pts = {'up': [(w / 2, h * m), (w * (1 - m), h * (1 - m)), (w * m, h * (1 - m))],
           'down': [(w * m, h * m), (w * (1 - m), h * m), (w / 2, h * (1 - m))],
           'left': [(w * m, h / 2), (w * (1 - m), h * m), (w * (1 - m), h * (1 - m))],
           'right': [(w * m, h * m), (w * (1 - m), h / 2), (w * m, h * (1 - m))]}[direction]
    d.polygon(pts, fill=GOLD, outline=GOLD_DARK)
    return img


def star(w, h, lit):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    col = GOLD if lit == 'e' else (110, 110, 120, 255)
    d.polygon(star_points(w / 2, h / 2 + h * 0.04, min(w, h) / 2 - 1), fill=col, outline=shade(col, 0.55))
    return img


def glow(w, h):
    img = canvas(w, h)
    px = img.load()
    cx, cy = w / 2, h / 2
    for y in range(h):
        for x in range(w):
            r = math.hypot((x - cx) / max(1, cx), (y - cy) / max(1, cy))
            a = max(0.0, 1 - r)
            px[x, y] = (255, 240, 170, int(200 * a * a))
    return img


def dot(w, h, state):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    col = RED if state == 'e' else GREY
    d.ellipse([0, 0, w - 1, h - 1], fill=col, outline=WHITE, width=max(1, w // 10))
    return img


def check(w, h, state):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w // 5, fill=WHITE, outline=BROWN, width=max(1, w // 12))
    if state == 'e':
        d.line([(w * 0.2, h * 0.5), (w * 0.42, h * 0.75), (w * 0.82, h * 0.22)], fill=GREEN, width=max(2, w // 7))
    return img


def digits(w, h, chars):
    """A strip of equal cells, one glyph each, read left to right."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    n = len(chars)
    cw = w / n
    for i, c in enumerate(chars):
        text_fit(d, (i * cw, 0, (i + 1) * cw, h), c, colour=(255, 226, 90, 255), stroke=BROWN, size=int(h * 0.9))
    return img


GLYPH_STYLE = {'1': ((255, 220, 80, 255), BROWN), '2': ((255, 255, 255, 255), NAVY), '3': ((255, 240, 120, 255), RED),
               '4': ((140, 240, 120, 255), (20, 80, 20, 255)), '5': ((255, 170, 60, 255), (90, 30, 10, 255))}


def glyph(w, h, text):
    style, _, ch = text.partition(':')
    fill, stroke = GLYPH_STYLE.get(style[1:], GLYPH_STYLE['1'])
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    text_fit(d, (0, 0, w, h), ch, colour=fill, stroke=stroke, size=int(h * 0.95))
    return img


def letter(w, h, ch):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if ch == '.':
        for i in range(3):
            d.ellipse([w * (0.1 + 0.3 * i), h * 0.7, w * (0.26 + 0.3 * i), h * 0.86], fill=WHITE)
        return img
    text_fit(d, (0, 0, w, h), ch, colour=WHITE, stroke=NAVY, size=int(h * 0.8))
    return img


def bubble(w, h, text=''):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h * 0.8], radius=h // 4, fill=CREAM, outline=BROWN, width=max(1, h // 30))
    d.polygon([(w * 0.2, h * 0.78), (w * 0.34, h * 0.78), (w * 0.18, h - 1)], fill=CREAM, outline=BROWN)
    d.line([(w * 0.21, h * 0.78), (w * 0.33, h * 0.78)], fill=CREAM, width=max(2, h // 20))
    if text:
        text_fit(d, (w * 0.1, h * 0.08, w * 0.9, h * 0.72), text, colour=BROWN, stroke=None)
    return img


def bubbletext(w, h, text):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    text_fit(d, (0, 0, w, h), text, colour=(255, 130, 30, 255) if text not in NEGATIVE else (40, 90, 180, 255),
             stroke=WHITE)
    return img


def frame(w, h, style):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    rad = max(2, min(w, h) // 8)
    if style == 'select':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, outline=(255, 230, 80, 255), width=max(2, min(w, h) // 18))
    else:
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, fill=(20, 50, 100, 200), outline=GOLD,
                            width=max(1, min(w, h) // 30))
    return img


def person(w, h, seed, crop_head=False, female=None):
    """A friendly cartoon figure; the seed picks hair, shirt and background so every id looks different."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if female is None:
        female = seed % 2 == 0
    hair = [(40, 30, 20, 255), (90, 50, 20, 255), (20, 20, 30, 255), (150, 90, 40, 255), (60, 40, 80, 255)][seed % 5]
    shirt = hue(seed + 3)
    skin = (250, 214, 176, 255)
    cx = w / 2
    hr = min(w * 0.3, h * 0.22) if not crop_head else min(w * 0.34, h * 0.3)
    hy = h * (0.28 if not crop_head else 0.4)
    # body
    d.pieslice([cx - w * 0.48, hy + hr * 0.7, cx + w * 0.48, hy + hr * 0.7 + h * 1.1], 180, 360, fill=shirt,
               outline=shade(shirt, 0.6), width=max(1, w // 60))
    d.polygon([(cx - hr * 0.35, hy + hr * 0.85), (cx + hr * 0.35, hy + hr * 0.85), (cx, hy + hr * 1.5)], fill=WHITE)
    # head and hair
    if female:
        d.rounded_rectangle([cx - hr * 1.15, hy - hr * 1.05, cx + hr * 1.15, hy + hr * 1.35], radius=hr, fill=hair)
    d.ellipse([cx - hr, hy - hr, cx + hr, hy + hr], fill=skin, outline=shade(skin, 0.7), width=max(1, w // 80))
    d.chord([cx - hr * 1.05, hy - hr * 1.1, cx + hr * 1.05, hy + hr * 0.5], 180, 360, fill=hair)
    # face
    e = hr * 0.14
    for sx in (-1, 1):
        d.ellipse([cx + sx * hr * 0.38 - e, hy + hr * 0.05 - e, cx + sx * hr * 0.38 + e, hy + hr * 0.05 + e], fill=BLACK)
    d.arc([cx - hr * 0.4, hy + hr * 0.1, cx + hr * 0.4, hy + hr * 0.62], 20, 160, fill=(180, 60, 60, 255),
          width=max(1, int(hr / 10)))
    with blend(img) as cd:
        cd.ellipse([cx - hr * 0.7, hy + hr * 0.25, cx - hr * 0.45, hy + hr * 0.45], fill=(250, 160, 160, 160))
        cd.ellipse([cx + hr * 0.45, hy + hr * 0.25, cx + hr * 0.7, hy + hr * 0.45], fill=(250, 160, 160, 160))
    return img


def avatar(w, h, text):
    what, _, num = text.partition(':')
    n = int(num) if num.isdigit() else seed_of(text) % 100
    if what == 'broker':
        img = person(w, h, 7, female=False)
        d = ImageDraw.Draw(img)
        d.polygon([(w / 2 - w * 0.05, h * 0.46), (w / 2 + w * 0.05, h * 0.46), (w / 2, h * 0.7)], fill=RED)
        return img
    if what == 'coach':
        img = canvas(w, h)
        vgrad(img, (0, 0, w, h), shade(hue(n), 1.1), shade(hue(n), 0.6), max(2, w // 10))
        fig = person(w, h, n, crop_head=True)
        img.alpha_composite(fig)
        return img
    if what == 'head':
        img = canvas(w, h)
        vgrad(img, (0, 0, w, h), shade(hue(n * 3 + 1), 1.0), shade(hue(n * 3 + 1), 0.55), max(2, w // 8))
        img.alpha_composite(person(w, h, n, crop_head=True))
        return img
    img = canvas(w, h)
    img.alpha_composite(person(w, h, n))
    return img


def card_piece(w, h, text):
    """The card sheet: the white base, the back, marks, face numbers, suits and jokers."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    rad = max(2, w // 12)
    if text == 'base':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, fill=(255, 255, 252, 255), outline=(120, 120, 130, 255),
                            width=1)
    elif text == 'back':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, fill=WHITE, outline=(120, 120, 130, 255), width=1)
        m = max(2, w // 14)
        d.rounded_rectangle([m, m, w - 1 - m, h - 1 - m], radius=max(1, rad - 2), fill=(40, 80, 170, 255))
        step = max(4, w // 6)
        lattice = canvas(w, h)
        ld = ImageDraw.Draw(lattice)
        for i in range(-h, w + h, step):
            ld.line([(i, 0), (i + h, h)], fill=(90, 140, 220, 255), width=1)
            ld.line([(i, h), (i + h, 0)], fill=(90, 140, 220, 255), width=1)
        mask = Image.new('L', (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle([m, m, w - 1 - m, h - 1 - m], radius=max(1, rad - 2), fill=255)
        lattice.putalpha(ImageChops.multiply(lattice.getchannel('A'), mask))
        img.alpha_composite(lattice)
        d.rounded_rectangle([m, m, w - 1 - m, h - 1 - m], radius=max(1, rad - 2), outline=GOLD, width=max(1, w // 40))
        text_fit(d, (w * 0.25, h * 0.38, w * 0.75, h * 0.62), '斗', colour=GOLD, stroke=NAVY)
    elif text == 'dark':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, fill=(20, 20, 60, 110))
    elif text == 'banker':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w // 4, fill=(235, 160, 20, 255), outline=BROWN, width=1)
        text_fit(d, (1, 1, w - 1, h - 1), '主', colour=WHITE, stroke=BROWN)
    elif text == 'bottom':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w // 4, fill=(90, 60, 200, 255))
        text_fit(d, (1, 1, w - 1, h - 1), '底', colour=WHITE, stroke=None)
    elif text.startswith('face:'):
        _, colour, num = text.split(':')
        num = int(num)
        col = (210, 30, 30, 255) if colour == 'red' else BLACK
        if num == 14:
            # jokers carry their name down the corner, as printed decks do
            text_fit(d, (0, 0, w, h), '王', colour=col, stroke=None, size=int(h * 0.9))
        else:
            label = ['', '2', '3', '4', '5', '6', '7', '8', '9', '10', 'J', 'Q', 'K', 'A'][num]
            f = font(int(h * 0.95))
            sw = max(1, h // 22)  # a stroke of the ink colour makes the thin face bold enough to read at a glance
            l, t, r, b = d.textbbox((0, 0), label, font=f, stroke_width=sw)
            s = int(h * 0.95)
            while (r - l > w or b - t > h) and s > 6:
                s -= 1
                f = font(s)
                l, t, r, b = d.textbbox((0, 0), label, font=f, stroke_width=sw)
            d.text(((w - (r - l)) / 2 - l, -t), label, font=f, fill=col, stroke_width=sw, stroke_fill=col)
    elif text.startswith('suit:'):
        s = int(text[5])
        col = (210, 30, 30, 255) if s in (0, 2) else BLACK
        suit_shape(d, s, (0, 0, w - 1, h - 1), col)
    elif text.startswith('joker:'):
        big = text.endswith('5')
        col = (210, 30, 30, 255) if big else BLACK
        crown = GOLD if big else (170, 170, 180, 255)
        d.polygon([(w * 0.1, h * 0.42), (w * 0.1, h * 0.15), (w * 0.3, h * 0.3), (w * 0.5, h * 0.05), (w * 0.7, h * 0.3),
                   (w * 0.9, h * 0.15), (w * 0.9, h * 0.42)], fill=crown, outline=col)
        for x in (0.1, 0.5, 0.9):
            d.ellipse([w * x - w * 0.05, h * (0.15 if x != 0.5 else 0.05) - w * 0.05, w * x + w * 0.05,
                       h * (0.15 if x != 0.5 else 0.05) + w * 0.05], fill=col)
        text_fit(d, (0, h * 0.45, w, h), '大王' if big else '小王', colour=col, stroke=None)
    return img


def talent(w, h, text):
    n = int(text) if text.isdigit() else 0
    img = canvas(w, h)
    col = hue(n * 5)
    vgrad(img, (0, 0, w, h), shade(col, 1.2), shade(col, 0.6), max(2, w // 6))
    d = ImageDraw.Draw(img)
    with blend(img) as sd:
        sd.polygon(star_points(w / 2, h * 0.44, w * 0.3, n=4 + n % 4), fill=(255, 255, 255, 200))
    text_fit(d, (w * 0.1, h * 0.62, w * 0.9, h * 0.95), '天赋%d' % n, colour=WHITE, stroke=shade(col, 0.4))
    return img


def cup(w, h, text):
    num, _, grey = text.partition(':')
    n = int(num)
    col = [GOLD, (200, 200, 215, 255), (210, 130, 60, 255)][n % 3] if not grey else (120, 120, 120, 255)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.pieslice([w * 0.15, -h * 0.25, w * 0.85, h * 0.62], 0, 180, fill=col, outline=shade(col, 0.5))
    d.arc([0, h * 0.08, w * 0.35, h * 0.42], 90, 270, fill=col, width=max(2, w // 14))
    d.arc([w * 0.65, h * 0.08, w, h * 0.42], 270, 90, fill=col, width=max(2, w // 14))
    d.rectangle([w * 0.44, h * 0.6, w * 0.56, h * 0.8], fill=col)
    d.rounded_rectangle([w * 0.22, h * 0.8, w * 0.78, h * 0.98], radius=2, fill=shade(col, 0.7))
    text_fit(d, (w * 0.3, h * 0.12, w * 0.7, h * 0.45), str(n), colour=WHITE, stroke=shade(col, 0.45))
    return img


def medal(w, h, text):
    n = int(text)
    col = [GOLD, (200, 200, 215, 255), (210, 130, 60, 255)][(n - 1) % 3]
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(w * 0.25, 0), (w * 0.45, 0), (w * 0.55, h * 0.4), (w * 0.35, h * 0.4)], fill=RED)
    d.polygon([(w * 0.75, 0), (w * 0.55, 0), (w * 0.45, h * 0.4), (w * 0.65, h * 0.4)], fill=BLUE)
    d.ellipse([w * 0.08, h * 0.3, w * 0.92, h * 0.99], fill=col, outline=shade(col, 0.5))
    text_fit(d, (w * 0.2, h * 0.4, w * 0.8, h * 0.9), str(n), colour=WHITE, stroke=shade(col, 0.45))
    return img


def quality(w, h, text):
    n = int(text)
    col = [(170, 170, 170, 255), (90, 200, 90, 255), (70, 140, 240, 255), (170, 90, 230, 255), (250, 150, 30, 255),
           (230, 50, 50, 255)][n % 6]
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    bw = max(3, w // 14)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w // 8, outline=col, width=bw)
    d.rounded_rectangle([bw, bw, w - 1 - bw, h - 1 - bw], radius=w // 10, outline=shade(col, 0.6), width=1)
    return img


def skill(w, h, text):
    n, state = int(text[:-1]), text[-1]
    names = ['', '换牌', '看牌', '加倍', '免输', '回血']
    col = hue(n * 2 + 1) if state == 'e' else (120, 120, 120, 255)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, w - 1, h - 1], fill=shade(col, 0.7), outline=GOLD if state == 'e' else GREY, width=max(2, w // 20))
    d.ellipse([w * 0.1, h * 0.1, w * 0.9, h * 0.9], fill=col)
    text_fit(d, (w * 0.18, h * 0.3, w * 0.82, h * 0.7), names[n % len(names)], colour=WHITE, stroke=shade(col, 0.4))
    return img


def roomcard(w, h, text):
    n = seed_of(text)
    col = hue(n % 17)
    img = canvas(w, h)
    vgrad(img, (0, 0, w, h), shade(col, 1.15), shade(col, 0.55), max(3, w // 10))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=max(3, w // 10), outline=GOLD, width=max(2, w // 50))
    with blend(img) as sd:
        suit_shape(sd, n % 4, (w * 0.3, h * 0.15, w * 0.7, h * 0.15 + w * 0.4), (255, 255, 255, 110))
    text_fit(d, (w * 0.08, h * 0.62, w * 0.92, h * 0.82), text, colour=WHITE, stroke=shade(col, 0.35))
    return img


def mode(w, h, text):
    img = roomcard(w, h, text)
    return img


def tool(w, h, text):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    col = hue(seed_of(text) % 23, 0.5, 0.9)
    r = min(w, h * 0.7) / 2 - 1
    d.ellipse([w / 2 - r, 1, w / 2 + r, 1 + 2 * r], fill=col, outline=WHITE, width=max(1, w // 30))
    text_fit(d, (w / 2 - r * 0.7, 1 + r * 0.3, w / 2 + r * 0.7, 1 + r * 1.7), text[0], colour=WHITE, stroke=shade(col, 0.4))
    text_fit(d, (0, h * 0.72, w, h), text, colour=WHITE, stroke=NAVY)
    return img


def goods(w, h, text):
    code, _, state = text.partition(':')
    n = int(code)
    col = hue(n * 7) if state == '0' else (110, 110, 110, 255)
    img = canvas(w, h)
    vgrad(img, (0, 0, w, h), shade(col, 1.2), shade(col, 0.7), max(3, w // 8))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=max(3, w // 8), outline=WHITE, width=max(1, w // 30))
    text_fit(d, (w * 0.1, h * 0.1, w * 0.9, h * 0.55), ['', '加分', '保分', '双倍', '免输', '换牌', '复活', '连胜', '护盾', '幸运'][n % 10],
             colour=WHITE, stroke=shade(col, 0.4))
    text_fit(d, (w * 0.1, h * 0.6, w * 0.9, h * 0.9), '道具卡', colour=(255, 240, 180, 255), stroke=shade(col, 0.4))
    return img


def potion(w, h, text):
    n = int(text)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    col = [(230, 60, 60, 255), (240, 140, 40, 255), (90, 180, 240, 255), (170, 90, 230, 255)][n % 4]
    d.rectangle([w * 0.42, h * 0.08, w * 0.58, h * 0.3], fill=(200, 220, 240, 255), outline=NAVY)
    d.rectangle([w * 0.4, h * 0.04, w * 0.6, h * 0.1], fill=BROWN)
    d.ellipse([w * 0.18, h * 0.25, w * 0.82, h * 0.9], fill=(220, 235, 250, 200), outline=NAVY, width=max(1, w // 40))
    d.chord([w * 0.2, h * 0.3, w * 0.8, h * 0.88], 10, 170, fill=col)
    text_fit(d, (w * 0.3, h * 0.52, w * 0.7, h * 0.8), '+%d' % ((n + 1) * 5), colour=WHITE, stroke=shade(col, 0.4))
    return img


def box(w, h, text):
    n, state = int(text[0]), text[1]
    col = [(170, 110, 60, 255), (200, 200, 215, 255), GOLD, (120, 200, 250, 255)][n % 4]
    if state == 'd':
        col = shade(col, 0.55)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([w * 0.08, h * 0.4, w * 0.92, h * 0.95], radius=max(2, w // 14), fill=col, outline=BROWN,
                        width=max(1, w // 40))
    d.pieslice([w * 0.08, h * 0.1, w * 0.92, h * 0.7], 180, 360, fill=shade(col, 1.15), outline=BROWN)
    d.rectangle([w * 0.44, h * 0.36, w * 0.56, h * 0.55], fill=GOLD_DARK)
    return img


def clock(w, h, text):
    n = int(text)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    r = min(w, h * 0.9) / 2 - 1
    cx, cy = w / 2, h - r - 1
    tilt = [0, -10, 10, -6][n % 4]
    for sx in (-1, 1):
        a = math.radians(-90 + sx * 40 + tilt)
        bx, by = cx + r * 1.0 * math.cos(a), cy + r * 1.0 * math.sin(a)
        d.ellipse([bx - r * 0.28, by - r * 0.28, bx + r * 0.28, by + r * 0.28], fill=RED, outline=BROWN)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(255, 250, 235, 255), outline=RED, width=max(2, int(r / 7)))
    for i in range(12):
        a = math.radians(i * 30 + tilt)
        d.line([(cx + r * 0.78 * math.cos(a), cy + r * 0.78 * math.sin(a)),
                (cx + r * 0.88 * math.cos(a), cy + r * 0.88 * math.sin(a))], fill=BROWN, width=1)
    return img


def fx(w, h, text):
    what, _, num = text.partition(':')
    i = int(num)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if what == 'plane':
        d.ellipse([w * 0.05, h * 0.38, w * 0.95, h * 0.62], fill=(220, 225, 235, 255), outline=NAVY)
        d.polygon([(w * 0.35, h * 0.45), (w * 0.55, h * 0.45), (w * 0.42, h * 0.05), (w * 0.32, h * 0.05)], fill=SKY,
                  outline=NAVY)
        d.polygon([(w * 0.35, h * 0.55), (w * 0.55, h * 0.55), (w * 0.42, h * 0.95), (w * 0.32, h * 0.95)], fill=SKY,
                  outline=NAVY)
        d.polygon([(w * 0.82, h * 0.45), (w * 0.95, h * 0.2), (w * 0.98, h * 0.45)], fill=RED)
        pr = h * (0.1 + 0.1 * (i % 2))
        d.ellipse([w * 0.02 - 2, h * 0.5 - pr, w * 0.02 + 2, h * 0.5 + pr], fill=(60, 60, 60, 200))
        for k in range(4):
            d.ellipse([w * 0.16 + k * w * 0.12, h * 0.46, w * 0.2 + k * w * 0.12, h * 0.54], fill=SKY)
        text_fit(d, (w * 0.6, h * 0.66, w, h), '飞机', colour=GOLD, stroke=RED)
    elif what == 'bomb':
        t = i / 7.0
        if i < 2:
            r = w * 0.25
            d.ellipse([w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r], fill=(40, 40, 50, 255))
            d.line([(w / 2 + r * 0.6, h / 2 - r * 0.6), (w * 0.8, h * 0.15)], fill=BROWN, width=max(2, w // 40))
            d.ellipse([w * 0.78 - 4, h * 0.13 - 4, w * 0.78 + 4, h * 0.13 + 4], fill=ORANGE)
        else:
            r = w * (0.15 + 0.35 * t)
            d.polygon(star_points(w / 2, h / 2, r, inner=0.55, n=10), fill=(255, 190, 40, int(255 * (1.2 - t))))
            d.polygon(star_points(w / 2, h / 2, r * 0.6, inner=0.5, n=8), fill=(255, 90, 30, int(255 * (1.2 - t))))
        text_fit(d, (0, h * 0.75, w, h), '炸弹', colour=GOLD, stroke=RED)
    elif what == 'rocket':
        d.polygon([(w * 0.5, h * 0.02), (w * 0.72, h * 0.25), (w * 0.72, h * 0.65), (w * 0.28, h * 0.65),
                   (w * 0.28, h * 0.25)], fill=(230, 230, 240, 255), outline=NAVY)
        d.polygon([(w * 0.5, h * 0.02), (w * 0.72, h * 0.25), (w * 0.28, h * 0.25)], fill=RED)
        d.polygon([(w * 0.28, h * 0.5), (w * 0.08, h * 0.72), (w * 0.28, h * 0.68)], fill=RED)
        d.polygon([(w * 0.72, h * 0.5), (w * 0.92, h * 0.72), (w * 0.72, h * 0.68)], fill=RED)
        fl = h * (0.12 + 0.05 * (i % 3))
        d.polygon([(w * 0.34, h * 0.66), (w * 0.66, h * 0.66), (w * 0.5, h * 0.66 + fl * 1.8)], fill=ORANGE)
        d.polygon([(w * 0.42, h * 0.66), (w * 0.58, h * 0.66), (w * 0.5, h * 0.66 + fl)], fill=GOLD)
        text_fit(d, (w * 0.3, h * 0.3, w * 0.7, h * 0.5), '火', colour=RED, stroke=None)
    elif what == 'cloud':
        t = (i - 5) / 4.0
        for k in range(5):
            r = w * (0.15 + 0.12 * t)
            cx = w * (0.2 + 0.15 * k)
            cy = h * (0.75 - 0.06 * (k % 2))
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(235, 235, 235, int(230 * (1 - t * 0.7))))
    elif what == 'lightning':
        x = w * 0.5
        pts = [(x, 0)]
        for k in range(1, 6):
            pts.append((w * (0.3 + 0.4 * ((k + i) % 2)), h * k / 5))
        d.line(pts, fill=(180, 220, 255, 255), width=max(3, w // 18))
        d.line(pts, fill=WHITE, width=max(1, w // 50))
    elif what == 'burst':
        r = min(w, h) * (0.2 + 0.05 * i)
        d.polygon(star_points(w / 2, h / 2, r, inner=0.4, n=12, rot=i * 15), fill=(255, 220, 90, 200))
        d.ellipse([w / 2 - r * 0.35, h / 2 - r * 0.35, w / 2 + r * 0.35, h / 2 + r * 0.35], fill=(255, 255, 230, 230))
    elif what == 'sparkle':
        for k in range(3):
            a = math.radians(i * 50 + k * 120)
            sx, sy = w / 2 + w * 0.25 * math.cos(a), h / 2 + h * 0.25 * math.sin(a)
            d.polygon(star_points(sx, sy, w * (0.08 + 0.04 * ((i + k) % 3)), inner=0.3, n=4), fill=(255, 250, 200, 230))
    return img


def region(w, h, text):
    n = int(text)
    col = hue(n * 3, 0.45, 0.9)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    import random
    rnd = random.Random(n)
    pts = []
    for k in range(9):
        a = math.radians(k * 40)
        rr = 0.34 + rnd.random() * 0.14
        pts.append((w / 2 + w * rr * math.cos(a), h / 2 + h * rr * math.sin(a)))
    d.polygon(pts, fill=shade(col, 1.0)[:3] + (220,), outline=WHITE)
    text_fit(d, (w * 0.3, h * 0.3, w * 0.7, h * 0.7), '%02d' % n, colour=WHITE, stroke=shade(col, 0.4))
    return img


def clublogo(w, h, text):
    n = int(text)
    col = hue(n * 2)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], fill=shade(col, 0.45))
    d.polygon([(w * 0.15, h * 0.12), (w * 0.85, h * 0.12), (w * 0.85, h * 0.55), (w * 0.5, h * 0.92),
               (w * 0.15, h * 0.55)], fill=col, outline=WHITE)
    text_fit(d, (w * 0.25, h * 0.2, w * 0.75, h * 0.62), str(n), colour=WHITE, stroke=shade(col, 0.4))
    return img


def background(w, h, style):
    img = canvas(w, h)
    if style == 'table':
        vgrad(img, (0, 0, w, h), (30, 120, 70, 255), (12, 70, 40, 255))
        d = ImageDraw.Draw(img)
        d.ellipse([w * 0.08, h * 0.12, w * 0.92, h * 0.98], outline=(70, 160, 100, 255), width=max(2, h // 120))
        d.ellipse([w * 0.1, h * 0.15, w * 0.9, h * 0.95], outline=(20, 90, 50, 255), width=max(1, h // 240))
        return img
    top, bottom = {'hall': ((60, 124, 196, 255), (16, 40, 88, 255)), 'room': ((50, 100, 170, 255), (14, 32, 70, 255)),
                   'loading': ((40, 70, 130, 255), (10, 20, 50, 255)), 'map': ((120, 180, 220, 255), (60, 120, 170, 255)),
                   'coach': ((90, 60, 150, 255), (30, 20, 70, 255))}.get(style, ((60, 124, 196, 255), NAVY))
    vgrad(img, (0, 0, w, h), top, bottom)
    d = ImageDraw.Draw(img)
    step = max(20, w // 12)
    with blend(img) as pd:
        for y in range(0, h + step, step):
            for x in range(0, w + step, step):
                s = ((x // step) + (y // step)) % 4
                suit_shape(pd, s, (x + step * 0.3, y + step * 0.3, x + step * 0.55, y + step * 0.58),
                           (255, 255, 255, 22))
    if style == 'loading':
        text_fit(d, (w * 0.25, h * 0.3, w * 0.75, h * 0.55), '斗地主', colour=GOLD, stroke=BROWN)
    return img


def robot(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([w * 0.15, h * 0.2, w * 0.85, h * 0.8], radius=w // 8, fill=(180, 200, 220, 255), outline=NAVY,
                        width=max(1, w // 30))
    for sx in (0.35, 0.65):
        d.ellipse([w * sx - w * 0.08, h * 0.4, w * sx + w * 0.08, h * 0.56], fill=SKY, outline=NAVY)
    d.line([(w * 0.5, h * 0.2), (w * 0.5, h * 0.06)], fill=NAVY, width=max(1, w // 30))
    d.ellipse([w * 0.46, h * 0.02, w * 0.54, h * 0.1], fill=RED)
    d.rectangle([w * 0.35, h * 0.65, w * 0.65, h * 0.7], fill=NAVY)
    return img


def hand(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([w * 0.3, h * 0.05, w * 0.5, h * 0.6], radius=w // 10, fill=(250, 214, 176, 255), outline=BROWN)
    d.rounded_rectangle([w * 0.2, h * 0.4, w * 0.85, h * 0.95], radius=w // 5, fill=(250, 214, 176, 255), outline=BROWN)
    return img


def spinner(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    for k in range(8):
        a = math.radians(k * 45)
        r = min(w, h) / 2
        cx, cy = w / 2 + r * 0.65 * math.cos(a), h / 2 + r * 0.65 * math.sin(a)
        rr = r * (0.1 + 0.02 * k)
        d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], fill=(255, 255, 255, 80 + 20 * k))
    return img


def cooldown(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w // 6, fill=(0, 0, 0, 150))
    return img


def meter(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, w - 1, h - 1], fill=(30, 60, 40, 230), outline=(120, 230, 120, 255), width=max(2, w // 16))
    icon(img, (w * 0.22, h * 0.22, w * 0.78, h * 0.78), 'exp')
    return img


def knob(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, w - 1, h - 1], fill=WHITE, outline=BLUE, width=max(2, w // 8))
    return img


def reel(w, h, text):
    """The luck-roll strip: equal cells of card faces whose top cell repeats the bottom one."""
    cells = int(text)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    ch = h / cells
    faces = ['3', '5', '7', '9', 'J', 'K', 'A', '2', '小王', '大王']
    for k in range(cells):
        idx = (cells - 1 - k) % (cells - 1)
        y0 = k * ch
        d.rounded_rectangle([2, y0 + 2, w - 3, y0 + ch - 3], radius=max(2, w // 12), fill=WHITE, outline=GREY)
        text_fit(d, (4, y0 + 4, w - 4, y0 + ch - 4), faces[idx % len(faces)], colour=RED if idx % 2 else BLACK, stroke=None)
    return img


def table(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, w - 1, h - 1], fill=(120, 70, 30, 255))
    d.ellipse([w * 0.03, h * 0.05, w * 0.97, h * 0.95], fill=FELT, outline=(60, 150, 90, 255), width=max(2, h // 80))
    return img


def drop(w, h, style):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(w / 2, 0), (w * 0.9, h * 0.65), (w * 0.1, h * 0.65)], fill=(150, 200, 255, 220))
    d.ellipse([w * 0.1, h * 0.35, w * 0.9, h - 1], fill=(150, 200, 255, 220))
    return img


def misc(w, h, text):
    img = panel(w, h, 'plate')
    text_fit(ImageDraw.Draw(img), (2, 2, w - 2, h - 2), text, colour=WHITE, stroke=NAVY)
    return img


def draw(kind, w, h, text):
    """The picture of one manifest entry at its pixel size."""
    if kind == 'card':
        return card_piece(w, h, text)
    if kind == 'button':
        return button(w, h, text)
    if kind == 'title':
        return title(w, h, text)
    if kind == 'panel':
        return panel(w, h, text)
    if kind == 'icon':
        img = canvas(w, h)
        icon(img, (0, 0, w, h), text)
        return img
    simple = {'glyph': glyph, 'badge': badge, 'talent': talent, 'cup': cup, 'region': region, 'roomcard': roomcard,
              'avatar': avatar, 'line': line, 'letter': letter, 'goods': goods, 'star': star, 'tab': tab, 'skill': skill,
              'arrow': arrow, 'tabtext': tabtext, 'digits': digits, 'bubbletext': bubbletext, 'box': box, 'bar': bar,
              'quality': quality, 'dot': dot, 'potion': potion, 'frame': frame, 'clock': clock, 'check': check,
              'medal': medal, 'mode': mode, 'tool': tool, 'reel': reel, 'fx': fx, 'clublogo': clublogo,
              'background': background, 'drop': drop}
    if kind in simple:
        return simple[kind](w, h, text)
    bare = {'glow': glow, 'hand': hand, 'spinner': spinner, 'cooldown': cooldown, 'meter': meter, 'robot': robot,
            'knob': knob, 'table': table}
    if kind in bare:
        return bare[kind](w, h)
    if kind == 'bubble':
        return bubble(w, h)
    return misc(w, h, text)
