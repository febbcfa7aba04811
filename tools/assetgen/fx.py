"""Battle effects of tx.plist: black hole, lightning band, bomb, hit flash, missile, trail, explosion."""
import math

import cairo

import gfx
from gfx import C, ellipse, fill_stroke, src

TAU = 2 * math.pi


def _glow(ctx, x, y, r, stops):
    ellipse(ctx, x, y, r, r)
    src(ctx, gfx.rgrad(x, y, 0, r, stops))
    ctx.fill()


def black_hole(i, n=10, S=128):
    s, ctx = gfx.surface(S, S)
    c = S / 2
    rot = i * TAU / n / 3
    _glow(ctx, c, c, c - 2, [(0, C("hole_ring", 0.9)), (0.55, C("hole_ring", 0.45)), (1, C("hole_ring", 0))])
    ctx.save()
    ctx.translate(c, c)
    for arm in range(4):
        ctx.save()
        ctx.rotate(rot + arm * TAU / 4)
        ctx.move_to(16, 0)
        pts = []
        for k in range(40):
            u = k / 39
            a = u * 2.6
            r = 18 + u * 40
            pts.append((math.cos(a) * r, math.sin(a) * r))
        for p in pts:
            ctx.line_to(*p)
        src(ctx, C("hole_glow", 0.85))
        ctx.set_line_width(7)
        ctx.stroke()
        ctx.move_to(16, 0)
        for p in pts:
            ctx.line_to(*p)
        src(ctx, C("white", 0.8))
        ctx.set_line_width(2.5)
        ctx.stroke()
        ctx.restore()
    # motes spiralling inward
    r = gfx.rng(11)
    for k in range(14):
        a0, d0 = r.uniform(0, TAU), r.uniform(0, 1)
        u = (d0 + i / n) % 1.0
        a = a0 + u * 3.0
        d = 58 * (1 - u) + 16
        _glow(ctx, math.cos(a) * d, math.sin(a) * d, 4 + 2 * (1 - u),
              [(0, C("white", 0.95)), (1, C("hole_glow", 0))])
    ctx.restore()
    ellipse(ctx, c, c, 22, 22)
    fill_stroke(ctx, gfx.rgrad(c, c, 0, 22, [(0, C("hole_core")), (0.8, C("hole_core")), (1, C("hole_ring"))]),
                C("hole_glow"), 3)
    return s


def _bolt(ctx, r, x0, x1, y, amp, width, col):
    pts = [(x0, y)]
    x = x0
    while x < x1:
        x = min(x1, x + r.uniform(14, 30))
        pts.append((x, y + r.uniform(-amp, amp)))
    gfx.poly(ctx, pts, close=False)
    src(ctx, col)
    ctx.set_line_width(width)
    ctx.stroke()
    return pts


def lightning(i, W=360, H=56):
    s, ctx = gfx.surface(W, H)
    r = gfx.rng(200 + i)
    ctx.rectangle(0, 0, W, H)
    g = cairo.LinearGradient(0, 0, 0, H)
    g.add_color_stop_rgba(0, *C("bolt_glow", 0))
    g.add_color_stop_rgba(0.5, *C("bolt_glow", 0.45))
    g.add_color_stop_rgba(1, *C("bolt_glow", 0))
    ctx.set_source(g)
    ctx.fill()
    for k in range(3):
        y = H / 2 + r.uniform(-8, 8)
        amp = 12 if k == 0 else 8
        seed = int(r.integers(1 << 30))
        for width, col in ((9, C("bolt_glow", 0.55)), (4.5, C("bolt")), (1.8, C("bolt_core"))):
            _bolt(ctx, gfx.rng(seed), 0, W, y, amp, width if k == 0 else width * 0.6, col)
    return s


def bomb(i, n=33, S=224):
    s, ctx = gfx.surface(S, S)
    c = S / 2
    p = i / (n - 1)
    r = gfx.rng(300)
    # shockwave ring
    ring = 20 + p ** 0.6 * (c - 24)
    ra = max(0.0, 1 - p * 1.4)
    if ra > 0:
        ellipse(ctx, c, c, ring, ring)
        src(ctx, C("white", ra * 0.9))
        ctx.set_line_width(10 * ra + 1)
        ctx.stroke()
    # fireball
    fb = 16 + 60 * math.sin(min(1.0, p * 2.2) * math.pi / 2) * (1 - 0.5 * max(0.0, p - 0.45))
    fa = 1.0 if p < 0.45 else max(0.0, 1 - (p - 0.45) / 0.4)
    if fa > 0:
        _glow(ctx, c, c, fb * 1.35, [(0, C("fire_yellow", fa)), (0.5, C("fire_orange", fa * 0.8)),
                                     (1, C("fire_red", 0))])
        blobs = [(r.uniform(0, TAU), r.uniform(0.3, 0.8), r.uniform(0.35, 0.6)) for _ in range(9)]
        for a, d, sz in blobs:
            x, y = c + math.cos(a) * fb * d, c + math.sin(a) * fb * d
            ellipse(ctx, x, y, fb * sz, fb * sz)
            fill_stroke(ctx, gfx.mix(C("fire_orange"), C("fire_red"), p)[:3] + (fa,), C("outline", fa * 0.6), 3)
        ellipse(ctx, c, c, fb * 0.6, fb * 0.6)
        src(ctx, gfx.mix(C("fire_core"), C("fire_yellow"), p)[:3] + (fa,))
        ctx.fill()
    # smoke that lingers
    if p > 0.35:
        q = (p - 0.35) / 0.65
        for k in range(10):
            a = k * TAU / 10 + 0.2
            d = 36 + q * 48
            rad = 16 + q * 12
            al = max(0.0, 0.9 - q * 0.95)
            ellipse(ctx, c + math.cos(a) * d, c + math.sin(a) * d - q * 10, rad, rad)
            fill_stroke(ctx, C("smoke", al), C("smoke_dark", al), 3)
    # sparks flying out
    sp = [(r.uniform(0, TAU), r.uniform(0.6, 1.0)) for _ in range(16)]
    if p < 0.8:
        for a, v in sp:
            d = 20 + p * (c - 30) * v
            x, y = c + math.cos(a) * d, c + math.sin(a) * d
            al = 1 - p / 0.8
            ctx.move_to(x, y)
            ctx.line_to(x - math.cos(a) * 14, y - math.sin(a) * 14)
            src(ctx, C("spark", al))
            ctx.set_line_width(4)
            ctx.stroke()
    # initial white flash
    if p < 0.15:
        _glow(ctx, c, c, c - 4, [(0, C("white", 1 - p / 0.15)), (1, C("white", 0))])
    return s


