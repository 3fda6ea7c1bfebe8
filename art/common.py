"""Shared palette, textures and text drawing for the game's pictures."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

KAI = "/usr/share/fonts/truetype/arphic/ukai.ttc"
MING = "/usr/share/fonts/truetype/arphic/uming.ttc"
TITLE_FONT = "/usr/share/fonts/opentype/urw-base35/C059-Bold.otf"

WOOD_DARK = (58, 24, 14)
WOOD = (104, 46, 26)
WOOD_LIGHT = (150, 78, 44)
INK = (34, 20, 12)
PARCHMENT = (236, 220, 178)
GOLD = (214, 170, 92)


def rng(seed):
    return np.random.default_rng(seed)


def smooth_noise(w, h, scale_x, scale_y, seed):
    """Value noise: random grid upsampled with bicubic smoothing, 0..1."""
    r = rng(seed)
    gw, gh = max(2, int(w / scale_x) + 2), max(2, int(h / scale_y) + 2)
    grid = Image.fromarray((r.random((gh, gw)) * 255).astype(np.uint8), "L")
    big = grid.resize((int(gw * scale_x), int(gh * scale_y)), Image.BICUBIC)
    return np.asarray(big, dtype=np.float32)[:h, :w] / 255.0


def fractal(w, h, seed, scales=((64, 64, .5), (24, 24, .3), (8, 8, .2))):
    acc = np.zeros((h, w), np.float32)
    for i, (sx, sy, wt) in enumerate(scales):
        acc += smooth_noise(w, h, sx, sy, seed + i) * wt
    return acc


def wood(w, h, seed, base=WOOD, dark=WOOD_DARK, vertical=False):
    """Red-brown planks: long grain streaks with a few knots of darker tone."""
    if vertical:
        return wood(h, w, seed, base, dark).transpose(Image.Transpose.ROTATE_90)
    grain = smooth_noise(w, h, 90, 2.2, seed) * .55 + smooth_noise(w, h, 30, 1.2, seed + 7) * .3
    grain += smooth_noise(w, h, 200, 40, seed + 3) * .35
    rings = np.sin(grain * 26.0) * .5 + .5
    t = np.clip(grain * .6 + rings * .4, 0, 1)[..., None]
    b, d = np.array(base, np.float32), np.array(dark, np.float32)
    img = d + (b - d) * t
    img += (rng(seed).random((h, w, 1)) - .5) * 10
    return Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")


def parchment(w, h, seed, base=PARCHMENT, stain=(196, 160, 104), spots=True):
    """Paper with cloudy stains and fine fibres."""
    n = fractal(w, h, seed)
    fib = smooth_noise(w, h, 6, 1.5, seed + 11) * .5 + smooth_noise(w, h, 1.5, 6, seed + 12) * .5
    t = np.clip((n - .35) * 1.6, 0, 1)[..., None]
    b, s = np.array(base, np.float32), np.array(stain, np.float32)
    img = b + (s - b) * t * .55
    img += ((fib - .5) * 12)[..., None]
    img += (rng(seed).random((h, w, 1)) - .5) * 6
    if spots:
        r = rng(seed + 5)
        yy, xx = np.mgrid[0:h, 0:w]
        for _ in range(max(1, w * h // 40000)):
            cx, cy, rad = r.random() * w, r.random() * h, 6 + r.random() * 22
            d = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2) / rad
            img -= (np.clip(1 - d, 0, 1) ** 2 * 14)[..., None]
    return Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")


def vignette(img, strength=.35, power=2.2):
    w, h = img.size
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    d = np.sqrt(((xx - w / 2) / (w / 2)) ** 2 + ((yy - h / 2) / (h / 2)) ** 2) / 1.42
    f = 1 - strength * np.clip(d, 0, 1) ** power
    a = np.asarray(img, np.float32) * f[..., None]
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGB")


def bevel(draw, box, light, dark, width=1):
    """Raised edge: light top-left, dark bottom-right."""
    x0, y0, x1, y1 = box
    for i in range(width):
        draw.line([(x0 + i, y1 - i), (x0 + i, y0 + i), (x1 - i, y0 + i)], fill=light)
        draw.line([(x0 + i, y1 - i), (x1 - i, y1 - i), (x1 - i, y0 + i)], fill=dark)


def font(path, size, index=0):
    return ImageFont.truetype(path, size, index=index)


def text_centered(draw, center, text, fnt, fill, shadow=None, offset=(1, 1), stroke=0, stroke_fill=None):
    cx, cy = center
    l, t, r, b = draw.textbbox((0, 0), text, font=fnt, stroke_width=stroke)
    x, y = cx - (l + r) / 2, cy - (t + b) / 2
    if shadow is not None:
        draw.text((x + offset[0], y + offset[1]), text, font=fnt, fill=shadow,
                  stroke_width=stroke, stroke_fill=shadow)
    draw.text((x, y), text, font=fnt, fill=fill, stroke_width=stroke, stroke_fill=stroke_fill)


def paste_alpha(dst, src_rgba, xy):
    dst.paste(src_rgba, xy, src_rgba)


def soft_shadow(size, shape_fn, blur=3, alpha=140):
    """An RGBA shadow of the shape drawn by shape_fn(draw) into a mask."""
    m = Image.new("L", size, 0)
    shape_fn(ImageDraw.Draw(m))
    m = m.filter(ImageFilter.GaussianBlur(blur)).point(lambda v: v * alpha // 255)
    s = Image.new("RGBA", size, (0, 0, 0, 255))
    s.putalpha(m)
    return s


def no_pure_red(img):
    """Nudges any accidental #FF0000 pixel so only the cut-out is pure red."""
    a = np.asarray(img).copy()
    m = (a[..., 0] == 255) & (a[..., 1] == 0) & (a[..., 2] == 0)
    a[m] = (254, 0, 0)
    return Image.fromarray(a, "RGB")


def text_soft(img, center, text, path, size, fill, shadow=(20, 6, 2), weight=2, offset=(1, 1)):
    """Text drawn at four times the size and reduced: a brush-like semi-bold."""
    S = 4
    f = ImageFont.truetype(path, size * S)
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    l, t, r, b = probe.textbbox((0, 0), text, font=f, stroke_width=weight)
    w, h = (r - l) // S + 4, (b - t) // S + 4
    m = Image.new("L", (w * S, h * S), 0)
    ImageDraw.Draw(m).text((2 * S - l, 2 * S - t), text, font=f, fill=255, stroke_width=weight, stroke_fill=255)
    m = m.resize((w, h), Image.LANCZOS)
    x = math.floor(center[0] - w / 2 + .5)
    y = math.floor(center[1] - h / 2 + .5)
    if shadow is not None:
        img.paste(Image.new("RGB", (w, h), shadow), (x + offset[0], y + offset[1]), m)
    img.paste(Image.new("RGB", (w, h), fill), (x, y), m)
