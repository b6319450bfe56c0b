#!/usr/bin/env python3
"""Draws Brewtick's pictures: the tea glass bitmap and the two icons.

Run from anywhere: python3 res/art/draw.py. It writes res/tea.bmp (the main
screen's 118 x 190 picture), res/brewtick.ico (the program icon at 16, 32 and
48 pixels), res/notify.ico (the monochrome bubble icon at 16 and 32 pixels)
and the same program icon at 128 and 256 pixels as PNG beside this script, for
the desktop's large icons (the installed 16, 32 and 48 come from the .ico).
Standard library only; every shape is sampled 4 x 4 per pixel for smooth edges.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
SS = 4


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(lerp(a, b, t) for a, b in zip(c1, c2))


def over(dst, color, alpha):
    """Composites a straight colour with alpha over a premultiplied RGBA sample."""
    r, g, b, a = dst
    return (color[0] * alpha + r * (1 - alpha), color[1] * alpha + g * (1 - alpha),
            color[2] * alpha + b * (1 - alpha), alpha + a * (1 - alpha))


def in_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def ellipse_ring(x, y, cx, cy, rx, ry, width):
    d = math.hypot((x - cx) / rx, (y - cy) / ry)
    return abs(d - 1.0) * min(rx, ry) <= width / 2


class Glass:
    """A tea glass on a saucer, laid out in pixel units by a few measures."""

    def __init__(self, cx, top, bottom, top_half, bottom_half, surface, stroke, base, saucer_rx,
                 saucer_ry, steam_top, steam_count, tag):
        self.cx, self.top, self.bottom = cx, top, bottom
        self.top_half, self.bottom_half = top_half, bottom_half
        self.surface, self.stroke, self.base = surface, stroke, base
        self.saucer_rx, self.saucer_ry = saucer_rx, saucer_ry
        self.steam_top, self.steam_count, self.tag = steam_top, steam_count, tag

    def half(self, y):
        t = clamp((y - self.top) / (self.bottom - self.top))
        # A slight belly keeps it from reading as a plain beaker.
        return lerp(self.top_half, self.bottom_half, t) + 0.06 * self.top_half * math.sin(math.pi * t)

    def inside_outline(self, x, y):
        if y < self.top or y > self.bottom:
            return False
        h = self.half(y)
        corner = self.stroke * 2.5
        if y > self.bottom - corner:
            # Rounded foot corners.
            dx = abs(x - self.cx) - (h - corner)
            dy = y - (self.bottom - corner)
            return dx <= 0 or math.hypot(dx, dy) <= corner
        return abs(x - self.cx) <= h

    def sample(self, x, y, acc):
        cx, s = self.cx, self.stroke
        saucer_cy = self.bottom + self.saucer_ry * 0.25
        # Soft shadow on the table under the saucer.
        d = math.hypot((x - cx) / (self.saucer_rx * 0.95), (y - saucer_cy - self.saucer_ry * 0.7) / (self.saucer_ry * 0.8))
        if d < 1.0:
            acc = over(acc, (0.35, 0.30, 0.28), 0.18 * (1 - d))
        # Saucer: a light porcelain ellipse with a rim and a darker well.
        if in_ellipse(x, y, cx, saucer_cy, self.saucer_rx, self.saucer_ry):
            t = clamp((y - (saucer_cy - self.saucer_ry)) / (2 * self.saucer_ry))
            acc = over(acc, mix((0.97, 0.97, 0.99), (0.78, 0.79, 0.84), t), 1.0)
            if in_ellipse(x, y, cx, saucer_cy - self.saucer_ry * 0.2, self.saucer_rx * 0.62, self.saucer_ry * 0.5):
                acc = over(acc, (0.84, 0.85, 0.89), 0.8)
            if ellipse_ring(x, y, cx, saucer_cy, self.saucer_rx, self.saucer_ry, s * 1.1):
                acc = over(acc, (0.52, 0.54, 0.62), 0.9)
        if self.inside_outline(x, y):
            h = self.half(y)
            inner = h - s * 1.4
            floor = self.bottom - self.base
            rel = (x - cx) / max(inner, 1e-6)
            if y < self.surface or abs(x - cx) > inner:
                # Clear glass: a faint cool tint.
                acc = over(acc, (0.86, 0.92, 0.95), 0.35)
            if y >= self.surface and y <= floor and abs(x - cx) <= inner:
                # Amber tea: brighter in the middle and near the top, deep at the sides and bottom.
                depth = clamp((y - self.surface) / (floor - self.surface))
                centre = mix((0.93, 0.62, 0.20), (0.72, 0.33, 0.07), depth)
                colour = mix(centre, (0.50, 0.20, 0.04), clamp(abs(rel) ** 2.2))
                acc = over(acc, colour, 0.97)
                if in_ellipse(x, y, cx, self.surface, inner, s * 1.6):
                    acc = over(acc, (0.97, 0.76, 0.40), 0.8)
            if y > floor:
                # The thick glass foot refracts a little of the tea.
                glow = clamp(1 - abs(x - cx) / h)
                acc = over(acc, mix((0.82, 0.88, 0.92), (0.88, 0.60, 0.30), glow * 0.7), 0.75)
            if abs(x - cx) > h - s:
                acc = over(acc, (0.55, 0.63, 0.70), 0.85)
            # Highlights: a broad streak on the left, a thin one on the right.
            lx = cx - h + s * 3.2
            if self.top + s * 4 < y < self.bottom - self.base - s * 2 and abs(x - lx) < s * 1.3:
                acc = over(acc, (1.0, 1.0, 1.0), 0.7 * (1 - abs(x - lx) / (s * 1.3)))
            rx = cx + h - s * 2.6
            if self.top + s * 8 < y < self.surface + (floor - self.surface) * 0.6 and abs(x - rx) < s * 0.6:
                acc = over(acc, (1.0, 1.0, 1.0), 0.45)
        # The rim, drawn last so it sits in front of the tea.
        if ellipse_ring(x, y, cx, self.top, self.top_half, max(self.top_half * 0.13, s * 1.2), s):
            acc = over(acc, (0.50, 0.58, 0.66), 0.9)
        if self.tag:
            acc = self.tea_bag(x, y, acc)
        return self.steam(x, y, acc)

    def tea_bag(self, x, y, acc):
        s = self.stroke
        x0, y0 = self.cx + self.top_half * 0.55, self.top
        x1, y1 = self.cx + self.top_half + s * 6, self.top + (self.surface - self.top) * 2.2
        # The string hangs over the rim and down to a paper tag outside the glass.
        if min(y0, y1) <= y <= y1:
            t = (y - y0) / (y1 - y0)
            sx = lerp(x0, x1, t) + math.sin(t * math.pi) * s * 2
            if abs(x - sx) < s * 0.45:
                acc = over(acc, (0.55, 0.48, 0.40), 0.9)
        tw, th = s * 7, s * 8.5
        if x1 - tw / 2 <= x <= x1 + tw / 2 and y1 <= y <= y1 + th:
            edge = min(x - (x1 - tw / 2), (x1 + tw / 2) - x, y - y1, y1 + th - y)
            acc = over(acc, (0.70, 0.42, 0.12) if edge < s * 0.7 else (0.98, 0.80, 0.36), 1.0)
        return acc

    def steam(self, x, y, acc):
        s = self.stroke
        lo, hi = self.steam_top, self.top - s * 4
        if not lo <= y <= hi or self.steam_count == 0:
            return acc
        span = self.top_half * 1.1
        for i in range(self.steam_count):
            offset = (i - (self.steam_count - 1) / 2) * span / max(self.steam_count - 1, 1)
            t = (y - lo) / (hi - lo)
            sx = self.cx + offset + math.sin(t * math.pi * 2.2 + i * 1.7) * s * 2.2
            if abs(x - sx) < s * 0.9:
                fade = math.sin(t * math.pi) ** 0.8
                acc = over(acc, (0.62, 0.64, 0.70), 0.55 * fade)
        return acc


def render(width, height, scene, background):
    """Samples the scene SS x SS times per pixel; returns top-down rows of (r, g, b, a) in 0..255."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    sr, sg, sb, sa = scene(x, y, background)
                    r, g, b, a = r + sr, g + sg, b + sb, a + sa
            n = SS * SS
            a /= n
            if a > 0:
                # Un-premultiply so that edges keep their colour over any background.
                r, g, b = r / n / a, g / n / a, b / n / a
            row.append(tuple(int(round(clamp(v) * 255)) for v in (r, g, b, a)))
        rows.append(row)
    return rows


