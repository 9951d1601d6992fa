# Programmer art of the game: one drawing routine per kind of picture in the manifest.
import clubart
from figures import *  # noqa: F401,F403
from palette import canvas, font, font_file, shade, text_fit  # noqa: F401  (used by the other generators)
from widgets import *  # noqa: F401,F403
from PIL import ImageDraw


def misc(w, h, text):
    img = panel(w, h, 'plate')
    text_fit(ImageDraw.Draw(img), (2, 2, w - 2, h - 2), text, colour=WHITE, stroke=NAVY)
    return img


def addcell(w, h, text):
    # A list cell's picture: a plus in a ring above its caption, drawn to sit inside a coach's quality frame.
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    r = min(w, h) * 0.3
    cx, cy = w / 2, h * 0.38
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(20, 50, 100, 200), outline=GOLD, width=max(2, w // 30))
    bar = max(3, w // 14)
    d.rectangle([cx - r * 0.6, cy - bar / 2, cx + r * 0.6, cy + bar / 2], fill=WHITE)
    d.rectangle([cx - bar / 2, cy - r * 0.6, cx + bar / 2, cy + r * 0.6], fill=WHITE)
    text_fit(d, (w * 0.04, h * 0.72, w * 0.96, h * 0.98), text, colour=WHITE, stroke=NAVY)
    return img


def topbar(w, h, text):
    # A screen's full-width top bar: the tabs and the back button sit on its right, so the title's plate keeps
    # to its left quarter.
    img = canvas(w, h)
    vgrad(img, (0, 0, w, h), (40, 80, 150, 255), (18, 42, 96, 255))
    d = ImageDraw.Draw(img)
    d.line([(0, h - 2), (w, h - 2)], fill=GOLD, width=max(1, h // 28))
    plate = title(int(w * 0.22), int(h * 0.8), text)
    img.alpha_composite(plate, (int(w * 0.03), int(h * 0.08)))
    return img


def qrcode(w, h, text):
    # A square code picture: the three corner squares of a scannable code and modules drawn from the text,
    # dark on a white card (it stands for a code printed elsewhere; nothing reads it).
    import random
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=max(2, w // 24), fill=WHITE, outline=GOLD_DARK,
                        width=max(1, w // 80))
    n = 25
    cell = (min(w, h) * 0.84) / n
    x0, y0 = (w - cell * n) / 2, (h - cell * n) / 2
    ink = (24, 24, 36, 255)
    rng = random.Random(seed_of(text))

    def module(i, j):
        d.rectangle([x0 + i * cell, y0 + j * cell, x0 + (i + 1) * cell - 1, y0 + (j + 1) * cell - 1], fill=ink)

    corners = [(0, 0), (n - 7, 0), (0, n - 7)]
    for i in range(n):
        for j in range(n):
            near = any(ci - 1 <= i <= ci + 7 and cj - 1 <= j <= cj + 7 for ci, cj in corners)
            if not near and rng.random() < 0.47:
                module(i, j)
    for ci, cj in corners:
        for i in range(7):
            for j in range(7):
                ring = i in (0, 6) or j in (0, 6)
                core = 2 <= i <= 4 and 2 <= j <= 4
                if ring or core:
                    module(ci + i, cj + j)
    return img


def shopbig(w, h, text):
    # A big button of the shop chooser: a board with the shop's emblem at its left and its name beside it.
    what, _, caption = text.partition(':')
    img = panel(w, h, 'tip')
    side = int(h * 0.7)
    y = (h - side) // 2
    if what == 'coach':
        img.alpha_composite(avatar(side, side, 'coach:1101'), (int(w * 0.06), y))
    else:
        icon(img, (int(w * 0.06), y, int(w * 0.06) + side, y + side), what)
    text_fit(ImageDraw.Draw(img), (int(w * 0.06) + side + w // 20, h // 4, w - w // 20, h * 3 // 4), caption,
             colour=WHITE, stroke=NAVY)
    return img


def offerboard(w, h, text):
    # The first-recharge offer's board: its headline across the top band, clear of the broker who stands on the
    # board's left edge; the dates, text, rewards and button keep to the lower part, right of the broker.
    img = panel(w, h, 'tip')
    text_fit(ImageDraw.Draw(img), (int(w * 0.3), int(h * 0.06), int(w * 0.94), int(h * 0.24)), text, colour=GOLD,
             stroke=NAVY)
    return img


def draw(kind, w, h, text):
    """The picture of one manifest entry at its pixel size."""
    if kind == 'qrcode':
        return qrcode(w, h, text)
    if kind == 'card':
        return card_piece(w, h, text)
    if kind == 'button':
        return button(w, h, text)
    if kind == 'title':
        return title(w, h, text)
    if kind == 'panel':
        return panel(w, h, text)
    if kind == 'topbar':
        return topbar(w, h, text)
    if kind == 'addcell':
        return addcell(w, h, text)
    if kind == 'shopbig':
        return shopbig(w, h, text)
    if kind == 'offerboard':
        return offerboard(w, h, text)
    if kind == 'icon':
        img = canvas(w, h)
        icon(img, (0, 0, w, h), text)
        return img
    simple = {'glyph': glyph, 'badge': badge, 'talent': talent, 'cup': cup, 'region': region, 'roomcard': roomcard, 'versuscard': versuscard, 'levelcard': levelcard, 'matchcard': matchcard,
              'avatar': avatar, 'line': line, 'letter': letter, 'goods': goods, 'star': star, 'tab': tab, 'skill': skill,
              'arrow': arrow, 'tabtext': tabtext, 'fieldlabel': fieldlabel, 'digits': digits,
              'bubbletext': bubbletext, 'word': word, 'box': box, 'bar': bar,
              'quality': quality, 'dot': dot, 'potion': potion, 'frame': frame, 'clock': clock, 'check': check,
              'medal': medal, 'mode': mode, 'tool': tool, 'reel': reel, 'fx': fx, 'clublogo': clublogo,
              'background': background, 'drop': drop, 'caption': caption, 'listheader': listheader,
              'clubregion': clubart.region, 'clubmap': clubart.clubmap, 'columns': clubart.columns}
    if kind in simple:
        return simple[kind](w, h, text)
    bare = {'glow': glow, 'hand': hand, 'spinner': spinner, 'cooldown': cooldown, 'meter': meter, 'robot': robot,
            'knob': knob, 'table': table}
    if kind in bare:
        return bare[kind](w, h)
    if kind == 'bubble':
        return bubble(w, h)
    return misc(w, h, text)
