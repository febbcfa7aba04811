"""Full-screen pictures (720 x 1280): home background, battle sky and foreground, tutorial page."""
import math

import cairo
import numpy as np

import fx
import gfx
import monsters
import npc
import shapes
import texts
import ui
from gfx import C, ellipse, fill_stroke, highlight, poly, rrect, smooth, src

W, H = 720, 1280
TAU = 2 * math.pi
RIDGE = 440     # top of the foreground hedge (from the top); monsters rise from behind it


def _sky(ctx, horizon):
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(gfx.vgrad(0, horizon, C("sky_top"), C("sky_bottom")))
    ctx.fill()
    ellipse(ctx, 580, 150, 120, 120)
    src(ctx, gfx.rgrad(580, 150, 0, 120, [(0, C("white", 0.9)), (0.35, C("gold_light", 0.6)),
                                          (1, C("gold_light", 0))]))
    ctx.fill()
    ellipse(ctx, 580, 150, 48, 48)
    fill_stroke(ctx, C("gold_light"), C("gold", 0.8), 4)
    for x, y, k in ((120, 120, 1.0), (420, 230, 0.75), (650, 330, 0.6), (250, 330, 0.55)):
        _cloud(ctx, x, y, k)


def _cloud(ctx, x, y, k):
    parts = [(-60, 10, 38), (-20, -12, 48), (30, -4, 42), (70, 14, 30), (0, 18, 40)]
    for dx, dy, r in parts:
        ellipse(ctx, x + dx * k, y + dy * k + 6, r * k, r * k)
        src(ctx, C("sky_top", 0.25))
        ctx.fill()
    for dx, dy, r in parts:
        ellipse(ctx, x + dx * k, y + dy * k, r * k, r * k)
        src(ctx, C("cloud"))
        ctx.fill()


def _hills(ctx, base, amp, col, seed, step=90):
    r = gfx.rng(seed)
    pts = [(-40, H)]
    x = -40
    while x < W + 80:
        pts.append((x, base - r.uniform(0.3, 1.0) * amp))
        x += step
    pts.append((W + 80, H))
    smooth(ctx, pts)
    fill_stroke(ctx, col, C("outline", 0.5), 3)


def _castle(ctx, x, y, k, col):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(k, k)
    for tx, tw, th in ((-70, 40, 120), (30, 40, 120), (-24, 48, 170)):
        rrect(ctx, tx, -th, tw, th, 3)
        fill_stroke(ctx, col, C("outline", 0.6), 3)
        poly(ctx, [(tx - 8, -th), (tx + tw / 2, -th - 46), (tx + tw + 8, -th)])
        fill_stroke(ctx, C("ribbon"), C("outline", 0.6), 3)
    rrect(ctx, -50, -80, 100, 80, 3)
    fill_stroke(ctx, col, C("outline", 0.6), 3)
    ctx.new_sub_path()
    ctx.arc(0, -26, 16, math.pi, 0)
    ctx.line_to(16, 0)
    ctx.line_to(-16, 0)
    ctx.close_path()
    src(ctx, C("outline", 0.7))
    ctx.fill()
    ctx.restore()


def _bush(ctx, x, y, r, col):
    for dx, dy, k in ((-0.8, 0.2, 0.7), (0.8, 0.25, 0.7), (0, -0.1, 1.0)):
        ellipse(ctx, x + dx * r, y + dy * r, r * k, r * k * 0.9)
        fill_stroke(ctx, col, C("outline"), 4)
    highlight(ctx, x - r * 0.3, y - r * 0.45, r * 0.3, r * 0.15, 0.35)


def _flower(ctx, x, y, col):
    for k in range(5):
        a = k * TAU / 5
        ellipse(ctx, x + math.cos(a) * 5, y + math.sin(a) * 5, 4.5, 4.5)
        fill_stroke(ctx, col, C("outline"), 1.5)
    ellipse(ctx, x, y, 3, 3)
    src(ctx, C("gold"))
    ctx.fill()


def gamebg1():
    """The far scenery: sky, castle and hills, behind the monsters that rise."""
    s, ctx = gfx.surface(W, H)
    _sky(ctx, 520)
    _hills(ctx, 400, 80, C("hill_far"), 1)
    _castle(ctx, 200, 380, 0.8, C("stone"))
    _hills(ctx, 460, 60, C("hill_mid"), 2, 110)
    return s


