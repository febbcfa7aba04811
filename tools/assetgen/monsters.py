"""The five monsters, drawn front-on as they walk down the screen, with their walk and death cycles."""
import math

import cairo

import gfx
from gfx import C, ellipse, fill_stroke, highlight, poly, smooth, src

TAU = 2 * math.pi

# type -> (sheet series, canvas w, h, walk frames, death frames)
TYPES = {
    0: ("001", 120, 120, 15, 0),
    1: ("002", 130, 130, 20, 0),
    2: ("003", 130, 112, 9, 0),
    3: ("004", 170, 170, 27, 8),
    4: ("005", 190, 190, 27, 8),
}


def _feet(ctx, xs, ground, t, lift, rx, ry, col, phase_gap=0.5):
    for i, x in enumerate(xs):
        up = max(0.0, math.sin(TAU * (t + i * phase_gap))) * lift
        ellipse(ctx, x, ground - ry - up, rx, ry)
        fill_stroke(ctx, col)


def _limb(ctx, x0, y0, x1, y1, w, col):
    """A rounded limb: an outlined thick line."""
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    src(ctx, C("outline"))
    ctx.set_line_width(w + 2 * gfx.OUTLINE_W)
    ctx.stroke()
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    src(ctx, col)
    ctx.set_line_width(w)
    ctx.stroke()


def _walk(t):
    s = math.sin(TAU * t)
    return s, -abs(s)


# --- type 0: slime -------------------------------------------------------------------------------

def slime(ctx, W, H, t):
    cx, ground = W / 2, H - 10
    s, bob = _walk(t)
    gfx.shadow(ctx, cx, ground - 2, 36, 7)
    _feet(ctx, (cx - 18, cx + 18), ground, t, 7, 11, 7, C("slime_dark"))
    squash = 1 + 0.06 * math.cos(TAU * 2 * t)
    ctx.save()
    ctx.translate(cx, ground - 12 + bob * 5)
    ctx.rotate(s * 0.07)
    ctx.scale(squash, 1 / squash)
    pts = []
    for i in range(24):
        a = math.pi + i * math.pi / 23
        r = 40 + 1.5 * math.sin(i * 1.7 + TAU * t)
        pts.append((math.cos(a) * r, math.sin(a) * r * 1.15 - 4))
    pts += [(40, -2), (30, 4), (0, 6), (-30, 4), (-40, -2)]
    smooth(ctx, pts)
    fill_stroke(ctx, gfx.vgrad(-50, 6, gfx.lighter(C("slime"), 0.25), C("slime")))
    # drips on the rim
    for dx, ln in ((-24, 8 + 3 * math.sin(TAU * t)), (16, 6 + 3 * math.cos(TAU * t))):
        ellipse(ctx, dx, 5 + ln / 2, 4, ln / 2 + 2)
        src(ctx, C("slime"))
        ctx.fill()
    highlight(ctx, -18, -34, 10, 6, 0.55)
    highlight(ctx, -4, -42, 3, 3, 0.6)
    lid = 1.0 if abs(t - 0.6) < 0.035 else 0.0
    gfx.eye(ctx, 0, -22, 15, look=(0, 0.3), lid=lid)
    ctx.move_to(-10, -1)
    ctx.curve_to(-5, 6, 5, 6, 10, -1)
    src(ctx, C("outline"))
    ctx.set_line_width(3.5)
    ctx.stroke()
    ctx.restore()


# --- type 1: imp ---------------------------------------------------------------------------------

