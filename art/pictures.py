"""Writes every picture of the program into assets/pictures."""
import sys

import mapface

out = sys.argv[1]
face = mapface.build()
mapface.write_bmp(face, f"{out}/MapBackground.bmp")
if len(sys.argv) > 2:
    mapface.labelled_preview(face).save(sys.argv[2])

import widgets
widgets.write_all(out)

import bars
bars.write_all(out)
