"""The ten card pictures: a lacquered card with its name, an emblem and a motto."""
import sys

from PIL import Image, ImageDraw

import common as c
from emblems import emblem
from widgets import save_jpeg

W, H = 146, 230
# Card table order: record N is the card of city N.
CARDS = [("名声", "名扬四海"), ("清仓", "一扫而空"), ("停留", "光阴暂驻"), ("健康", "妙手回春"),
         ("时光", "再添三日"), ("快乐", "笑口常开"), ("天使", "福星高照"), ("降息", "息减债轻"),
         ("增值", "三喜临门"), ("升级", "添砖加瓦")]


def card(name, motto, seed):
    img = c.wood(W, H, seed, base=(128, 30, 20), dark=(64, 12, 8), vertical=True)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, W - 1, H - 1], outline=(24, 6, 4))
    c.bevel(d, (1, 1, W - 2, H - 2), (190, 90, 66), (44, 8, 6))
    paper = c.vignette(c.parchment(W - 16, H - 16, seed + 1, base=(242, 228, 190), stain=(210, 176, 120)), .35)
    img.paste(paper, (8, 8))
    d.rectangle([8, 8, W - 9, H - 9], outline=(60, 20, 10))
    d.rectangle([11, 11, W - 12, H - 12], outline=(190, 146, 80))
    # title band
    d.rectangle([14, 16, W - 15, 44], fill=(120, 26, 18), outline=(50, 12, 6))
    d.line([(16, 18), (W - 17, 18)], fill=(200, 100, 70))
    c.text_soft(img, (W / 2, 30.5), name + "卡", c.KAI, 20, (250, 222, 150), shadow=(30, 6, 2), weight=3)
    # medallion with the emblem
    cx, cy, r = W / 2, 108, 48
    d.ellipse([cx - r - 3, cy - r - 3, cx + r + 3, cy + r + 3], fill=(214, 188, 140))
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(248, 238, 210), outline=(90, 50, 26), width=2)
    d.ellipse([cx - r + 5, cy - r + 5, cx + r - 5, cy + r - 5], outline=(200, 160, 100))
    e = emblem(name)
    img.paste(e, (int(cx - 40), int(cy - 40)), e)
    # motto and corner knots
    c.text_soft(img, (W / 2, 182), motto, c.KAI, 15, (70, 28, 14), shadow=None, weight=2)
    d.line([(30, 198), (W - 31, 198)], fill=(150, 100, 60))
    for x, y in ((18, 208), (W - 19, 208)):
        d.rectangle([x - 3, y - 3, x + 3, y + 3], outline=(150, 40, 26))
        d.point((x, y), fill=(150, 40, 26))
    c.text_soft(img, (W / 2, 209), "Brevast", c.TITLE_FONT, 9, (120, 60, 30), shadow=None, weight=1)
    return img


if __name__ == "__main__":
    out = sys.argv[1]
    for i, (name, motto) in enumerate(CARDS, 1):
        save_jpeg(card(name, motto, 200 + i * 3), f"{out}/card{i:02d}.jpg")
