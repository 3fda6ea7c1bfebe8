"""Buttons, dialog panels and the card frame, all in the map's wood and paper."""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import common as c
import mapface

LIGHT = (244, 230, 194)
GREEN = (126, 236, 104)
YELLOW = (255, 222, 64)


def save_jpeg(img, path, progressive=False):
    img.convert("RGB").save(path, "JPEG", quality=94, progressive=progressive, optimize=progressive,
                            subsampling=0)


def plank(w, h, seed, base=(132, 60, 32), dark=(70, 28, 14)):
    img = c.wood(w, h, seed, base, dark)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=(30, 10, 6))
    c.bevel(d, (1, 1, w - 2, h - 2), (190, 120, 72), (52, 20, 10))
    return img


def captioned(w, h, seed, caption, colour, shift, size, base=(132, 60, 32), dark=(70, 28, 14)):
    img = plank(w, h, seed, base, dark)
    c.text_soft(img, (w / 2 + shift, h / 2 + shift + .5), caption, c.KAI, size, colour)
    return img


def plank_set(out, name, w, h, seed, caption, over, size=15, progressive=False, **kw):
    save_jpeg(captioned(w, h, seed, caption, LIGHT, 0, size, **kw), f"{out}/{name}-normal.jpg", progressive)
    save_jpeg(captioned(w, h, seed, caption, over, 0, size, **kw), f"{out}/{name}-over.jpg", progressive)
    save_jpeg(captioned(w, h, seed, caption, over, 1, size, **kw), f"{out}/{name}-pressed.jpg", progressive)


def ok_button(caption_colour, shift):
    w, h = 112, 32
    img = Image.new("RGB", (w, h), (20, 8, 6))
    lac = c.wood(w - 6, h - 6, 61, base=(150, 30, 22), dark=(92, 14, 10))
    a = np.asarray(lac, np.float32)
    yy = np.linspace(0, 1, h - 6)[:, None, None]
    a *= 1.15 - .35 * yy  # lacquer sheen: light falls from above
    lac = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGB")
    img.paste(lac, (3, 3))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=(10, 4, 2))
    d.rectangle([1, 1, w - 2, h - 2], outline=(64, 30, 18))
    c.bevel(d, (3, 3, w - 4, h - 4), (210, 110, 80), (60, 10, 8))
    d.line([(6, 5), (w - 7, 5)], fill=(226, 150, 120))
    c.text_soft(img, (w / 2 + shift, h / 2 + shift + 1), "確定", c.KAI, 20, caption_colour,
                shadow=(30, 4, 2), weight=3)
    return img


def triangle_button(up, colour):
    w, h = 22, 10
    img = plank(w, h, 71 if up else 72)
    d = ImageDraw.Draw(img)
    if up:
        pts = [(11, 2), (16, 7), (6, 7)]
    else:
        pts = [(6, 2), (16, 2), (11, 7)]
    d.polygon(pts, fill=colour)
    return img


def title_buttons(out):
    bare = mapface.build(signs=False)
    for name, (x, y, w, h), sign in (("MinimizeButton", mapface.MINIMIZE, mapface.minus_sign),
                                     ("CloseButton", mapface.CLOSE, mapface.cross_sign)):
        for state, colour in (("normal", mapface.SIGN_LIGHT), ("over", GREEN)):
            img = bare.crop((x, y, x + w, y + h))
            sign(ImageDraw.Draw(img), 0, 0, colour)
            save_jpeg(img, f"{out}/{name}-{state}.jpg")


