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

# Ranges over which the code's name patterns are expanded; a new pattern needs a line here.
RANGES = {
    '%d.png': ['%d.png' % i for i in range(10, 36)],
    '0%d.png': ['0%d.png' % i for i in range(1, 10)],
    'coach_tab%d_%d.png': ['coach_tab%d_%d.png' % (i, s) for i in range(4) for s in (0, 1)],
    'coach_talent_%d.jpg': ['coach_talent_%d.jpg' % i for i in range(1, 41)],
    'coachquality_%d.png': ['coachquality_%d.png' % i for i in range(6)],
    'cup_%d.png': ['cup_%d.png' % i for i in range(1, 21)],
    'cup_%d_2.png': ['cup_%d_2.png' % i for i in range(1, 21)],
    'g_cb_r_item_%d.png': ['g_cb_r_item_%d.png' % i for i in range(10)],
    'g_cb_room%d.png': ['g_cb_room%d.png' % i for i in range(1, 6)],
    'g_game_banker_%d.png': ['g_game_banker_%d.png' % i for i in range(3)],
    'g_game_farmer_%d.png': ['g_game_farmer_%d.png' % i for i in range(3)],
    'g_game_heal_drug%d.png': ['g_game_heal_drug%d.png' % i for i in range(4)],
    'g_ls_game_club_title%d.png': ['g_ls_game_club_title%d.png' % i for i in range(1, 6)],
    'g_ls_goods%d0.png': ['g_ls_goods%d0.png' % i for i in range(1, 10)],
    'g_ls_goods%d1.png': ['g_ls_goods%d1.png' % i for i in range(1, 10)],
    'g_play_auction%d.png': ['g_play_auction%d.png' % i for i in range(4)],
    'g_play_robbanker_tip%d.png': ['g_play_robbanker_tip%d.png' % i for i in range(2)],
    'g_room_title_%d.png': ['g_room_title_%d.png' % i for i in range(9)],
    'g_tz_game_comb_win_box%d%s.png': ['g_tz_game_comb_win_box%d%s.png' % (i, s) for i in range(4) for s in 'de'],
    'g_tz_level%d.png': ['g_tz_level%d.png' % i for i in range(1, 11)],
    'g_tz_level_title%d.png': ['g_tz_level_title%d.png' % i for i in range(1, 11)],
    'g_tz_skill_%dd.png': ['g_tz_skill_%dd.png' % i for i in range(1, 6)],
    'g_tz_skill_%de.png': ['g_tz_skill_%de.png' % i for i in range(1, 6)],
    'image/club/%d.jpg': ['image/club/%d.jpg' % i for i in range(1, 36)],
    'image/coach/%d.jpg': ['image/coach/%d.jpg' % i for i in
                           list(range(101, 119)) + list(range(201, 223)) + list(range(1101, 1105)) + list(range(1201, 1205))],
    'rank_order_%d.png': ['rank_order_%d.png' % i for i in range(1, 4)],
    'reward_star%s.png': ['reward_stard.png', 'reward_stare.png'],
    'role_%d.png': ['role_%d.png' % i for i in range(9)],
    'role_%d_head.png': ['role_%d_head.png' % i for i in range(9)],
    'role_%d_name.png': ['role_%d_name.png' % i for i in range(9)],
    'talent_trigger_%d.png': ['talent_trigger_%d.png' % i for i in range(1, 41)],
    'worthtitle_%d.png': ['worthtitle_%d.png' % i for i in range(1, 14)],
    # prefix + number: cards, number glyphs, the waiting tip's letters
    '%s%d.png': ['g_card_red%d.png' % i for i in range(1, 15)] + ['g_card_black%d.png' % i for i in range(1, 15)]
                + ['g_card_shape%d.png' % i for i in range(6)]
                + ['n%d_%d.png' % (p, i) for p in range(1, 6) for i in range(10)]
                + ['g_tipani_%d.png' % i for i in range(1, 14)] + ['g_tipani_xiuxiz_0%d.png' % i for i in range(1, 4)],
    '%s%ds.png': ['g_card_shape%ds.png' % i for i in range(4)],
    '%s.png': ['g_tipani_dian.png', 'g_tipani_xiuxiz_dian.png'],
    '%snormal.png': ['tz_tab_day%d_normal.png' % i for i in range(4)],
    '%sselect.png': ['tz_tab_day%d_select.png' % i for i in range(4)],
}
# Fragments that are parts of names built elsewhere, or pictures fetched at run time, not resources.
NOT_RESOURCES = {'.png', '.ogg', '.plist', '.jpg', '0.png', 'VeryfyImage.png'}

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
NAME = re.compile(r'^[A-Za-z0-9_./%+,:-]+$')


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


