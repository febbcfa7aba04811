"""The UI kit: switches, items, buttons, panels, coin, heart, item slot, logo, advert pictures, brush."""
import math

import cairo

import gfx
from gfx import C, ellipse, fill_stroke, highlight, poly, rrect, src

TAU = 2 * math.pi


# --- glyphs drawn inside buttons, centred at (x, y) with size r ----------------------------------

def g_play(ctx, x, y, r):
    poly(ctx, [(x - r * 0.45, y - r * 0.6), (x + r * 0.65, y), (x - r * 0.45, y + r * 0.6)])


def g_pause(ctx, x, y, r):
    rrect(ctx, x - r * 0.5, y - r * 0.6, r * 0.35, r * 1.2, r * 0.1)
    rrect(ctx, x + r * 0.15, y - r * 0.6, r * 0.35, r * 1.2, r * 0.1)


def g_note(ctx, x, y, r):
    ellipse(ctx, x - r * 0.42, y + r * 0.45, r * 0.28, r * 0.22, -0.4)
    ellipse(ctx, x + r * 0.38, y + r * 0.3, r * 0.28, r * 0.22, -0.4)
    poly(ctx, [(x - r * 0.2, y + r * 0.45), (x - r * 0.2, y - r * 0.45), (x + r * 0.6, y - r * 0.65),
               (x + r * 0.6, y + r * 0.3), (x + r * 0.48, y + r * 0.3), (x + r * 0.48, y - r * 0.38),
               (x - r * 0.08, y - r * 0.22), (x - r * 0.08, y + r * 0.45)])


def g_speaker(ctx, x, y, r):
    poly(ctx, [(x - r * 0.65, y - r * 0.25), (x - r * 0.3, y - r * 0.25), (x + r * 0.1, y - r * 0.6),
               (x + r * 0.1, y + r * 0.6), (x - r * 0.3, y + r * 0.25), (x - r * 0.65, y + r * 0.25)])


def g_sound(ctx, x, y, r):
    g_speaker(ctx, x - r * 0.2, y, r)
    for k in (0.42, 0.72):
        ctx.new_sub_path()
        ctx.arc(x - r * 0.1, y, r * k + r * 0.12, -0.75, 0.75)
        ctx.arc_negative(x - r * 0.1, y, r * k, 0.75, -0.75)
        ctx.close_path()


def g_cross(ctx, x, y, r):
    w = r * 0.2
    k = r * 0.55
    poly(ctx, [(x - k, y - k + w), (x - k + w, y - k), (x, y - w), (x + k - w, y - k), (x + k, y - k + w),
               (x + w, y), (x + k, y + k - w), (x + k - w, y + k), (x, y + w), (x - k + w, y + k),
               (x - k, y + k - w), (x - w, y)])


def g_house(ctx, x, y, r):
    poly(ctx, [(x, y - r * 0.7), (x + r * 0.7, y - r * 0.05), (x + r * 0.5, y - r * 0.05),
               (x + r * 0.5, y + r * 0.6), (x + r * 0.15, y + r * 0.6), (x + r * 0.15, y + r * 0.2),
               (x - r * 0.15, y + r * 0.2), (x - r * 0.15, y + r * 0.6), (x - r * 0.5, y + r * 0.6),
               (x - r * 0.5, y - r * 0.05), (x - r * 0.7, y - r * 0.05)])


def g_retry(ctx, x, y, r):
    ctx.new_sub_path()
    ctx.arc(x, y, r * 0.55, -2.4, 2.2)
    ctx.arc_negative(x, y, r * 0.28, 2.2, -2.4)
    ctx.close_path()
    a = -2.4
    px, py = x + math.cos(a) * r * 0.42, y + math.sin(a) * r * 0.42
    poly(ctx, [(px - r * 0.35, py - r * 0.05), (px + r * 0.1, py - r * 0.42), (px + r * 0.18, py + r * 0.2)])


def g_trophy(ctx, x, y, r):
    ctx.move_to(x - r * 0.5, y - r * 0.6)
    ctx.line_to(x + r * 0.5, y - r * 0.6)
    ctx.curve_to(x + r * 0.5, y + r * 0.05, x + r * 0.2, y + r * 0.15, x + r * 0.1, y + r * 0.2)
    ctx.line_to(x + r * 0.1, y + r * 0.4)
    ctx.line_to(x + r * 0.35, y + r * 0.4)
    ctx.line_to(x + r * 0.35, y + r * 0.62)
    ctx.line_to(x - r * 0.35, y + r * 0.62)
    ctx.line_to(x - r * 0.35, y + r * 0.4)
    ctx.line_to(x - r * 0.1, y + r * 0.4)
    ctx.line_to(x - r * 0.1, y + r * 0.2)
    ctx.curve_to(x - r * 0.2, y + r * 0.15, x - r * 0.5, y + r * 0.05, x - r * 0.5, y - r * 0.6)
    ctx.close_path()
    for s in (-1, 1):
        ctx.new_sub_path()
        ctx.arc(x + s * r * 0.5, y - r * 0.3, r * 0.22, 0, TAU)


