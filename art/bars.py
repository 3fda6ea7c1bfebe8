"""The three animated status bars: a tube-shaded bar with twinkling sparks."""
import numpy as np
from PIL import Image, ImageDraw

W, H = 100, 16


def tube(colour):
    """Bright along the middle, darker toward the top and bottom edges."""
    y = (np.arange(H) + .5) / H
    shade = .45 + .75 * np.sin(np.pi * y) ** .8
    hi = np.exp(-((y - .32) / .09) ** 2) * 90  # a glint above the middle
    row = np.clip(np.array(colour, np.float32)[None, :] * shade[:, None] + hi[:, None], 0, 255)
    a = np.repeat(row[:, None, :], W, axis=1)
    a[0, :] *= .6
    a[-1, :] *= .5
    return Image.fromarray(a.astype(np.uint8), "RGB")


def spark(d, x, y, r, colour):
    d.line([(x - r, y), (x + r, y)], fill=colour)
    d.line([(x, y - r), (x, y + r)], fill=colour)
    if r >= 2:
        d.point([(x - 1, y - 1), (x + 1, y - 1), (x - 1, y + 1), (x + 1, y + 1)], fill=colour)
        d.point((x, y), fill=(255, 255, 240))


def frames(colour, spark_colour, count, seed):
    r = np.random.default_rng(seed)
    base = tube(colour)
    life = [1, 2, 3, 2, 1]
    sparks = []  # (x, y, first frame)
    for f in range(count - len(life)):
        if r.random() < .7:
            sparks.append((int(r.integers(4, W - 4)), int(r.integers(4, H - 4)), f))
    out = []
    for f in range(count - 1):
        img = base.copy()
        d = ImageDraw.Draw(img)
        for x, y, f0 in sparks:
            age = f - f0
            if 0 <= age < len(life):
                spark(d, x, y, life[age], spark_colour)
        if out and img.tobytes() in (out[-1].tobytes(), base.tobytes()):
            # a frame equal to its neighbour would be merged away by the encoder
            spark(d, 8 + (f * 37) % (W - 16), 4 + (f * 5) % (H - 8), 1, spark_colour)
        out.append(img)
    out.append(base.copy())  # the last frame is the plain bar
    return out


def save_gif(imgs, path):
    strip = Image.new("RGB", (W, H * len(imgs)))
    for i, im in enumerate(imgs):
        strip.paste(im, (0, i * H))
    pal = strip.quantize(64, method=Image.Quantize.MEDIANCUT)
    ps = [im.quantize(palette=pal, dither=Image.Dither.NONE) for im in imgs]
    durations = [0] * (len(ps) - 1) + [100]
    ps[0].save(path, save_all=True, append_images=ps[1:], duration=durations, loop=0,
               disposal=1, optimize=False)


def write_all(out):
    save_gif(frames((40, 220, 40), (255, 240, 60), 46, 1), f"{out}/HealthBarPicture.gif")
    save_gif(frames((220, 30, 24), (255, 230, 70), 28, 2), f"{out}/HappinessBarPicture.gif")
    save_gif(frames((236, 178, 20), (255, 252, 200), 32, 3), f"{out}/FameBarPicture.gif")
