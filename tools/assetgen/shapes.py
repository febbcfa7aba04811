"""Shape icons "2.png" .. "22.png" drawn from the recogniser's own template strokes, and "23.png"."""
import json
import math

import gfx
from gfx import C, ellipse, fill_stroke, src

S = 64          # icon size
INNER = 40      # box the stroke is fitted into


def _badge(ctx, ring):
    c = S / 2
    ellipse(ctx, c, c + 1.5, S / 2 - 3, S / 2 - 3)
    src(ctx, C("shadow", 0.35))
    ctx.fill()
    ellipse(ctx, c, c, S / 2 - 3.5, S / 2 - 3.5)
    fill_stroke(ctx, gfx.vgrad(0, S, C("white"), C("cream")), C("outline"), 3)
    ellipse(ctx, c, c, S / 2 - 7, S / 2 - 7)
    src(ctx, ring)
    ctx.set_line_width(2)
    ctx.stroke()


def _fit(points):
    """Screen coordinates (y down) of a stroke whose y grows upward, fitted and centred in the icon."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    k = INNER / max(w, h, 1e-6)
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    return [(S / 2 + (x - cx) * k, S / 2 - (y - cy) * k) for x, y in points]


def icon(points):
    s, ctx = gfx.surface(S, S)
    _badge(ctx, C("hole_ring", 0.35))
    pts = _fit(points)
    for width, col in ((8.5, C("outline")), (5.0, C("hole_ring"))):
        gfx.poly(ctx, pts, close=False)
        src(ctx, col)
        ctx.set_line_width(width)
        ctx.stroke()
    # the start: a filled dot with a short arrow along the first stretch of the stroke
    x0, y0 = pts[0]
    far = next((p for p in pts if math.hypot(p[0] - x0, p[1] - y0) > 6), pts[-1])
    a = math.atan2(far[1] - y0, far[0] - x0)
    ellipse(ctx, x0, y0, 5.5, 5.5)
    fill_stroke(ctx, C("fire_orange"), C("outline"), 2.5)
    ellipse(ctx, x0, y0, 2, 2)
    src(ctx, C("white"))
    ctx.fill()
    tip = (x0 + math.cos(a) * 15, y0 + math.sin(a) * 15)
    base = (x0 + math.cos(a) * 8, y0 + math.sin(a) * 8)
    n = (-math.sin(a), math.cos(a))
    gfx.poly(ctx, [tip, (base[0] + n[0] * 5, base[1] + n[1] * 5), (base[0] - n[0] * 5, base[1] - n[1] * 5)])
    fill_stroke(ctx, C("fire_orange"), C("outline"), 2)
    return s


def unknown():
    s, ctx = gfx.surface(S, S)
    _badge(ctx, C("btn_grey", 0.6))
    gfx.text(ctx, "?", S / 2, S / 2 + 1, 38, fill=C("btn_grey_dark"), outline=C("outline"), width=4)
    return s


def placeholder(kind):
    s, ctx = gfx.surface(S, S)
    _badge(ctx, C("btn_grey", 0.6))
    gfx.text(ctx, str(kind), S / 2, S / 2 + 1, 26, fill=C("btn_grey_dark"))
    return s


def load_templates(path):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    flip = not doc.get("yUp", True)
    out = {}
    for t in doc["templates"]:
        pts = [(float(x), -float(y) if flip else float(y)) for x, y in t["points"]]
        out.setdefault(int(t["kind"]), pts)
    return out


def frames(template_json):
    """With no template file (the template tool is not built) every icon is a numbered placeholder."""
    tpl = load_templates(template_json) if template_json else {}
    out = []
    for kind in range(2, 23):
        out.append(("%d.png" % kind, icon(tpl[kind]) if kind in tpl else placeholder(kind)))
    out.append(("23.png", unknown()))
    return out
