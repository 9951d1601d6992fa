#!/usr/bin/python3
# Unit tests of the resource generators: manifest reading, checks, packing and the property lists they write.
import os
import plistlib
import random
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.environ.get('DDZ_SOURCE_DIR', os.path.join(os.path.dirname(__file__), '..', '..')),
                                'tools', 'resources'))

import figures  # noqa: E402
import generate  # noqa: E402
import manifest  # noqa: E402
import sheets  # noqa: E402


def manifest_of(text):
    fd, path = tempfile.mkstemp(suffix='.txt')
    with os.fdopen(fd, 'w', encoding='utf-8') as fh:
        fh.write(text)
    try:
        return manifest.load(path)
    finally:
        os.unlink(path)


class ManifestReading(unittest.TestCase):
    def test_entries_and_pixel_sizes(self):
        m = manifest_of('# comment\nsheet a.plist a.png\nframe x.png 142x196 card base\n'
                        'frame y.png 120x64 button 返回:n\npicture bg.jpg 1280x720 background hall\n'
                        'anim a_ani.plist a.plist run x%d.png 0 1 0.1\nfont fonts/f.fnt 24 #ffffff ascii\n'
                        'sound sound/android/game/male_sound/boom.ogg voice-m 炸弹\n')
        self.assertEqual(m.errors, [])
        f = m.sheets[0].frames
        self.assertEqual([(e.name, e.pw, e.ph) for e in f], [('x.png', 95, 131), ('y.png', 80, 43)])
        self.assertEqual(f[1].text, '返回:n')
        self.assertEqual(m.pictures[0].pw, 853)
        self.assertEqual(m.anims[0].frame_names(), ['x0.png', 'x1.png'])
        self.assertEqual(m.sounds[0][2], '炸弹')

    def test_ranges_expand_their_formats_and_lines_of_one_format_add_up(self):
        m = manifest_of('range role_%d_head.png 0-2\nrange box%d%s.png 1,3 d,e\nrange %s%d.png g_card_red 1-2\n'
                        'range %s%d.png n1_ 0\nrange role_%d_head.png 2-3\n')
        self.assertEqual(m.errors, [])
        self.assertEqual(m.range_names('role_%d_head.png'), ['role_%d_head.png' % i for i in range(4)])
        self.assertEqual(m.range_names('box%d%s.png'), ['box1d.png', 'box1e.png', 'box3d.png', 'box3e.png'])
        self.assertEqual(m.range_names('%s%d.png'), ['g_card_red1.png', 'g_card_red2.png', 'n1_0.png'])
        self.assertIsNone(m.range_names('cup_%d.png'))

    def test_bad_lines_are_reported_with_their_line_number(self):
        cases = [
            ('frame x.png 10x10 icon gold\n', 'frame outside a sheet'),
            ('sheet a.plist a.png\nframe x.png tenxten icon gold\n', ':2:'),
            ('sheet a.plist a.png\nframe x.png 0x10 icon gold\n', 'size out of range'),
            ('gizmo q\n', 'unknown entry'),
            ('anim a.plist\n', ':1:'),
            ('sheet ../a.plist a.png\n', 'unsafe name'),
            ('sheet a.plist /tmp/a.png\n', 'unsafe name'),
            ('sound sound/../../x.ogg fx:click\n', 'unsafe name'),
            ('sheet a.plist a.png\nframe x;rm.png 10x10 icon gold\n', 'unsafe name'),
            ('range cup_%d.png\n', 'needs 1 value lists, the line has 0'),
            ('range box%d%s.png 1-3\n', 'needs 2 value lists'),
            ('range cup.png 1-3\n', 'without a conversion'),
            ('range cup_%d.png 5-1\n', 'empty run'),
            ('range cup_%d.png d,e\n', 'takes numbers'),
            ('range tab_%s.png a;b\n', 'bad value'),
            ('range x%d_%d.png 1-200 1-200\n', 'expands to 40000 names'),
            ('range ../%d.png 1\n', 'unsafe name'),
        ]
        for text, expected in cases:
            m = manifest_of(text)
            self.assertEqual(len(m.errors), 1, text)
            self.assertIn(expected, m.errors[0], text)

    def test_check_refuses_duplicates_and_animations_without_frames(self):
        m = manifest_of('sheet a.plist a.png\nframe x.png 10x10 icon gold\nsheet b.plist b.png\n'
                        'frame x.png 10x10 icon gold\nanim z.plist a.plist run y%d.png 0 0 0.1\n'
                        'anim w.plist c.plist run x%d.png 0 0 0.1\n')
        problems = generate.check(m)
        self.assertEqual(len(problems), 3, problems)
        self.assertIn('x.png is in a.plist and b.plist', problems[0])
        self.assertIn('needs the frame y0.png', problems[1])
        self.assertIn('unknown sheet c.plist', problems[2])

    def test_real_manifest_passes_its_checks(self):
        src = os.environ.get('DDZ_SOURCE_DIR', os.path.join(os.path.dirname(__file__), '..', '..'))
        m = manifest.load(os.path.join(src, 'assets', 'manifest', 'resources.txt'))
        self.assertEqual(generate.check(m), [])
        groups = generate.groups(m)
        self.assertEqual(len(groups), len(set(generate.stamp_name(g) for g in groups)))


