# The club screens' own pictures: the guide's region map with its 35 region overlays, and a list's column header.
#
# The guide draws every region picture with its lower left corner at the map's, over the map: each overlay is
# therefore as large as the stretch of the map from that corner to its region's far corner, transparent but for
# its region, which it draws where the map has it. The regions are the map's cells around the guide's marker
# points (the nearest marker within RADIUS), so the marker stands inside its region.
import math

from palette import GOLD, NAVY, WHITE, canvas, text_fit, vgrad
from PIL import ImageDraw

POINTS_TO_PIXELS = 480.0 / 720.0
RADIUS = 72  # points
# Marker points of regions 1..35 on the map, from its lower left corner (the guide's table).
MARKERS = [(790, 370), (800, 356), (845, 250), (822, 270), (812, 312), (830, 220), (798, 260), (805, 180), (777, 205),
           (750, 155), (700, 155), (760, 145), (750, 140), (695, 230), (640, 240), (630, 165), (740, 200), (742, 250),
           (680, 190), (716, 105), (776, 345), (755, 280), (705, 280), (900, 410), (860, 380), (920, 465), (740, 325),
           (675, 318), (570, 300), (626, 340), (770, 415), (460, 380), (470, 246), (840, 150), (850, 185)]
# Land: light enough that the guide's tint (244, 245, 5) turns a chosen region clearly yellow.
LAND = [(236, 232, 214), (222, 236, 214), (232, 222, 232), (214, 228, 240), (240, 226, 206)]
BORDER = (120, 110, 90, 255)
SEA_TOP, SEA_BOTTOM = (70, 130, 190, 255), (30, 80, 140, 255)


def cell(n):
    """The polygon (points, map coordinates) of region n (1-based): a disc about its marker cut by the
    bisectors with every other marker."""
    px, py = MARKERS[n - 1]
    poly = [(px + RADIUS * math.cos(math.radians(a)), py + RADIUS * math.sin(math.radians(a))) for a in range(0, 360, 12)]
    for k, (qx, qy) in enumerate(MARKERS):
        if k == n - 1:
            continue
        mx, my, dx, dy = (px + qx) / 2, (py + qy) / 2, qx - px, qy - py

        def inside(p):
            return (p[0] - mx) * dx + (p[1] - my) * dy <= 0

        out = []
        for i, cur in enumerate(poly):
            prev = poly[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(crossing(prev, cur, mx, my, dx, dy))
                out.append(cur)
            elif inside(prev):
                out.append(crossing(prev, cur, mx, my, dx, dy))
        poly = out
    return poly


def crossing(a, b, mx, my, dx, dy):
    fa = (a[0] - mx) * dx + (a[1] - my) * dy
    fb = (b[0] - mx) * dx + (b[1] - my) * dy
    t = fa / (fa - fb)
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def overlay_size(n):
    """The overlay's size in points, whole multiples of 3 so that its pixels are whole too."""
    poly = cell(n)
    w = max(x for x, _ in poly)
    h = max(y for _, y in poly)
    return 3 * int(math.ceil(w / 3.0)) + 3, 3 * int(math.ceil(h / 3.0)) + 3


def draw_cell(d, n, height_px, shift=(0, 0)):
    pts = [((x + shift[0]) * POINTS_TO_PIXELS, height_px - (y + shift[1]) * POINTS_TO_PIXELS) for x, y in cell(n)]
    d.polygon(pts, fill=LAND[n % len(LAND)] + (255,), outline=BORDER)
    d.line(pts + pts[:1], fill=BORDER, width=2)


def region(w, h, text):
    """Overlay of one region, w x h pixels with the map's lower left corner at its own."""
    img = canvas(w, h)
    draw_cell(ImageDraw.Draw(img), int(text), h)
    return img


def clubmap(w, h, text):
    """The map under the overlays: the sea, every region's land as its overlay draws it, and a faint grid."""
    img = canvas(w, h)
    vgrad(img, (0, 0, w, h), SEA_TOP, SEA_BOTTOM)
    d = ImageDraw.Draw(img)
    step = max(20, w // 16)
    for x in range(0, w, step):
        d.line([(x, 0), (x, h)], fill=(255, 255, 255, 40))
    for y in range(0, h, step):
        d.line([(0, y), (w, y)], fill=(255, 255, 255, 40))
    for n in range(1, len(MARKERS) + 1):
        draw_cell(d, n, h)
    return img


def columns(w, h, text):
    """A list's column header: "caption@x,caption@x,..." with each caption centred at x points from the left."""
    img = canvas(w, h)
    vgrad(img, (0, 0, w, h), (40, 90, 160, 245), (16, 40, 84, 245), max(2, h // 5))
    d = ImageDraw.Draw(img)
    d.line([(0, h - 2), (w, h - 2)], fill=GOLD, width=2)
    for item in text.split(','):
        caption, _, at = item.partition('@')
        x = float(at) * POINTS_TO_PIXELS
        half = h * 1.2
        text_fit(d, (x - half, h * 0.15, x + half, h * 0.85), caption, colour=WHITE, stroke=NAVY)
    return img
