"""Drawing helpers shared by every picture: palette, outlined shapes, surfaces and file writers."""
import json
import math
import os
import struct
import subprocess
import zlib

import cairo
import numpy as np

OUTLINE_W = 4.0
_palette = {}


def load_palette(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    _palette.clear()
    for k, v in data.items():
        if isinstance(v, str) and v.startswith("#"):
            _palette[k] = tuple(int(v[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def C(name, a=1.0):
    """Palette colour as an RGBA tuple."""
    r, g, b = _palette[name]
    return (r, g, b, a)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def lighter(c, t=0.35):
    return mix(c, (1, 1, 1, c[3]), t)


def darker(c, t=0.3):
    return mix(c, (0, 0, 0, c[3]), t)


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(s)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, ctx


def src(ctx, c):
    if isinstance(c, cairo.Pattern):
        ctx.set_source(c)
    elif len(c) == 3:
        ctx.set_source_rgb(*c)
    else:
        ctx.set_source_rgba(*c)


def vgrad(y0, y1, c0, c1):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *c0)
    g.add_color_stop_rgba(1, *c1)
    return g


def rgrad(x, y, r0, r1, stops):
    g = cairo.RadialGradient(x, y, r0, x, y, r1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *c)
    return g


def fill_stroke(ctx, fill, outline=None, width=OUTLINE_W):
    """Fill the current path (colour or pattern) and stroke it with the outline colour."""
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        src(ctx, fill)
    if width > 0:
        ctx.fill_preserve()
        src(ctx, outline or C("outline"))
        ctx.set_line_width(width)
        ctx.stroke()
    else:
        ctx.fill()


def ellipse(ctx, x, y, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def rrect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def poly(ctx, pts, close=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def smooth(ctx, pts, close=True, tension=0.5):
    """A Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(pts)
    if n < 3:
        poly(ctx, pts, close)
        return
    ctx.move_to(*pts[0])
    last = n if close else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[0]
        p1 = pts[i % n]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else pts[-1]
        k = tension / 3.0 * 2
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 2, p1[1] + (p2[1] - p0[1]) * k / 2)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 2, p2[1] - (p3[1] - p1[1]) * k / 2)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if close:
        ctx.close_path()


def highlight(ctx, x, y, rx, ry, a=0.45, angle=-0.5):
    ellipse(ctx, x, y, rx, ry, angle)
    src(ctx, (1, 1, 1, a))
    ctx.fill()


def shadow(ctx, x, y, rx, ry, a=0.25):
    ellipse(ctx, x, y, rx, ry)
    src(ctx, C("shadow", a))
    ctx.fill()


def eye(ctx, x, y, r, look=(0.0, 0.15), lid=0.0, white=None, pupil=None):
    """A cartoon eye; lid 0 open .. 1 closed."""
    if lid >= 0.95:
        ctx.move_to(x - r, y)
        ctx.curve_to(x - r * 0.4, y + r * 0.5, x + r * 0.4, y + r * 0.5, x + r, y)
        src(ctx, C("outline"))
        ctx.set_line_width(max(2.5, r * 0.25))
        ctx.stroke()
        return
    ellipse(ctx, x, y, r, r * (1.0 - 0.8 * lid))
    fill_stroke(ctx, white or C("white"), width=max(2.5, r * 0.22))
    pr = r * 0.52
    ellipse(ctx, x + look[0] * r * 0.45, y + look[1] * r * 0.45, pr, pr * (1.0 - 0.8 * lid))
    src(ctx, pupil or C("outline"))
    ctx.fill()
    ellipse(ctx, x + look[0] * r * 0.45 - pr * 0.35, y + look[1] * r * 0.45 - pr * 0.4, pr * 0.35, pr * 0.35)
    src(ctx, (1, 1, 1, 0.95))
    ctx.fill()


def star(ctx, x, y, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((x + math.cos(a) * r, y + math.sin(a) * r))
    poly(ctx, pts)


def text(ctx, s, x, y, size, fill=None, outline=None, width=None, bold=True, align="center",
         face="DejaVu Sans", valign="middle"):
    """Outlined label centred (or left/right aligned) at x, its middle at y."""
    ctx.save()
    ctx.select_font_face(face, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, tw, th, xa, _ = ctx.text_extents(s)
    asc, desc = ctx.font_extents()[0:2]
    if align == "center":
        ox = x - xa / 2
    elif align == "right":
        ox = x - xa
    else:
        ox = x
    oy = y + (asc - desc) / 2 if valign == "middle" else y
    ctx.move_to(ox, oy)
    ctx.text_path(s)
    if outline is not False:
        src(ctx, outline or C("outline"))
        ctx.set_line_width(width if width is not None else max(3.0, size * 0.16))
        ctx.stroke_preserve()
    src(ctx, fill or C("white"))
    ctx.fill()
    ctx.restore()
    return xa


def to_rgba(s):
    """Straight (not premultiplied) RGBA bytes of a surface as an H x W x 4 array."""
    s.flush()
    h, w, stride = s.get_height(), s.get_width(), s.get_stride()
    a = np.frombuffer(s.get_data(), np.uint8).reshape(h, stride // 4, 4)[:, :w, :]
    bgra = a.astype(np.float32)
    alpha = bgra[..., 3:4]
    with np.errstate(divide="ignore", invalid="ignore"):
        rgb = np.where(alpha > 0, bgra[..., 2::-1] * 255.0 / np.maximum(alpha, 1), 0)
    out = np.concatenate([np.clip(np.rint(rgb), 0, 255), alpha], axis=2).astype(np.uint8)
    return out


def alpha_bbox(s):
    """Tight box (x, y, w, h) of the non-transparent pixels, or None when empty."""
    s.flush()
    h, w, stride = s.get_height(), s.get_width(), s.get_stride()
    a = np.frombuffer(s.get_data(), np.uint8).reshape(h, stride)[:, 3:w * 4:4]
    ys = np.nonzero(a.max(axis=1) > 2)[0]
    xs = np.nonzero(a.max(axis=0) > 2)[0]
    if len(ys) == 0:
        return None
    return int(xs[0]), int(ys[0]), int(xs[-1] - xs[0] + 1), int(ys[-1] - ys[0] + 1)


def ensure_dir(path):
    d = os.path.dirname(path)
    if d:
        os.makedirs(d, exist_ok=True)


def _deflate_again(png, level):
    """The PNG with its pixel data (the rows as cairo filtered them) deflated again at zlib's
    `level`: the same pixels, decoded faster at a lower level, in a somewhat larger file."""
    out, idat, at = [png[:8]], b"", 8
    while at < len(png):
        size, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + size]
        at += 12 + size
        if kind == b"IDAT":
            idat += body
            continue
        if kind == b"IEND":
            data = zlib.compress(zlib.decompress(idat), level)
            out.append(struct.pack(">I", len(data)) + b"IDAT" + data +
                       struct.pack(">I", zlib.crc32(b"IDAT" + data) & 0xFFFFFFFF))
        out.append(png[at - 12 - size:at])
    return b"".join(out)


def save_png(s, path, level=None):
    """cairo's PNG writer stores no time or text chunks, so the bytes depend on the pixels only.
    `level` deflates the pixel data again at that zlib level (see _deflate_again)."""
    ensure_dir(path)
    tmp = path + ".tmp"
    s.write_to_png(tmp)
    if level is not None:
        with open(tmp, "rb") as f:
            png = _deflate_again(f.read(), level)
        with open(tmp, "wb") as f:
            f.write(png)
    os.replace(tmp, path)


def save_jpg(s, path, quality=90):
    """Baseline JPEG through cjpeg (libjpeg-turbo); the picture is flattened on black first."""
    ensure_dir(path)
    rgba = to_rgba(s)
    a = rgba[..., 3:4].astype(np.float32) / 255.0
    rgb = np.clip(np.rint(rgba[..., :3].astype(np.float32) * a), 0, 255).astype(np.uint8)
    h, w = rgb.shape[:2]
    ppm = b"P6\n%d %d\n255\n" % (w, h) + rgb.tobytes()
    out = subprocess.run(["cjpeg", "-quality", str(quality), "-optimize"], input=ppm,
                         stdout=subprocess.PIPE, check=True).stdout
    with open(path + ".tmp", "wb") as f:
        f.write(out)
    os.replace(path + ".tmp", path)


def from_bytes(w, h, data):
    """Rebuild a surface from bytes produced by surface_bytes (crosses process boundaries)."""
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = s.get_stride()
    buf = s.get_data()
    arr = np.frombuffer(buf, np.uint8)
    arr[:] = np.frombuffer(data, np.uint8)[:stride * h]
    s.mark_dirty()
    return s


def surface_bytes(s):
    s.flush()
    return (s.get_width(), s.get_height(), bytes(s.get_data()))


def rng(seed):
    return np.random.default_rng(seed)
