"""The bitmap font "fnt/labelFnt.fnt" (AngelCode text format) with its page "labelFnt.png",
rendered from the system's DejaVu Sans Bold through cairo and fontconfig."""
import os

import cairo

import gfx
from gfx import C

FACE = "DejaVu Sans"
SIZE = 44
STROKE = 7.0
PAD = 2
CHARS = [chr(c) for c in range(32, 127)]


def _scaled():
    s, ctx = gfx.surface(8, 8)
    ctx.select_font_face(FACE, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(SIZE)
    return ctx


def write(out_dir, rel="fnt/labelFnt.fnt"):
    ctx = _scaled()
    ascent, descent, height = ctx.font_extents()[:3]
    m = int(STROKE / 2 + 1)
    line_h = int(round(ascent + descent)) + 2 * m
    base = int(round(ascent)) + m
    glyphs = []
    for ch in CHARS:
        xb, yb, w, h, xa, _ = ctx.text_extents(ch)
        if ch == " ":
            glyphs.append((ch, 0, 0, 0, 0, int(round(xa))))
            continue
        gx0 = int(xb) - m
        gy0 = int(yb) - m
        gw = int(w) + 2 * m + 2
        gh = int(h) + 2 * m + 2
        glyphs.append((ch, gx0, gy0, gw, gh, int(round(xa))))
    # pack into rows of a 512-wide page
    pw = 512
    x = y = row = 0
    placed = []
    for ch, gx0, gy0, gw, gh, xa in glyphs:
        if x + gw + PAD > pw:
            x, y, row = 0, y + row + PAD, 0
        placed.append((ch, x, y, gx0, gy0, gw, gh, xa))
        x += gw + PAD
        row = max(row, gh)
    ph = 1
    while ph < y + row:
        ph *= 2
    page, pctx = gfx.surface(pw, ph)
    pctx.select_font_face(FACE, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    pctx.set_font_size(SIZE)
    for ch, x, y, gx0, gy0, gw, gh, xa in placed:
        if gw == 0:
            continue
        ox, oy = x - gx0, y - gy0
        pctx.move_to(ox, oy)
        pctx.text_path(ch)
        gfx.src(pctx, C("outline"))
        pctx.set_line_width(STROKE)
        pctx.stroke_preserve()
        # white face with a soft bottom shade, so labels can be tinted and stay readable
        pctx.set_source(gfx.vgrad(oy - ascent, oy, (1, 1, 1, 1), (0.86, 0.88, 0.95, 1)))
        pctx.fill()
    page_name = os.path.splitext(os.path.basename(rel))[0] + ".png"
    gfx.save_png(page, os.path.join(out_dir, os.path.dirname(rel), page_name))
    lines = [
        'info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        'padding=0,0,0,0 spacing=%d,%d outline=%d' % (FACE, SIZE, PAD, PAD, int(STROKE / 2)),
        'common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0' % (line_h, base, pw, ph),
        'page id=0 file="%s"' % page_name,
        'chars count=%d' % len(placed),
    ]
    for ch, x, y, gx0, gy0, gw, gh, xa in placed:
        lines.append('char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d '
                     'page=0 chnl=15' % (ord(ch), x, y, gw, gh, gx0, base + gy0, xa))
    path = os.path.join(out_dir, rel)
    gfx.ensure_dir(path)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return page
