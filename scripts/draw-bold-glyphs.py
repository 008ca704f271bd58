#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the bold switch's two letter-G images at twice their size, as XPM.

The 16 x 16 images in resources/ are drawn by hand; these 32 x 32 ones are
the same letter from its outline, for screens at twice the pixel density.
Same colours, magenta (the bottom-left pixel) transparent, no blending, so
that the two sizes look alike. Usage: draw-bold-glyphs.py RESOURCES_FOLDER
"""
import math
import sys

SIZE = 32
SCALE = SIZE / 16  # the outline is given in the 16 x 16 images' units
CX, CY, RADIUS = 7.5, 8.5, 6.5


def in_letter(x, y, stroke):
    """(x, y) in 16-pixel units, y downwards: inside the letter G?"""
    distance = math.hypot(x - CX, y - CY)
    ring = RADIUS - stroke <= distance <= RADIUS
    opening = x > CX + 1.5 and 6 <= y < 8  # between the upper arm and the bar
    notch = 10 <= x < 12 and y >= 14  # sets the spur off the bowl
    bar = 8 <= x < 14 and 8 <= y < 10
    stem = 11 <= x < 14 and 8 <= y < 14
    spur = 12 <= x < 14 and 14 <= y < 15
    return (ring and not opening and not notch) or bar or stem or spur


def near_letter(x, y, stroke, edge):
    steps = 8
    for i in range(steps):
        angle = 2 * math.pi * i / steps
        for reach in (edge / 2, edge):
            if in_letter(x + reach * math.cos(angle), y + reach * math.sin(angle), stroke):
                return True
    return False


def draw(name, colours, pixel):
    rows = []
    for row in range(SIZE):
        line = ""
        for column in range(SIZE):
            line += pixel((column + 0.5) / SCALE, (row + 0.5) / SCALE)
        rows.append(line)
    lines = ["/* XPM */", f"static const char *{name}[] = {{", f'"{SIZE} {SIZE} {len(colours)} 1",']
    lines += [f'"{key} c {value}",' for key, value in colours]
    lines += [f'"{row}",' for row in rows[:-1]] + [f'"{rows[-1]}"', "};", ""]
    return "\n".join(lines)


def main():
    folder = sys.argv[1]
    off = draw("grassetto_inattivo_2x", [("m", "#FF00FF"), ("g", "#808080")],
               lambda x, y: "g" if in_letter(x, y, 2.6) else "m")
    on = draw("grassetto_attivo_2x", [("m", "#FF00FF"), ("g", "#808080"), ("p", "#800080")],
              lambda x, y: "p" if in_letter(x, y, 2.7) else "g" if near_letter(x, y, 2.7, 1.0) else "m")
    for name, text in (("grassetto_inattivo@2x.xpm", off), ("grassetto_attivo@2x.xpm", on)):
        with open(f"{folder}/{name}", "w", encoding="ascii") as out:
            out.write(text)


if __name__ == "__main__":
    main()
