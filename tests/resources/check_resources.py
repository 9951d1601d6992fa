#!/usr/bin/python3
# Checks the generated resource tree against the manifest and the names that the game's code asks for.
import argparse
import os
import plistlib
import re
import struct
import sys
import unittest

ARGS = None
EXTENSIONS = ('.png', '.jpg', '.plist', '.ogg', '.fnt', '.ccz')


def tools_dir():
    return os.path.join(ARGS.source, 'tools', 'resources')


def load_manifest():
    sys.path.insert(0, tools_dir())
    import manifest
    return manifest, manifest.load(ARGS.manifest)


def parse_rect(text):
    nums = [int(float(v)) for v in re.findall(r'-?\d+(?:\.\d+)?', text)]
    return nums


def png_size(path):
    with open(path, 'rb') as fh:
        head = fh.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n':
        return None
    return struct.unpack('>II', head[16:24])


def jpeg_ok(path):
    with open(path, 'rb') as fh:
        return fh.read(3) == b'\xff\xd8\xff'


class Tree:
    """Everything the generated tree offers by name: frames of every sheet and the files under each search path."""

    def __init__(self, res, m):
        self.res = res
        self.frames = {}
        for s in m.sheets:
            path = os.path.join(res, 'plist', s.plist)
            if os.path.exists(path):
                with open(path, 'rb') as fh:
                    for name in plistlib.load(fh).get('frames', {}):
                        self.frames[name] = s.plist

    def file(self, name):
        for folder in ('plist', 'game', 'image', ''):
            p = os.path.join(self.res, folder, name)
            if os.path.isfile(p):
                return p
        return None

    def has(self, name):
        return name in self.frames or self.file(name) is not None

    def any_ending(self, suffix):
        if any(n.endswith(suffix) for n in self.frames):
            return True
        for folder, _, files in os.walk(self.res):
            if any(f.endswith(suffix) for f in files):
                return True
        return False


class GeneratedTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mod, cls.m = load_manifest()
        cls.res = ARGS.res

    def test_manifest_has_no_errors(self):
        self.assertEqual(self.m.errors, [])

    def test_every_sheet_parses_and_frames_lie_inside_their_texture(self):
        bad = []
        for s in self.m.sheets:
            with open(os.path.join(self.res, 'plist', s.plist), 'rb') as fh:
                root = plistlib.load(fh)
            meta = root['metadata']
            self.assertEqual(meta['format'], 2, s.plist)
            self.assertEqual(meta['textureFileName'], s.texture, s.plist)
            size = png_size(os.path.join(self.res, 'plist', s.texture))
            self.assertIsNotNone(size, '%s is not PNG data' % s.texture)
            self.assertEqual(parse_rect(meta['size']), list(size), s.plist)
            frames = root['frames']
            want = {f.name: f for f in s.frames}
            self.assertEqual(sorted(frames), sorted(want), s.plist)
            boxes = []
            for name, fr in frames.items():
                x, y, w, h = parse_rect(fr['frame'])
                if fr['rotated'] is not False:
                    bad.append('%s: %s is rotated' % (s.plist, name))
                if x < 0 or y < 0 or x + w > size[0] or y + h > size[1]:
                    bad.append('%s: %s lies outside the texture' % (s.plist, name))
                f = want[name]
                if (w, h) != (f.pw, f.ph):
                    bad.append('%s: %s is %dx%d, the manifest says %dx%d' % (s.plist, name, w, h, f.pw, f.ph))
                if parse_rect(fr['sourceSize']) != [w, h] or parse_rect(fr['sourceColorRect']) != [0, 0, w, h]:
                    bad.append('%s: %s has a trimmed source rectangle' % (s.plist, name))
                boxes.append((x, y, x + w, y + h, name))
            boxes.sort()
            for i, a in enumerate(boxes):
                for b in boxes[i + 1:]:
                    if b[0] >= a[2]:
                        break
                    if b[1] < a[3] and a[1] < b[3]:
                        bad.append('%s: %s overlaps %s' % (s.plist, a[4], b[4]))
        self.assertEqual(bad, [])

    def test_card_and_number_frames_share_one_texture_each(self):
        card = self.m.sheet('g_card.plist')
        self.assertEqual(card.texture, 'g_card.pvr.ccz')
        names = {f.name for f in card.frames}
        for i in range(1, 15):
            self.assertIn('g_card_red%d.png' % i, names)
            self.assertIn('g_card_black%d.png' % i, names)
        for i in range(6):
            self.assertIn('g_card_shape%d.png' % i, names)
        for i in range(4):
            self.assertIn('g_card_shape%ds.png' % i, names)
        base = [f for f in card.frames if f.name == 'g_card_base.png'][0]
        self.assertEqual(base.w, 142)
        number = self.m.sheet('number.plist')
        self.assertEqual(number.texture, 'number.pvr.ccz')
        for s in self.m.sheets:
            if s is not number:
                self.assertFalse([f.name for f in s.frames if re.match(r'n\d_', f.name)], s.plist)

    def test_compressed_texture_files_hold_premultiplied_png(self):
        from PIL import Image, ImageChops
        for s in self.m.sheets:
            if not s.texture.endswith('.pvr.ccz'):
                continue
            path = os.path.join(self.res, 'plist', s.texture)
            self.assertIsNotNone(png_size(path), s.texture)
            img = Image.open(path).convert('RGBA')
            r, g, b, a = img.split()
            for c in (r, g, b):
                # a colour above its alpha cannot come from premultiplying
                self.assertIsNone(ImageChops.subtract(c, a).getbbox(), s.texture)
            self.assertIsNotNone(a.getbbox(), '%s is empty' % s.texture)

    def test_every_picture_exists_with_its_size(self):
        bad = []
        for p in self.m.pictures:
            path = os.path.join(self.res, 'game' if '/' not in p.name else '', p.name)
            if not os.path.isfile(path):
                bad.append('missing ' + p.name)
            elif p.name.endswith('.jpg') and not jpeg_ok(path):
                bad.append('not JPEG data: ' + p.name)
            elif p.name.endswith('.png') and png_size(path) != (p.pw, p.ph):
                bad.append('wrong size: ' + p.name)
        self.assertEqual(bad, [])

    def test_fonts_parse_and_glyphs_lie_inside_their_pages(self):
        for path, size, _, charset in self.m.fonts:
            full = os.path.join(self.res, path)
            with open(full, encoding='utf-8') as fh:
                lines = fh.read().splitlines()
            tags = {}
            pages = {}
            chars = []
            for ln in lines:
                tag = ln.split(' ', 1)[0]
                fields = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', ln))
                tags.setdefault(tag, fields)
                if tag == 'page':
                    pages[int(fields['id'])] = fields['file'].strip('"')
                elif tag == 'char':
                    chars.append({k: int(v) for k, v in fields.items()})
            self.assertIn('info', tags, path)
            self.assertEqual(int(tags['info']['size']), size, path)
            common = tags['common']
            self.assertEqual(int(common['pages']), len(pages), path)
            self.assertEqual(int(tags['chars']['count']), len(chars), path)
            sizes = {}
            for i, name in pages.items():
                sizes[i] = png_size(os.path.join(os.path.dirname(full), name))
                self.assertIsNotNone(sizes[i], '%s page %s' % (path, name))
            ids = {c['id'] for c in chars}
            # every font draws numbers and letters; hanzi only where its charset names them
            hanzi = '第天' if charset == 'gb2312' else charset[len('ascii+'):] if charset.startswith('ascii+') else ''
            for needed in [ord(c) for c in '0123456789X ' + hanzi]:
                self.assertIn(needed, ids, '%s lacks %r' % (path, chr(needed)))
            for c in chars:
                w, h = sizes[c['page']]
                self.assertTrue(c['x'] + c['width'] <= w and c['y'] + c['height'] <= h, '%s char %d' % (path, c['id']))
                self.assertGreater(c['xadvance'], 0, '%s char %d' % (path, c['id']))

    def test_animations_name_frames_of_their_sheets(self):
        for plist, anims in self.m.anim_plists().items():
            with open(os.path.join(self.res, 'plist', plist), 'rb') as fh:
                root = plistlib.load(fh)
            self.assertEqual(root['properties']['format'], 2)
            sheets = root['properties']['spritesheets']
            have = set()
            for s in sheets:
                have |= {f.name for f in self.m.sheet(s).frames}
            for a in anims:
                got = root['animations'][a.name]
                self.assertGreater(got['delayPerUnit'], 0)
                names = [fr['spriteframe'] for fr in got['frames']]
                self.assertEqual(names, a.frame_names())
                self.assertTrue(set(names) <= have, '%s: %s' % (plist, sorted(set(names) - have)))

    def test_particles_carry_every_field_and_their_texture(self):
        fields = ('maxParticles duration emitterType angle angleVariance speed speedVariance gravityx gravityy '
                  'radialAcceleration radialAccelVariance tangentialAcceleration tangentialAccelVariance '
                  'particleLifespan particleLifespanVariance startParticleSize startParticleSizeVariance '
                  'finishParticleSize finishParticleSizeVariance sourcePositionVariancex sourcePositionVariancey '
                  'rotationStart rotationStartVariance rotationEnd rotationEndVariance blendFuncSource '
                  'blendFuncDestination textureFileName').split()
        for plist, texture, _ in self.m.particles:
            with open(os.path.join(self.res, 'plist', plist), 'rb') as fh:
                root = plistlib.load(fh)
            for f in fields:
                self.assertIn(f, root, plist)
            for part in ('startColor', 'startColorVariance', 'finishColor', 'finishColorVariance'):
                for c in ('Red', 'Green', 'Blue', 'Alpha'):
                    self.assertIn(part + c, root, plist)
            self.assertEqual(root['emitterType'], 0)
            self.assertIn(root['blendFuncSource'], (1, 770))
            self.assertIn(root['blendFuncDestination'], (1, 771))
            self.assertNotIn('textureImageData', root)
            self.assertIsNotNone(png_size(os.path.join(self.res, 'plist', root['textureFileName'])))

    def test_every_sound_is_an_ogg_stream(self):
        bad = []
        for path, _, _ in self.m.sounds:
            full = os.path.join(self.res, path)
            try:
                with open(full, 'rb') as fh:
                    head = fh.read(64)
            except OSError:
                bad.append('missing ' + path)
                continue
            if head[:4] != b'OggS' or b'vorbis' not in head:
                bad.append('not Ogg Vorbis: ' + path)
            if len(path.encode()) - len('sound/android/') - len('.ogg') > 59:
                bad.append('name too long for the audio front: ' + path)
        self.assertEqual(bad, [])

    def test_spoken_lines_have_both_voices(self):
        voiced = {}
        for path, kind, _ in self.m.sounds:
            m = re.match(r'sound/android/(\w+)/(male_sound|female_sound)/(.+)\.ogg$', path)
            if m:
                voiced.setdefault((m.group(1), m.group(3)), set()).add(m.group(2))
        for key, folders in voiced.items():
            self.assertEqual(folders, {'male_sound', 'female_sound'}, key)
        for line in ('shun_zi', 'lian_dui', 'fei_ji', 'boom', 'huo_jian', 'bu_jiao', 'qiangdizhu', 'pass', 'joke_s',
                     '1010', 'aa'):
            self.assertIn(('game', line), voiced)


