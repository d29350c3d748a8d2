#!/usr/bin/env python3
"""Draws the preview library's pictures as XPM files into src/preview/prev32.

The button bitmaps (16 x 16), the magnifier cursor "Lupa" and the print icon
"PRINT" (32 x 32) are simple shapes on a transparent ground. Run it again after
changing a shape; the build packs the files with rcc into Prev32.dll.
"""
import math
import os

HERE = os.path.join(os.path.dirname(__file__), "..", "src", "preview", "prev32")
PALETTE = {".": "None", "k": "#000000", "b": "#1E5AAA", "g": "#008040", "r": "#B41E1E",
           "w": "#FFFFFF", "s": "#A0A0A8", "y": "#F0E68C"}


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [["."] * size for _ in range(size)]

    def dot(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0, c)
        self.rect(x0, y1, x1, y1, c)
        self.rect(x0, y0, x0, y1, c)
        self.rect(x1, y0, x1, y1, c)

    def triangle(self, tip_x, mid_y, base_x, half, c):
        # A triangle pointing left or right from its base to its tip.
        step = 1 if tip_x > base_x else -1
        length = abs(tip_x - base_x)
        for i in range(length + 1):
            h = round(half * (length - i) / length)
            self.rect(base_x + i * step, mid_y - h, base_x + i * step, mid_y + h, c)

    def ring(self, cx, cy, radius, width, c, fill=None):
        for y in range(self.size):
            for x in range(self.size):
                d = math.hypot(x - cx, y - cy)
                if radius - width < d <= radius:
                    self.dot(x, y, c)
                elif fill and d <= radius - width:
                    self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, width, c):
        steps = max(1, round(max(abs(x1 - x0), abs(y1 - y0)) * 2))
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.rect(round(x - width / 2), round(y - width / 2), round(x + width / 2 - 0.5),
                      round(y + width / 2 - 0.5), c)

    def xpm(self, name):
        used = sorted({c for row in self.px for c in row})
        lines = ['/* XPM */', 'static const char* %s[] = {' % name.lower(),
                 '"%d %d %d 1",' % (self.size, self.size, len(used))]
        lines += ['"%s c %s",' % (c, PALETTE[c]) for c in used]
        lines += ['"%s",' % "".join(row) for row in self.px]
        lines[-1] = lines[-1].rstrip(",")
        lines.append("};")
        return "\n".join(lines) + "\n"


def arrows(first_bar, pointing_left):
    c = Canvas(16)
    if pointing_left:
        c.triangle(3, 7, 12, 6, "b")
        if first_bar:
            c.rect(1, 1, 2, 13, "k")
    else:
        c.triangle(12, 7, 3, 6, "b")
        if first_bar:
            c.rect(13, 1, 14, 13, "k")
    return c


def magnifier(size, sign):
    c = Canvas(size)
    s = size / 16
    c.ring(6.5 * s, 6.5 * s, 5.5 * s, 1.6 * s, "k", "w")
    c.line(10 * s, 10 * s, 14.5 * s, 14.5 * s, 2.2 * s, "k")
    if sign:
        c.rect(round(4 * s), round(6 * s), round(9 * s), round(7 * s), "b")
        if sign == "+":
            c.rect(round(6 * s), round(4 * s), round(7 * s), round(9 * s), "b")
    return c


def printer(size):
    c = Canvas(size)
    s = size / 16
    c.rect(round(4 * s), round(1 * s), round(11 * s), round(6 * s), "w")
    c.frame(round(4 * s), round(1 * s), round(11 * s), round(6 * s), "k")
    c.rect(round(1 * s), round(6 * s), round(14 * s), round(11 * s), "s")
    c.frame(round(1 * s), round(6 * s), round(14 * s), round(11 * s), "k")
    c.rect(round(11 * s), round(8 * s), round(12 * s), round(8 * s), "g")
    c.rect(round(4 * s), round(11 * s), round(11 * s), round(15 * s), "w")
    c.frame(round(4 * s), round(11 * s), round(11 * s), round(15 * s), "k")
    return c


def exit_door():
    c = Canvas(16)
    c.rect(2, 1, 9, 14, "y")
    c.frame(2, 1, 9, 14, "k")
    c.line(7, 7.5, 14, 7.5, 2, "r")
    c.triangle(15, 7, 11, 3, "r")
    return c


def main():
    pictures = {
        "Top": arrows(True, True),
        "Previous": arrows(False, True),
        "Next": arrows(False, False),
        "Bottom": arrows(True, False),
        "Zoom": magnifier(16, "+"),
        "Unzoom": magnifier(16, "-"),
        "Printer": printer(16),
        "Exit": exit_door(),
        "Lupa": magnifier(32, None),
        "PRINT": printer(32),
    }
    for name, canvas in pictures.items():
        with open(os.path.join(HERE, name + ".xpm"), "w") as out:
            out.write(canvas.xpm(name))


if __name__ == "__main__":
    main()