def gamebg2():
    """The battlefield in front: a hedge along RIDGE (transparent above), a meadow, a stone terrace."""
    s, ctx = gfx.surface(W, H)
    ctx.rectangle(0, RIDGE + 30, W, H - RIDGE)
    ctx.set_source(gfx.vgrad(RIDGE, H, C("grass_light"), C("grass")))
    ctx.fill()
    # mowing stripes
    for k in range(8):
        y = RIDGE + 60 + k * 90
        ctx.rectangle(0, y, W, 45)
        src(ctx, C("white", 0.06))
        ctx.fill()
    # a winding path the monsters come down
    ctx.move_to(300, RIDGE + 20)
    ctx.curve_to(220, 700, 520, 880, 360, 1120)
    ctx.line_to(480, 1120)
    ctx.curve_to(640, 880, 340, 700, 420, RIDGE + 20)
    ctx.close_path()
    fill_stroke(ctx, gfx.vgrad(RIDGE, 1120, C("dirt"), gfx.lighter(C("dirt"), 0.15)), C("dirt_dark"), 3)
    r = gfx.rng(5)
    for _ in range(26):
        x, y = r.uniform(20, W - 20), r.uniform(RIDGE + 80, 1080)
        kind = r.integers(3)
        if kind == 0:
            _flower(ctx, x, y, C("white") if r.random() < 0.5 else C("tongue"))
        elif kind == 1:
            for d in (-6, 0, 6):
                ctx.move_to(x + d, y)
                ctx.line_to(x + d * 1.6, y - 12)
            src(ctx, C("grass_dark"))
            ctx.set_line_width(3)
            ctx.stroke()
        else:
            ellipse(ctx, x, y, 10, 7)
            fill_stroke(ctx, C("stone"), C("outline"), 2.5)
    # the hedge with rocks that monsters climb out from behind
    ctx.rectangle(0, RIDGE + 30, W, 40)
    src(ctx, C("grass_dark"))
    ctx.fill()
    x = -30
    k = 0
    while x < W + 40:
        _bush(ctx, x, RIDGE + 34 + (k % 2) * 8, 34 + (k % 3) * 6, C("grass_dark") if k % 2 else C("grass"))
        x += 62
        k += 1
    for rx in (90, 420, 640):
        ellipse(ctx, rx, RIDGE + 62, 34, 24)
        fill_stroke(ctx, gfx.vgrad(RIDGE + 40, RIDGE + 86, C("stone"), C("stone_dark")), C("outline"), 4)
        highlight(ctx, rx - 10, RIDGE + 52, 10, 5, 0.4)
    # the terrace the shooter stands on
    top = 1110
    ctx.rectangle(0, top, W, H - top)
    ctx.set_source(gfx.vgrad(top, H, C("stone"), C("stone_dark")))
    ctx.fill()
    for row in range(4):
        y = top + 12 + row * 44
        off = 0 if row % 2 == 0 else 45
        for col in range(-1, 9):
            rrect(ctx, col * 90 + off + 3, y, 84, 38, 8)
            fill_stroke(ctx, gfx.vgrad(y, y + 38, gfx.lighter(C("stone"), 0.15), C("stone")), C("outline"), 3)
    ctx.rectangle(0, top - 6, W, 14)
    fill_stroke(ctx, C("stone_dark"), C("outline"), 4)
    return s


def bg1():
    """The home screen: the whole valley with the castle and a few monsters peeking over the hedge."""
    s, ctx = gfx.surface(W, H)
    ctx.set_source_surface(gamebg1(), 0, 0)
    ctx.paint()
    for mtype, x, y, k in ((0, 150, RIDGE - 20, 0.9), (1, 560, RIDGE - 30, 0.9), (3, 360, RIDGE - 40, 0.8)):
        _, mw, mh, _, _ = monsters.TYPES[mtype]
        m, mctx = gfx.surface(mw, mh)
        monsters.DRAW[mtype](mctx, mw, mh, 0.25)
        ctx.save()
        ctx.translate(x - mw * k / 2, y - mh * k / 2)
        ctx.scale(k, k)
        ctx.set_source_surface(m, 0, 0)
        ctx.paint()
        ctx.restore()
    ctx.set_source_surface(gamebg2(), 0, 0)
    ctx.paint()
    bat = monsters.TYPES[2]
    m, mctx = gfx.surface(bat[1], bat[2])
    monsters.bat(mctx, bat[1], bat[2], 0.2)
    ctx.set_source_surface(m, 520, 560)
    ctx.paint()
    hero = npc.frames()[0][1]
    ctx.set_source_surface(hero, W / 2 - npc.W / 2, H - 100 - npc.H / 2)
    ctx.paint()
    return s


