"""Ink emblems for the ten cards, drawn at four times 80 x 80."""
import math

from PIL import Image, ImageDraw

S = 4
N = 80 * S
INK = (44, 26, 16, 255)


def P(*xy):
    return [v * S for v in xy]


def coin(d, cx, cy, r, fill=(206, 160, 64, 255)):
    d.ellipse(P(cx - r, cy - r, cx + r, cy + r), fill=fill, outline=INK, width=S)
    h = r * .32
    d.rectangle(P(cx - h, cy - h, cx + h, cy + h), fill=(120, 80, 30, 255), outline=INK, width=S // 2)
    d.ellipse(P(cx - r + 2.5, cy - r + 2.5, cx + r - 2.5, cy + r - 2.5), outline=(150, 104, 40, 255), width=S // 2)


def arrow(d, x, y0, y1, colour):
    up = y1 < y0
    head = 8 if up else -8
    d.rectangle(P(x - 3, min(y0, y1 + head), x + 3, max(y0, y1 + head)), fill=colour, outline=INK, width=S // 2)
    d.polygon(P(x - 9, y1 + head, x + 9, y1 + head, x, y1), fill=colour, outline=INK, width=S)


def gourd(d):
    d.ellipse(P(24, 36, 56, 70), fill=(196, 150, 60, 255), outline=INK, width=S)
    d.ellipse(P(30, 16, 50, 38), fill=(204, 158, 66, 255), outline=INK, width=S)
    d.rectangle(P(37, 9, 43, 17), fill=(110, 70, 30, 255), outline=INK, width=S // 2)
    d.line(P(32, 36, 48, 36), fill=(170, 40, 30, 255), width=3 * S)
    d.line(P(48, 36, 56, 48), fill=(170, 40, 30, 255), width=2 * S)
    d.ellipse(P(30, 44, 38, 54), fill=(236, 206, 130, 255))  # sheen


def coins_down(d):
    for i, y in enumerate((58, 50, 42)):
        coin(d, 30, y, 13)
    arrow(d, 60, 14, 64, (60, 120, 60, 255))


def lantern(d):
    d.line(P(40, 6, 40, 14), fill=INK, width=S)
    d.rectangle(P(30, 12, 50, 16), fill=(200, 160, 60, 255), outline=INK, width=S // 2)
    d.ellipse(P(18, 14, 62, 62), fill=(206, 44, 30, 255), outline=INK, width=S)
    for k in (-12, 0, 12):
        d.arc(P(40 + k - 6 - abs(k) * .4, 14, 40 + k + 6 + abs(k) * .4, 62), 0, 360, fill=(140, 24, 16, 255), width=S // 2)
    d.rectangle(P(30, 60, 50, 64), fill=(200, 160, 60, 255), outline=INK, width=S // 2)
    for x in range(33, 48, 3):
        d.line(P(x, 64, x, 75), fill=(210, 170, 60, 255), width=S // 2)
    d.ellipse(P(26, 22, 36, 34), fill=(240, 120, 90, 255))


def banner(d):
    d.line(P(22, 8, 22, 76), fill=(90, 56, 30, 255), width=3 * S)
    d.ellipse(P(19, 4, 25, 10), fill=(210, 170, 60, 255), outline=INK, width=S // 2)
    pts = P(24, 12, 66, 16, 60, 30, 66, 44, 24, 40)
    d.polygon(pts, fill=(180, 36, 26, 255), outline=INK, width=S)
    d.ellipse(P(36, 18, 52, 36), fill=(236, 200, 110, 255), outline=INK, width=S // 2)
    d.ellipse(P(41, 23, 47, 31), fill=(180, 36, 26, 255))


def pearls(d):
    for (cx, cy), col in (((40, 22), (60, 190, 60, 255)), ((24, 52), (210, 50, 40, 255)), ((56, 52), (230, 180, 30, 255))):
        d.ellipse(P(cx - 14, cy - 14, cx + 14, cy + 14), fill=col, outline=INK, width=S)
        d.ellipse(P(cx - 8, cy - 9, cx - 2, cy - 3), fill=(255, 250, 230, 255))


def crate(d):
    d.polygon(P(14, 34, 40, 26, 66, 34, 40, 42), fill=(196, 150, 96, 255), outline=INK, width=S)
    d.polygon(P(14, 34, 40, 42, 40, 70, 14, 62), fill=(160, 110, 64, 255), outline=INK, width=S)
    d.polygon(P(40, 42, 66, 34, 66, 62, 40, 70), fill=(130, 86, 48, 255), outline=INK, width=S)
    for t in (.33, .66):
        d.line(P(14, 34 + 28 * t, 40, 42 + 28 * t), fill=INK, width=S // 2)
        d.line(P(40, 42 + 28 * t, 66, 34 + 28 * t), fill=INK, width=S // 2)
    coin(d, 56, 18, 9)
    coin(d, 28, 14, 7)


def house(d):
    d.rectangle(P(20, 40, 60, 70), fill=(214, 190, 150, 255), outline=INK, width=S)
    d.rectangle(P(35, 52, 45, 70), fill=(110, 40, 26, 255), outline=INK, width=S // 2)
    d.rectangle(P(24, 46, 31, 54), fill=(90, 60, 40, 255))
    d.rectangle(P(49, 46, 56, 54), fill=(90, 60, 40, 255))
    d.polygon(P(8, 38, 14, 40, 22, 26, 58, 26, 66, 40, 72, 38, 66, 44, 14, 44), fill=(62, 74, 84, 255), outline=INK, width=S)
    arrow(d, 40, 24, 4, (80, 160, 70, 255))


def hourglass(d):
    d.rectangle(P(20, 8, 60, 14), fill=(120, 70, 36, 255), outline=INK, width=S)
    d.rectangle(P(20, 66, 60, 72), fill=(120, 70, 36, 255), outline=INK, width=S)
    d.polygon(P(24, 14, 56, 14, 42, 40, 56, 66, 24, 66, 38, 40), fill=(226, 236, 230, 255), outline=INK, width=S)
    d.polygon(P(29, 20, 51, 20, 41, 34, 39, 34), fill=(218, 176, 96, 255))
    d.polygon(P(40, 48, 52, 64, 28, 64), fill=(218, 176, 96, 255))
    d.line(P(40, 38, 40, 62), fill=(218, 176, 96, 255), width=S // 2)


def cloud(d):
    d.ellipse(P(16, 8, 64, 30), outline=(230, 190, 60, 255), width=2 * S)  # halo
    for x, y, r in ((28, 50, 12), (42, 44, 14), (56, 52, 11), (20, 58, 9), (62, 60, 8)):
        d.ellipse(P(x - r, y - r, x + r, y + r), fill=(246, 242, 232, 255), outline=INK, width=S)
    d.rectangle(P(14, 56, 68, 66), fill=(246, 242, 232, 255))
    d.line(P(12, 66, 70, 66), fill=INK, width=S)
    for x, y in ((34, 52), (48, 50)):
        d.arc(P(x - 6, y - 6, x + 6, y + 6), 200, 340, fill=(120, 120, 140, 255), width=S // 2)


def teacup(d):
    for k, x in enumerate((32, 40, 48)):
        d.arc(P(x - 5, 10 + k * 2, x + 5, 30), 100, 260 if k % 2 else 80, fill=(120, 110, 100, 255), width=S)
    d.ellipse(P(10, 60, 70, 72), fill=(120, 70, 36, 255), outline=INK, width=S)
    d.pieslice(P(18, 22, 62, 66), 0, 180, fill=(236, 232, 214, 255), outline=INK, width=S)
    d.ellipse(P(18, 38, 62, 50), fill=(160, 150, 90, 255), outline=INK, width=S)
    d.arc(P(26, 48, 54, 62), 20, 160, fill=(40, 90, 130, 255), width=S)


DRAW = {"健康": gourd, "降息": coins_down, "快乐": lantern, "名声": banner, "增值": pearls,
        "清仓": crate, "升级": house, "时光": hourglass, "天使": cloud, "停留": teacup}


def emblem(name):
    img = Image.new("RGBA", (N, N), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    DRAW[name](d)
    return img.resize((80, 80), Image.LANCZOS)
