# Bitmap fonts in the AngelCode BMFont text format, rendered from the CJK TrueType font.
import os

from PIL import Image, ImageDraw

import art
import sheets

PAGE = 2048


def charset(name):
    """Printable ASCII; for "gb2312" the symbols and the 3755 common hanzi of GB 2312 as well; for
    "ascii+<characters>" those characters as well (a font that shows only numbers and a few words keeps
    a small page instead of a 2048-pixel square of hanzi nobody draws)."""
    chars = [chr(c) for c in range(32, 127)]
    if name.startswith('ascii+'):
        chars.extend(name[len('ascii+'):])
    elif name == 'gb2312':
        for hi in list(range(0xA1, 0xA4)) + list(range(0xB0, 0xD8)):
            for lo in range(0xA1, 0xFF):
                try:
                    ch = bytes([hi, lo]).decode('gb2312')
                except UnicodeDecodeError:
                    continue
                chars.append(ch)
        # The texts join words with the Latin middle dot ("传奇·稀有"), which GB 2312 writes as its own.
        chars.append('\u00b7')
    seen = set()
    out = []
    for ch in chars:
        if ch not in seen:
            seen.add(ch)
            out.append(ch)
    return out


def parse_colour(text):
    t = text.lstrip('#')
    return (int(t[0:2], 16), int(t[2:4], 16), int(t[4:6], 16), 255)


def build_font(path, size, colour, chars_name, out_dir):
    """Writes <out_dir>/<path> and its page pictures beside it; returns the number of glyphs."""
    f = art.font(size)
    stroke = max(1, size // 12)
    fill = parse_colour(colour)
    outline = art.shade(fill, 0.3)
    ascent, descent = f.getmetrics()
    line_height = ascent + descent + 2 * stroke
    base = ascent + stroke
    stem = os.path.splitext(os.path.basename(path))[0]
    glyphs = []
    for ch in charset(chars_name):
        l, t, r, b = f.getbbox(ch, stroke_width=stroke)
        adv = int(round(f.getlength(ch))) + stroke
        if r <= l or b <= t:
            glyphs.append((ch, None, 0, 0, adv))
            continue
        im = art.canvas(r - l, b - t)
        ImageDraw.Draw(im).text((-l, -t), ch, font=f, fill=fill, stroke_width=stroke, stroke_fill=outline)
        glyphs.append((ch, im, l + stroke, t + stroke, adv))
    pages = []
    placed = []
    x = y = shelf = 0
    page = Image.new('RGBA', (PAGE, PAGE), (0, 0, 0, 0))
    for ch, im, xo, yo, adv in glyphs:
        if im is None:
            placed.append((ch, len(pages), 0, 0, 0, 0, xo, yo, adv))
            continue
        w, h = im.size
        if x + w + 2 > PAGE:
            x, y, shelf = 0, y + shelf, 0
        if y + h + 2 > PAGE:
            pages.append(page)
            page = Image.new('RGBA', (PAGE, PAGE), (0, 0, 0, 0))
            x = y = shelf = 0
        page.paste(im, (x, y))
        placed.append((ch, len(pages), x, y, w, h, xo, yo, adv))
        x += w + 2
        shelf = max(shelf, h + 2)
    # the last page is cut to what it holds
    used = y + shelf
    pages.append(page.crop((0, 0, PAGE, max(1, used))) if not pages else page)
    folder = os.path.join(out_dir, os.path.dirname(path))
    names = []
    for i, p in enumerate(pages):
        name = '%s_%d.png' % (stem, i)
        names.append(name)
        sheets.write_if_changed(os.path.join(folder, name), sheets.png_bytes(p))
    lines = ['info face="WenQuanYi Micro Hei" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
             'padding=0,0,0,0 spacing=2,2 outline=%d' % (size, stroke)]
    lines.append('common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=0' %
                 (line_height, base, PAGE, pages[0].size[1] if len(pages) == 1 else PAGE, len(pages)))
    for i, n in enumerate(names):
        lines.append('page id=%d file="%s"' % (i, n))
    lines.append('chars count=%d' % len(placed))
    for ch, pg, x, y, w, h, xo, yo, adv in placed:
        lines.append('char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d chnl=15' %
                     (ord(ch), x, y, w, h, xo - stroke, yo, adv, pg))
    lines.append('kernings count=0')
    sheets.write_if_changed(os.path.join(out_dir, path), ('\n'.join(lines) + '\n').encode('utf-8'))
    return len(placed)
