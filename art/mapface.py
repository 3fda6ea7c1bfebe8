"""The main window's face: wooden frame, list panels, the sandy map, status boxes."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import common as c
from castle import castle

W, H = 720, 537
RED = (255, 0, 0)
TITLE_TAB = (0, 141, 3)     # first column, last column, first row
BUTTON_TAB = (631, 719, 2)
CUT_ROWS = 16
TAB_RADIUS = 9

# CitySpot places (left, top) and CityNameLabel places, cities 1 to 10.
SPOTS = [(337, 282), (275, 192), (521, 270), (434, 340), (416, 175),
         (598, 326), (512, 88), (273, 56), (630, 184), (617, 64)]
LABELS = [(353, 338), (290, 249), (534, 328), (447, 396), (429, 234),
          (613, 381), (527, 144), (291, 115), (643, 242), (635, 126)]
NAMES = ["长安城", "滔兰镇", "董湾营", "七里城", "渡口城",
         "黄鹂堡", "八仙庄", "桐溪城", "彩云城", "大森口"]
CARD_SPOT = (277, 382, 64, 24)
MAP = (250, 30, 712, 426)           # the sandy map, inclusive box
MARKET_PANEL = (8, 30, 243, 254)
STOCK_PANEL = (8, 257, 243, 389)
LEFT_BOX = (12, 393, 238, 525)
RIGHT_BOX = (252, 433, 708, 525)
PLATE = (560, 33, 706, 58)
ROADS = [(8, 2), (2, 1), (1, 4), (2, 5), (5, 7), (7, 10), (10, 9), (9, 3),
         (3, 6), (4, 3), (5, 1), (8, 7), (5, 3)]


def tab_mask():
    """Mask of the window shape in rows 0..15: 255 where the window is."""
    m = Image.new("L", (W, CUT_ROWS), 0)
    d = ImageDraw.Draw(m)
    for x0, x1, y0 in (TITLE_TAB, BUTTON_TAB):
        d.rounded_rectangle([x0, y0, x1, CUT_ROWS + TAB_RADIUS + 2], TAB_RADIUS, fill=255)
    return np.asarray(m) > 127


def frame(img):
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, W - 1, H - 1], outline=(28, 10, 6))
    c.bevel(d, (1, 1, W - 2, H - 2), (170, 92, 56), (40, 16, 10))
    # the top edge between and beside the tabs, where the cut-out ends
    d.line([(TITLE_TAB[1], CUT_ROWS), (BUTTON_TAB[0], CUT_ROWS)], fill=(28, 10, 6))
    d.line([(TITLE_TAB[1], CUT_ROWS + 1), (BUTTON_TAB[0], CUT_ROWS + 1)], fill=(170, 92, 56))
    # tabs get their own rim
    for x0, x1, y0 in (TITLE_TAB, BUTTON_TAB):
        d.rounded_rectangle([x0, y0, x1, 40], TAB_RADIUS, outline=(28, 10, 6))
        d.rounded_rectangle([x0 + 1, y0 + 1, x1 - 1, 40], TAB_RADIUS - 1, outline=(176, 98, 60))


def sunken(d, box, width=2):
    x0, y0, x1, y1 = box
    for i in range(width):
        c.bevel(d, (x0 - 1 - i, y0 - 1 - i, x1 + 1 + i, y1 + 1 + i), (34, 14, 8), (166, 96, 58))


def black_box(img, box, trim=True):
    d = ImageDraw.Draw(img)
    sunken(d, box, 2)
    d.rectangle(box, fill=(0, 0, 0))
    if trim:
        x0, y0, x1, y1 = box
        d.rectangle([x0 + 2, y0 + 2, x1 - 2, y1 - 2], outline=(92, 64, 30))


def column_titles(img, y, left, widths, titles):
    d = ImageDraw.Draw(img)
    x = left
    for wdt, t in zip(widths, titles):
        c.text_soft(img, (x + wdt / 2, y), t, c.KAI, 15, c.GOLD, shadow=(70, 30, 10))
        x += wdt
    # a thin gold rule under the titles
    d.line([(left + 2, y + 10), (left + sum(widths) + 18, y + 10)], fill=(120, 84, 40))


def sand_map():
    x0, y0, x1, y1 = MAP
    w, h = x1 - x0 + 1, y1 - y0 + 1
    img = c.parchment(w, h, 21, base=(232, 206, 150), stain=(196, 150, 90))
    # terrain tone: darker sand in hills, greener near water
    n = c.fractal(w, h, 77, ((120, 120, .6), (40, 40, .4)))
    a = np.asarray(img, np.float32)
    a += ((n - .5) * 26)[..., None] * np.array([1, .9, .6])
    img = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGB")
    return c.vignette(img, .45, 2.6)


def to_map(p):
    return (p[0] - MAP[0], p[1] - MAP[1])


def spot_center(i):
    x, y = SPOTS[i]
    return (x + 32, y + 30)


RIVER = [(478, 30), (474, 70), (492, 118), (488, 160), (494, 200), (488, 240),
         (462, 272), (424, 300), (416, 332), (420, 370), (404, 400), (392, 426)]


def draw_water(layer):
    d = ImageDraw.Draw(layer)
    river = RIVER
    lake = [(252, 300), (268, 290), (300, 292), (318, 310), (310, 336), (286, 350),
            (262, 346), (252, 330)]
    pts = [to_map(p) for p in river]
    smooth = _spline(pts, 8)
    for wdt, col in ((9, (118, 136, 128)), (6, (150, 178, 172)), (2, (182, 206, 196))):
        d.line(smooth, fill=col, width=wdt, joint="curve")
    lk = [to_map(p) for p in lake]
    d.polygon(_spline(lk + lk[:1], 6), fill=(150, 178, 172), outline=(96, 112, 104))
    for k in range(3):  # ripples
        cx, cy = to_map((282 + k * 8, 312 + k * 10))
        d.arc([cx - 10, cy - 3, cx + 10, cy + 3], 200, 340, fill=(120, 146, 140))


def _spline(pts, steps):
    out = []
    for i in range(len(pts) - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, len(pts) - 1)]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                   + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in (0, 1)))
    out.append(pts[-1])
    return out


def mountain(d, cx, base, wdt, hgt, seed):
    r = np.random.default_rng(seed)
    peak = (cx + r.uniform(-wdt * .15, wdt * .15), base - hgt)
    left, right = (cx - wdt / 2, base), (cx + wdt / 2, base)
    d.polygon([left, peak, right], fill=(200, 168, 116))
    d.polygon([peak, right, (peak[0] + wdt * .1, base)], fill=(170, 136, 92))
    d.line([left, peak, right], fill=(86, 56, 34), width=1)
    for k in range(4):  # hatching on the shaded side
        t = (k + 1) / 5
        px = peak[0] + (right[0] - peak[0]) * t
        py = peak[1] + (base - peak[1]) * t
        d.line([(px, py), (px - wdt * .08, base - 1)], fill=(120, 86, 56))


def tree(d, x, y, s=1.0):
    d.line([(x, y), (x, y + 4 * s)], fill=(90, 60, 36))
    d.ellipse([x - 3 * s, y - 5 * s, x + 3 * s, y + 1 * s], fill=(104, 124, 70), outline=(60, 72, 40))


def draw_land(layer):
    d = ImageDraw.Draw(layer)
    ranges = [((372, 100), 7, 5), ((400, 150), 6, 15), ((630, 300), 5, 25), ((690, 290), 3, 35),
              ((330, 150), 3, 45), ((420, 58), 5, 65), ((600, 420), 2, 75), ((268, 420), 0, 85)]
    for (cx, cy), n, seed in ranges:
        r = np.random.default_rng(seed)
        for k in range(n):
            x = cx + r.uniform(-34, 34)
            y = cy + r.uniform(-24, 16)
            mountain(d, *to_map((x, 0))[:1], to_map((0, y))[1], r.uniform(16, 26), r.uniform(12, 22), seed + k)
    r = np.random.default_rng(9)
    for cx, cy, n in ((300, 372, 9), (575, 230, 7), (700, 160, 6), (270, 160, 6), (520, 400, 5), (440, 270, 5)):
        for k in range(n):
            x, y = to_map((cx + r.uniform(-22, 22), cy + r.uniform(-12, 12)))
            tree(d, x, y, r.uniform(.8, 1.2))


def road_point(p, q, t):
    length = math.dist(p, q)
    nx, ny = -(q[1] - p[1]) / length, (q[0] - p[0]) / length
    bend = math.sin(t * math.pi) * 10
    return (p[0] + (q[0] - p[0]) * t + nx * bend, p[1] + (q[1] - p[1]) * t + ny * bend)


def draw_bridges(layer):
    """A plank bridge wherever a road meets the river."""
    d = ImageDraw.Draw(layer)
    river = _spline([to_map(p) for p in RIVER], 8)
    for a, b in ROADS:
        p, q = to_map(spot_center(a - 1)), to_map(spot_center(b - 1))
        for k in range(1, 200):
            x, y = road_point(p, q, k / 200)
            if min(math.dist((x, y), r) for r in river) < 2.5:
                x2, y2 = road_point(p, q, (k + 1) / 200)
                ang = math.atan2(y2 - y, x2 - x)
                ux, uy = math.cos(ang), math.sin(ang)
                vx, vy = -uy, ux
                corners = [(x + ux * sx * 9 + vx * sy * 3.5, y + uy * sx * 9 + vy * sy * 3.5)
                           for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
                d.polygon(corners, fill=(150, 100, 56), outline=(70, 40, 20))
                for t in (-.5, 0, .5):
                    d.line([(x + ux * t * 18 - vx * 3.5, y + uy * t * 18 - vy * 3.5),
                            (x + ux * t * 18 + vx * 3.5, y + uy * t * 18 + vy * 3.5)], fill=(96, 60, 30))
                break


def ferry(layer, x, y):
    d = ImageDraw.Draw(layer)
    d.polygon([(x - 7, y), (x + 7, y), (x + 4, y + 4), (x - 4, y + 4)], fill=(110, 66, 34), outline=(50, 28, 14))
    d.line([(x, y), (x, y - 9)], fill=(60, 36, 18))
    d.polygon([(x + 1, y - 9), (x + 6, y - 2), (x + 1, y - 2)], fill=(240, 230, 204), outline=(120, 100, 80))


def map_corners(img):
    """Brass brackets holding the map to the frame."""
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = MAP
    for cx, cy, sx, sy in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
        arm = 16
        d.polygon([(cx, cy), (cx + sx * arm, cy), (cx + sx * arm, cy + sy * 4), (cx + sx * 4, cy + sy * 4),
                   (cx + sx * 4, cy + sy * arm), (cx, cy + sy * arm)], fill=(170, 128, 58), outline=(62, 36, 12))
        d.line([(cx + sx, cy + sy), (cx + sx * (arm - 1), cy + sy)], fill=(236, 200, 120))
        d.line([(cx + sx, cy + sy), (cx + sx, cy + sy * (arm - 1))], fill=(236, 200, 120))
        for nx, ny in ((cx + sx * 11, cy + sy * 2), (cx + sx * 2, cy + sy * 11)):
            d.point((nx, ny), fill=(60, 36, 12))


def draw_roads(layer):
    d = ImageDraw.Draw(layer)
    for a, b in ROADS:
        p, q = to_map(spot_center(a - 1)), to_map(spot_center(b - 1))
        length = math.dist(p, q)
        n = int(length / 7)
        for k in range(n):
            if k % 2:
                continue
            t0, t1 = k / n, (k + 1) / n
            bend = math.sin(t0 * math.pi) * 10
            nx, ny = -(q[1] - p[1]) / length, (q[0] - p[0]) / length
            s = (p[0] + (q[0] - p[0]) * t0 + nx * bend, p[1] + (q[1] - p[1]) * t0 + ny * bend)
            bend1 = math.sin(t1 * math.pi) * 10
            e = (p[0] + (q[0] - p[0]) * t1 + nx * bend1, p[1] + (q[1] - p[1]) * t1 + ny * bend1)
            d.line([s, e], fill=(136, 92, 52), width=2)


def name_grounds(layer):
    """A pale patch under each city name so the dark red text stays legible."""
    m = Image.new("L", layer.size, 0)
    d = ImageDraw.Draw(m)
    for lx, ly in LABELS:
        x, y = to_map((lx, ly))
        d.rounded_rectangle([x - 4, y - 1, x + 40, y + 16], 7, fill=255)
    m = m.filter(ImageFilter.GaussianBlur(3))
    pale = Image.new("RGB", layer.size, (240, 224, 184))
    layer.paste(pale, (0, 0), m.point(lambda v: v * 200 // 255))


def compass(layer, cx, cy, r):
    d = ImageDraw.Draw(layer)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=(110, 70, 40), width=1)
    d.ellipse([cx - r + 3, cy - r + 3, cx + r - 3, cy + r - 3], outline=(150, 110, 70))
    for ang, ln, col in ((90, r, (120, 30, 20)), (270, r, (60, 40, 30)), (0, r * .7, (60, 40, 30)), (180, r * .7, (60, 40, 30))):
        a = math.radians(ang)
        tip = (cx + math.cos(a) * ln, cy - math.sin(a) * ln)
        side = math.radians(ang + 90)
        w = 4
        d.polygon([tip, (cx + math.cos(side) * w, cy - math.sin(side) * w),
                   (cx - math.cos(side) * w, cy + math.sin(side) * w)], fill=col)
    f = c.font(c.KAI, 11)
    c.text_centered(d, (cx, cy - r - 7), "北", f, (90, 30, 20))


def card_tab(img):
    x, y, w, h = CARD_SPOT
    d = ImageDraw.Draw(img)
    sh = c.soft_shadow((w + 12, h + 12), lambda dd: dd.rounded_rectangle([6, 8, w + 6, h + 8], 5, fill=255), 2, 150)
    img.paste(sh, (x - 6, y - 6), sh)
    plank = c.wood(w, h, 31, base=(132, 58, 32), dark=(76, 30, 16))
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, w - 1, h - 1], 5, fill=255)
    img.paste(plank, (x, y), m)
    d.rounded_rectangle([x, y, x + w - 1, y + h - 1], 5, outline=(36, 14, 8))
    d.rounded_rectangle([x + 2, y + 2, x + w - 3, y + h - 3], 4, outline=(196, 150, 86))
    c.text_soft(img, (x + w / 2, y + h / 2 + .5), "卡片", c.KAI, 17, (250, 228, 170), shadow=(30, 10, 4))


def name_plate(img):
    x0, y0, x1, y1 = PLATE
    d = ImageDraw.Draw(img)
    sh = c.soft_shadow((x1 - x0 + 12, y1 - y0 + 12),
                       lambda dd: dd.rounded_rectangle([6, 8, x1 - x0 + 6, y1 - y0 + 8], 4, fill=255), 2, 160)
    img.paste(sh, (x0 - 6, y0 - 6), sh)
    plank = c.wood(x1 - x0 + 1, y1 - y0 + 1, 41, base=(120, 52, 28), dark=(62, 24, 12))
    img.paste(plank, (x0, y0))
    d.rectangle(PLATE, outline=(30, 10, 6))
    d.rectangle([x0 + 2, y0 + 2, x1 - 2, y1 - 2], outline=(190, 146, 80))
    c.text_soft(img, ((x0 + x1) / 2 - 16, (y0 + y1) / 2 + .5), "商路圖", c.KAI, 16,
                (246, 226, 170), shadow=(24, 8, 4))
    # five brass studs in a row at its right end
    for k in range(5):
        sx, sy = x1 - 50 + k * 10, (y0 + y1) // 2
        d.ellipse([sx - 3, sy - 3, sx + 3, sy + 3], fill=(176, 136, 60), outline=(60, 36, 12))
        d.point((sx - 1, sy - 1), fill=(250, 226, 150))


def title_tab(img):
    d = ImageDraw.Draw(img)
    f = c.font(c.TITLE_FONT, 19)
    c.text_centered(d, (71, 17), "Brevast", f, (246, 214, 140), shadow=(30, 10, 4), offset=(1, 2))
    d.line([(14, 28), (128, 28)], fill=(160, 110, 60))


MINIMIZE = (666, 3, 19, 18)
CLOSE = (687, 3, 19, 18)
SIGN_LIGHT = (236, 220, 180)


def minus_sign(d, ox, oy, colour):
    d.rectangle([ox + 4, oy + 8, ox + 14, oy + 10], fill=colour)


def cross_sign(d, ox, oy, colour):
    for a, b in (((ox + 5, oy + 4), (ox + 14, oy + 13)), ((ox + 14, oy + 4), (ox + 5, oy + 13))):
        d.line([a, b], fill=colour, width=3)


def button_tab(img, signs=True):
    d = ImageDraw.Draw(img)
    if signs:
        minus_sign(d, *MINIMIZE[:2], SIGN_LIGHT)
        cross_sign(d, *CLOSE[:2], SIGN_LIGHT)



def status_box(img):
    x0, y0, x1, y1 = RIGHT_BOX
    black_box(img, RIGHT_BOX)
    d = ImageDraw.Draw(img)
    # grooves for the three bars and a rule before the town buttons
    for yb in (446, 469, 493):
        d.rectangle([302, yb - 1, 404, yb + 16], outline=(70, 48, 24))
    d.line([(593, y0 + 6), (593, y1 - 6)], fill=(92, 64, 30))


def market_panels(img):
    black_box(img, MARKET_PANEL)
    black_box(img, STOCK_PANEL)
    column_titles(img, 45, 13, (110, 90), ("名稱", "價格"))
    column_titles(img, 270, 12, (90, 60, 50), ("名稱", "價格", "數量"))
    d = ImageDraw.Draw(img)
    d.rectangle([12, 55, 239, 225], outline=(92, 64, 30))
    d.rectangle([11, 280, 238, 385], outline=(92, 64, 30))


def build(signs=True):
    img = c.wood(W, H, 11)
    # broad planks: darken seams every ~90 px so the frame reads as joinery
    d = ImageDraw.Draw(img)
    for y in (30, 255, 391, 431):
        d.line([(0, y), (W, y)], fill=(60, 24, 12))
    frame(img)
    title_tab(img)
    button_tab(img, signs)
    market_panels(img)
    black_box(img, LEFT_BOX)
    status_box(img)

    land = sand_map()
    draw_water(land)
    draw_roads(land)
    draw_bridges(land)
    ferry(land, *to_map((503, 214)))
    draw_land(land)
    compass(land, *to_map((566, 392)), 16)
    name_grounds(land)
    for i, (sx, sy) in enumerate(SPOTS):
        cs = castle(i)
        land.paste(cs, to_map((sx, sy)), cs)
    x0, y0, x1, y1 = MAP
    sunken(ImageDraw.Draw(img), MAP, 3)
    img.paste(land, (x0, y0))
    d = ImageDraw.Draw(img)
    d.rectangle(MAP, outline=(70, 40, 20))
    d.rectangle([x0 + 3, y0 + 3, x1 - 3, y1 - 3], outline=(150, 110, 64))
    map_corners(img)
    name_plate(img)
    card_tab(img)

    img = c.no_pure_red(img)
    a = np.asarray(img).copy()
    a[:CUT_ROWS][~tab_mask()] = RED
    return Image.fromarray(a, "RGB")


def write_bmp(img, path):
    """24-bit BMP with two trailing pad bytes counted in the image size."""
    import struct
    w, h = img.size
    rows = np.asarray(img)[::-1, :, ::-1]
    pixels = rows.tobytes() + b"\0\0"
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def labelled_preview(img):
    """The map with the city names where the window writes them, to check the fit."""
    p = img.copy()
    d = ImageDraw.Draw(p)
    f = c.font(c.MING, 12)
    for (lx, ly), name in zip(LABELS, NAMES):
        d.text((lx, ly + 2), name, font=f, fill=(166, 0, 0))
    d.text((272, 115), "★", font=c.font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12), fill=(255, 0, 0))
    for sx, sy in SPOTS:
        d.rectangle([sx, sy, sx + 63, sy + 55], outline=(0, 120, 255))
    x, y, w, h = CARD_SPOT
    d.rectangle([x, y, x + w - 1, y + h - 1], outline=(0, 120, 255))
    return p