# ---------------------------------------------------------------- completeness over the game's code
#
# How the scan finds the names the game asks for: it reads the C++ sources under game/ without their comments and
# takes every string literal that ends in a resource extension.
# - A plain literal ("all_sure_0.png") must be a frame of some sheet or a file of the tree.
# - A format is a printf format ("role_%d_head.png", "%s%d.png") or a literal chain joined with numbers
#   ("cup_" + std::to_string(id) + ".png", read as "cup_%d.png"). Its range is stated in the manifest by `range`
#   lines beside the frames it names ("range role_%d_head.png 0-8"; the manifest's head gives the syntax), and
#   every name of the range must exist. A format without a range line fails the scan, so a new one cannot slip by
#   unchecked; a range whose format the code does not use yet (a screen to come) is checked all the same.
# - A literal joined to a string variable (prefix + "normal.png", "sound/android/" + name + ".ogg") cannot be
#   expanded from the code alone: some name of the tree must end with the literal after the last variable.

# Fragments that are parts of names built elsewhere, or pictures fetched at run time, not resources.
NOT_RESOURCES = {'.png', '.ogg', '.plist', '.jpg', '0.png', 'VeryfyImage.png'}

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
NAME = re.compile(r'^[A-Za-z0-9_./%+,:-]+$')
# What stands before "(" of a call in a chain: std::to_string makes a number, anything else a word.
NUMBER_CALL = re.compile(r'(?:std\s*::\s*)?\bto_string\s*$')
CHAIN = re.compile(r'[A-Za-z_]\w*(?:\s*(?:\.|->|::)\s*[A-Za-z_]\w*)*\s*$')
WINDOW = 200


