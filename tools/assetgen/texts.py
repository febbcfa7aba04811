"""Text assets: the ten strings files, the configuration document and the particle description."""
import json
import os
import subprocess

import gfx

# language index order; the English file defines the key set
LANGUAGES = [("en", ""), ("CN", "_CN"), ("TW", "_TW"), ("JP", "_JP"), ("ES", "_ES"),
             ("FR", "_FR"), ("GE", "_GE"), ("IT", "_IT"), ("KR", "_KR"), ("PU", "_PU")]


class AssetError(Exception):
    pass


def _write(path, text):
    gfx.ensure_dir(path)
    with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def table(src_dir, code):
    """The texts of one language by key, as its source holds them."""
    with open(os.path.join(src_dir, code + ".json"), encoding="utf-8") as f:
        return json.load(f)


def localised(code, rel):
    """Where a language's own copy of a picture goes: English's is the shared one, every other
    language's lies in its folder "lang/<code>/", which the game searches first in that language."""
    return rel if code == "en" else "lang/%s/%s" % (code.lower(), rel)


def strings(src_dir, out_dir):
    """One "key"="value"; line per entry, keys in the English file's order. A line break in a value
    is written as backslash n, which the game turns back into a line break."""
    english = table(src_dir, "en")
    keys = list(english)
    written = []
    for code, suffix in LANGUAGES:
        texts = table(src_dir, code)
        missing = [k for k in keys if not texts.get(k)]
        extra = [k for k in texts if k not in english]
        if missing or extra:
            raise AssetError("strings %s: missing %s, unknown %s" % (code, missing, extra))
        lines = []
        for k in keys:
            if "=" in k or '"' in k:
                raise AssetError("strings: key %r may not hold '=' or '\"'" % k)
            v = texts[k].replace("\r\n", "\n").replace("\n", "\\n")
            lines.append('"%s"="%s";' % (k, v))
        rel = "var/i18/Localizable%s.strings" % suffix
        _write(os.path.join(out_dir, rel), "\n".join(lines) + "\n")
        written.append(rel)
    return written


def check_config(doc):
    """Every per-level list covers every level the battle can reach; every type it can draw scores."""
    levels = max(len(doc.get("SCORE", [])), doc.get("MAX_LEVEL", 0))
    if doc.get("MAX_LEVEL", 0) < 1:
        raise AssetError("config: MAX_LEVEL must be at least 1")
    for key in ("MAX_NUM", "MIN_NUM", "COOL_TIME", "SPEED", "RANDOM_TYPE", "MOVE_TYPE"):
        if len(doc.get(key, [])) < levels:
            raise AssetError("config: %s has %d entries for %d levels" % (key, len(doc.get(key, [])), levels))
    for lv in range(levels):
        if not 1 <= doc["MIN_NUM"][lv] <= doc["MAX_NUM"][lv]:
            raise AssetError("config: level %d wave size %d..%d" % (lv, doc["MIN_NUM"][lv], doc["MAX_NUM"][lv]))
        for key in ("RANDOM_TYPE", "MOVE_TYPE"):
            w = doc[key][lv]
            if sum(w) != 100 or w[0] < 1:
                raise AssetError("config: %s[%d] must sum to 100 with a first weight >= 1" % (key, lv))
        if len(doc["RANDOM_TYPE"][lv]) > 5:
            raise AssetError("config: RANDOM_TYPE[%d] names a monster type above 4" % lv)
    types = max(len(w) for w in doc["RANDOM_TYPE"])
    if len(doc.get("MONSTER_SCORE_LIST", [])) < types:
        raise AssetError("config: MONSTER_SCORE_LIST lacks scores for %d types" % types)
    if sorted(doc["SCORE"]) != doc["SCORE"]:
        raise AssetError("config: SCORE thresholds must rise")
    kinds = {a.get("type") for a in doc.get("AchievementConfig", [])}
    if not {0, 1, 2} <= kinds:
        raise AssetError("config: achievements must cover the types 0, 1 and 2")
    gids = [a["gid"] for a in doc["AchievementConfig"]]
    if len(set(gids)) != len(gids):
        raise AssetError("config: achievement ids repeat")


def config(src_path, out_dir, datafile_tool=None):
    """gameConfig.json in the clear and, through the data-file tool, config.bin."""
    with open(src_path, encoding="utf-8") as f:
        doc = json.load(f)
    check_config(doc)
    plain = os.path.join(out_dir, "gameConfig.json")
    _write(plain, json.dumps(doc, ensure_ascii=False, indent=2) + "\n")
    out = ["gameConfig.json"]
    if datafile_tool:
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        subprocess.run([datafile_tool, "encrypt", plain, os.path.join(out_dir, "config.bin")],
                       check=True, env=env, stdout=subprocess.DEVNULL)
        out.append("config.bin")
    return out


def _plist_value(k, v, integers):
    if isinstance(v, str):
        return "<string>%s</string>" % v
    if k in integers:
        return "<integer>%d</integer>" % v
    return "<real>%s</real>" % repr(float(v))


def glow(size=64):
    s, ctx = gfx.surface(size, size)
    c = size / 2
    gfx.ellipse(ctx, c, c, c, c)
    ctx.set_source(gfx.rgrad(c, c, 0, c, [(0, (1, 1, 1, 1)), (0.25, (1, 1, 1, 0.8)),
                                          (0.6, (1, 1, 1, 0.25)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    return s


def particle(src_path, out_dir):
    with open(src_path, encoding="utf-8") as f:
        desc = json.load(f)
    keys = dict(desc["keys"])
    keys["textureFileName"] = desc["texture"]
    integers = set(desc.get("integers", []))
    body = "".join("\t<key>%s</key>\n\t%s\n" % (k, _plist_value(k, keys[k], integers)) for k in sorted(keys))
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n' + body + '</dict>\n</plist>\n')
    rel = desc["file"]
    _write(os.path.join(out_dir, rel), text)
    tex_rel = os.path.join(os.path.dirname(rel), desc["texture"])
    tex = glow()
    gfx.save_png(tex, os.path.join(out_dir, tex_rel))
    return [(tex_rel, tex)]



def scene_files(src_dir, out_dir):
    """Scene files are authored as JSON in assets/ccbi/NAME.json and shipped as ccbi/NAME.ccbi,
    checked to parse first."""
    out = []
    if not os.path.isdir(src_dir):
        return out
    for f in sorted(os.listdir(src_dir)):
        stem, ext = os.path.splitext(f)
        if ext not in (".json", ".ccbi"):
            continue
        with open(os.path.join(src_dir, f), encoding="utf-8") as fh:
            text = fh.read()
        try:
            json.loads(text)
        except ValueError as e:
            raise AssetError("scene file %s: %s" % (f, e))
        rel = "ccbi/%s.ccbi" % stem
        _write(os.path.join(out_dir, rel), text)
        out.append(rel)
    return out
