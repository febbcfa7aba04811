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
    g.add_color_stop_rgba(0.5, *C("bolt_glow", 0.7))
    g.add_color_stop_rgba(1, *C("bolt_glow", 0))
    ctx.set_source(g)
    ctx.fill()
    for k in range(3):
        y = H / 2 + r.uniform(-8, 8)
        amp = 12 if k == 0 else 8
        seed = int(r.integers(1 << 30))
        for width, col in ((12, C("bolt_glow", 0.6)), (6, C("bolt")), (2.5, C("bolt_core"))):
            _bolt(ctx, gfx.rng(seed), 0, W, y, amp, width if k == 0 else width * 0.6, col)
    return s


def _burst(ctx, c, p, R, seed, blobs=9, sparks=12):
    """A cartoon explosion at progress p (0..1) filling radius R: a spiky flash, a cluster of
    fire balls that swells, then turns to smoke that drifts up and thins out, with sparks."""
    r = gfx.rng(seed)
    layout = [(r.uniform(0, TAU), r.uniform(0.25, 0.62), r.uniform(0.32, 0.48)) for _ in range(blobs)]
    sp = [(r.uniform(0, TAU), r.uniform(0.6, 1.0)) for _ in range(sparks)]
    grow = math.sin(min(1.0, p / 0.4) * math.pi / 2)
    smoke = min(1.0, max(0.0, (p - 0.35) / 0.45))
    fade = 1.0 - max(0.0, (p - 0.6) / 0.4)
    # glow behind
    _glow(ctx, c, c, R * (0.5 + 0.5 * grow), [(0, C("fire_yellow", 0.9 * fade * (1 - smoke))),
                                              (0.6, C("fire_orange", 0.5 * fade * (1 - smoke))),
                                              (1, C("fire_red", 0))])
    # the flash: a spiky star that pops and shrinks
    if p < 0.3:
        k = 1 - p / 0.3
        gfx.star(ctx, c, c, R * (0.45 + 0.5 * (1 - k)), R * 0.22, 9, 0.2)
        fill_stroke(ctx, C("fire_core", k), C("fire_yellow", k), 3)
    # fire balls turning into smoke, drawn as one layer so the cloud fades as a whole
    ctx.push_group()
    for a, d, sz in layout:
        dist = R * d * (0.35 + 0.65 * grow) + R * 0.12 * smoke
        rad = R * sz * (0.3 + 0.7 * grow) * (1 - 0.35 * smoke)
        x = c + math.cos(a) * dist
        y = c + math.sin(a) * dist - R * 0.25 * smoke
        body = gfx.mix(C("fire_orange"), C("smoke"), smoke)
        core = gfx.mix(C("fire_yellow"), gfx.lighter(C("smoke"), 0.3), smoke)
        al = 1.0
        ellipse(ctx, x, y, rad, rad)
        fill_stroke(ctx, gfx.rgrad(x - rad * 0.3, y - rad * 0.3, 0, rad * 1.2,
                                   [(0, core[:3] + (al,)), (1, body[:3] + (al,))]),
                    C("outline", 0.75 * al), 3)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(fade)
    # the hot core
    if smoke < 1:
        rc = R * 0.3 * grow * (1 - smoke)
        ellipse(ctx, c, c, rc, rc)
        src(ctx, C("fire_core", 1 - smoke))
        ctx.fill()
    # sparks
    if p < 0.75:
        al = 1 - p / 0.75
        for a, v in sp:
            d = R * (0.2 + 0.95 * v * math.sqrt(p / 0.75))
            x, y = c + math.cos(a) * d, c + math.sin(a) * d
            ctx.move_to(x, y)
            ctx.line_to(x - math.cos(a) * R * 0.16, y - math.sin(a) * R * 0.16)
            src(ctx, C("spark", al))
            ctx.set_line_width(max(2.0, R * 0.05))
            ctx.stroke()


def bomb(i, n=33, S=224):
    s, ctx = gfx.surface(S, S)
    c = S / 2
    p = i / (n - 1)
    # shockwave ring racing out
    if p < 0.5:
        q = p / 0.5
        ellipse(ctx, c, c, 24 + q * (c - 28), 24 + q * (c - 28))
        src(ctx, C("white", 0.9 * (1 - q)))
        ctx.set_line_width(12 * (1 - q) + 1)
        ctx.stroke()
    _burst(ctx, c, p, c - 14, 300, blobs=12, sparks=18)
    if p < 0.12:
        _glow(ctx, c, c, c - 4, [(0, C("white", 1 - p / 0.12)), (1, C("white", 0))])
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


def puff(i, n=14, S=44):
    s, ctx = gfx.surface(S, S)
    c = S / 2
    p = i / (n - 1)
    r = 7 + 13 * p ** 0.7
    a = min(1.0, 1.3 * (1 - p) ** 1.2)
    _glow(ctx, c, c, r, [(0, C("white", a)), (0.6, C("bolt", a * 0.7)), (1, C("bolt_glow", 0))])
    return s


def explosion(i, n=13, S=120):
    s, ctx = gfx.surface(S, S)
    c = S / 2
    _burst(ctx, c, i / (n - 1), c - 8, 700)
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
