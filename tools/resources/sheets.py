# Sprite-sheet packing and the property lists the engine's sprite-frame, animation and particle caches read.
import io
import os
import plistlib

from PIL import Image, ImageChops

import art

PADDING = 2
MAX_WIDTH = 2048


def pack(sizes):
    """Shelf packing of (w, h) boxes, tallest first; returns the positions and the texture size."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    total = sum((w + PADDING) * (h + PADDING) for w, h in sizes)
    widest = max([w for w, _ in sizes] + [1]) + PADDING
    width = max(widest, min(MAX_WIDTH, 64))
    while width < MAX_WIDTH and width * width < total * 1.3:
        width = min(MAX_WIDTH, width * 2)
    width = max(width, widest)
    pos = [None] * len(sizes)
    x = y = shelf = 0
    for i in order:
        w, h = sizes[i]
        if x + w + PADDING > width:
            x, y, shelf = 0, y + shelf, 0
        pos[i] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h + PADDING)
    height = y + shelf
    return pos, (width, max(1, height))


def frame_plist(frames, texture, size):
    d = {}
    for name, (x, y, w, h) in frames:
        d[name] = {
            'frame': '{{%d,%d},{%d,%d}}' % (x, y, w, h),
            'offset': '{0,0}',
            'rotated': False,
            'sourceColorRect': '{{0,0},{%d,%d}}' % (w, h),
            'sourceSize': '{%d,%d}' % (w, h),
        }
    root = {'frames': d, 'metadata': {'format': 2, 'textureFileName': texture, 'size': '{%d,%d}' % size}}
    return plistlib.dumps(root, fmt=plistlib.FMT_XML, sort_keys=True)


def png_bytes(img):
    buf = io.BytesIO()
    img.save(buf, format='PNG', optimize=False, compress_level=6)
    return buf.getvalue()


def write_if_changed(path, data):
    """Leaves an unchanged file alone so that its time stamp does not ripple through later steps."""
    try:
        with open(path, 'rb') as fh:
            if fh.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + '.tmp'
    with open(tmp, 'wb') as fh:
        fh.write(data)
    os.replace(tmp, path)


def build_sheet(sheet, out_dir):
    """Draws the frames of one sheet, packs them and writes the plist, its texture and a loose copy of each frame."""
    images = [art.draw(f.kind, f.pw, f.ph, f.text) for f in sheet.frames]
    pos, size = pack([im.size for im in images])
    tex = Image.new('RGBA', size, (0, 0, 0, 0))
    placed = []
    for f, im, (x, y) in zip(sheet.frames, images, pos):
        tex.paste(im, (x, y))
        placed.append((f.name, (x, y) + im.size))
    plist_dir = os.path.join(out_dir, 'plist')
    if sheet.texture.endswith('.pvr.ccz'):
        # the engine takes compressed-texture files as premultiplied, so their pixels must be
        tex = premultiplied(tex)
    write_if_changed(os.path.join(plist_dir, sheet.texture), png_bytes(tex))
    write_if_changed(os.path.join(plist_dir, sheet.plist), frame_plist(placed, sheet.texture, size))
    # A loose picture per frame lets code that opens a frame name as a file find it through the "image" path.
    for f, im in zip(sheet.frames, images):
        save_picture(im, os.path.join(out_dir, 'image', f.name))
    return size


def premultiplied(img):
    r, g, b, a = img.split()
    r, g, b = (ImageChops.multiply(c, a) for c in (r, g, b))
    return Image.merge('RGBA', (r, g, b, a))


def unpremultiply(img):
    """Undoes premultiplied() in place, so a compressed-texture file shows its real colours."""
    px = img.load()
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            r, g, b, a = px[x, y]
            if 0 < a < 255:
                px[x, y] = (min(255, r * 255 // a), min(255, g * 255 // a), min(255, b * 255 // a), a)
    return img


def save_picture(img, path):
    if path.lower().endswith(('.jpg', '.jpeg')):
        bg = Image.new('RGB', img.size, (18, 42, 84))
        bg.paste(img, (0, 0), img)
        buf = io.BytesIO()
        bg.save(buf, format='JPEG', quality=88)
        write_if_changed(path, buf.getvalue())
    else:
        write_if_changed(path, png_bytes(img))


def animation_plist(anims, sheets):
    root = {'animations': {}, 'properties': {'format': 2, 'spritesheets': sorted(set(sheets))}}
    for a in anims:
        root['animations'][a.name] = {
            'frames': [{'spriteframe': n, 'delayUnits': 1.0} for n in a.frame_names()],
            'delayPerUnit': float(a.delay),
            'loops': 1,
            'restoreOriginalFrame': False,
        }
    return plistlib.dumps(root, fmt=plistlib.FMT_XML, sort_keys=True)


PARTICLE_STYLES = {
    # falling petals over the table when a talent fires
    'flower': dict(maxParticles=60, duration=2.0, angle=270.0, angleVariance=40.0, speed=120.0, speedVariance=40.0,
                   gravityx=0.0, gravityy=-60.0, particleLifespan=2.0, particleLifespanVariance=0.6,
                   startParticleSize=28.0, startParticleSizeVariance=10.0, finishParticleSize=18.0,
                   finishParticleSizeVariance=6.0, sourcePositionVariancex=300.0, sourcePositionVariancey=20.0,
                   start=(1.0, 0.75, 0.85, 1.0), startVar=(0.0, 0.2, 0.15, 0.0), finish=(1.0, 0.6, 0.8, 0.0),
                   finishVar=(0.0, 0.1, 0.1, 0.0), rotationStart=0.0, rotationStartVariance=180.0, rotationEnd=360.0,
                   rotationEndVariance=180.0, blendFuncSource=770, blendFuncDestination=771),
}


def particle_plist(style, texture):
    s = PARTICLE_STYLES[style]
    d = {'maxParticles': s['maxParticles'], 'duration': s['duration'], 'emitterType': 0, 'angle': s['angle'],
         'angleVariance': s['angleVariance'], 'speed': s['speed'], 'speedVariance': s['speedVariance'],
         'gravityx': s['gravityx'], 'gravityy': s['gravityy'], 'radialAcceleration': 0.0, 'radialAccelVariance': 0.0,
         'tangentialAcceleration': 0.0, 'tangentialAccelVariance': 0.0, 'particleLifespan': s['particleLifespan'],
         'particleLifespanVariance': s['particleLifespanVariance'], 'startParticleSize': s['startParticleSize'],
         'startParticleSizeVariance': s['startParticleSizeVariance'], 'finishParticleSize': s['finishParticleSize'],
         'finishParticleSizeVariance': s['finishParticleSizeVariance'],
         'sourcePositionVariancex': s['sourcePositionVariancex'], 'sourcePositionVariancey': s['sourcePositionVariancey'],
         'rotationStart': s['rotationStart'], 'rotationStartVariance': s['rotationStartVariance'],
         'rotationEnd': s['rotationEnd'], 'rotationEndVariance': s['rotationEndVariance'],
         'blendFuncSource': s['blendFuncSource'], 'blendFuncDestination': s['blendFuncDestination'],
         'textureFileName': texture}
    for key, prefix in (('start', 'startColor'), ('startVar', 'startColorVariance'), ('finish', 'finishColor'),
                        ('finishVar', 'finishColorVariance')):
        for v, c in zip(s[key], ('Red', 'Green', 'Blue', 'Alpha')):
            d[prefix + c] = float(v)
    return plistlib.dumps(d, fmt=plistlib.FMT_XML, sort_keys=True)


def petal(w=24, h=24):
    img = art.canvas(w, h)
    from PIL import ImageDraw
    d = ImageDraw.Draw(img)
    d.ellipse([2, 5, w - 3, h - 6], fill=(255, 255, 255, 255))
    d.ellipse([w * 0.35, h * 0.35, w * 0.65, h * 0.65], fill=(255, 230, 150, 255))
    return img