class Figures(unittest.TestCase):
    def test_each_skill_card_is_captioned_with_the_servers_name_of_its_id(self):
        src = os.environ.get('DDZ_SOURCE_DIR', os.path.join(os.path.dirname(__file__), '..', '..'))
        sys.path.insert(0, os.path.join(src, 'tests', 'peers'))
        import challenge_peer  # the server's skills: (id, name, description)
        self.assertEqual({k: figures.SKILL_NAMES[k] for k, _, _ in challenge_peer.SKILLS},
                         {k: name for k, name, _ in challenge_peer.SKILLS})


class Pruning(unittest.TestCase):
    def test_only_files_the_manifest_no_longer_names_go(self):
        m = manifest_of('sheet a.plist a.png\nframe x.png 10x10 icon gold\npicture bg.jpg 30x20 background hall\n'
                        'picture image/club/1.jpg 10x10 clublogo 1\nfont fonts/f.fnt 24 #ffffff ascii\n'
                        'sound sound/android/game/boom.ogg voice-m 炸弹\n')
        keep = ['plist/a.plist', 'plist/a.png', 'image/x.png', 'game/bg.jpg', 'image/club/1.jpg', 'fonts/f.fnt',
                'fonts/f_0.png', 'sound/android/game/boom.ogg', 'sound/android/game/pass.tmp.ogg', 'game/notes.txt']
        gone = ['image/old.png', 'plist/old.plist', 'sound/android/game/old.ogg', 'fonts/g_0.png']
        with tempfile.TemporaryDirectory() as tmp:
            for rel in keep + gone:
                os.makedirs(os.path.dirname(os.path.join(tmp, rel)), exist_ok=True)
                open(os.path.join(tmp, rel), 'w').close()
            self.assertEqual(generate.prune(m, tmp), len(gone))
            for rel in keep:
                self.assertTrue(os.path.exists(os.path.join(tmp, rel)), rel)
            for rel in gone:
                self.assertFalse(os.path.exists(os.path.join(tmp, rel)), rel)


class Packing(unittest.TestCase):
    def test_boxes_never_overlap_and_stay_inside(self):
        random.seed(7)
        for trial in range(20):
            sizes = [(random.randint(1, 300), random.randint(1, 200)) for _ in range(random.randint(1, 80))]
            if trial == 0:
                sizes.append((1500, 40))
            pos, (w, h) = sheets.pack(sizes)
            self.assertLessEqual(w, max(sheets.MAX_WIDTH, max(s[0] for s in sizes) + sheets.PADDING))
            rects = [(x, y, x + sw, y + sh) for (x, y), (sw, sh) in zip(pos, sizes)]
            for r in rects:
                self.assertTrue(r[0] >= 0 and r[1] >= 0 and r[2] <= w and r[3] <= h)
            for i, a in enumerate(rects):
                for b in rects[i + 1:]:
                    self.assertFalse(a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3])

    def test_frame_plist_has_the_fields_the_cache_reads(self):
        data = sheets.frame_plist([('a.png', (2, 3, 10, 20))], 'a.pvr.ccz', (64, 32))
        self.assertIn(b'<!DOCTYPE plist', data)
        root = plistlib.loads(data)
        self.assertEqual(root['metadata'], {'format': 2, 'textureFileName': 'a.pvr.ccz', 'size': '{64,32}'})
        self.assertEqual(root['frames']['a.png'], {'frame': '{{2,3},{10,20}}', 'offset': '{0,0}', 'rotated': False,
                                                   'sourceColorRect': '{{0,0},{10,20}}', 'sourceSize': '{10,20}'})

    def test_unchanged_output_keeps_its_time_stamp(self):
        with tempfile.TemporaryDirectory() as tmp:
            p = os.path.join(tmp, 'sub', 'x.bin')
            sheets.write_if_changed(p, b'abc')
            os.utime(p, (1000, 1000))
            sheets.write_if_changed(p, b'abc')
            self.assertEqual(os.stat(p).st_mtime, 1000)
            sheets.write_if_changed(p, b'abcd')
            self.assertNotEqual(os.stat(p).st_mtime, 1000)


if __name__ == '__main__':
    unittest.main(verbosity=2)
