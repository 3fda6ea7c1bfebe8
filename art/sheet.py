"""Contact sheet of the small pictures, enlarged, for looking at them."""
import sys
from PIL import Image

src, dst, scale = sys.argv[1], sys.argv[2], int(sys.argv[3])
names = sys.argv[4:]
imgs = [Image.open(f"{src}/{n}").convert("RGB") for n in names]
W = max(i.width for i in imgs) * scale + 20
H = sum(i.height * scale + 10 for i in imgs) + 10
sheet = Image.new("RGB", (W, H), (90, 90, 110))
y = 10
for i in imgs:
    sheet.paste(i.resize((i.width * scale, i.height * scale), Image.NEAREST), (10, y))
    y += i.height * scale + 10
sheet.save(dst)
