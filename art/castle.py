"""A walled town with a gate tower, drawn in ink over colour, 64 x 56."""
from dataclasses import dataclass

from PIL import Image, ImageDraw, ImageFilter

S = 4  # drawn at four times the size, then reduced for soft edges
INK = (40, 24, 16, 255)
STONE = (168, 140, 104)
TIMBER = (150, 104, 62)


@dataclass
class Look:
    roof: tuple = (62, 74, 84)
    wall: tuple = STONE
    towers: str = "square"   # "square", "tall" or "none"
    tiers: int = 2
    flag: tuple = (176, 40, 28)


# Cities 1 to 10: the capital grand and golden, the camp of timber, the fort
# with tall towers, the village and the town without corner towers.
LOOKS = [
    Look(roof=(196, 150, 52), tiers=3, flag=(200, 160, 40)),      # 长安城
    Look(roof=(72, 60, 58), towers="none"),                        # 滔兰镇
    Look(roof=(86, 62, 44), wall=TIMBER, flag=(40, 70, 140)),      # 董湾营
    Look(),                                                        # 七里城
    Look(roof=(58, 82, 70)),                                       # 渡口城
    Look(roof=(72, 60, 58), towers="tall", flag=(200, 160, 40)),   # 黄鹂堡
    Look(roof=(58, 82, 70), towers="none", flag=(60, 120, 60)),    # 八仙庄
    Look(),                                                        # 桐溪城
    Look(roof=(120, 52, 60), flag=(120, 60, 150)),                 # 彩云城
    Look(roof=(50, 58, 64), towers="tall"),                        # 大森口
]


def _roof(d, x0, x1, y_top, y_eave, colour, lift=3):
    """A roof with upturned eaves: a trapezoid whose corners curl upward."""
    w = x1 - x0
    pts = [(x0, y_eave - lift), (x0 + w * .12, y_eave), (x0 + w * .25, y_top),
           (x1 - w * .25, y_top), (x1 - w * .12, y_eave), (x1, y_eave - lift),
           (x1 - w * .05, y_eave + 1.5), (x0 + w * .05, y_eave + 1.5)]
    d.polygon([(x * S, y * S) for x, y in pts], fill=colour + (255,), outline=INK, width=S)
    shade = tuple(v * 3 // 4 for v in colour) + (255,)
    for i in range(1, 6):  # tile rows
        xx = x0 + w * .25 + (w * .5) * i / 6
        d.line([(xx * S, (y_top + 1) * S), (xx * S, y_eave * S)], fill=shade, width=S // 2)


def _courses(d, x0, x1, y0, y1, colour, timber):
    dark = tuple(v * 4 // 5 for v in colour) + (255,)
    if timber:  # a palisade of upright logs
        for x in range(x0 + 3, x1, 3):
            d.line([(x * S, y0 * S), (x * S, y1 * S)], fill=dark, width=S // 2)
        return
    for y in range(y0 + 4, y1, 4):
        d.line([((x0 + 1) * S, y * S), ((x1 - 1) * S, y * S)], fill=dark, width=S // 2)
        off = 0 if (y // 4) % 2 else 3
        for x in range(x0 + 2 + off, x1 - 1, 6):
            d.line([(x * S, y * S), (x * S, min(y + 4, y1) * S)], fill=dark, width=S // 2)


def castle(index=0):
    look = LOOKS[index % len(LOOKS)]
    timber = look.wall == TIMBER
    wall = look.wall + (255,)
    img = Image.new("RGBA", (64 * S, 56 * S), (0, 0, 0, 0))
    sh = Image.new("L", img.size, 0)
    ImageDraw.Draw(sh).ellipse([2 * S, 46 * S, 62 * S, 56 * S], fill=120)
    shadow = Image.new("RGBA", img.size, (60, 40, 20, 255))
    shadow.putalpha(sh.filter(ImageFilter.GaussianBlur(3 * S)))
    img.alpha_composite(shadow)
    d = ImageDraw.Draw(img)
    # corner towers
    if look.towers != "none":
        top = 16 if look.towers == "tall" else 22
        for tx in (3, 49):
            d.rectangle([tx * S, top * S, (tx + 12) * S, 51 * S], fill=wall, outline=INK, width=S)
            _courses(d, tx, tx + 12, top, 51, look.wall, timber)
            d.rectangle([(tx + 4) * S, (top + 6) * S, (tx + 7) * S, (top + 10) * S], fill=(40, 24, 16, 255))
            _roof(d, tx - 2, tx + 14, top - 7, top, look.roof)
    # curtain wall with merlons (pointed stakes for a palisade)
    x0, x1 = (12, 52) if look.towers != "none" else (6, 58)
    d.rectangle([x0 * S, 31 * S, x1 * S, 51 * S], fill=wall, outline=INK, width=S)
    for mx in range(x0 + 1, x1 - 2, 5):
        if timber:
            d.polygon([(mx * S, 31 * S), ((mx + 1.5) * S, 27 * S), ((mx + 3) * S, 31 * S)], fill=wall, outline=INK)
        else:
            d.rectangle([mx * S, 28 * S, (mx + 3) * S, 31 * S], fill=wall, outline=INK, width=S // 2)
    _courses(d, x0, x1, 31, 51, look.wall, timber)
    # gate
    d.rectangle([27 * S, 40 * S, 37 * S, 51 * S], fill=(30, 18, 12, 255))
    d.pieslice([27 * S, 35 * S, 37 * S, 45 * S], 180, 360, fill=(30, 18, 12, 255))
    d.arc([26 * S, 34 * S, 38 * S, 46 * S], 180, 360, fill=INK, width=S)
    # gate tower: pillars, balcony, two or three roofs
    pillar = (150, 42, 26, 255)
    d.rectangle([20 * S, 20 * S, 44 * S, 31 * S], fill=(196, 170, 130, 255), outline=INK, width=S)
    for px in (21, 27, 36, 42):
        d.rectangle([px * S, 20 * S, (px + 1.5) * S, 31 * S], fill=pillar)
    d.rectangle([23 * S, 23 * S, 41 * S, 28 * S], fill=(90, 40, 26, 255))
    _roof(d, 13, 51, 12, 20, look.roof, lift=4)
    d.rectangle([25 * S, 9 * S, 39 * S, 13 * S], fill=(196, 170, 130, 255), outline=INK, width=S // 2)
    if look.tiers == 3:
        _roof(d, 17, 47, 5, 10, look.roof, lift=3)
        d.rectangle([28 * S, 3 * S, 36 * S, 6 * S], fill=(196, 170, 130, 255), outline=INK, width=S // 2)
        _roof(d, 22, 42, .5, 4, look.roof, lift=2)
    else:
        _roof(d, 18, 46, 2, 9, look.roof, lift=3)
        # pennant on the ridge
        d.line([(32 * S, 2 * S), (32 * S, -6 * S)], fill=INK, width=S)
    img = img.resize((64, 56), Image.LANCZOS)
    if look.tiers != 3:
        fd = ImageDraw.Draw(img)
        fd.polygon([(33, 0), (39, 1), (33, 3)], fill=look.flag + (255,), outline=(40, 24, 16, 255))
    return img