def hit(i, n=8, S=72):
    s, ctx = gfx.surface(S, S)
    c = S / 2
    p = i / (n - 1)
    a = 1 - p ** 1.5
    _glow(ctx, c, c, 12 + 20 * p, [(0, C("white", a)), (1, C("fire_yellow", 0))])
    gfx.star(ctx, c, c, 10 + 24 * math.sin(min(1, p * 1.6) * math.pi / 2), 4 + 6 * p, 8, p * 0.6)
    fill_stroke(ctx, C("fire_yellow", a), C("fire_orange", a), 2.5)
    ellipse(ctx, c, c, 8 + 24 * p, 8 + 24 * p)
    src(ctx, C("white", a))
    ctx.set_line_width(3 * (1 - p) + 0.5)
    ctx.stroke()
    return s


def missile(i, W=28, H=56):
    s, ctx = gfx.surface(W, H)
    c = W / 2
    fl = 1.0 if i == 0 else 0.8
    ctx.move_to(c - 8, 22)
    ctx.curve_to(c - 6, 40, c - 2, 50 + 4 * fl, c, 54)
    ctx.curve_to(c + 2, 50 + 4 * fl, c + 6, 40, c + 8, 22)
    ctx.close_path()
    src(ctx, gfx.vgrad(20, 54, C("bolt", 0.9), C("bolt_glow", 0)))
    ctx.fill()
    _glow(ctx, c, 16, 14 * fl, [(0, C("white", 1)), (0.45, C("bolt", 0.9)), (1, C("bolt_glow", 0))])
    ellipse(ctx, c, 16, 6.5, 8)
    fill_stroke(ctx, C("white"), C("bolt_glow"), 2.5)
    return s


def puff(i, n=14, S=36):
    s, ctx = gfx.surface(S, S)
    c = S / 2
    p = i / (n - 1)
    r = 5 + 11 * p ** 0.7
    a = (1 - p) ** 1.3
    _glow(ctx, c, c, r, [(0, C("white", a)), (0.6, C("bolt", a * 0.7)), (1, C("bolt_glow", 0))])
    return s


def explosion(i, n=13, S=120):
    s, ctx = gfx.surface(S, S)
    c = S / 2
    p = i / (n - 1)
    r = gfx.rng(700)
    a = 1 - max(0.0, p - 0.4) / 0.6
    size = 10 + 42 * math.sin(min(1.0, p * 1.8) * math.pi / 2)
    _glow(ctx, c, c, size * 1.3, [(0, C("fire_yellow", a)), (0.6, C("fire_orange", a * 0.7)),
                                  (1, C("fire_red", 0))])
    for k in range(7):
        ang = r.uniform(0, TAU)
        d = size * r.uniform(0.25, 0.6)
        rad = size * r.uniform(0.3, 0.5) * (1 - 0.3 * p)
        ellipse(ctx, c + math.cos(ang) * d, c + math.sin(ang) * d, rad, rad)
        col = gfx.mix(C("fire_yellow"), C("smoke"), max(0.0, p - 0.3) / 0.7)
        fill_stroke(ctx, col[:3] + (a,), C("outline", a * 0.7), 3)
    ellipse(ctx, c, c, size * 0.45 * (1 - p), size * 0.45 * (1 - p))
    src(ctx, C("fire_core", a))
    ctx.fill()
    ellipse(ctx, c, c, size * 1.1, size * 1.1)
    src(ctx, C("white", max(0.0, 0.8 - p * 1.6)))
    ctx.set_line_width(4)
    ctx.stroke()
    return s


SERIES = [  # (prefix, count, draw)
    ("tx1", 10, black_hole),
    ("tx2", 3, lightning),
    ("tx3", 33, bomb),
    ("tx4", 8, hit),
    ("tx5", 2, missile),
    ("tx6", 14, puff),
    ("tx7", 13, explosion),
]


def frames():
    out = []
    for prefix, n, draw in SERIES:
        for i in range(n):
            out.append(("%s%04d.png" % (prefix, i + 1), draw(i)))
    return out
