"""A walled town with a gate tower, drawn in ink over colour, 64 x 56."""
from PIL import Image, ImageDraw, ImageFilter

S = 4  # drawn at four times the size, then reduced for soft edges
INK = (40, 24, 16, 255)


def _roof(d, x0, x1, y_top, y_eave, colour, lift=3):
    """A roof with upturned eaves: a trapezoid whose corners curl upward."""
    w = x1 - x0
    pts = [(x0, y_eave - lift), (x0 + w * .12, y_eave), (x0 + w * .25, y_top),
           (x1 - w * .25, y_top), (x1 - w * .12, y_eave), (x1, y_eave - lift),
           (x1 - w * .05, y_eave + 1.5), (x0 + w * .05, y_eave + 1.5)]
    d.polygon([(x * S, y * S) for x, y in pts], fill=colour, outline=INK, width=S)
    for i in range(1, 6):  # tile rows
        xx = x0 + w * .25 + (w * .5) * i / 6
        d.line([(xx * S, (y_top + 1) * S), ((x0 + (xx - x0) * 1.0) * S, (y_eave) * S)],
               fill=(colour[0] * 3 // 4, colour[1] * 3 // 4, colour[2] * 3 // 4, 255), width=S // 2)


def castle(variant=0):
    stone = [(168, 140, 104), (176, 150, 112), (158, 134, 102)][variant % 3]
    roof = [(62, 74, 84), (72, 60, 58), (58, 82, 70)][variant % 3]
    pillar = (150, 42, 26, 255)
    img = Image.new("RGBA", (64 * S, 56 * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # ground shadow
    sh = Image.new("L", img.size, 0)
    ImageDraw.Draw(sh).ellipse([2 * S, 46 * S, 62 * S, 56 * S], fill=120)
    sh = sh.filter(ImageFilter.GaussianBlur(3 * S))
    shadow = Image.new("RGBA", img.size, (60, 40, 20, 255))
    shadow.putalpha(sh)
    img.alpha_composite(shadow)
    d = ImageDraw.Draw(img)
    # side towers
    for tx in (3, 49):
        d.rectangle([tx * S, 22 * S, (tx + 12) * S, 51 * S], fill=stone + (255,), outline=INK, width=S)
        _roof(d, tx - 2, tx + 14, 15, 22, roof)
    # curtain wall with merlons
    d.rectangle([12 * S, 31 * S, 52 * S, 51 * S], fill=stone + (255,), outline=INK, width=S)
    for mx in range(13, 51, 5):
        d.rectangle([mx * S, 28 * S, (mx + 3) * S, 31 * S], fill=stone + (255,), outline=INK, width=S // 2)
    # brick courses
    dark = tuple(c * 4 // 5 for c in stone) + (255,)
    for y in range(35, 51, 4):
        d.line([(13 * S, y * S), (51 * S, y * S)], fill=dark, width=S // 2)
        off = 0 if (y // 4) % 2 else 3
        for x in range(14 + off, 51, 6):
            d.line([(x * S, y * S), (x * S, (y + 4) * S)], fill=dark, width=S // 2)
    for tx in (3, 49):
        for y in range(26, 51, 5):
            d.line([((tx + 1) * S, y * S), ((tx + 11) * S, y * S)], fill=dark, width=S // 2)
    # gate
    d.rectangle([27 * S, 40 * S, 37 * S, 51 * S], fill=(30, 18, 12, 255))
    d.pieslice([27 * S, 35 * S, 37 * S, 45 * S], 180, 360, fill=(30, 18, 12, 255))
    d.arc([26 * S, 34 * S, 38 * S, 46 * S], 180, 360, fill=INK, width=S)
    # gate tower: pillars, balcony, two roofs
    d.rectangle([20 * S, 20 * S, 44 * S, 31 * S], fill=(196, 170, 130, 255), outline=INK, width=S)
    for px in (21, 27, 36, 42):
        d.rectangle([px * S, 20 * S, (px + 1.5) * S, 31 * S], fill=pillar)
    d.rectangle([23 * S, 23 * S, 41 * S, 28 * S], fill=(90, 40, 26, 255))
    _roof(d, 13, 51, 12, 20, roof, lift=4)
    d.rectangle([25 * S, 9 * S, 39 * S, 13 * S], fill=(196, 170, 130, 255), outline=INK, width=S // 2)
    _roof(d, 18, 46, 2, 9, roof, lift=3)
    # pennant
    d.line([(32 * S, 2 * S), (32 * S, -4 * S)], fill=INK, width=S)
    img = img.resize((64, 56), Image.LANCZOS)
    return img
