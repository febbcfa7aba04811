#!/usr/bin/env python3
"""Splits callgrind dumps (--separate-threads=yes) of bench_render_bunnymark --callgrind.

  callgrind_split.py FRAMES DUMP-OF-THREAD-1 [DUMPS-OF-OTHER-THREADS...] [--top N] [--draw-entry FN]

Prints, per frame: the main thread's instructions, split into the driver's (every call from code
outside the GL driver into it, inclusive: Mesa, LLVM's JIT code, glvnd, EGL, X11 transport) and
the rest (the program's own code and what it calls outside the driver); the draw calls the driver
saw; the other threads' total (the rasteriser's, if their dumps cover exactly the same frames); with
--top N the N functions of most instructions of their own.
"""
import re
import sys

DRIVER = re.compile(
    r"(libGLESv2|libGLdispatch|libGLX|libGL\.so|libEGL|libgallium|_dri\.so|libglapi|libLLVM|libdrm|"
    r"libxcb|libX11|libXext|libxshmfence|libwayland|libgbm|libexpat|libzstd|^\?\?\?$)"
)
# The driver's per-draw entry. Debian 12's Mesa 22.3.6 ships swrast_dri.so without symbols: this is
# the function its frames of one draw call reach exactly once a frame (llvmpipe's draw_vbo, from
# the call chain of the vertex pipeline). Another Mesa build needs its own (--draw-entry NAME).
DRAW_ENTRY = "0x00000000005df6c0"


def parse(path):
    names = {"ob": {}, "fn": {}}
    kind_of = {"ob": "ob", "cob": "ob", "fn": "fn", "cfn": "fn"}
    ob = cob = fn = cfn = None
    total = 0
    driver = 0
    self_cost = {}
    pending_call = None  # (caller object, callee object, callee function)
    for line in open(path, errors="replace"):
        line = line.rstrip("\n")
        if not line:
            continue
        m = re.match(r"^(ob|cob|fn|cfn)=(?:\((\d+)\))?\s*(.*)$", line)
        if m:
            key, ident, name = m.groups()
            table = names[kind_of[key]]
            if ident is not None:
                if name:
                    table[ident] = name
                name = table.get(ident, name)
            if key == "ob":
                ob = name
                cob = None
            elif key == "cob":
                cob = name
            elif key == "fn":
                fn = name
                cfn = None
            else:
                cfn = name
            continue
        if line.startswith("calls="):
            pending_call = (ob, cob if cob is not None else ob, cfn)
            continue
        if line[0] in "0123456789+-*":
            parts = line.split()
            cost = int(parts[1]) if len(parts) > 1 else 0
            if pending_call:
                caller, callee, callee_fn = pending_call
                if not DRIVER.search(caller or "") and DRIVER.search(callee or ""):
                    driver += cost
                pending_call = None
                cob = None
                cfn = None
            else:
                total += cost
                key = (fn, ob)
                self_cost[key] = self_cost.get(key, 0) + cost
            continue
        if line.startswith(("fl=", "fi=", "fe=", "cfi=", "cfl=")):
            continue
    return total, driver, self_cost


def parse_calls(path, entry):
    """Number of calls into the driver's draw entry (the count on each calls= line)."""
    names = {}
    cfn = None
    n = 0
    for line in open(path, errors="replace"):
        m = re.match(r"^cfn=(?:\((\d+)\))?\s*(.*)$", line.rstrip("\n"))
        if m:
            ident, name = m.groups()
            if ident is not None and name:
                names[ident] = name
            cfn = names.get(ident, name) if ident is not None else name
            continue
        m = re.match(r"^fn=\((\d+)\)\s+(.+)$", line.rstrip("\n"))
        if m:
            names[m.group(1)] = m.group(2)
        if line.startswith("calls=") and cfn == entry:
            n += int(line.split("=")[1].split()[0])
    return n


def main():
    frames = int(sys.argv[1])
    main_dump = sys.argv[2]
    total, driver, self_cost = parse(main_dump)
    entry = sys.argv[sys.argv.index("--draw-entry") + 1] if "--draw-entry" in sys.argv else DRAW_ENTRY
    draws = parse_calls(main_dump, entry)
    opts = {i + 1 for i, a in enumerate(sys.argv) if a in ("--top", "--draw-entry")}
    others = sum(parse(p)[0] for i, p in enumerate(sys.argv[3:], 3) if not p.startswith("--") and i not in opts)
    m = 1e6 * frames
    print(
        f"main thread {total / m:.2f} M/frame: driver {driver / m:.2f} M, own {(total - driver) / m:.2f} M; "
        f"draw calls {draws / frames:g}/frame; other threads {others / m:.2f} M/frame"
    )
    top = int(sys.argv[sys.argv.index("--top") + 1]) if "--top" in sys.argv else 0
    for (fn, ob), cost in sorted(self_cost.items(), key=lambda kv: -kv[1])[:top]:
        print(f"{cost / m:8.3f} M  {fn}  [{(ob or '').rsplit('/', 1)[-1]}]")


if __name__ == "__main__":
    main()
