"""A mock of the main window with its units laid over the map, for looking at the fit."""
import sys

from PIL import Image, ImageDraw

import common as c
import mapface

pics = sys.argv[1]
img = mapface.labelled_preview(Image.open(f"{pics}/MapBackground.bmp").convert("RGB"))
d = ImageDraw.Draw(img)
song = c.font(c.MING, 12)
for x, y, w, h in ((13, 56, 225, 168), (12, 281, 225, 103)):
    d.rectangle([x, y, x + w - 1, y + h - 1], fill=(245, 242, 209))
for i, (n, p) in enumerate((("丝绸", "1234"), ("茶叶", "310"), ("走私烟土", "8800"))):
    d.text((16, 58 + i * 18), n, font=song, fill=(128, 0, 0))
    d.text((126, 58 + i * 18), p, font=song, fill=(128, 0, 0))
d.text((16, 234), "数量：", font=song, fill=(0, 255, 0))
d.rectangle([52, 231, 99, 250], fill=(87, 66, 21))
for name, xy in (("QuantityUpButton-normal", (100, 231)), ("QuantityDownButton-normal", (100, 241)),
                 ("MinimizeButton-normal", (666, 3)), ("CloseButton-over", (687, 3)),
                 ("UpgradeHouseButton-normal", (508, 492)), ("DoctorButton-normal", (598, 442)),
                 ("OutingButton-over", (598, 467)), ("TempleButton-normal", (598, 492))):
    img.paste(Image.open(f"{pics}/{name}.jpg"), xy)
d.text((125 + 10, 233), "购 买", font=song, fill=(255, 255, 0))
d.text((186 + 10, 233), "出 售", font=song, fill=(255, 255, 0))
d.text((120, 400), "总30天 第1天", font=song, fill=(0, 255, 0))
d.text((27, 422), "财产：1000", font=song, fill=(255, 255, 0))
d.text((26, 441), "债务：1000", font=song, fill=(0, 255, 0))
for i, (x, y) in enumerate(((24, 466), (129, 466), (24, 493), (129, 493))):
    d.rectangle([x, y, x + 95, y + 23], fill=(68, 68, 68))
    d.text((x + 30, y + 5), ["还 债", "统 计", "重新开始", "功 能"][i], font=song, fill=(255, 255, 255))
for i, (cap, y, bar, width) in enumerate((("健康：", 446, "HealthBarPicture", 100), ("快乐：", 469, "HappinessBarPicture", 72),
                                          ("名声：", 493, "FameBarPicture", 90))):
    d.text((265, y), cap, font=song, fill=(255, 255, 0))
    b = Image.open(f"{pics}/{bar}.gif").convert("RGB").crop((0, 0, width, 16))
    img.paste(b, (303, y))
    d.text((407, y), str(width), font=song, fill=(255, 255, 0))
d.text((448, 446), "当前房屋：一级", font=song, fill=(255, 255, 0))
d.text((448, 469), "可容纳商品：150", font=song, fill=(255, 255, 0))
d.rectangle([448, 492, 507, 509], fill=(87, 66, 21))
img.save(sys.argv[2])