def buttons(out):
    title_buttons(out)
    for up, name in ((True, "QuantityUpButton"), (False, "QuantityDownButton")):
        save_jpeg(triangle_button(up, (12, 6, 4)), f"{out}/{name}-normal.jpg")
        # the layout shows the mouse-over picture when pressed
        save_jpeg(triangle_button(up, (90, 230, 70)), f"{out}/{name}-over.jpg")
    plank_set(out, "UpgradeHouseButton", 60, 20, 81, "升级", YELLOW, progressive=True)
    plank_set(out, "DoctorButton", 96, 20, 82, "看大夫", GREEN)
    plank_set(out, "OutingButton", 96, 20, 83, "度假", GREEN)
    plank_set(out, "TempleButton", 96, 20, 84, "捐款", GREEN)
    for state, colour, shift in (("normal", LIGHT, 0), ("over", GREEN, 0), ("pressed", GREEN, 1)):
        save_jpeg(ok_button(colour, shift), f"{out}/OkButton-{state}.jpg")


def dialog_background():
    w, h = 399, 100
    img = c.wood(w, h, 91)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=(24, 8, 4))
    c.bevel(d, (1, 1, w - 2, h - 2), (180, 104, 62), (44, 16, 8))
    paper = c.vignette(c.parchment(w - 12, h - 12, 92, base=(244, 232, 200), stain=(214, 186, 130)), .3)
    img.paste(paper, (6, 6))
    c.bevel(d, (5, 5, w - 6, h - 6), (44, 16, 8), (180, 104, 62))
    d.rectangle([9, 9, w - 10, h - 10], outline=(196, 170, 120))
    for cx, cy in ((3, 3), (w - 4, 3), (3, h - 4), (w - 4, h - 4)):  # brass nails in the frame
        d.ellipse([cx - 2, cy - 2, cx + 2, cy + 2], fill=(190, 150, 70), outline=(60, 34, 12))
    return img


def white_panel(w, h):
    img = Image.new("RGB", (w, h), (255, 255, 255))
    d = ImageDraw.Draw(img)
    c.bevel(d, (0, 0, w - 1, h - 1), (236, 236, 236), (96, 96, 96))
    c.bevel(d, (1, 1, w - 2, h - 2), (250, 250, 250), (150, 150, 150))
    c.bevel(d, (2, 2, w - 3, h - 3), (214, 214, 214), (200, 200, 200))
    return img


def result_background():
    img = white_panel(190, 230)
    d = ImageDraw.Draw(img)
    d.line([(20, 52), (170, 52)], fill=(220, 212, 196))
    d.line([(20, 176), (170, 176)], fill=(220, 212, 196))
    return img


def menu_background():
    w, h = 380, 250
    img = white_panel(w, h)
    d = ImageDraw.Draw(img)
    tab = (10, 9, 118, 37)
    d.rounded_rectangle(tab, 6, fill=(244, 238, 224), outline=(150, 150, 150))
    d.line([(tab[0] + 1, tab[3]), (tab[2] - 1, tab[3])], fill=(244, 238, 224))
    d.line([(10, 37), (w - 12, 37)], fill=(180, 180, 180))
    c.text_centered(d, ((tab[0] + tab[2]) / 2, (tab[1] + tab[3]) / 2 + 1), "Brevast",
                    c.font(c.TITLE_FONT, 17), (54, 26, 14))
    return img


def card_background():
    w, h = 160, 245
    img = c.wood(w, h, 101, base=(112, 26, 18), dark=(52, 10, 8), vertical=True)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=(20, 4, 2))
    c.bevel(d, (1, 1, w - 2, h - 2), (170, 70, 52), (40, 8, 6))
    d.rectangle([6, 7, w - 7, h - 7], fill=(0, 0, 0))
    d.rectangle([5, 6, w - 6, h - 6], outline=(28, 6, 4))
    return img


def write_all(out):
    buttons(out)
    dialog_background().quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.FLOYDSTEINBERG) \
        .save(f"{out}/DialogBackground.gif", comment=b"Brevast")  # the comment makes it GIF89a
    save_jpeg(result_background(), f"{out}/ResultBackground.jpg")
    save_jpeg(menu_background(), f"{out}/MenuBackground.jpg")
    save_jpeg(card_background(), f"{out}/CardBackground.jpg", progressive=True)