def strip_comments(text):
    """The source without its comments; string and character literals are kept whole."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def _last(text, end):
    """Index of the last non-blank character before end, -1 when there is none."""
    i = end - 1
    while i >= 0 and text[i].isspace():
        i -= 1
    return i


def _operand_before(text, end, literal_ends):
    """The operand of a "+" chain that ends just before end: (kind, literal text, start) with kind "lit" for a
    string literal, "num" for a std::to_string call and "word" for any other expression; None when none is there."""
    j = _last(text, end)
    if j < 0:
        return None
    if text[j] == '"':
        m = literal_ends.get(j + 1)
        return ('lit', m.group(1), m.start()) if m else None
    if text[j] == ')':
        depth, k = 0, j
        while k >= 0:
            depth += {')': 1, '(': -1}.get(text[k], 0)
            if depth == 0:
                break
            k -= 1
        if k < 0:
            return None
        window = text[max(0, k - WINDOW):k]
        number = NUMBER_CALL.search(window)
        if number:
            return 'num', None, k - len(window) + number.start()
        chain = CHAIN.search(window)
        return 'word', None, k - len(window) + (chain.start() if chain else len(window))
    window = text[max(0, j + 1 - WINDOW):j + 1]
    chain = CHAIN.search(window)
    return ('word', None, j + 1 - len(window) + chain.start()) if chain else None


def chain_name(text, m, literal_ends):
    """The name that the literal m ends: itself alone; a format when literals and std::to_string calls are joined
    before it ("cup_" + std::to_string(id) + ".png" gives "cup_%d.png"); "*" and the literal when a string
    variable is among the parts, since only the ending is known then."""
    parts = [m.group(1)]
    pos = m.start()
    while True:
        j = _last(text, pos)
        if j < 0 or text[j] != '+' or text[j - 1:j + 1] == '++':
            break
        op = _operand_before(text, j, literal_ends)
        if op is None:
            break
        kind, value, start = op
        if kind == 'word':
            return '*' + m.group(1)
        parts.append('%d' if kind == 'num' else value)
        pos = start
    return ''.join(reversed(parts))


def code_names(root):
    """The names ending in a resource extension that the C++ sources under root ask for, with the first file each
    occurs in: literals, formats and "*"-endings as chain_name reads them."""
    found = {}
    for folder, _, files in sorted(os.walk(root)):
        for fn in sorted(files):
            if not fn.endswith(('.cpp', '.h', '.hpp', '.cc', '.inl')):
                continue
            path = os.path.join(folder, fn)
            with open(path, encoding='utf-8', errors='replace') as fh:
                text = strip_comments(fh.read())
            literals = list(LITERAL.finditer(text))
            ends = {m.end(): m for m in literals}
            for m in literals:
                lit = m.group(1)
                if NAME.match(lit) and lit.endswith(EXTENSIONS):
                    found.setdefault(chain_name(text, m, ends), os.path.relpath(path, root))
    return found


def missing_names(names, m, tree):
    """The names (formats expanded over their manifest ranges) that the tree lacks, and the formats without a
    range."""
    missing, unknown = [], []
    for name, where in sorted(names.items()):
        if name in NOT_RESOURCES:
            continue
        if name.startswith('*'):
            # a name's ending: some name of the tree must end with it
            if not tree.any_ending(name[1:]):
                missing.append('%s (%s)' % (name, where))
            continue
        if '%' in name:
            expanded = m.range_names(name)
            if expanded is None:
                unknown.append('%s (%s)' % (name, where))
                continue
        else:
            expanded = [name]
        for n in expanded:
            if n.endswith(('.pvr.ccz', '.plist', '.fnt', '.ogg')):
                ok = tree.file(n) is not None
            else:
                ok = tree.has(n)
            if not ok:
                missing.append('%s (%s)' % (n, where))
    return missing, unknown


class Completeness(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mod, cls.m = load_manifest()
        cls.tree = Tree(ARGS.res, cls.m)

    def test_every_name_the_game_code_uses_exists(self):
        names = code_names(os.path.join(ARGS.source, 'game'))
        missing, unknown = missing_names(names, self.m, self.tree)
        self.assertEqual(unknown, [], 'name formats without a range line in the manifest')
        self.assertEqual(missing, [], 'resources the code names but the generated tree lacks')

    def test_every_range_of_the_manifest_is_in_the_tree(self):
        names = {r.format: 'range line %d' % r.line for r in self.m.ranges}
        missing, _ = missing_names(names, self.m, self.tree)
        self.assertEqual(missing, [])

    def test_every_manifest_name_is_in_the_tree(self):
        names = {f.name: s.plist for s in self.m.sheets for f in s.frames}
        names.update({p.name: 'pictures' for p in self.m.pictures})
        names.update({s.plist: 'sheets' for s in self.m.sheets})
        names.update({s.texture: 'textures' for s in self.m.sheets})
        names.update({f[0]: 'fonts' for f in self.m.fonts})
        names.update({a.plist: 'animations' for a in self.m.anims})
        names.update({p[0]: 'particles' for p in self.m.particles})
        missing, _ = missing_names(names, self.m, self.tree)
        self.assertEqual(missing, [])

    def test_scanner_finds_literals_and_formats_and_reports_what_is_missing(self):
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, 'Scene.cpp'), 'w') as fh:
                fh.write('// a comment naming "commented_out.png" is no use of it\n/* nor "block.png" */\n'
                         'auto a = "all_sure_0.png"; auto b = "no_such_frame.png"; char q = \'"\';\n'
                         'sprintf(buf, "worthtitle_%d.png", id); auto c = "x_%d_unknown.png"; auto t = "a b.png";\n'
                         'auto s = "sound/android/game/throw.ogg";\n'
                         'auto p = prefix + "normal.png"; auto q = std::string("x") + "_nowhere.png";\n'
                         'f("role_" + std::to_string(avatar.id) + "_head.png");\n'
                         'auto r = "cup_" + std::to_string(kind == 1 ? a(1) : 2) + "_" + std::to_string(i)\n'
                         '         + ".png";\n'
                         'auto w = head + std::to_string(i) + ".jpg"; auto v = "y_" + std::to_string(n) + "_z.png";\n')
            with open(os.path.join(tmp, 'ranges.txt'), 'w') as fh:
                fh.write('range worthtitle_%d.png 13-14\nrange role_%d_head.png 0-1\nrange role_%d_head.png 8\n'
                         'range cup_%d_%d.png 1 2,20\n')
            names = code_names(tmp)
            self.assertEqual(sorted(names), ['*.jpg', '*_nowhere.png', '*normal.png', 'all_sure_0.png',
                                             'cup_%d_%d.png', 'no_such_frame.png', 'role_%d_head.png',
                                             'sound/android/game/throw.ogg', 'worthtitle_%d.png', 'x_%d_unknown.png',
                                             'y_%d_z.png'])
            ranges = self.mod.load(os.path.join(tmp, 'ranges.txt'))
            self.assertEqual(ranges.errors, [])
            missing, unknown = missing_names(names, ranges, self.tree)
            self.assertEqual(missing, ['*_nowhere.png (Scene.cpp)', 'cup_1_20.png (Scene.cpp)',
                                       'no_such_frame.png (Scene.cpp)', 'worthtitle_14.png (Scene.cpp)'])
            self.assertEqual(unknown, ['x_%d_unknown.png (Scene.cpp)', 'y_%d_z.png (Scene.cpp)'])


def main():
    global ARGS
    ap = argparse.ArgumentParser()
    ap.add_argument('--source', required=True)
    ap.add_argument('--res', required=True)
    ap.add_argument('--manifest', required=True)
    ap.add_argument('case', nargs='*')
    ARGS, rest = ap.parse_known_args()
    argv = [sys.argv[0]] + ARGS.case + rest
    unittest.main(argv=argv, verbosity=2)


if __name__ == '__main__':
    main()