def imp(ctx, W, H, t):
    cx, ground = W / 2, H - 10
    s, bob = _walk(t)
    gfx.shadow(ctx, cx, ground - 2, 34, 7)
    body = C("imp")
    dark = C("imp_dark")
    # tail behind
    sw = math.sin(TAU * t + 1.0)
    ctx.move_to(cx + 18, ground - 30)
    ctx.curve_to(cx + 44, ground - 34, cx + 46 + sw * 6, ground - 62, cx + 38 + sw * 10, ground - 74)
    src(ctx, C("outline"))
    ctx.set_line_width(9)
    ctx.stroke()
    ctx.move_to(cx + 18, ground - 30)
    ctx.curve_to(cx + 44, ground - 34, cx + 46 + sw * 6, ground - 62, cx + 38 + sw * 10, ground - 74)
    src(ctx, dark)
    ctx.set_line_width(4)
    ctx.stroke()
    tx, ty = cx + 38 + sw * 10, ground - 74
    poly(ctx, [(tx - 8, ty + 2), (tx + 2, ty - 12), (tx + 8, ty + 4)])
    fill_stroke(ctx, C("boss"), width=3)
    # legs
    for i, x in enumerate((cx - 16, cx + 16)):
        up = max(0.0, math.sin(TAU * (t + i * 0.5))) * 10
        _limb(ctx, x, ground - 40, x, ground - 12 - up, 9, dark)
        ellipse(ctx, x + (-3 if i == 0 else 3), ground - 8 - up, 11, 6)
        fill_stroke(ctx, dark)
    ctx.save()
    ctx.translate(cx, ground - 62 + bob * 6)
    ctx.rotate(s * 0.06)
    # arms
    for i, side in enumerate((-1, 1)):
        a = math.sin(TAU * (t + i * 0.5 + 0.5)) * 14
        _limb(ctx, side * 26, 4, side * 40, 22 - a, 8, body)
        ellipse(ctx, side * 41, 25 - a, 7, 7)
        fill_stroke(ctx, body, width=3)
    # horns and ears
    for side in (-1, 1):
        poly(ctx, [(side * 16, -30), (side * 30, -56), (side * 27, -26)])
        fill_stroke(ctx, C("horn"), width=3.5)
        poly(ctx, [(side * 30, -12), (side * 50, -24), (side * 33, -2)])
        fill_stroke(ctx, body, width=3.5)
    ellipse(ctx, 0, 0, 34, 36)
    fill_stroke(ctx, gfx.vgrad(-36, 36, gfx.lighter(body, 0.25), body))
    ellipse(ctx, 0, 14, 20, 17)
    src(ctx, gfx.lighter(body, 0.45))
    ctx.fill()
    highlight(ctx, -16, -22, 9, 5, 0.5)
    lid = 1.0 if abs(t - 0.3) < 0.03 else 0.0
    gfx.eye(ctx, -12, -10, 9, look=(0.1, 0.3), lid=lid)
    gfx.eye(ctx, 12, -10, 9, look=(-0.1, 0.3), lid=lid)
    # brows
    for side in (-1, 1):
        ctx.move_to(side * 20, -22)
        ctx.line_to(side * 5, -18)
        src(ctx, C("outline"))
        ctx.set_line_width(3.5)
        ctx.stroke()
    # grin with fangs
    ctx.move_to(-13, 6)
    ctx.curve_to(-6, 16, 6, 16, 13, 6)
    ctx.close_path()
    fill_stroke(ctx, C("mouth"), width=3)
    for x in (-7, 7):
        poly(ctx, [(x - 3, 8), (x, 14), (x + 3, 8)])
        fill_stroke(ctx, C("white"), width=1.5)
    ctx.restore()


# --- type 2: bat ---------------------------------------------------------------------------------