def g_podium(ctx, x, y, r):
    rrect(ctx, x - r * 0.7, y - r * 0.05, r * 0.42, r * 0.65, r * 0.06)
    rrect(ctx, x - r * 0.21, y - r * 0.55, r * 0.42, r * 1.15, r * 0.06)
    rrect(ctx, x + r * 0.28, y + r * 0.15, r * 0.42, r * 0.45, r * 0.06)


def g_question(ctx, x, y, r):
    ctx.new_sub_path()
    ctx.arc(x, y - r * 0.25, r * 0.4, math.pi, 0.4 * math.pi)
    ctx.line_to(x + r * 0.1, y + r * 0.25)
    ctx.line_to(x - r * 0.14, y + r * 0.25)
    ctx.line_to(x - r * 0.14, y + r * 0.05)
    ctx.arc_negative(x, y - r * 0.25, r * 0.18, 0.5 * math.pi, math.pi)
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc(x - r * 0.02, y + r * 0.52, r * 0.14, 0, TAU)


def g_grid(ctx, x, y, r):
    for dx in (-1, 1):
        for dy in (-1, 1):
            rrect(ctx, x + dx * r * 0.32 - r * 0.26, y + dy * r * 0.32 - r * 0.26, r * 0.52, r * 0.52, r * 0.12)


def g_cart(ctx, x, y, r):
    poly(ctx, [(x - r * 0.75, y - r * 0.55), (x - r * 0.45, y - r * 0.55), (x - r * 0.3, y - r * 0.3),
               (x + r * 0.7, y - r * 0.3), (x + r * 0.5, y + r * 0.3), (x - r * 0.22, y + r * 0.3),
               (x - r * 0.5, y - r * 0.45), (x - r * 0.75, y - r * 0.45)])
    for dx in (-0.15, 0.4):
        ctx.new_sub_path()
        ctx.arc(x + dx * r, y + r * 0.55, r * 0.14, 0, TAU)


def g_upload(ctx, x, y, r):
    poly(ctx, [(x, y - r * 0.7), (x + r * 0.5, y - r * 0.15), (x + r * 0.18, y - r * 0.15),
               (x + r * 0.18, y + r * 0.3), (x - r * 0.18, y + r * 0.3), (x - r * 0.18, y - r * 0.15),
               (x - r * 0.5, y - r * 0.15)])
    rrect(ctx, x - r * 0.6, y + r * 0.42, r * 1.2, r * 0.22, r * 0.08)


def g_heart(ctx, x, y, r):
    ctx.move_to(x, y + r * 0.7)
    ctx.curve_to(x - r * 1.1, y - r * 0.05, x - r * 0.6, y - r * 0.95, x, y - r * 0.4)
    ctx.curve_to(x + r * 0.6, y - r * 0.95, x + r * 1.1, y - r * 0.05, x, y + r * 0.7)
    ctx.close_path()


def g_plus(ctx, x, y, r):
    w = r * 0.2
    rrect(ctx, x - r * 0.6, y - w, r * 1.2, 2 * w, w * 0.6)
    rrect(ctx, x - w, y - r * 0.6, 2 * w, r * 1.2, w * 0.6)


def glyph(ctx, fn, x, y, r, fill=None):
    """Draw a glyph white with the outline, plus a soft drop shadow."""
    ctx.save()
    ctx.translate(0, r * 0.08)
    fn(ctx, x, y, r)
    src(ctx, C("shadow", 0.3))
    ctx.fill()
    ctx.restore()
    fn(ctx, x, y, r)
    fill_stroke(ctx, fill or C("white"), C("outline"), max(3.0, r * 0.09))


# --- button bodies -------------------------------------------------------------------------------

