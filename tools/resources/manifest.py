# Reader of the resource manifest (assets/manifest/resources.txt) shared by the generators and the tests.
import os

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


class Manifest:
    def __init__(self):
        self.sheets = []
        self.pictures = []
        self.anims = []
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
                elif tag == 'sound':
                    p = line.split(None, 3)
                    m.sounds.append((_safe(p[1]), p[2], p[3] if len(p) > 3 else ''))
                else:
                    raise ValueError('unknown entry ' + tag)
            except (IndexError, ValueError) as exc:
                m.errors.append('%s:%d: %s' % (os.path.basename(path), no, exc))
    return m
