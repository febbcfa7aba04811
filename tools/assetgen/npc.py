"""The shooter, seen from behind with a blaster on the shoulder: idle 1-9, firing 10-15.
The missile leaves at (+10, +30) from the sprite's centre, so the muzzle sits there."""
import math

import gfx
from gfx import C, ellipse, fill_stroke, highlight, poly, src

TAU = 2 * math.pi
W = H = 150
MUZZLE = (W / 2 + 10, H / 2 - 30)


def _hero(ctx, breathe, recoil, sway, glow, flash):
    cx = W / 2
    base = H - 10 + recoil * 0.3
    gfx.shadow(ctx, cx, H - 8, 40, 8)
    # legs and boots
    for x in (cx - 16, cx + 12):
        gfx.rrect(ctx, x - 9, base - 34, 18, 26, 7)
        fill_stroke(ctx, C("hero_coat_dark"))
        ellipse(ctx, x, base - 8, 12, 7)
        fill_stroke(ctx, C("wood_dark"))
    by = base - 56 + recoil - breathe
    # cape
    ctx.move_to(cx - 26, by - 20)
    ctx.curve_to(cx - 40 - sway, by + 10, cx - 38 - sway * 1.5, by + 34, cx - 30 - sway * 2, by + 40)
    ctx.line_to(cx + 24 - sway * 2, by + 40)
    ctx.curve_to(cx + 34 - sway, by + 30, cx + 34, by + 6, cx + 22, by - 20)
    ctx.close_path()
    fill_stroke(ctx, gfx.vgrad(by - 20, by + 40, C("hero_hat"), C("boss_dark")))
    # body
    gfx.rrect(ctx, cx - 26, by - 26, 52, 50, 18)
    fill_stroke(ctx, gfx.vgrad(by - 26, by + 24, C("hero_coat"), C("hero_coat_dark")))
    gfx.rrect(ctx, cx - 26, by + 6, 52, 8, 3)
    fill_stroke(ctx, C("wood"), width=3)
    # a satchel on the back, so the hero reads as seen from behind
    gfx.rrect(ctx, cx - 20, by - 16, 30, 28, 8)
    fill_stroke(ctx, gfx.vgrad(by - 16, by + 12, C("wood"), C("wood_dark")))
    gfx.rrect(ctx, cx - 20, by - 16, 30, 10, 5)
    fill_stroke(ctx, C("wood_dark"), width=3)
    for x in (cx - 18, cx + 8):
        ctx.move_to(x, by - 16)
        ctx.line_to(x + 2, by - 26)
        src(ctx, C("wood_dark"))
        ctx.set_line_width(4)
        ctx.stroke()
    # left arm hanging, right arm up to the blaster
    ellipse(ctx, cx - 30, by + 2, 9, 14, 0.2)
    fill_stroke(ctx, C("hero_coat"))
    # head (from behind: hair and a cap)
    hx, hy = cx - 12, by - 40
    ellipse(ctx, hx, hy, 23, 22)
    fill_stroke(ctx, gfx.vgrad(hy - 22, hy + 22, gfx.lighter(C("hero_hair"), 0.15), C("hero_hair")))
    for k in (-12, -4, 4, 12):
        ctx.move_to(hx + k, hy - 2)
        ctx.curve_to(hx + k * 1.1, hy + 8, hx + k * 0.9, hy + 14, hx + k * 0.7, hy + 18)
        src(ctx, C("outline", 0.45))
        ctx.set_line_width(2)
        ctx.stroke()
    for side in (-1, 1):
        ellipse(ctx, hx + side * 23, hy + 2, 5, 7)
        fill_stroke(ctx, C("hero_skin"), width=3)
    ctx.move_to(hx - 24, hy - 2)
    ctx.curve_to(hx - 22, hy - 30, hx + 22, hy - 30, hx + 24, hy - 2)
    ctx.close_path()
    fill_stroke(ctx, gfx.vgrad(hy - 24, hy, gfx.lighter(C("hero_hat"), 0.2), C("hero_hat")))
    ellipse(ctx, hx, hy - 24, 6, 5)
    fill_stroke(ctx, C("white"), width=3)
    highlight(ctx, hx - 10, hy - 14, 6, 3, 0.45)
    # blaster on the right shoulder, muzzle at MUZZLE
    mx, my = MUZZLE
    my += recoil
    top = my + 6
    bottom = by + 30
    gfx.rrect(ctx, mx - 10, top, 20, bottom - top, 8)
    fill_stroke(ctx, gfx.vgrad(top, bottom, C("metal"), C("metal_dark")))
    for y in (top + 14, top + 30):
        gfx.rrect(ctx, mx - 12, y, 24, 7, 3)
        fill_stroke(ctx, C("gold"), width=3)
    gfx.rrect(ctx, mx - 13, my - 2, 26, 12, 5)
    fill_stroke(ctx, C("metal_dark"))
    ellipse(ctx, mx, my + 1, 7, 3.5)
    src(ctx, C("outline"))
    ctx.fill()
    ellipse(ctx, cx + 18, by - 6, 9, 9)
    fill_stroke(ctx, C("hero_skin"), width=3)
    # charge glow at the muzzle
    if glow > 0:
        ellipse(ctx, mx, my, 14, 14)
        src(ctx, gfx.rgrad(mx, my, 0, 14, [(0, C("bolt_core", glow)), (0.4, C("bolt", glow * 0.8)),
                                          (1, C("bolt_glow", 0))]))
        ctx.fill()
    if flash > 0:
        r = 26 * flash
        src(ctx, gfx.rgrad(mx, my - 8, 0, r * 1.4, [(0, C("white", 1)), (0.35, C("fire_yellow", 0.9)),
                                                   (1, C("fire_orange", 0))]))
        ellipse(ctx, mx, my - 8, r * 1.4, r * 1.4)
        ctx.fill()
        gfx.star(ctx, mx, my - 10, r, r * 0.45, 6, -math.pi / 2)
        fill_stroke(ctx, C("fire_yellow"), C("fire_orange"), 3)
        gfx.star(ctx, mx, my - 10, r * 0.55, r * 0.25, 6, -math.pi / 2 + 0.5)
        src(ctx, C("white"))
        ctx.fill()


def frames():
    out = []
    for i in range(9):
        t = i / 9
        s, ctx = gfx.surface(W, H)
        _hero(ctx, breathe=2.0 * math.sin(TAU * t), recoil=0, sway=3 * math.sin(TAU * t + 0.8),
              glow=0.35 + 0.25 * math.sin(TAU * t), flash=0)
        out.append(("npc%04d.png" % (i + 1), s))
    recoil = (3, 7, 5, 3, 1, 0)
    flash = (0.7, 1.0, 0.75, 0.45, 0.2, 0.0)
    glow = (0.9, 1.0, 0.8, 0.6, 0.45, 0.35)
    for k in range(6):
        s, ctx = gfx.surface(W, H)
        _hero(ctx, breathe=0, recoil=recoil[k], sway=-2 + k * 0.6, glow=glow[k], flash=flash[k])
        out.append(("npc%04d.png" % (10 + k), s))
    return out
