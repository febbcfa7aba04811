#!/usr/bin/env python3
"""Start-up times of `glyphfall-play --headless --frames 1`, interleaved between launchers.

    bench/startup.py [--runs N] [--cold-shader-cache] NAME=LAUNCHER [NAME=LAUNCHER ...] [-- EXTRA LAUNCHER ARGS]

Each run starts from a copy of one save folder made by a first, untimed run. Mesa keeps compiled
shaders in an on-disk cache (~/.cache/mesa_shader_cache) that later runs read; --cold-shader-cache
gives each run an empty one, as on a fresh machine. Milliseconds from
the spawn to each log line's arrival, and to the first frame's pixels coming back from the GL
(a preloaded probe, bench/startup_probe.c, reports it), which is before the screenshot's encoding.
"""
import os, shutil, statistics, subprocess, sys, tempfile, time

MARKS = [("view", "HOST: offscreen view"), ("config", "CONFIG:"), ("home", "HomeView::onNodeLoaded"),
         ("frame", "PROBE: pixels read back"), ("shot", "HOST: wrote"), ("exit", None)]


def build_probe(folder):
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "startup_probe.c")
    out = os.path.join(folder, "startup_probe.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", out, src, "-ldl"], check=True)
    return out


def run(launcher, args, save, shots, probe, shader_cache=None):
    env = dict(os.environ, LD_PRELOAD=probe)
    if shader_cache:
        shutil.rmtree(shader_cache, ignore_errors=True)
        os.makedirs(shader_cache)
        env["MESA_SHADER_CACHE_DIR"] = shader_cache
    start = time.monotonic()
    p = subprocess.Popen([launcher, "--headless", "--frames", "1", "--save-dir", save, "--screenshots", shots] + args,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True)
    seen = {}
    for line in p.stdout:
        now = (time.monotonic() - start) * 1000
        for name, prefix in MARKS:
            if prefix and line.startswith(prefix) and name not in seen:
                if name == "frame":
                    now = int(line.split()[-1]) / 1e6 - start * 1000
                seen[name] = now
    p.wait()
    seen["exit"] = (time.monotonic() - start) * 1000
    if p.returncode != 0:
        sys.exit(f"{launcher} failed with exit code {p.returncode}")
    return seen


def main():
    argv = sys.argv[1:]
    runs = 10
    cold = False
    while argv[:1] in (["--runs"], ["--cold-shader-cache"]):
        if argv[0] == "--runs":
            runs, argv = int(argv[1]), argv[2:]
        else:
            cold, argv = True, argv[1:]
    extra = []
    if "--" in argv:
        at = argv.index("--")
        argv, extra = argv[:at], argv[at + 1:]
    variants = [a.split("=", 1) for a in argv]
    if not variants or any(len(v) != 2 for v in variants):
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as tmp:
        probe = build_probe(tmp)
        template = os.path.join(tmp, "save")
        run(variants[0][1], extra, template, os.path.join(tmp, "shots"), probe)
        results = {name: [] for name, _ in variants}
        for i in range(runs):
            for name, launcher in variants:
                save = os.path.join(tmp, "run")
                shutil.rmtree(save, ignore_errors=True)
                shutil.copytree(template, save)
                cache = os.path.join(tmp, "shader-cache") if cold else None
                results[name].append(run(launcher, extra, save, os.path.join(tmp, "shots"), probe, cache))
    print(f"{runs} runs each, interleaved, Mesa's shader cache {'empty at each run' if cold else 'as it is'};"
          " load average before/after: see uptime")
    print("%-12s" % "" + "".join("%18s" % m for m, _ in MARKS))
    for name, rows in results.items():
        cells = []
        for m, _ in MARKS:
            vals = sorted(r[m] for r in rows if m in r)
            cells.append("%4.0f (%4.0f-%4.0f)" % (statistics.median(vals), vals[0], vals[-1]) if vals else "-")
        print("%-12s" % name + "".join("%18s" % c for c in cells))


if __name__ == "__main__":
    main()