def round_button(size, colour, fn=None, glyph_fill=None, slash=False):
    s, ctx = gfx.surface(size, size + 6)
    c = size / 2
    base, dark = C(colour), C(colour + "_dark")
    ellipse(ctx, c, c + 6, c - 3, c - 3)
    fill_stroke(ctx, dark, C("outline"), 4)
    ellipse(ctx, c, c, c - 3, c - 3)
    fill_stroke(ctx, gfx.vgrad(0, size, gfx.lighter(base, 0.25), base), C("outline"), 4)
    ellipse(ctx, c, c, c - 9, c - 9)
    src(ctx, C("white", 0.25))
    ctx.set_line_width(3)
    ctx.stroke()
    highlight(ctx, c - c * 0.35, c - c * 0.5, c * 0.28, c * 0.14, 0.5)
    if fn:
        glyph(ctx, fn, c, c, c * 0.62, glyph_fill)
    if slash:
        ctx.move_to(c - c * 0.5, c + c * 0.5)
        ctx.line_to(c + c * 0.5, c - c * 0.5)
        src(ctx, C("outline"))
        ctx.set_line_width(c * 0.26)
        ctx.stroke()
        ctx.move_to(c - c * 0.5, c + c * 0.5)
        ctx.line_to(c + c * 0.5, c - c * 0.5)
        src(ctx, C("btn_red"))
        ctx.set_line_width(c * 0.14)
        ctx.stroke()
    return s


def wide_button(w, h, colour, fn=None, label=None):
    s, ctx = gfx.surface(w, h + 8)
    base, dark = C(colour), C(colour + "_dark")
    r = h * 0.42
    rrect(ctx, 3, 10, w - 6, h - 6, r)
    fill_stroke(ctx, dark, C("outline"), 4)
    rrect(ctx, 3, 3, w - 6, h - 6, r)
    fill_stroke(ctx, gfx.vgrad(0, h, gfx.lighter(base, 0.25), base), C("outline"), 4)
    rrect(ctx, 12, 9, w - 24, (h - 6) * 0.38, r * 0.6)
    src(ctx, C("white", 0.28))
    ctx.fill()
    if fn:
        glyph(ctx, fn, h * 0.55 if label else w / 2, h / 2, h * 0.3)
    if label:
        gfx.text(ctx, label, w / 2 + (h * 0.2 if fn else 0), h / 2, h * 0.36)
    return s


def coin(size=48):
    s, ctx = gfx.surface(size, size)
    c = size / 2
    ellipse(ctx, c, c, c - 2.5, c - 2.5)
    fill_stroke(ctx, gfx.vgrad(0, size, C("gold_light"), C("gold_dark")), C("outline"), 3)
    ellipse(ctx, c, c, c * 0.66, c * 0.66)
    fill_stroke(ctx, C("gold"), C("gold_dark"), 2.5)
    gfx.star(ctx, c, c + 1, c * 0.42, c * 0.2, 5)
    fill_stroke(ctx, C("gold_light"), C("gold_dark"), 2)
    highlight(ctx, c - c * 0.35, c - c * 0.4, c * 0.22, c * 0.12, 0.7)
    return s


def heart(w=56, h=52):
    s, ctx = gfx.surface(w, h)
    g_heart(ctx, w / 2, h / 2 + 2, w * 0.46)
    fill_stroke(ctx, gfx.vgrad(0, h, gfx.lighter(C("heart"), 0.2), C("heart")), C("outline"), 3.5)
    highlight(ctx, w * 0.32, h * 0.32, w * 0.1, h * 0.06, 0.7)
    return s


