"""Sprite sheets: trim frames, pack them into one texture, write the texture and its plist (format 2)."""
import os
from xml.sax.saxutils import escape

import cairo

import gfx

PAD = 2          # transparent pixels between packed frames
MAX_SIDE = 2048


def _trim(s):
    """Trimmed rect (x, y, w, h) of a frame, widened so that its centre offset is a whole number."""
    W, H = s.get_width(), s.get_height()
    box = gfx.alpha_bbox(s)
    if box is None:
        box = (W // 2, H // 2, 2 - W % 2, 2 - H % 2)
    x, y, w, h = box
    if (W - w) % 2:
        if x > 0:
            x -= 1
        w += 1
    if (H - h) % 2:
        if y > 0:
            y -= 1
        h += 1
    return x, y, min(w, W - x), min(h, H - y)


def _shelf(sizes, width):
    """Shelf packing in the given order; returns positions and the used height, or None."""
    pos = []
    x = y = row_h = 0
    for w, h in sizes:
        if w + PAD > width:
            return None
        if x + w + PAD > width:
            x, y, row_h = 0, y + row_h, 0
        pos.append((x + PAD // 2, y + PAD // 2))
        x += w + PAD
        row_h = max(row_h, h + PAD)
    return pos, y + row_h


def _pot(n):
    p = 1
    while p < n:
        p *= 2
    return p


def pack(frames):
    """frames: list of (name, surface). Returns (texture w, h, placements) with placements
    (name, surface, trim rect, position) in the order given."""
    items = []
    for name, s in frames:
        items.append((name, s, _trim(s)))
    order = sorted(range(len(items)), key=lambda i: (-items[i][2][3], -items[i][2][2], items[i][0]))
    sizes = [(items[i][2][2], items[i][2][3]) for i in order]
    best = None
    for width in (128, 256, 512, 1024, 2048):
        r = _shelf(sizes, width)
        if r is None:
            continue
        pos, used_h = r
        tw, th = width, _pot(used_h)
        if th > MAX_SIDE:
            continue
        if best is None or (tw * th, max(tw, th)) < (best[0] * best[1], max(best[0], best[1])):
            best = (tw, th, pos)
    if best is None:
        raise ValueError("frames do not fit a %dx%d texture" % (MAX_SIDE, MAX_SIDE))
    tw, th, pos = best
    placed = [None] * len(items)
    for k, i in enumerate(order):
        placed[i] = (items[i][0], items[i][1], items[i][2], pos[k])
    return tw, th, placed


def _plist_frames(placed):
    out = []
    for name, s, (x, y, w, h), (px, py) in sorted(placed, key=lambda p: p[0]):
        W, H = s.get_width(), s.get_height()
        ox = (x + w / 2) - W / 2
        oy = H / 2 - (y + h / 2)
        out.append(
            "\t\t<key>%s</key>\n\t\t<dict>\n"
            "\t\t\t<key>frame</key>\n\t\t\t<string>{{%d,%d},{%d,%d}}</string>\n"
            "\t\t\t<key>offset</key>\n\t\t\t<string>{%d,%d}</string>\n"
            "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
            "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{%d,%d},{%d,%d}}</string>\n"
            "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{%d,%d}</string>\n"
            "\t\t</dict>\n" % (escape(name), px, py, w, h, int(ox), int(oy), x, y, w, h, W, H))
    return "".join(out)


def write(frames, out_dir, plist_rel, texture_rel, png_level=None):
    """Pack frames into texture_rel and describe them in plist_rel (paths under out_dir).
    The plist names its texture by file name, as it lies beside it. png_level: gfx.save_png's."""
    tw, th, placed = pack(frames)
    tex, ctx = gfx.surface(tw, th)
    ctx.set_operator(cairo.OPERATOR_SOURCE)
    for name, s, (x, y, w, h), (px, py) in placed:
        ctx.save()
        ctx.rectangle(px, py, w, h)
        ctx.clip()
        ctx.set_source_surface(s, px - x, py - y)
        ctx.paint()
        ctx.restore()
    gfx.save_png(tex, os.path.join(out_dir, texture_rel), png_level)
    body = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n\t<key>frames</key>\n\t<dict>\n'
            + _plist_frames(placed) +
            '\t</dict>\n\t<key>metadata</key>\n\t<dict>\n'
            '\t\t<key>format</key>\n\t\t<integer>2</integer>\n'
            '\t\t<key>realTextureFileName</key>\n\t\t<string>%s</string>\n'
            '\t\t<key>size</key>\n\t\t<string>{%d,%d}</string>\n'
            '\t\t<key>textureFileName</key>\n\t\t<string>%s</string>\n'
            '\t</dict>\n</dict>\n</plist>\n') % (os.path.basename(texture_rel), tw, th,
                                                 os.path.basename(texture_rel))
    path = os.path.join(out_dir, plist_rel)
    gfx.ensure_dir(path)
    with open(path, "w", encoding="utf-8") as f:
        f.write(body)
    return tw, th
