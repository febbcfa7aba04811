#!/usr/bin/python3
"""Generates every game asset into one resource folder.

    gen.py --src assets --out build/dev/resources [--templates T.json | --template-tool gf-gesture-sheet]
           [--datafile-tool gf-datafile] [--contact-sheet PATH] [--stamp PATH] [-j N]

The output depends only on the sources, the generator and the system's font: no clock, no random
seed that is not fixed here. Jobs run in parallel, each writing its own files."""
import argparse
import multiprocessing
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import audio  # noqa: E402
import font  # noqa: E402
import fx  # noqa: E402
import gfx  # noqa: E402
import monsters  # noqa: E402
import npc  # noqa: E402
import scenes  # noqa: E402
import shapes  # noqa: E402
import sheet  # noqa: E402
import texts  # noqa: E402
import ui  # noqa: E402

ARGS = None


def _init(args):
    global ARGS
    ARGS = args
    gfx.load_palette(os.path.join(args.src, "palette.json"))


def _series(mtype, first=None, last=None):
    fr = monsters.frames(mtype)
    return [f for i, f in enumerate(fr, 1) if (first is None or i >= first) and (last is None or i <= last)]


def _sheet(plist, frames, png_level=None):
    sheet.write(frames, ARGS.out, plist, plist[:-len(".plist")] + ".png", png_level)
    return plist


def job(name):
    a = ARGS
    if name == "monster1":
        return _sheet("ui/monster1.plist", _series(0) + _series(1) + _series(2))
    if name == "monster2":
        return _sheet("ui/monster2.plist", _series(3, 1, 18))
    if name == "monster2_1":
        return _sheet("ui/monster2_1.plist", _series(3, 19))
    if name == "monster3":
        return _sheet("ui/monster3.plist", _series(4, 1, 18))
    if name == "monster3_1":
        return _sheet("ui/monster3_1.plist", _series(4, 19))
    if name == "npc":
        # Scene files name their buttons as sprite frames. The game loads exactly its eight sheets
        # at start, so the buttons ride in this one, named by their file paths ("ui/btn_play.png").
        # The home screen's sheet is decoded before the first frame: deflated at zlib's level 1
        # (a third faster to decode, 16 % larger).
        return _sheet("ui/npc.plist", npc.frames() + ui.buttons(), png_level=1)
    if name == "shape":
        return _sheet("ui/shape.plist", shapes.frames(a.templates))
    if name == "tx":
        return _sheet("ui/tx.plist", fx.frames())
    if name == "ui":
        for rel, s in ui.files():
            gfx.save_png(s, os.path.join(a.out, rel))
        return name
    if name == "gamebg":
        gfx.save_png(scenes.gamebg1(), os.path.join(a.out, "ui/gamebg1.png"))
        gfx.save_png(scenes.gamebg2(), os.path.join(a.out, "ui/gamebg2.png"))
        return name
    if name == "bg1":
        gfx.save_jpg(scenes.bg1(), os.path.join(a.out, "ui/bg1.jpg"))
        return name
    if name.startswith("tuto:"):
        code = name[len("tuto:"):]
        page = scenes.tuto(a.templates, texts.table(os.path.join(a.src, "strings"), code), code)
        gfx.save_jpg(page, os.path.join(a.out, texts.localised(code, "ui/tuto.jpg")))
        return name
    if name == "font":
        font.write(a.out)
        return name
    if name == "particle":
        texts.particle(os.path.join(a.src, "particles/TouchEffect.json"), a.out)
        return name
    if name == "strings":
        texts.strings(os.path.join(a.src, "strings"), a.out)
        return name
    if name == "config":
        texts.config(os.path.join(a.src, "config/gameConfig.json"), a.out, a.datafile_tool)
        return name
    if name == "scenefiles":
        texts.scene_files(os.path.join(a.src, "ccbi"), a.out)
        return name
    if name.startswith("sound:"):
        audio.make(name[len("sound:"):], a.out)
        return name
    raise KeyError(name)


# slow jobs first, so the pool's tail is short
JOBS = (["sound:BGM01.mp3", "tx", "monster3_1", "monster2_1", "monster3", "monster2", "bg1"]
        + ["tuto:" + code for code, _ in texts.LANGUAGES]
        + ["monster1", "gamebg", "ui", "npc", "shape", "font", "particle", "strings", "config", "scenefiles"]
        + ["sound:" + n for n, _, _ in audio.SOUNDS if n != "BGM01.mp3"])


def _templates(args, tmp):
    if args.templates or not args.template_tool:
        return args.templates
    path = os.path.join(tmp, "templates.json")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([args.template_tool, "--export-json", path], check=True, env=env, stdout=subprocess.DEVNULL)
    return path


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--src", required=True, help="the authored asset sources (assets/)")
    p.add_argument("--out", required=True, help="the resource folder to fill")
    p.add_argument("--templates", help="template strokes as JSON (what gf-gesture-sheet --export-json writes)")
    p.add_argument("--template-tool", help="gf-gesture-sheet, run to export the template strokes")
    p.add_argument("--datafile-tool", help="gf-datafile, run to encrypt config.bin")
    p.add_argument("--contact-sheet", help="also write one PNG of every picture and frame here")
    p.add_argument("--only", action="append", help="run only these jobs (repeatable)")
    p.add_argument("--stamp", help="touch this file when everything is written")
    p.add_argument("-j", "--jobs", type=int, default=min(8, os.cpu_count() or 1))
    args = p.parse_args(argv)
    args.src = os.path.abspath(args.src)
    args.out = os.path.abspath(args.out)
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as tmp:
        args.templates = _templates(args, tmp)
        if not args.templates:
            print("assetgen: no template strokes given; shape icons are numbered placeholders", file=sys.stderr)
        jobs = args.only or JOBS
        os.makedirs(args.out, exist_ok=True)
        if args.jobs > 1:
            ctx = multiprocessing.get_context("fork")
            with ctx.Pool(args.jobs, initializer=_init, initargs=(args,)) as pool:
                list(pool.imap_unordered(job, jobs))
        else:
            _init(args)
            for j in jobs:
                job(j)
    if args.contact_sheet:
        _init(args)
        import contact
        n = contact.write(args.out, os.path.abspath(args.contact_sheet))
        print("assetgen: contact sheet of %d pictures and frames: %s" % (n, args.contact_sheet))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("")
    print("assetgen: %d jobs into %s in %.1f s" % (len(jobs), args.out, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (texts.AssetError, subprocess.CalledProcessError, OSError) as e:
        print("assetgen: %s" % e, file=sys.stderr)
        sys.exit(1)
