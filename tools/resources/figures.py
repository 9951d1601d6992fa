# Figures of the programmer art: suits, icons, people, cards, effects, emblems and backgrounds.
import math
import random

from PIL import Image, ImageChops, ImageDraw

from palette import *  # noqa: F401,F403  (colours and helpers shared by every picture)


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
    # "base+mark+...": the base icon with small marks in its lower right corner (a gift it carries, a tick
    # once it was received).
    if '+' in what:
        base, *marks = what.split('+')
        icon(img, box, base)
        mark_icon(img, box, marks)
        return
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
    elif what == 'tip':
        # The mark beside a message box's text: an amber disc with an exclamation mark.
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(250, 170, 40, 255), outline=BROWN, width=max(1, int(r / 8)))
        d.rounded_rectangle([cx - r * 0.13, cy - r * 0.62, cx + r * 0.13, cy + r * 0.2], radius=r * 0.1, fill=WHITE)
        d.ellipse([cx - r * 0.15, cy + r * 0.38, cx + r * 0.15, cy + r * 0.68], fill=WHITE)
    elif what == 'bulb':
        # The mark before a loading tip: a lit bulb.
        with blend(img) as gd:
            gd.ellipse([cx - r, cy - r * 1.05, cx + r, cy + r * 0.75], fill=(255, 230, 120, 70))
        d.ellipse([cx - r * 0.62, cy - r * 0.85, cx + r * 0.62, cy + r * 0.4], fill=(255, 215, 70, 255), outline=BROWN,
                  width=max(1, int(r / 12)))
        d.rectangle([cx - r * 0.3, cy + r * 0.35, cx + r * 0.3, cy + r * 0.62], fill=(255, 215, 70, 255))
        for k in range(3):
            y = cy + r * (0.6 + 0.14 * k)
            d.rounded_rectangle([cx - r * 0.34, y, cx + r * 0.34, y + r * 0.12], radius=r * 0.05,
                                fill=(170, 170, 185, 255), outline=(90, 90, 100, 255))
        d.arc([cx - r * 0.38, cy - r * 0.6, cx + r * 0.1, cy - r * 0.1], 180, 270, fill=WHITE, width=max(1, int(r / 8)))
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


