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
