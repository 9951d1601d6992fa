# Reader of the resource manifest (assets/manifest/resources.txt) shared by the generators and the tests.
import itertools
import os
import re

POINTS_TO_PIXELS = 480.0 / 720.0


def px(points):
    """Pixel size of a length in design points (the content scale of the 854 x 480 resources)."""
    return max(1, int(round(points * POINTS_TO_PIXELS)))


class Entry:
    __slots__ = ('name', 'w', 'h', 'kind', 'text', 'line')

    def __init__(self, name, w, h, kind, text, line):
        self.name, self.w, self.h, self.kind, self.text, self.line = name, w, h, kind, text, line

    @property
    def pw(self):
        return px(self.w)

    @property
    def ph(self):
        return px(self.h)


class Sheet:
    def __init__(self, plist, texture, line):
        self.plist, self.texture, self.line = plist, texture, line
        self.frames = []

    @property
    def stem(self):
        return self.plist[:-len('.plist')]


class Anim:
    def __init__(self, plist, sheet, name, pattern, first, last, delay):
        self.plist, self.sheet, self.name, self.pattern = plist, sheet, name, pattern
        self.first, self.last, self.delay = first, last, delay

    def frame_names(self):
        return [self.pattern % i for i in range(self.first, self.last + 1)]


# The conversions a name format may hold: a number or a word each.
CONVERSION = re.compile(r'%([ds%])')
# A format expands to at most this many names, so a typing slip cannot stall the tests.
MAX_RANGE_NAMES = 10000


class Range:
    """The values a name format of the code takes: one list per conversion, names are their combinations."""

    def __init__(self, fmt, lists, line):
        self.format, self.lists, self.line = fmt, lists, line

    def names(self):
        return [self.format % combo for combo in itertools.product(*self.lists)]


def _values(text, conversion):
    """A value list: items joined by commas, each a word, a number or an inclusive run of numbers "a-b"."""
    out = []
    for item in text.split(','):
        run = re.fullmatch(r'(\d+)-(\d+)', item)
        if run:
            first, last = int(run.group(1)), int(run.group(2))
            if first > last:
                raise ValueError('empty run ' + item)
            out.extend(range(first, last + 1))
        elif re.fullmatch(r'\d+', item) and conversion == 'd':
            out.append(int(item))
        elif conversion == 'd':
            raise ValueError('%%d takes numbers, not %r' % item)
        elif item and all(c.isalnum() or c in '_.+-:/' for c in item):
            out.append(item)
        else:
            raise ValueError('bad value %r' % item)
    return out


def _range(fmt, lists, no):
    conversions = [c for c in CONVERSION.findall(fmt) if c != '%']
    if not conversions:
        raise ValueError('range of a name without a conversion: ' + fmt)
    if len(lists) != len(conversions):
        raise ValueError('%s needs %d value lists, the line has %d' % (fmt, len(conversions), len(lists)))
    values = [_values(text, c) for text, c in zip(lists, conversions)]
    count = 1
    for v in values:
        count *= len(v)
    if count > MAX_RANGE_NAMES:
        raise ValueError('%s expands to %d names' % (fmt, count))
    return Range(_safe(fmt), values, no)


class Manifest:
    def __init__(self):
        self.sheets = []
        self.pictures = []
        self.anims = []
        self.ranges = []
        self.particles = []  # (plist, texture, style)
        self.fonts = []  # (path, pixel size, colour, charset)
        self.sounds = []  # (path, kind, text)
        self.errors = []

    def sheet(self, plist):
        for s in self.sheets:
            if s.plist == plist:
                return s
        return None

    def frame_names(self):
        return {f.name for s in self.sheets for f in s.frames}

    def range_names(self, fmt):
        """Every name of a format over all its range lines (several lines of one format add up); None without one."""
        lines = [r for r in self.ranges if r.format == fmt]
        if not lines:
            return None
        names, seen = [], set()
        for r in lines:
            for n in r.names():
                if n not in seen:
                    seen.add(n)
                    names.append(n)
        return names

    def anim_plists(self):
        out = {}
        for a in self.anims:
            out.setdefault(a.plist, []).append(a)
        return out


def _size(text):
    w, h = text.lower().split('x')
    w, h = int(w), int(h)
    if w <= 0 or h <= 0 or w > 4096 or h > 4096:
        raise ValueError('size out of range')
    return w, h


def _safe(name):
    """A name stays inside the generated tree: relative, without "..", of plain characters."""
    if not name or name.startswith('/') or '\\' in name or any(p in ('', '.', '..') for p in name.split('/')):
        raise ValueError('unsafe name ' + repr(name))
    if not all(c.isalnum() or c in '_.,+-:%/' for c in name):
        raise ValueError('unsafe name ' + repr(name))
    return name


def load(path):
    """Parses the manifest; malformed lines are collected in .errors instead of aborting the build."""
    m = Manifest()
    current = None
    with open(path, encoding='utf-8') as fh:
        for no, raw in enumerate(fh, 1):
            line = raw.strip()
            if not line or line.startswith('#'):
                continue
            parts = line.split(None, 5)
            tag = parts[0]
            try:
                if tag == 'sheet':
                    current = Sheet(_safe(parts[1]), _safe(parts[2]), no)
                    m.sheets.append(current)
                elif tag in ('frame', 'picture'):
                    p = line.split(None, 4)
                    w, h = _size(p[2])
                    e = Entry(_safe(p[1]), w, h, p[3], p[4] if len(p) > 4 else '-', no)
                    if tag == 'frame':
                        if current is None:
                            raise ValueError('frame outside a sheet')
                        current.frames.append(e)
                    else:
                        m.pictures.append(e)
                elif tag == 'anim':
                    p = line.split()
                    m.anims.append(Anim(_safe(p[1]), _safe(p[2]), p[3], p[4], int(p[5]), int(p[6]), float(p[7])))
                elif tag == 'particle':
                    p = line.split()
                    m.particles.append((_safe(p[1]), _safe(p[2]), p[3]))
                elif tag == 'font':
                    p = line.split()
                    m.fonts.append((_safe(p[1]), int(p[2]), p[3], p[4]))
                elif tag == 'range':
                    p = line.split()
                    m.ranges.append(_range(p[1], p[2:], no))
                elif tag == 'sound':
                    p = line.split(None, 3)
                    m.sounds.append((_safe(p[1]), p[2], p[3] if len(p) > 3 else ''))
                else:
                    raise ValueError('unknown entry ' + tag)
            except (IndexError, ValueError) as exc:
                m.errors.append('%s:%d: %s' % (os.path.basename(path), no, exc))
    return m