def bat(ctx, W, H, t):
    cx, cy = W / 2, H / 2 + 6
    flap = math.sin(TAU * t)
    bob = flap * 5
    gfx.shadow(ctx, cx, H - 8, 26, 5, 0.18)
    body = C("bat")
    dark = C("bat_dark")
    ctx.save()
    ctx.translate(cx, cy + bob)
    for side in (-1, 1):
        ctx.save()
        ctx.scale(side, 1)
        lift = flap * 0.7
        tipx, tipy = 60, -18 - 30 * lift
        pts = [(16, -6), (34, -20 - 16 * lift), (tipx, tipy), (52, 2 - 14 * lift),
               (44, 4 - 8 * lift), (36, 12 - 6 * lift), (24, 8), (16, 10)]
        poly(ctx, pts)
        fill_stroke(ctx, gfx.vgrad(-40, 20, dark, gfx.darker(dark, 0.2)))
        for a, b in (((34, -20 - 16 * lift), (26, 6)), ((tipx, tipy), (30, 4))):
            ctx.move_to(*a)
            ctx.line_to(*b)
            src(ctx, C("outline", 0.6))
            ctx.set_line_width(2)
            ctx.stroke()
        ctx.restore()
    # ears
    for side in (-1, 1):
        poly(ctx, [(side * 10, -24), (side * 22, -46), (side * 26, -16)])
        fill_stroke(ctx, body, width=3.5)
        poly(ctx, [(side * 14, -24), (side * 21, -38), (side * 22, -20)])
        src(ctx, C("tongue"))
        ctx.fill()
    ellipse(ctx, 0, 0, 28, 27)
    fill_stroke(ctx, gfx.vgrad(-28, 28, gfx.lighter(body, 0.25), body))
    highlight(ctx, -12, -15, 8, 4.5, 0.5)
    gfx.eye(ctx, -10, -4, 8, look=(0.1, 0.35))
    gfx.eye(ctx, 10, -4, 8, look=(-0.1, 0.35))
    ctx.move_to(-8, 10)
    ctx.curve_to(-3, 15, 3, 15, 8, 10)
    src(ctx, C("outline"))
    ctx.set_line_width(3)
    ctx.stroke()
    for x in (-5, 5):
        poly(ctx, [(x - 2.5, 11.5), (x, 17), (x + 2.5, 11.5)])
        fill_stroke(ctx, C("white"), width=1.2)
    # little feet dangling
    for side in (-1, 1):
        ellipse(ctx, side * 9, 28 - flap * 2, 5, 4)
        fill_stroke(ctx, dark, width=3)
    ctx.restore()


# --- type 3: stone golem -------------------------------------------------------------------------

def golem(ctx, W, H, t):
    cx, ground = W / 2, H - 12
    s, bob = _walk(t)
    gfx.shadow(ctx, cx, ground - 2, 56, 10)
    stone = C("golem")
    dark = C("golem_dark")
    for i, x in enumerate((cx - 26, cx + 26)):
        up = max(0.0, math.sin(TAU * (t + i * 0.5))) * 12
        _limb(ctx, x, ground - 50 + bob * 6, x, ground - 18 - up, 18, dark)
    _feet(ctx, (cx - 26, cx + 26), ground, t, 12, 20, 11, dark)
    ctx.save()
    ctx.translate(cx, ground - 78 + bob * 6)
    ctx.rotate(s * 0.05)
    # arms (big fists swinging opposite the legs)
    for i, side in enumerate((-1, 1)):
        a = math.sin(TAU * (t + i * 0.5 + 0.5))
        _limb(ctx, side * 44, -22, side * 58, 18 + a * 10, 16, dark)
        gfx.rrect(ctx, side * 58 - 15, 14 + a * 12, 30, 26, 10)
        fill_stroke(ctx, gfx.vgrad(10, 40, gfx.lighter(stone, 0.2), stone))
    gfx.rrect(ctx, -46, -50, 92, 96, 26)
    fill_stroke(ctx, gfx.vgrad(-50, 46, gfx.lighter(stone, 0.25), stone))
    # cracks and stones
    for pts in (((-30, 20), (-20, 28), (-24, 38)), ((22, -32), (30, -24), (26, -14))):
        poly(ctx, pts, close=False)
        src(ctx, C("outline", 0.55))
        ctx.set_line_width(2.5)
        ctx.stroke()
    gfx.rrect(ctx, -18, 12, 36, 26, 8)
    src(ctx, gfx.lighter(stone, 0.35))
    ctx.fill()
    # moss on top
    ctx.move_to(-40, -38)
    for i in range(9):
        x = -40 + i * 10
        ctx.curve_to(x + 2, -58, x + 8, -58, x + 10, -42 - (i % 2) * 3)
    ctx.line_to(40, -34)
    ctx.curve_to(20, -30, -20, -30, -40, -34)
    ctx.close_path()
    fill_stroke(ctx, C("grass"), width=3)
    highlight(ctx, -26, -26, 10, 5, 0.4)
    # glowing eyes under a heavy brow
    glow = 0.75 + 0.25 * math.sin(TAU * t * 3)
    for side in (-1, 1):
        ellipse(ctx, side * 16, -14, 13, 13)
        src(ctx, gfx.rgrad(side * 16, -14, 0, 13, [(0, C("eye_glow", 0.8 * glow)), (1, C("eye_glow", 0))]))
        ctx.fill()
        ellipse(ctx, side * 16, -14, 7, 6)
        fill_stroke(ctx, C("eye_glow"), width=3)
    poly(ctx, [(-30, -28), (30, -28), (24, -20), (-24, -20)])
    fill_stroke(ctx, dark, width=3)
    ctx.move_to(-12, 4)
    ctx.line_to(12, 4)
    src(ctx, C("outline"))
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.restore()