def item_icon(kind, size=96):
    s, ctx = gfx.surface(size, size)
    c = size / 2
    rrect(ctx, 4, 4, size - 8, size - 8, 22)
    fill_stroke(ctx, gfx.vgrad(0, size, C("panel"), C("panel_inner")), C("outline"), 4)
    if kind == 1:
        ellipse(ctx, c, c, c * 0.62, c * 0.62)
        src(ctx, gfx.rgrad(c, c, 0, c * 0.62, [(0, C("hole_core")), (0.55, C("hole_core")),
                                               (0.8, C("hole_ring")), (1, C("hole_glow"))]))
        ctx.fill_preserve()
        src(ctx, C("outline"))
        ctx.set_line_width(3.5)
        ctx.stroke()
        for k in range(3):
            ctx.new_sub_path()
            ctx.arc(c, c, c * (0.3 + 0.12 * k), k * 2.1, k * 2.1 + 2.2)
            src(ctx, C("hole_glow", 0.9))
            ctx.set_line_width(3)
            ctx.stroke()
    elif kind == 2:
        pts = [(c + 6, 12), (c - 20, c + 4), (c - 2, c + 4), (c - 10, size - 12), (c + 22, c - 8),
               (c + 3, c - 8), (c + 14, 12)]
        poly(ctx, pts)
        fill_stroke(ctx, gfx.vgrad(10, size - 10, C("bolt_core"), C("bolt")), C("outline"), 4)
        poly(ctx, pts)
        src(ctx, C("bolt_glow", 0.6))
        ctx.set_line_width(1.5)
        ctx.stroke()
    else:
        ellipse(ctx, c - 2, c + 6, c * 0.5, c * 0.5)
        fill_stroke(ctx, gfx.rgrad(c - 10, c - 4, 2, c * 0.6, [(0, (0.45, 0.45, 0.55, 1)),
                                                               (1, (0.12, 0.1, 0.18, 1))]), C("outline"), 4)
        rrect(ctx, c - 4, c - 26, 16, 12, 3)
        fill_stroke(ctx, C("metal_dark"), C("outline"), 3)
        ctx.move_to(c + 4, c - 26)
        ctx.curve_to(c + 8, c - 36, c + 18, c - 34, c + 20, c - 40)
        src(ctx, C("wood"))
        ctx.set_line_width(3.5)
        ctx.stroke()
        gfx.star(ctx, c + 21, c - 41, 9, 4, 6)
        fill_stroke(ctx, C("fire_yellow"), C("fire_orange"), 2)
        highlight(ctx, c - 14, c - 4, 7, 4, 0.5)
    return s


def item_slot(size=110):
    s, ctx = gfx.surface(size, size)
    rrect(ctx, 4, 4, size - 8, size - 8, 26)
    fill_stroke(ctx, C("shadow", 0.45), C("outline"), 4)
    rrect(ctx, 10, 10, size - 20, size - 20, 20)
    src(ctx, C("white", 0.35))
    ctx.set_line_width(3)
    ctx.stroke()
    return s


def count_badge(w=52, h=36):
    """The dark plate under an item count on the battle's item bar (white digits on it)."""
    s, ctx = gfx.surface(w, h)
    rrect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
    fill_stroke(ctx, C("ink"), C("outline"), 3)
    return s


def panel(w, h, ribbon=None):
    """A cream panel with a wooden rim; with ribbon, a coloured title band across the top."""
    top = 40 if ribbon else 6
    s, ctx = gfx.surface(w, h)
    rrect(ctx, 6, top + 8, w - 12, h - top - 14, 36)
    src(ctx, C("shadow", 0.35))
    ctx.fill()
    rrect(ctx, 6, top, w - 12, h - top - 14, 36)
    fill_stroke(ctx, gfx.vgrad(top, h, C("panel_edge"), C("panel_dark")), C("outline"), 5)
    rrect(ctx, 22, top + 16, w - 44, h - top - 46, 26)
    fill_stroke(ctx, gfx.vgrad(top, h, C("panel"), C("panel_inner")), C("panel_dark"), 3)
    if ribbon:
        rw = min(w - 40, 420)
        x0 = (w - rw) / 2
        for side in (-1, 1):
            ex = x0 - 10 if side < 0 else x0 + rw + 10
            poly(ctx, [(ex - side * 40, 18), (ex + side * 30, 18), (ex + side * 14, 46), (ex + side * 30, 74),
                       (ex - side * 40, 74)])
            fill_stroke(ctx, C(ribbon + "_dark"), C("outline"), 4)
        # Dark enough for a white title (3:1 and more), the sheen kept above the letters.
        rrect(ctx, x0, 8, rw, 70, 14)
        fill_stroke(ctx, gfx.vgrad(8, 78, gfx.darker(C(ribbon), 0.25), gfx.darker(C(ribbon), 0.5)), C("outline"), 4)
        rrect(ctx, x0 + 14, 12, rw - 28, 6, 3)
        src(ctx, C("white", 0.25))
        ctx.fill()
    return s