def code_names(root):
    """Quoted names ending in a resource extension in the C++ sources under root, with the file they occur in.
    A literal that ends a name joined with "+" (prefix + "normal.png") comes back as "*normal.png"."""
    found = {}
    for folder, _, files in os.walk(root):
        for fn in files:
            if not fn.endswith(('.cpp', '.h', '.hpp', '.cc', '.inl')):
                continue
            path = os.path.join(folder, fn)
            with open(path, encoding='utf-8', errors='replace') as fh:
                text = strip_comments(fh.read())
            for m in LITERAL.finditer(text):
                lit = m.group(1)
                if not NAME.match(lit):
                    continue
                before = text[:m.start()].rstrip()[-1:]
                if lit.endswith(EXTENSIONS):
                    found.setdefault('*' + lit if before == '+' else lit, os.path.relpath(path, root))
    return found


def missing_names(names, tree):
    """The names (patterns expanded) that the tree lacks, and the patterns without a range."""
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
            if name not in RANGES:
                unknown.append('%s (%s)' % (name, where))
                continue
            expanded = RANGES[name]
        else:
            expanded = [name]
        for n in expanded:
            if n.endswith('.pvr.ccz') or n.endswith('.plist') or n.endswith('.fnt') or n.endswith('.ogg'):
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
        missing, unknown = missing_names(names, self.tree)
        self.assertEqual(unknown, [], 'name patterns without a range in the completeness table')
        self.assertEqual(missing, [], 'resources the code names but the generated tree lacks')

    def test_every_pattern_range_is_in_the_tree(self):
        names = {p: 'range table' for p in RANGES}
        missing, _ = missing_names(names, self.tree)
        self.assertEqual(missing, [])

    def test_every_manifest_name_is_in_the_tree(self):
        names = {f.name: s.plist for s in self.m.sheets for f in s.frames}
        names.update({p.name: 'pictures' for p in self.m.pictures})
        names.update({s.plist: 'sheets' for s in self.m.sheets})
        names.update({s.texture: 'textures' for s in self.m.sheets})
        names.update({f[0]: 'fonts' for f in self.m.fonts})
        names.update({a.plist: 'animations' for a in self.m.anims})
        names.update({p[0]: 'particles' for p in self.m.particles})
        missing, _ = missing_names(names, self.tree)
        self.assertEqual(missing, [])

    def test_scanner_finds_literals_and_reports_what_is_missing(self):
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, 'Scene.cpp'), 'w') as fh:
                fh.write('// a comment naming "commented_out.png" is no use of it\n/* nor "block.png" */\n'
                         'auto a = "all_sure_0.png"; auto b = "no_such_frame.png"; char q = \'"\';\n'
                         'sprintf(buf, "worthtitle_%d.png", id); auto c = "x_%d_unknown.png"; auto t = "a b.png";\n'
                         'auto s = "sound/android/game/throw.ogg";\n'
                         'auto p = prefix + "normal.png"; auto q = std::string("x") + "_nowhere.png";\n')
            names = code_names(tmp)
            self.assertEqual(sorted(names), ['*_nowhere.png', '*normal.png', 'all_sure_0.png', 'no_such_frame.png',
                                             'sound/android/game/throw.ogg', 'worthtitle_%d.png', 'x_%d_unknown.png'])
            missing, unknown = missing_names(names, self.tree)
            self.assertEqual(missing, ['*_nowhere.png (Scene.cpp)', 'no_such_frame.png (Scene.cpp)'])
            self.assertEqual(unknown, ['x_%d_unknown.png (Scene.cpp)'])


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
