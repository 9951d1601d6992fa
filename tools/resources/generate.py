#!/usr/bin/python3
# Generates the game's resource tree from the manifest, one group (a sheet, a font, a batch of sounds) per call.
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import manifest  # noqa: E402

PICTURE_GROUPS = 4
SOUNDS_PER_GROUP = 24


def groups(m):
    out = ['sheet:' + s.plist for s in m.sheets]
    out += ['pictures:%d' % i for i in range(PICTURE_GROUPS)]
    out += ['font:' + f[0] for f in m.fonts]
    out.append('anims')
    n = (len(m.sounds) + SOUNDS_PER_GROUP - 1) // SOUNDS_PER_GROUP
    out += ['sounds:%d' % i for i in range(n)]
    out.append('prune')
    return out


def expected_files(m):
    """Every file the manifest makes, relative to the tree's root; font pages are matched by their stem."""
    files = set()
    for s in m.sheets:
        files.add('plist/' + s.plist)
        files.add('plist/' + s.texture)
        files.update('image/' + f.name for f in s.frames)
    files.update(('game/' if '/' not in p.name else '') + p.name for p in m.pictures)
    files.update('plist/' + a.plist for a in m.anims)
    for plist, texture, _ in m.particles:
        files.update(('plist/' + plist, 'plist/' + texture))
    files.update(f[0] for f in m.fonts)
    files.update(s[0] for s in m.sounds)
    return files


def prune(m, out_dir):
    """Removes what an earlier manifest made and this one no longer names, so no test passes on a stale file."""
    want = expected_files(m)
    pages = tuple(os.path.splitext(f[0])[0] + '_' for f in m.fonts)
    removed = 0
    for folder, _, names in os.walk(out_dir):
        for n in names:
            rel = os.path.relpath(os.path.join(folder, n), out_dir).replace(os.sep, '/')
            # files being written by the other groups at this moment carry ".tmp" in their names
            if not rel.endswith(('.png', '.jpg', '.plist', '.ccz', '.fnt', '.ogg')) or '.tmp' in n:
                continue
            if rel in want or (rel.startswith(pages) and rel.endswith('.png')):
                continue
            os.unlink(os.path.join(folder, n))
            removed += 1
    return removed


def stamp_name(group):
    return ''.join(c if c.isalnum() else '_' for c in group) + '.stamp'


def check(m):
    """Refuses a manifest that would produce a broken tree: names twice, frames of unknown sheets, bad sizes."""
    problems = list(m.errors)
    seen = {}
    for s in m.sheets:
        for f in s.frames:
            if f.name in seen:
                problems.append('frame %s is in %s and %s' % (f.name, seen[f.name], s.plist))
            seen[f.name] = s.plist
    plists = {s.plist for s in m.sheets}
    for a in m.anims:
        if a.sheet not in plists:
            problems.append('animation %s uses the unknown sheet %s' % (a.name, a.sheet))
        sheet = m.sheet(a.sheet)
        if sheet is not None:
            have = {f.name for f in sheet.frames}
            for n in a.frame_names():
                if n not in have:
                    problems.append('animation %s needs the frame %s, which %s lacks' % (a.name, n, a.sheet))
    return problems


def build(m, group, out_dir):
    kind, _, arg = group.partition(':')
    if kind == 'sheet':
        import sheets
        sheets.build_sheet(m.sheet(arg), out_dir)
    elif kind == 'pictures':
        import art
        import sheets
        k = int(arg)
        for i, p in enumerate(m.pictures):
            if i % PICTURE_GROUPS == k:
                folder = 'game' if '/' not in p.name else ''
                sheets.save_picture(art.draw(p.kind, p.pw, p.ph, p.text), os.path.join(out_dir, folder, p.name))
    elif kind == 'font':
        import fonts
        for path, size, colour, cs in m.fonts:
            if path == arg:
                fonts.build_font(path, size, colour, cs, out_dir)
    elif kind == 'anims':
        import sheets
        for plist, anims in sorted(m.anim_plists().items()):
            data = sheets.animation_plist(anims, [a.sheet for a in anims])
            sheets.write_if_changed(os.path.join(out_dir, 'plist', plist), data)
        for plist, texture, style in m.particles:
            sheets.write_if_changed(os.path.join(out_dir, 'plist', texture), sheets.png_bytes(sheets.petal()))
            sheets.write_if_changed(os.path.join(out_dir, 'plist', plist), sheets.particle_plist(style, texture))
    elif kind == 'prune':
        prune(m, out_dir)
    elif kind == 'sounds':
        import sounds
        k = int(arg)
        for path, skind, text in m.sounds[k * SOUNDS_PER_GROUP:(k + 1) * SOUNDS_PER_GROUP]:
            sounds.build_sound(path, skind, text, out_dir)
    else:
        raise SystemExit('unknown group ' + group)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--manifest', required=True)
    ap.add_argument('--out', help='root of the generated tree')
    ap.add_argument('--stamp-dir')
    ap.add_argument('--list-groups', action='store_true')
    ap.add_argument('group', nargs='*')
    a = ap.parse_args()
    m = manifest.load(a.manifest)
    problems = check(m)
    if problems:
        for p in problems:
            print('manifest: ' + p, file=sys.stderr)
        return 1
    if a.list_groups:
        print(';'.join(groups(m)))
        return 0
    if not a.out:
        print('--out is needed', file=sys.stderr)
        return 2
    for g in a.group or groups(m):
        build(m, g, a.out)
        if a.stamp_dir:
            os.makedirs(a.stamp_dir, exist_ok=True)
            with open(os.path.join(a.stamp_dir, stamp_name(g)), 'w') as fh:
                fh.write(g + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