def logo(w=600, h=260):
    s, ctx = gfx.surface(w, h)
    cx = w / 2
    # a drawn stroke behind the title
    ctx.move_to(60, 190)
    ctx.curve_to(200, 250, 380, 120, 560, 200)
    src(ctx, C("outline"))
    ctx.set_line_width(26)
    ctx.stroke()
    ctx.move_to(60, 190)
    ctx.curve_to(200, 250, 380, 120, 560, 200)
    src(ctx, gfx.vgrad(150, 240, C("hole_glow"), C("hole_ring")))
    ctx.set_line_width(16)
    ctx.stroke()
    ellipse(ctx, 60, 190, 16, 16)
    fill_stroke(ctx, C("fire_orange"), C("outline"), 4)
    ctx.save()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    word = "GLYPHFALL"
    ctx.set_font_size(100)
    ctx.set_font_size(100 * (w - 70) / ctx.text_extents(word)[4])
    xa = ctx.text_extents(word)[4]
    x = cx - xa / 2
    y = 150
    ctx.move_to(x, y + 8)
    ctx.text_path(word)
    src(ctx, C("outline"))
    ctx.set_line_width(22)
    ctx.stroke()
    ctx.move_to(x, y)
    ctx.text_path(word)
    ctx.set_line_width(20)
    ctx.stroke_preserve()
    ctx.set_source(gfx.vgrad(y - 80, y, C("gold_light"), C("btn_orange")))
    ctx.fill()
    ctx.restore()
    gfx.star(ctx, w - 40, 40, 26, 11, 5)
    fill_stroke(ctx, C("gold"), C("outline"), 4)
    gfx.star(ctx, 36, 60, 16, 7, 5, 0.3)
    fill_stroke(ctx, C("gold_light"), C("outline"), 3)
    return s


def piao_bg(w=64, h=32):
    s, ctx = gfx.surface(w, h)
    g = cairo.LinearGradient(0, 0, w, 0)
    # Nearly opaque where the text lies (the middle 60 %), so whatever is below cannot wash it out.
    g.add_color_stop_rgba(0, *C("shadow", 0))
    g.add_color_stop_rgba(0.2, *C("shadow", 0.92))
    g.add_color_stop_rgba(0.8, *C("shadow", 0.92))
    g.add_color_stop_rgba(1, *C("shadow", 0))
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()
    return s


