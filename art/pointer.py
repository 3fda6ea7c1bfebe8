"""The hand pointer: a 32 x 32 monochrome Windows cursor, hot spot at the fingertip."""
import struct
import sys

import numpy as np
from PIL import Image, ImageDraw

HOT = (12, 2)


def hand():
    """Returns (opaque, white) boolean 32 x 32 arrays."""
    m = Image.new("L", (32, 32), 0)
    d = ImageDraw.Draw(m)
    d.rounded_rectangle([10, 1, 14, 17], 2, fill=255)      # index finger, pointing up
    d.rounded_rectangle([14, 9, 18, 17], 2, fill=255)
    d.rounded_rectangle([18, 10, 22, 17], 2, fill=255)
    d.rounded_rectangle([22, 12, 25, 18], 2, fill=255)
    d.polygon([(10, 15), (25, 15), (25, 24), (23, 29), (13, 29), (10, 25)], fill=255)
    d.polygon([(10, 17), (6, 13), (3, 14), (3, 16), (9, 25), (11, 25)], fill=255)  # thumb
    shape = np.asarray(m) > 127
    pad = np.pad(shape, 1)
    inner = pad[:-2, 1:-1] & pad[2:, 1:-1] & pad[1:-1, :-2] & pad[1:-1, 2:] & shape
    white = inner.copy()
    for x, y0, y1 in ((14, 10, 14), (18, 11, 14), (22, 13, 15)):  # gaps between the fingers
        white[y0:y1 + 1, x] = False
    return shape, white


def cur_bytes():
    shape, white = hand()
    xor = np.packbits(white[::-1], axis=1).tobytes()
    and_mask = np.packbits(~shape[::-1], axis=1).tobytes()
    bmp = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(xor) + len(and_mask), 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    body = bmp + palette + xor + and_mask
    head = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 32, 32, 2, 0, HOT[0], HOT[1], len(body), 22)
    return head + body


def preview(path):
    shape, white = hand()
    a = np.full((32, 32, 3), (120, 150, 120), np.uint8)
    a[shape] = (0, 0, 0)
    a[white] = (255, 255, 255)
    a[HOT[1], HOT[0]] = (255, 0, 0) if not white[HOT[1], HOT[0]] else (255, 120, 120)
    Image.fromarray(a).resize((256, 256), Image.NEAREST).save(path)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(cur_bytes())
    if len(sys.argv) > 2:
        preview(sys.argv[2])