def mark_icon(img, box, marks):
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    r = min(w, h) * 0.2
    cx, cy = x1 - r - 1, y1 - r - 1
    for mark in marks:
        if mark == 'gift':
            d.rectangle([cx - r, cy - r * 0.7, cx + r, cy + r], fill=RED, outline=BROWN)
            d.rectangle([cx - r * 0.18, cy - r * 0.7, cx + r * 0.18, cy + r], fill=GOLD)
            d.rectangle([cx - r, cy - r * 0.2, cx + r, cy + r * 0.1], fill=GOLD)
            d.ellipse([cx - r * 0.7, cy - r * 1.2, cx - r * 0.05, cy - r * 0.6], outline=GOLD, width=max(1, int(r / 4)))
            d.ellipse([cx + r * 0.05, cy - r * 1.2, cx + r * 0.7, cy - r * 0.6], outline=GOLD, width=max(1, int(r / 4)))
        elif mark == 'done':
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(60, 170, 70, 255), outline=WHITE, width=max(1, int(r / 6)))
            d.line([(cx - r * 0.5, cy), (cx - r * 0.1, cy + r * 0.45), (cx + r * 0.55, cy - r * 0.45)], fill=WHITE,
                   width=max(2, int(r / 3.5)))
        cx -= 2 * r + 2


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
        # The screens stand the broker with his picture's anchor at 0.4 across on a board's left edge and show
        # the upper half of the picture or a little more: the figure keeps to that corner, beside the board.
        fw, fh = int(w * 0.4), int(h * 0.49)
        fig = person(fw, fh, 7, female=False)
        d = ImageDraw.Draw(fig)
        d.polygon([(fw / 2 - fw * 0.05, fh * 0.46), (fw / 2 + fw * 0.05, fh * 0.46), (fw / 2, fh * 0.7)], fill=RED)
        img = canvas(w, h)
        img.alpha_composite(fig, (0, 0))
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
    elif text in ('back', 'back:plain'):
        # "back:plain": no mark in the middle, for a back whose screen lays its title ribbons across it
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
        if text == 'back':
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
    if text == 'rare':
        # The rarity frame lies over a quality frame of the same size: a gold rim, open in the middle, with
        # its word in the lower left corner (clear of the in-use badge at the bottom's middle).
        img = canvas(w, h)
        d = ImageDraw.Draw(img)
        bw = max(2, w // 26)
        d.rounded_rectangle([bw, bw, w - 1 - bw, h - 1 - bw], radius=w // 10, outline=GOLD, width=bw)
        tag = (w * 0.04, h * 0.04, w * 0.42, h * 0.26)
        d.rounded_rectangle(tag, radius=max(2, h // 20), fill=(200, 40, 40, 255), outline=GOLD, width=max(1, bw // 2))
        text_fit(d, (tag[0] + 2, tag[1] + 1, tag[2] - 2, tag[3] - 1), '稀有', colour=WHITE, stroke=(110, 20, 20, 255))
        return img
    n = int(text)
    col = [(170, 170, 170, 255), (90, 200, 90, 255), (70, 140, 240, 255), (170, 90, 230, 255), (250, 150, 30, 255),
           (230, 50, 50, 255)][n % 6]
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    bw = max(3, w // 14)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w // 8, outline=col, width=bw)
    d.rounded_rectangle([bw, bw, w - 1 - bw, h - 1 - bw], radius=w // 10, outline=shade(col, 0.6), width=1)
    return img


# The caption of each skill card by its id: what the skill does at the table (1 throws a chosen card away,
# 2 doubles the give-up cost, 3 makes giving up free, 4 replaces the hand, 5 exchanges one chosen card).
SKILL_NAMES = ['', '弃牌', '加倍', '免输', '换牌', '换一张']


def skill(w, h, text):
    n, state = int(text[:-1]), text[-1]
    names = SKILL_NAMES
    col = hue(n * 2 + 1) if state == 'e' else (120, 120, 120, 255)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, w - 1, h - 1], fill=shade(col, 0.7), outline=GOLD if state == 'e' else GREY, width=max(2, w // 20))
    d.ellipse([w * 0.1, h * 0.1, w * 0.9, h * 0.9], fill=col)
    text_fit(d, (w * 0.13, h * 0.3, w * 0.87, h * 0.7), names[n % len(names)], colour=WHITE, stroke=shade(col, 0.4))
    return img


def card_face(w, h, n):
    """The coloured, gold-edged face of a room or level card, its colour from n."""
    col = hue(n % 17)
    img = canvas(w, h)
    vgrad(img, (0, 0, w, h), shade(col, 1.15), shade(col, 0.55), max(3, w // 10))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=max(3, w // 10), outline=GOLD, width=max(2, w // 50))
    return img, d, col


def roomcard(w, h, text):
    n = seed_of(text)
    img, d, col = card_face(w, h, n)
    with blend(img) as sd:
        suit_shape(sd, n % 4, (w * 0.3, h * 0.15, w * 0.7, h * 0.15 + w * 0.4), (255, 255, 255, 110))
    text_fit(d, (w * 0.08, h * 0.62, w * 0.92, h * 0.82), text, colour=WHITE, stroke=shade(col, 0.35))
    return img


def versuscard(w, h, text):
    """A Versus room card: the level's name along its top with its suit under it, and a dark band across the
    lower half where the room writes its players and its deposit in white (centred 144 and 104 points above
    the foot of a 296-point card), so that the captions read on every level's colour."""
    n = seed_of(text)
    img, d, col = card_face(w, h, n)
    text_fit(d, (w * 0.08, h * 0.05, w * 0.92, h * 0.2), text, colour=WHITE, stroke=shade(col, 0.35))
    pip = w * 0.3
    with blend(img) as sd:
        suit_shape(sd, n % 4, (w / 2 - pip / 2, h * 0.22, w / 2 + pip / 2, h * 0.22 + pip), (255, 255, 255, 130))
        sd.rounded_rectangle([w * 0.06, h * 0.44, w * 0.94, h * 0.73], radius=max(3, w // 16),
                             fill=(0, 0, 0, 120))
    return img


def levelcard(w, h, text):
    """A Challenge level's face: the room card's colours and suit without a caption (the level's title
    ribbons are drawn over it), three small suits along the foot."""
    n = seed_of(text)
    img, _, _ = card_face(w, h, n)
    with blend(img) as sd:
        suit_shape(sd, n % 4, (w * 0.3, h * 0.08, w * 0.7, h * 0.08 + w * 0.4), (255, 255, 255, 110))
        pip = w * 0.12
        for k in range(3):
            cx = w * (0.3 + 0.2 * k)
            suit_shape(sd, (n + k + 1) % 4, (cx - pip / 2, h * 0.84, cx + pip / 2, h * 0.84 + pip),
                       (255, 255, 255, 90))
    return img


def matchcard(w, h, text):
    """A League match card: a dark board for the card's white prize, time window and countdown, which fill
    its upper two thirds, and a ribbon along its foot naming the status ("words:state", state idle, live or
    over)."""
    caption, _, state = text.partition(':')
    col = {'live': GREEN, 'over': GREY}.get(state, BLUE)
    img = canvas(w, h)
    rad = max(3, w // 12)
    vgrad(img, (0, 0, w, h), (34, 62, 120, 255), (14, 28, 62, 255), rad)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, outline=GOLD if state == 'live' else shade(GOLD, 0.7),
                        width=max(2, w // 60))
    top, bottom = h - h * 70 // 300, h - h * 14 // 300
    d.rounded_rectangle([w * 0.12, top, w * 0.88, bottom], radius=(bottom - top) // 2, fill=col,
                        outline=shade(col, 0.5), width=max(1, h // 120))
    text_fit(d, (w * 0.16, top + 2, w * 0.84, bottom - 2), caption, colour=WHITE, stroke=shade(col, 0.4))
    return img


def mode(w, h, text):
    img = roomcard(w, h, text)
    return img


def tool(w, h, text):
    # "caption:up" keeps the drawing off the picture's lowest eighth, where the tool bar's rim runs under
    # its last button.
    text, _, place = text.partition(':')
    if place == 'up':
        img = canvas(w, h)
        img.alpha_composite(tool(w, h - h // 8, text), (0, 0))
        return img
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
    # The words keep to the card's top and foot: the result dialog centres a price tag on a card.
    text_fit(d, (w * 0.1, h * 0.05, w * 0.9, h * 0.32), ['', '加分', '保分', '双倍', '免输', '换牌', '复活', '连胜', '护盾', '幸运'][n % 10],
             colour=WHITE, stroke=shade(col, 0.4))
    text_fit(d, (w * 0.15, h * 0.74, w * 0.85, h * 0.94), '道具卡', colour=(255, 240, 180, 255), stroke=shade(col, 0.4))
    return img


def potion(w, h, text):
    n = int(text)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    col = [(230, 60, 60, 255), (240, 140, 40, 255), (90, 180, 240, 255), (170, 90, 230, 255)][n % 4]
    d.rectangle([w * 0.42, h * 0.08, w * 0.58, h * 0.3], fill=(200, 220, 240, 255), outline=NAVY)
    d.rectangle([w * 0.4, h * 0.04, w * 0.6, h * 0.1], fill=BROWN)
    d.ellipse([w * 0.18, h * 0.25, w * 0.82, h * 0.9], fill=(220, 235, 250, 200), outline=NAVY, width=max(1, w // 40))
    # The offer's amount is the caption's (an offer's picture is picked by its place in the list, not by
    # what it gives): the bottle carries no number, only a cross and a fuller draught for each later place.
    top = 10 - 25 * min(n, 3)
    d.chord([w * 0.2, h * 0.3, w * 0.8, h * 0.88], top, 180 - top, fill=col)
    cx, cy, arm, bar = w * 0.5, h * 0.7, w * 0.1, max(2, w // 22)
    d.rectangle([cx - arm, cy - bar, cx + arm, cy + bar], fill=WHITE)
    d.rectangle([cx - bar, cy - arm, cx + bar, cy + arm], fill=WHITE)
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
    """The luck-roll strip: equal cells of card faces whose top cell repeats the bottom one.

    Cell f from the bottom shows the face of index f + 1 (two, three, ... ace), the order the table
    rolls to."""
    cells = int(text)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    ch = h / cells
    faces = ['2', '3', '4', '5', '6', '7', '8', '9', '10', 'J', 'Q', 'K', 'A']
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
