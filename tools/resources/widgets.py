# Widgets of the programmer art: panels, buttons, titles, badges, tabs, bars, digits and glyphs.
from PIL import Image, ImageDraw

from palette import *  # noqa: F401,F403  (colours and helpers shared by every picture)


def panel(w, h, style):
    if style == 'tip-low':
        # The login screens stretch this board to nearly the screen's height about a centre above the middle:
        # its top twentieth stays clear, so that the stretched board ends below the window's top edge.
        img = canvas(w, h)
        img.alpha_composite(panel(w, h - h // 20, 'tip'), (0, h // 20))
        return img
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    rad = max(2, min(w, h) // 8)
    edge = max(1, min(w, h) // 40)
    # The framed boards: a blue one and a light one for dark text (the exit and about dialogs write in brown).
    # The slim ones ("tip", "note") keep their rim and inner line close to the edge, for boards whose screens
    # put buttons and rows near it.
    boards = {'dialog': ((38, 78, 140, 250), (20, 46, 94, 250), (120, 170, 230, 160), False),
              'tip': ((38, 78, 140, 250), (20, 46, 94, 250), (120, 170, 230, 160), True),
              'parchment': ((250, 240, 214, 255), (232, 214, 176, 255), (150, 96, 20, 150), False),
              'note': ((250, 240, 214, 255), (232, 214, 176, 255), (150, 96, 20, 150), True)}
    if style in boards:
        top, bottom, inner, slim = boards[style]
        rim, inset = (edge, edge * 2) if slim else (edge * 2, edge * 4)
        vgrad(img, (0, 0, w, h), top, bottom, rad)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, outline=GOLD, width=max(2, rim))
        with blend(img) as bd:
            bd.rounded_rectangle([inset, inset, w - 1 - inset, h - 1 - inset], radius=max(1, rad - inset + edge),
                                 outline=inner, width=max(1, edge // 2 if slim else edge))
    elif style == 'listframe':
        # The list dialogs' frame: their panel starts 30 points in from its edge (20 pixels of this picture at
        # its own size), so the gold rim and the inner line both keep outside that border.
        # Opaque: the table's own panels stand where the frame's top band is, and would show through it.
        rim, rad = max(2, w * 12 // 600), max(2, min(w, h) // 12)
        vgrad(img, (0, 0, w, h), boards['dialog'][0][:3] + (255,), boards['dialog'][1][:3] + (255,), rad)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, outline=GOLD, width=rim)
        inset = rim + max(1, rim // 4)
        with blend(img) as bd:
            bd.rounded_rectangle([inset, inset, w - 1 - inset, h - 1 - inset], radius=max(1, rad - inset),
                                 outline=boards['dialog'][2], width=max(1, rim // 4))
    elif style == 'listwell':
        # The list dialogs' panel: its rows stand 2 points in from its top and right edges and are striped to
        # their corners, so the edge is a hairline and the corners barely round.
        vgrad(img, (0, 0, w, h), (52, 94, 160, 255), (38, 74, 132, 255), 3)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=3, outline=(130, 175, 235, 255), width=1)
    elif style == 'well':
        # a panel a shade lighter than the dialog around it, dark enough for white and yellow words
        vgrad(img, (0, 0, w, h), (52, 94, 160, 255), (38, 74, 132, 255), rad)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, outline=(130, 175, 235, 255), width=max(1, edge))
    elif style in ('bar', 'banner'):
        vgrad(img, (0, 0, w, h), (40, 90, 160, 245), (16, 40, 84, 245), min(rad, h // 4))
        d.line([(0, h - max(1, h // 16)), (w, h - max(1, h // 16))], fill=GOLD, width=max(1, h // 16))
    elif style == 'plate':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 2, fill=(10, 24, 52, 190), outline=(120, 170, 230, 200),
                            width=max(1, h // 16))
    elif style == 'field':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(rad, h // 3), fill=WHITE, outline=(120, 140, 170, 255),
                            width=max(1, h // 20))
    elif style == 'inset':
        # a dark well for light text (the login boxes and the account list)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(rad, h // 4), fill=(12, 28, 62, 255),
                            outline=(120, 170, 230, 255), width=max(1, h // 20))
    elif style == 'darktip':
        # a dark, opaque board for the tips' white, green and grey texts; a thin edge, since their last line
        # stands 20 points above the bottom
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(rad, 16), fill=(26, 28, 36, 255), outline=GOLD,
                            width=3)
    elif style == 'toast':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 2, fill=(0, 0, 0, 170))
    elif style == 'curtain':
        vgrad(img, (0, 0, w, h), (150, 30, 40, 255), (90, 10, 20, 255), 0)
        for x in range(0, w, max(4, w // 12)):
            d.line([(x, 0), (x, h)], fill=(180, 60, 60, 255), width=max(1, w // 80))
        d.rectangle([0, 0, w - 1, h - 1], outline=GOLD, width=max(1, edge))
    elif style == 'bubble':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(rad, h // 3), fill=CREAM, outline=BROWN, width=max(1, edge))
    elif style == 'shopcell':
        # A goods cell: its name and prices are written in brown and red on the light part; the buy button and
        # the sold-out line (light blue) stand on the dark band along its bottom, below the prices.
        vgrad(img, (0, 0, w, h), CREAM, PAPER, rad)
        band = int(h * 0.31)
        d.rounded_rectangle([0, h - band, w - 1, h - 1], radius=rad, fill=(20, 46, 94, 255))
        d.rectangle([0, h - band, w - 1, h - band + rad], fill=(20, 46, 94, 255))
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, outline=GOLD_DARK, width=max(1, edge * 2))
    else:
        vgrad(img, (0, 0, w, h), CREAM, PAPER, rad)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, outline=GOLD_DARK, width=max(1, edge * 2))
    return img


def button(w, h, text):
    caption, _, state = text.rpartition(':')
    if not caption:
        caption, state = text, 'n'
    # "i" after the state: the pill keeps clear of the picture's right end, for a button that its screen
    # places by its right end on a frame's border
    if 'i' in state:
        img = canvas(w, h)
        img.paste(button(w - w // 7, h, caption + ':' + state.replace('i', '')), (0, 0))
        return img
    # "r" after the state: the caption keeps to the right half (the left one carries a price); "l": it keeps
    # clear of the right end (a count badge stands there)
    right = 'r' in state
    left_part = 'l' in state
    state = state.replace('r', '').replace('l', '') or 'n'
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
        left = w * 0.5 if right else w * 0.08
        end = w - h * 0.8 if left_part else w * 0.92
        text_fit(d, (left, off + h * 0.06, end, off + h * 0.86), caption, colour=WHITE, stroke=shade(col, 0.45))
    return img


def title(w, h, text, colour=GOLD):
    # "words:slot": the words keep to the ribbon's left part, the rest is the slot a number is put on
    text, _, place = text.partition(':')
    slot = place == 'slot'
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    # a ribbon behind the words keeps the title readable on any background
    d.polygon([(0, h * 0.2), (w * 0.08, h * 0.5), (0, h * 0.8), (w * 0.12, h * 0.8), (w * 0.12, h * 0.2)],
              fill=(150, 40, 30, 220))
    d.polygon([(w, h * 0.2), (w * 0.92, h * 0.5), (w, h * 0.8), (w * 0.88, h * 0.8), (w * 0.88, h * 0.2)],
              fill=(150, 40, 30, 220))
    d.rounded_rectangle([w * 0.06, h * 0.1, w * 0.94, h * 0.9], radius=max(1, h // 6), fill=(200, 60, 40, 235),
                        outline=GOLD, width=max(1, h // 20))
    words = (w * 0.1, h * 0.12, w * 0.38, h * 0.88) if slot else (w * 0.1, h * 0.12, w * 0.9, h * 0.88)
    text_fit(d, words, text, colour=(255, 240, 180, 255), stroke=(110, 30, 20, 255))
    if slot:
        with blend(img) as bd:
            bd.rounded_rectangle([w * 0.42, h * 0.2, w * 0.9, h * 0.8], radius=max(1, h // 6), fill=(90, 20, 14, 150))
    return img


def caption(w, h, text):
    """A title's plate without its ribbon, for a strip too low for one: the words take most of the height."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=max(1, h // 4), fill=(200, 60, 40, 235), outline=GOLD,
                        width=max(1, h // 12))
    text_fit(d, (w * 0.06, h * 0.08, w * 0.94, h * 0.92), text, colour=(255, 240, 180, 255),
             stroke=(110, 30, 20, 255), size=int(h * 0.8))
    return img


def listheader(w, h, text):
    """A list's header plate: it hangs in the corner of a list's panel, so it keeps a margin inside its picture
    to stand clear of the panel's edges."""
    img = canvas(w, h)
    mx, my = max(2, w // 32), max(2, h // 8)
    img.alpha_composite(caption(w - 2 * mx, h - 2 * my, text), (mx, my))
    return img


def word(w, h, text):
    """Words without a plate, in the gold of the digit strips, for a phrase made of pictures and digits."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    text_fit(d, (0, 0, w, h), text, colour=(255, 226, 90, 255), stroke=BROWN, size=int(h * 0.9))
    return img


def badge(w, h, text, col=RED):
    # "words:low": the badge fills only the picture's bottom (as tall as the picture is wide, less a third),
    # for a badge its user centres at a point the badge must hang below
    # "words:in:N": a badge N hundredths of the picture's width wide, centred in it, for a badge its user centres
    # at a point beside a number, which the picture's empty sides keep clear of
    text, _, place = text.partition(':')
    place, _, share = place.partition(':')
    if place == 'in':
        inner = badge(max(1, w * int(share) // 100), h, text, col)
        img = canvas(w, h)
        img.alpha_composite(inner, ((w - inner.size[0]) // 2, 0))
        return img
    if place == 'low':
        low = badge(w, w * 2 // 3, text, col)
        img = canvas(w, h)
        img.alpha_composite(low, (0, h - low.size[1]))
        return img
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


def fieldlabel(w, h, text):
    """A field's caption in the picture's left quarter, the rest left clear for the box beside it."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    text_fit(d, (0, h * 0.2, w * 0.25, h * 0.8), text, colour=(200, 220, 255, 255), stroke=NAVY)
    return img


def tabtext(w, h, text):
    caption, _, state = text.rpartition(':')
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    text_fit(d, (0, 0, w, h), caption, colour=(255, 240, 180, 255) if state == 's' else (200, 220, 255, 255),
             stroke=BROWN if state == 's' else NAVY)
    return img


def bar(w, h, text):
    """A bar's track ("back") or its filling; "style:caption" writes the caption across it. A track and a
    filling of one size with one caption draw it at the same place, so that it reads whole however far the
    filling has grown over the track."""
    style, _, words = text.partition(':')
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if style == 'v':
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w // 2, fill=(200, 210, 230, 200))
        return img
    if style in ('back', 'heart'):
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 2, fill=(20, 30, 50, 220), outline=(150, 170, 200, 255),
                            width=max(1, h // 10))
        colour, stroke = (255, 240, 180, 255), NAVY
        if style == 'heart':
            # the track's left cap carries the heart of stamina; the filling starts after it
            r = h * 0.36
            cx, cy = h * 0.75, h * 0.5
            d.ellipse([cx - r, cy - r * 0.9, cx, cy + r * 0.1], fill=RED)
            d.ellipse([cx, cy - r * 0.9, cx + r, cy + r * 0.1], fill=RED)
            d.polygon([(cx - r, cy - r * 0.3), (cx + r, cy - r * 0.3), (cx, cy + r * 1.05)], fill=RED)
    else:
        col = {'fill': (90, 210, 80, 255), 'heal': (250, 200, 60, 255)}.get(style, (90, 210, 80, 255))
        vgrad(img, (0, 0, w, h), shade(col, 1.25), shade(col, 0.8), h // 2)
        colour, stroke = WHITE, shade(col, 0.45)
    if words:
        text_fit(d, (h / 2, h * 0.1, w - h / 2, h * 0.9), words, colour=colour, stroke=stroke, size=int(h * 0.7))
    return img


def line(w, h, style):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if style == 'v':
        d.rectangle([0, 0, w - 1, h - 1], fill=(200, 180, 130, 200))
    elif style == 'strike':
        # a struck-out price: a solid dark red bar, stretched over the coin and the figure it cancels
        d.rectangle([0, 0, w - 1, h - 1], fill=(140, 10, 20, 255))
    elif style == 'stripe':
        # a list's every other row: a faint light band, stretched to the row, under light words
        d.rectangle([0, 0, w - 1, h - 1], fill=(255, 255, 255, 34))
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
    # "e:N": a strip of N stars side by side, which a star row cuts to its count
    lit, _, count = lit.partition(':')
    n = max(1, int(count or 1))
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    col = GOLD if lit == 'e' else (110, 110, 120, 255)
    cell = w / n
    for i in range(n):
        d.polygon(star_points(cell * i + cell / 2, h / 2 + h * 0.04, min(cell, h) / 2 - 1), fill=col,
                  outline=shade(col, 0.55))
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
    col = RED if state == 'e' else GREEN if state == 'on' else GREY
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
    # A cell narrower than a digit's own shape gets the digit at full height, squeezed: a condensed figure
    # keeps a long price short and still readable.
    full = max(w, int(h * 0.6))
    img = canvas(full, h)
    d = ImageDraw.Draw(img)
    text_fit(d, (0, 0, full, h), ch, colour=fill, stroke=stroke, size=int(h * 0.95))
    return img if full == w else img.resize((w, h), Image.LANCZOS)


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
    elif style == 'head':
        # The player's card of the top bar: an opaque dark board (white names read on it over any hall), with a
        # square around the head picture; the level bar and the worth title stand inside it beside the head.
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, fill=(12, 28, 62, 235), outline=GOLD,
                            width=max(1, h // 50))
        side = h * 0.64
        d.rounded_rectangle([h * 0.06, h * 0.08, h * 0.06 + side, h * 0.08 + side], radius=max(2, int(side) // 10),
                            fill=(26, 58, 112, 255), outline=(230, 190, 90, 255), width=max(1, h // 60))
    elif style == 'border':
        # A thin rim over a whole screen, open in the middle.
        d.rounded_rectangle([1, 1, w - 2, h - 2], radius=max(4, min(w, h) // 40), outline=(230, 190, 90, 200),
                            width=max(2, min(w, h) // 160))
    else:
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=rad, fill=(20, 50, 100, 200), outline=GOLD,
                            width=max(1, min(w, h) // 30))
    return img