def _card(ctx, x, y, w, h, num):
    rrect(ctx, x, y + 8, w, h, 28)
    src(ctx, C("shadow", 0.3))
    ctx.fill()
    rrect(ctx, x, y, w, h, 28)
    fill_stroke(ctx, gfx.vgrad(y, y + h, C("white"), C("panel_inner")), C("outline"), 4)
    ellipse(ctx, x + 38, y + 38, 26, 26)
    fill_stroke(ctx, C("btn_orange"), C("outline"), 4)
    gfx.text(ctx, str(num), x + 38, y + 38, 30, fill=C("outline"), outline=False)


def _paste(ctx, surf, x, y, k=1.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(k, k)
    ctx.set_source_surface(surf, -surf.get_width() / 2, -surf.get_height() / 2)
    ctx.paint()
    ctx.restore()


def _hand_stroke(ctx, pts, col):
    gfx.poly(ctx, pts, close=False)
    src(ctx, C("outline"))
    ctx.set_line_width(14)
    ctx.stroke()
    gfx.poly(ctx, pts, close=False)
    src(ctx, col)
    ctx.set_line_width(8)
    ctx.stroke()


# The page's texts by strings key: where each goes (left end or centre, and middle), its size and
# the least size it may shrink to when too wide, the room it has, its colour and whether it is
# outlined. The numbers of the cards are drawn with the art.
TUTO_TEXTS = [
    ("Tuto:Title", W / 2, 90, "center", 62, 40, 660, "gold_light", True),
    ("Tuto:1", 118, 198, "left", 28, 22, 538, "ink", False),
    ("Tuto:2", 118, 648, "left", 28, 22, 538, "ink", False),
    ("Tuto:3", 118, 928, "left", 28, 22, 538, "ink", False),
    ("Tuto:4", 118, 1128, "left", 28, 22, 538, "ink", False),
    ("Tuto:Lives", 320, 1185, "left", 36, 26, 336, "heart_dark", False),
]
TITLE_OUTLINE = 10
# What a text needs against what lies behind it, as the screens' texts do.
LEAST_CONTRAST = 4.5


def _face(text):
    """DejaVu has no Chinese, Japanese or Korean; those are drawn in WenQuanYi Micro Hei."""
    return "WenQuanYi Micro Hei" if any(ord(ch) >= 0x2E80 for ch in text) else "DejaVu Sans"


def _luminance(rgb):
    c = np.where(rgb <= 0.04045, rgb / 12.92, ((rgb + 0.055) / 1.055) ** 2.4)
    return c[..., 0] * 0.2126 + c[..., 1] * 0.7152 + c[..., 2] * 0.0722


def _contrast(fill, behind):
    """The ratio that nineteen pixels of twenty behind the text reach at least."""
    a = _luminance(np.array(fill[:3]))
    b = _luminance(behind[..., :3].reshape(-1, 3) / 255.0)
    ratios = (np.maximum(a, b) + 0.05) / (np.minimum(a, b) + 0.05)
    return float(np.sort(ratios)[len(ratios) // 20])


def _fitted(ctx, lang, key, text, x, align, size, least, room, outline):
    """The size at which the text fits its room, and its ink box there (x0, x1, top, bottom from
    the middle line); an AssetError when it does not fit at its least size or lacks a glyph."""
    face = _face(text)
    for sz in range(size, least - 1, -1):
        ctx.select_font_face(face, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(sz)
        glyphs = ctx.get_scaled_font().text_to_glyphs(0, 0, text, False)
        if any(g.index == 0 for g in glyphs):
            raise texts.AssetError("tutorial page %s: %s %r has a letter %s lacks" % (lang, key, text, face))
        xb, yb, tw, th, xa, _ = ctx.text_extents(text)
        asc, desc = ctx.font_extents()[0:2]
        pad = outline / 2
        ox = x - xa / 2 if align == "center" else x
        x0, x1 = ox + min(xb, 0) - pad, ox + max(xa, xb + tw) + pad
        if (x1 - x0 if align == "center" else x1 - x) <= room:
            mid = (asc - desc) / 2
            return sz, (x0, x1, mid + yb - pad, mid + yb + th + pad)
    raise texts.AssetError("tutorial page %s: %s %r is too wide for its %d px even at %d px"
                           % (lang, key, text, room, least))


def tuto(template_json, strings, lang="en"):
    """The page in one language: the art, then its texts from `strings` (key to text), each
    checked to fit its place and to stand out from what lies behind it."""
    art = tuto_art(template_json)
    s, ctx = gfx.surface(W, H)
    ctx.set_source_surface(art, 0, 0)
    ctx.paint()
    behind = gfx.to_rgba(art)
    for key, x, y, align, size, least, room, colour, outlined in TUTO_TEXTS:
        text = strings.get(key)
        if not text:
            raise texts.AssetError("tutorial page %s: no text for %s" % (lang, key))
        outline = TITLE_OUTLINE if outlined else 0
        sz, (x0, x1, top, bottom) = _fitted(ctx, lang, key, text, x, align, size, least, room, outline)
        fill = C(colour)
        box = behind[int(y + top):int(math.ceil(y + bottom)), int(x0):int(math.ceil(x1))]
        ratio = _contrast(fill, box)
        if ratio < LEAST_CONTRAST:
            raise texts.AssetError("tutorial page %s: %s %r reaches only %.2f:1 against what is behind it"
                                   % (lang, key, text, ratio))
        gfx.text(ctx, text, x, y, sz, fill=fill, outline=None if outlined else False,
                 width=outline or None, align=align, face=_face(text))
    return s


def tuto_art(template_json):
    """The page without its texts: draw the shape a monster shows, every monster with it is hit,
    drag items, guard lives. The close button of the page sits at (543, 558) from the top, between
    the first two cards."""
    s, ctx = gfx.surface(W, H)
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(gfx.vgrad(0, H, C("hole_core"), C("imp_dark")))
    ctx.fill()
    for k in range(40):
        r = gfx.rng(k)
        gfx.star(ctx, r.uniform(0, W), r.uniform(0, H), 4, 1.6, 4)
        src(ctx, C("white", 0.35))
        ctx.fill()
    icons = dict(shapes.frames(template_json))
    # 1: draw the shape
    _card(ctx, 40, 160, 640, 340, 1)
    _, mw, mh, _, _ = monsters.TYPES[1]
    m, mctx = gfx.surface(mw, mh)
    monsters.imp(mctx, mw, mh, 0.1)
    _paste(ctx, m, 180, 380, 1.0)
    _paste(ctx, icons["9.png"], 180, 280, 1.1)
    tpl = shapes.load_templates(template_json) if template_json else None
    pts = tpl[9] if tpl and 9 in tpl else [(0, 0), (10, 100), (60, 0), (70, 100)]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    k = 200 / max(max(xs) - min(xs), max(ys) - min(ys))
    stroke = [(400 + (x - min(xs)) * k, 460 - (y - min(ys)) * k) for x, y in pts]
    _hand_stroke(ctx, stroke, C("fire_yellow"))
    ellipse(ctx, stroke[0][0], stroke[0][1], 12, 12)
    fill_stroke(ctx, C("fire_orange"), C("outline"), 4)
    ui.glyph(ctx, ui.g_play, 320, 360, 26, C("gold_light"))
    # 2: every monster showing it is hit
    _card(ctx, 40, 610, 640, 250, 2)
    hero = npc.frames()[11][1]
    _paste(ctx, hero, 130, 780, 0.9)
    boom = fx.explosion(3)
    for k, x in enumerate((330, 470, 610)):
        _, mw, mh, _, _ = monsters.TYPES[0]
        m, mctx = gfx.surface(mw, mh)
        monsters.slime(mctx, mw, mh, x / 700)
        _paste(ctx, m, x, 790, 0.8)
        _paste(ctx, icons["9.png"], x, 718, 0.7)
        if k != 1:
            _paste(ctx, boom, x - 18, 790, 0.55)
        ctx.move_to(180, 740)
        ctx.curve_to(220, 660, x - 60, 650, x - 30, 700)
        src(ctx, C("bolt", 0.8))
        ctx.set_dash([8, 8])
        ctx.set_line_width(4)
        ctx.stroke()
        ctx.set_dash([])
    # 3: items
    _card(ctx, 40, 890, 640, 170, 3)
    for i, kind in enumerate((1, 2, 3)):
        _paste(ctx, ui.item_icon(kind), 140 + i * 110, 990, 0.8)
    # the arc keeps below the caption's lowest letters
    ctx.move_to(390, 1000)
    ctx.curve_to(450, 955, 540, 955, 575, 985)
    src(ctx, C("ink"))
    ctx.set_dash([10, 8])
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.set_dash([])
    poly(ctx, [(590, 1005), (562, 990), (582, 972)])
    fill_stroke(ctx, C("ink"), C("ink"), 2)
    _paste(ctx, fx.explosion(4), 610, 1010, 0.6)
    # 4: lives
    _card(ctx, 40, 1090, 640, 150, 4)
    for i in range(3):
        _paste(ctx, ui.heart(), 130 + i * 70, 1185, 1.0)
    return s