# --- type 4: demon boss --------------------------------------------------------------------------

def demon(ctx, W, H, t):
    cx, ground = W / 2, H - 12
    s, bob = _walk(t)
    gfx.shadow(ctx, cx, ground - 2, 60, 11)
    red = C("boss")
    dark = C("boss_dark")
    flap = math.sin(TAU * t * 2)
    ctx.save()
    ctx.translate(cx, ground - 84 + bob * 6)
    # wings behind
    for side in (-1, 1):
        ctx.save()
        ctx.scale(side, 1)
        lift = flap * 0.5
        pts = [(30, -20), (62, -58 - 12 * lift), (90, -50 - 16 * lift), (84, -18 - 8 * lift),
               (74, -24 - 6 * lift), (70, -2 - 4 * lift), (58, -10), (48, 8)]
        poly(ctx, pts)
        fill_stroke(ctx, gfx.vgrad(-60, 10, gfx.darker(dark, 0.1), dark))
        for p in ((62, -58 - 12 * lift), (90, -50 - 16 * lift)):
            ctx.move_to(34, -14)
            ctx.line_to(*p)
            src(ctx, C("outline", 0.6))
            ctx.set_line_width(2.5)
            ctx.stroke()
        ctx.restore()
    ctx.restore()
    # legs
    for i, x in enumerate((cx - 26, cx + 26)):
        up = max(0.0, math.sin(TAU * (t + i * 0.5))) * 12
        _limb(ctx, x, ground - 50, x, ground - 16 - up, 16, dark)
        poly(ctx, [(x - 16, ground - 6 - up), (x - 12, ground - 20 - up), (x + 12, ground - 20 - up),
                   (x + 16, ground - 6 - up)])
        fill_stroke(ctx, dark)
        for k in (-10, 0, 10):
            poly(ctx, [(x + k - 3, ground - 6 - up), (x + k, ground - 1 - up), (x + k + 3, ground - 6 - up)])
            fill_stroke(ctx, C("horn"), width=2)
    ctx.save()
    ctx.translate(cx, ground - 84 + bob * 6)
    ctx.rotate(s * 0.045)
    # arms with claws
    for i, side in enumerate((-1, 1)):
        a = math.sin(TAU * (t + i * 0.5 + 0.5))
        _limb(ctx, side * 40, -6, side * 56, 30 + a * 10, 14, red)
        ellipse(ctx, side * 57, 34 + a * 11, 11, 10)
        fill_stroke(ctx, red)
        for k in (-6, 0, 6):
            poly(ctx, [(side * 57 + k - 2.5, 42 + a * 11), (side * 57 + k, 50 + a * 11),
                       (side * 57 + k + 2.5, 42 + a * 11)])
            fill_stroke(ctx, C("horn"), width=1.5)
    # horns
    for side in (-1, 1):
        ctx.move_to(side * 22, -44)
        ctx.curve_to(side * 38, -58, side * 46, -70, side * 40, -84)
        ctx.curve_to(side * 35, -70, side * 28, -62, side * 10, -52)
        ctx.close_path()
        fill_stroke(ctx, gfx.vgrad(-84, -44, C("cream"), C("horn")))
    ellipse(ctx, 0, 0, 48, 52)
    fill_stroke(ctx, gfx.vgrad(-52, 52, gfx.lighter(red, 0.25), red))
    ellipse(ctx, 0, 20, 28, 26)
    src(ctx, gfx.mix(red, C("gold"), 0.55))
    ctx.fill()
    for y in (8, 20, 32):
        ctx.move_to(-20, y)
        ctx.curve_to(-8, y + 4, 8, y + 4, 20, y)
        src(ctx, C("outline", 0.35))
        ctx.set_line_width(2)
        ctx.stroke()
    highlight(ctx, -24, -30, 12, 7, 0.45)
    # angry eyes
    for side in (-1, 1):
        ellipse(ctx, side * 17, -18, 11, 9)
        fill_stroke(ctx, C("eye_glow"), width=3.5)
        ellipse(ctx, side * 15, -16, 4.5, 6)
        src(ctx, C("outline"))
        ctx.fill()
        poly(ctx, [(side * 32, -34), (side * 6, -24), (side * 6, -30), (side * 28, -40)])
        fill_stroke(ctx, dark, width=3)
    # jaw with teeth
    open_ = 4 + 3 * (0.5 + 0.5 * math.sin(TAU * t * 2))
    ctx.move_to(-20, 0)
    ctx.curve_to(-10, 6 + open_, 10, 6 + open_, 20, 0)
    ctx.close_path()
    fill_stroke(ctx, C("mouth"), width=3)
    for x in (-12, -4, 4, 12):
        poly(ctx, [(x - 3, 1), (x, 6), (x + 3, 1)])
        fill_stroke(ctx, C("white"), width=1.2)
    ctx.restore()


