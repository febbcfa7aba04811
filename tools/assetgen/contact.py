"""The contact sheet: every generated picture and every sheet frame, read back from the output tree
(so it also shows what the plists really describe), each with its name."""
import os
import re
import subprocess
import xml.etree.ElementTree as ET

import cairo
import numpy as np

import gfx

CELL = 150
LABEL = 14


def _jpeg(path):
    ppm = subprocess.run(["djpeg", "-ppm", path], stdout=subprocess.PIPE, check=True).stdout
    parts = ppm.split(maxsplit=4)
    w, h = int(parts[1]), int(parts[2])
    rgb = np.frombuffer(parts[4], np.uint8)[:w * h * 3].reshape(h, w, 3)
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = s.get_stride()
    a = np.frombuffer(s.get_data(), np.uint8).reshape(h, stride // 4, 4)
    a[:, :w, 0] = rgb[..., 2]
    a[:, :w, 1] = rgb[..., 1]
    a[:, :w, 2] = rgb[..., 0]
    a[:, :w, 3] = 255
    s.mark_dirty()
    return s


def _nums(text):
    return [int(float(v)) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def _plist_frames(path):
    root = ET.parse(path).getroot()[0]
    items = list(root)
    top = {items[i].text: items[i + 1] for i in range(0, len(items), 2)}
    if "frames" not in top:
        return None
    meta = top["metadata"]
    mi = list(meta)
    tex = {mi[i].text: mi[i + 1] for i in range(0, len(mi), 2)}["textureFileName"].text
    fr = list(top["frames"])
    out = []
    for i in range(0, len(fr), 2):
        d = list(fr[i + 1])
        props = {d[j].text: d[j + 1] for j in range(0, len(d), 2)}
        out.append((fr[i].text, _nums(props["frame"].text), _nums(props["sourceColorRect"].text),
                    _nums(props["sourceSize"].text)))
    return os.path.join(os.path.dirname(path), tex), out


def _natural(name):
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", name)]


def collect(root):
    pictures, frames = [], []
    for d, _, files in sorted(os.walk(root)):
        for f in sorted(files):
            p = os.path.join(d, f)
            rel = os.path.relpath(p, root)
            if f.endswith(".plist"):
                r = _plist_frames(p)
                if r:
                    tex_path, fr = r
                    tex = cairo.ImageSurface.create_from_png(tex_path)
                    for name, (x, y, w, h), (sx, sy, _, _), (W, H) in sorted(fr, key=lambda t: _natural(t[0])):
                        s, ctx = gfx.surface(W, H)
                        ctx.rectangle(sx, sy, w, h)
                        ctx.clip()
                        ctx.set_source_surface(tex, sx - x, sy - y)
                        ctx.paint()
                        frames.append((rel + ": " + name, s))
            elif f.endswith(".png") and not f.startswith("contact"):
                pictures.append((rel, cairo.ImageSurface.create_from_png(p)))
            elif f.endswith(".jpg"):
                pictures.append((rel, _jpeg(p)))
    return pictures + frames


def write(root, out_path):
    items = collect(root)
    cols = 14
    rows = (len(items) + cols - 1) // cols
    S, ctx = gfx.surface(cols * CELL, rows * (CELL + LABEL))
    ctx.set_source_rgb(0.36, 0.5, 0.44)
    ctx.paint()
    for i, (name, s) in enumerate(items):
        x, y = (i % cols) * CELL, (i // cols) * (CELL + LABEL)
        ctx.save()
        ctx.rectangle(x + 1, y + 1, CELL - 2, CELL - 2)
        ctx.set_source_rgb(0.42 + 0.06 * ((i + i // cols) % 2), 0.56, 0.5)
        ctx.fill()
        k = min(1.0, (CELL - 6) / max(s.get_width(), s.get_height()))
        ctx.translate(x + (CELL - s.get_width() * k) / 2, y + (CELL - s.get_height() * k) / 2)
        ctx.scale(k, k)
        ctx.set_source_surface(s, 0, 0)
        ctx.paint()
        ctx.restore()
        label = name.split(": ")[-1] if ": " in name else name
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(10)
        ctx.move_to(x + 3, y + CELL + 10)
        ctx.set_source_rgb(1, 1, 1)
        ctx.show_text(label[-26:])
    gfx.save_png(S, out_path)
    return len(items)