def brush(size=48):
    s, ctx = gfx.surface(size, size)
    c = size / 2
    ellipse(ctx, c, c, c, c)
    src(ctx, gfx.rgrad(c, c, 0, c, [(0, (1, 1, 1, 1)), (0.35, (1, 1, 1, 0.75)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    return s


def ad_panel(w=720, h=740):
    s, ctx = gfx.surface(w, h)
    rrect(ctx, 20, 46, w - 40, h - 130, 40)
    src(ctx, C("shadow", 0.35))
    ctx.fill()
    rrect(ctx, 20, 36, w - 40, h - 130, 40)
    fill_stroke(ctx, gfx.vgrad(36, h, C("btn_blue"), C("btn_blue_dark")), C("outline"), 5)
    # the 544 x 544 picture sits at (90, 100) from the top; leave a bright frame round it
    rrect(ctx, 76, 86, 572, 572, 18)
    fill_stroke(ctx, C("white"), C("outline"), 4)
    # the picture shows through: the panel is drawn in front of it
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.rectangle(90, 100, 544, 544)
    ctx.fill()
    ctx.restore()
    gfx.text(ctx, "FREE GOLD", w / 2 - 40, 62, 36, fill=C("gold_light"))
    return s


def ad_download(w=230, h=88):
    s, ctx = gfx.surface(w, h)
    base, dark = C("btn_green"), C("btn_green_dark")
    rrect(ctx, 3, 10, w - 6, h - 14, 30)
    fill_stroke(ctx, dark, C("outline"), 4)
    rrect(ctx, 3, 3, w - 6, h - 14, 30)
    fill_stroke(ctx, gfx.vgrad(0, h, gfx.lighter(base, 0.25), base), C("outline"), 4)
    glyph(ctx, g_upload_down, 44, h / 2 - 4, 24)
    gfx.text(ctx, "GET", 130, h / 2 - 4, 34)
    c = coin(34)
    ctx.set_source_surface(c, w - 50, h / 2 - 21)
    ctx.paint()
    return s


def g_upload_down(ctx, x, y, r):
    poly(ctx, [(x, y + r * 0.55), (x + r * 0.5, y), (x + r * 0.18, y), (x + r * 0.18, y - r * 0.6),
               (x - r * 0.18, y - r * 0.6), (x - r * 0.18, y), (x - r * 0.5, y)])
    rrect(ctx, x - r * 0.6, y + r * 0.65, r * 1.2, r * 0.22, r * 0.08)


def pack_icon(k, size=150):
    """Gold packs of the shop: a pile of coins that grows with the pack."""
    s, ctx = gfx.surface(size, size)
    piles = {1: [(0, 0)], 2: [(-22, 8), (22, 8), (0, -10)],
             3: [(-36, 14), (0, 14), (36, 14), (-18, -6), (18, -6), (0, -26)]}[k]
    c = coin(60)
    for dx, dy in piles:
        ctx.set_source_surface(c, size / 2 - 30 + dx, size / 2 - 20 + dy)
        ctx.paint()
    if k == 3:
        gfx.star(ctx, size - 26, 26, 18, 8, 5)
        fill_stroke(ctx, C("gold_light"), C("outline"), 3)
    return s


def item_card(w=180, h=230):
    s, ctx = gfx.surface(w, h)
    rrect(ctx, 4, 10, w - 8, h - 14, 26)
    src(ctx, C("shadow", 0.3))
    ctx.fill()
    rrect(ctx, 4, 4, w - 8, h - 14, 26)
    fill_stroke(ctx, gfx.vgrad(0, h, C("white"), C("panel_inner")), C("outline"), 4)
    rrect(ctx, 16, h - 64, w - 32, 40, 16)
    fill_stroke(ctx, gfx.vgrad(h - 64, h - 24, gfx.lighter(C("btn_green"), 0.2), C("btn_green")), C("outline"), 3)
    return s


def files():
    """(path, surface) of every single UI picture."""
    out = [
        ("ui/ui007.png", round_button(96, "btn_purple", g_note)),
        ("ui/ui008.png", round_button(96, "btn_grey", g_note, slash=True)),
        ("ui/ui009.png", round_button(96, "btn_purple", g_sound)),
        ("ui/ui010.png", round_button(96, "btn_grey", g_sound, slash=True)),
        ("ui/ui014.png", round_button(72, "btn_red", g_cross)),
        ("ui/ui015.png", item_icon(1)),
        ("ui/ui016.png", item_icon(2)),
        ("ui/ui017.png", item_icon(3)),
        ("ui/ad/ADuniversal01.png", ad_panel()),
        ("ui/ad/ADuniversal02.png", ad_download()),
        ("ui/ad/ADuniversal03.png", round_button(64, "btn_red", g_cross)),
        ("ui/common/piaoBg.png", piao_bg()),
        ("fire.png", brush()),
        ("ui/logo.png", logo()),
        ("ui/btn_play.png", round_button(180, "btn_green", g_play)),
        ("ui/btn_shop.png", round_button(110, "btn_orange", g_cart)),
        ("ui/btn_achievements.png", round_button(110, "btn_orange", g_trophy)),
        ("ui/btn_tutorial.png", round_button(110, "btn_blue", g_question)),
        ("ui/btn_moregames.png", round_button(110, "btn_blue", g_grid)),
        ("ui/btn_leaderboard.png", round_button(110, "btn_orange", g_podium)),
        ("ui/btn_pause.png", round_button(84, "btn_blue", g_pause)),
        ("ui/btn_resume.png", round_button(130, "btn_green", g_play)),
        ("ui/btn_home.png", round_button(110, "btn_blue", g_house)),
        ("ui/btn_retry.png", round_button(110, "btn_orange", g_retry)),
        ("ui/btn_continue.png", wide_button(300, 100, "btn_green", g_heart)),
        ("ui/btn_submit.png", round_button(110, "btn_purple", g_upload)),
        ("ui/btn_freegold.png", wide_button(300, 100, "btn_orange", g_plus)),
        ("ui/btn_start.png", wide_button(300, 100, "btn_green", g_play)),
        ("ui/btn_wide_green.png", wide_button(300, 100, "btn_green")),
        ("ui/btn_wide_blue.png", wide_button(300, 100, "btn_blue")),
        ("ui/btn_close.png", round_button(72, "btn_red", g_cross)),
        ("ui/panel_pause.png", panel(560, 640, "ribbon")),
        ("ui/panel_over.png", panel(600, 780, "ribbon")),
        ("ui/panel_shop.png", panel(640, 900, "btn_orange")),
        ("ui/panel_buyitem.png", panel(640, 960, "btn_blue")),
        ("ui/item_card.png", item_card()),
        ("ui/count_badge.png", count_badge()),
        ("ui/pack1.png", pack_icon(1)),
        ("ui/pack2.png", pack_icon(2)),
        ("ui/pack3.png", pack_icon(3)),
        ("ui/coin.png", coin()),
        ("ui/heart.png", heart()),
        ("ui/item_slot.png", item_slot()),
    ]
    return out


def buttons():
    """The pictures that scene files use as button frames, named by their file paths."""
    return [(rel, s) for rel, s in files() if rel.startswith(("ui/btn_", "ui/ui00", "ui/ui010", "ui/ui014"))]