def bmp_24(rows):
    """A bottom-up 24-bit BMP file (the alpha of the rows is ignored)."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b, _ in row:
            line += bytes((b, g, r))
        pixels += line + bytes(stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def and_mask(rows, transparent):
    """The icon's 1-bit AND mask, bottom-up, rows padded to 32 bits; 1 where the screen shows through."""
    width = len(rows[0])
    stride = ((width + 31) // 32) * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, px in enumerate(row):
            if transparent(px):
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def icon_image_32(rows):
    size = len(rows)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask = and_mask(rows, lambda px: px[3] < 128)
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + mask, 0, 32


def icon_image_1(bits):
    """bits: top-down rows of 'x' (black), 'o' (white) and '.' (transparent)."""
    size = len(bits)
    stride = ((size + 31) // 32) * 4
    xor = bytearray()
    for row in reversed(bits):
        line = bytearray(stride)
        for x, c in enumerate(row):
            if c == 'o':
                line[x // 8] |= 0x80 >> (x % 8)
        xor += line
    mask = and_mask([[(c,) for c in row] for row in bits], lambda px: px[0] == '.')
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    return info + palette + bytes(xor) + mask, 2, 1


def ico(images):
    """An .ico file from (bytes, colour count, bit count) images, each square."""
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b'', b''
    for data, colours, bits in images:
        size = struct.unpack_from('<i', data, 4)[0]
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        blobs += data
        offset += len(data)
    return header + entries + blobs


def png(rows):
    """A non-interlaced 8-bit RGBA PNG file of the rows."""
    height, width = len(rows), len(rows[0])
    raw = b''.join(b'\x00' + bytes(v for px in row for v in px) for row in rows)

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')


def program_icon(size):
    """The tea glass laid out on a 48-pixel grid, scaled to size; steam from 32 pixels up."""
    k = size / 48.0
    return Glass(cx=24 * k, top=12 * k, bottom=41 * k, top_half=15 * k, bottom_half=11.5 * k,
                 surface=18 * k, stroke=max(1.0 * k, 0.7), base=3.5 * k, saucer_rx=22.5 * k,
                 saucer_ry=4.6 * k, steam_top=1 * k, steam_count=2 if size > 16 else 0, tag=False)


def bubble(size):
    """A speech bubble with a tail at the lower left, outlined, with a tea cup inside at 32 pixels."""
    grid = []
    s = size / 16.0
    for py in range(size):
        row = ''
        for px in range(size):
            x, y = (px + 0.5) / s, (py + 0.5) / s
            body = rounded_rect(x, y, 0.5, 1.5, 15.5, 11.5, 3.0)
            tail = in_triangle(x, y, (3.5, 10.5), (7.5, 10.5), (2.5, 15.2))
            inside_body = rounded_rect(x, y, 0.5 + 1 / s * 1.1, 1.5 + 1 / s * 1.1, 15.5 - 1 / s * 1.1, 11.5 - 1 / s * 1.1, 3.0 - 1 / s)
            inside_tail = in_triangle(x, y, (4.3, 10.0), (6.6, 10.0), (3.3, 13.6))
            if body or tail:
                row += 'o' if inside_body or (inside_tail and y > 10.2 - 1 / s) else 'x'
            else:
                row += '.'
        grid.append(row)
    if size >= 32:
        cup = ['  xxxxxxx   ', '  xxxxxxxxx ', '  xxxxxxx x ', '  xxxxxxx x ', '  xxxxxxxxx ',
               '   xxxxx    ', ' xxxxxxxxx  ']
        steam = ['   x  x  ', '  x  x   ', '   x  x  ']
        place(grid, steam, 11, 3)
        place(grid, cup, 10, 7)
    return grid


def place(grid, art, left, top):
    for dy, line in enumerate(art):
        row = list(grid[top + dy])
        for dx, c in enumerate(line):
            if c == 'x':
                row[left + dx] = 'x'
        grid[top + dy] = ''.join(row)


def rounded_rect(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return math.hypot(x - cx, y - cy) <= r


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def scene_of(glass):
    def scene(x, y, background):
        return glass.sample(x, y, background)
    return scene


def main():
    white = (1.0, 1.0, 1.0, 1.0)
    clear = (0.0, 0.0, 0.0, 0.0)
    picture = Glass(cx=55, top=52, bottom=166, top_half=31, bottom_half=24, surface=74, stroke=1.6,
                    base=8, saucer_rx=53, saucer_ry=10, steam_top=8, steam_count=3, tag=True)
    with open(os.path.join(OUT, 'tea.bmp'), 'wb') as f:
        f.write(bmp_24(render(118, 190, scene_of(picture), white)))

    images = [icon_image_32(render(size, size, scene_of(program_icon(size)), clear)) for size in (16, 32, 48)]
    with open(os.path.join(OUT, 'brewtick.ico'), 'wb') as f:
        f.write(ico(images))
    for size in (128, 256):
        with open(os.path.join(HERE, 'brewtick-%d.png' % size), 'wb') as f:
            f.write(png(render(size, size, scene_of(program_icon(size)), clear)))

    with open(os.path.join(OUT, 'notify.ico'), 'wb') as f:
        f.write(ico([icon_image_1(bubble(16)), icon_image_1(bubble(32))]))


if __name__ == '__main__':
    main()