DRAW = {0: slime, 1: imp, 2: bat, 3: golem, 4: demon}


def _death(W, H, draw, k, n, seed):
    """Frame k of n of a death: a white flash and squash, then a burst of smoke and sparks."""
    base, bctx = gfx.surface(W, H)
    draw(bctx, W, H, 0.0)
    s, ctx = gfx.surface(W, H)
    p = k / (n - 1)
    cx, cy = W / 2, H * 0.58
    sq = 1.0 + 0.25 * math.sin(min(1.0, p * 2.2) * math.pi)
    scale = max(0.0, 1.0 - max(0.0, p - 0.25) * 1.35)
    body_a = max(0.0, 1.0 - max(0.0, p - 0.3) * 1.6)
    if scale > 0 and body_a > 0:
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(scale * sq, scale / sq)
        ctx.translate(-cx, -cy)
        ctx.set_source_surface(base, 0, 0)
        ctx.paint_with_alpha(body_a)
        flash = max(0.0, 1.0 - abs(p - 0.15) * 5)
        if flash > 0:
            ctx.set_operator(cairo.OPERATOR_ATOP)
            src(ctx, (1, 1, 1, 0.85 * flash))
            ctx.paint()
        ctx.restore()
    r = gfx.rng(seed)
    puffs = [(r.uniform(0, TAU), r.uniform(0.55, 1.0), r.uniform(0.7, 1.2)) for _ in range(10)]
    if p > 0.12:
        q = (p - 0.12) / 0.88
        for a, d, sz in puffs:
            dist = q * W * 0.36 * d
            rad = W * 0.11 * sz * (0.5 + q) * (1.0 - 0.45 * q)
            x, y = cx + math.cos(a) * dist, cy + math.sin(a) * dist * 0.8
            al = max(0.0, 1.0 - q ** 1.6)
            ellipse(ctx, x, y, rad, rad)
            fill_stroke(ctx, gfx.mix(C("white"), C("smoke"), q)[:3] + (al,), C("outline", al * 0.8), 3)
        for i in range(8 if q > 0.1 else 0):
            a = i * TAU / 8 + 0.3
            dist = W * (0.2 + 0.28 * q)
            x, y = cx + math.cos(a) * dist, cy + math.sin(a) * dist
            al = max(0.0, 1.0 - q)
            gfx.star(ctx, x, y, 9 * (1 - q * 0.5), 4 * (1 - q * 0.5), 4, a)
            fill_stroke(ctx, C("spark", al), C("outline", al), 2)
    return s


def frames(mtype):
    """All (name, surface) frames of one monster type."""
    series, W, H, walk, death = TYPES[mtype]
    draw = DRAW[mtype]
    out = []
    for i in range(walk):
        s, ctx = gfx.surface(W, H)
        draw(ctx, W, H, i / walk)
        out.append(("%s%04d.png" % (series, i + 1), s))
    for k in range(death):
        out.append(("%s%04d.png" % (series, walk + 1 + k), _death(W, H, draw, k, death, 700 + mtype)))
    return out
