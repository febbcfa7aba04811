#!/usr/bin/env python3
"""Fails on an include that crosses a boundary the build does not declare.

The rules come from the build (module_rules.txt, written when CMake configures): one line per
library or suite, "folder: dependency dependency ...". A file may include headers of its own folder
and of every folder its library reaches through the declared dependencies ("engine" stands for every
engine folder). Rules are by folder, so new files are covered as they arrive.

Usage: check_includes.py --rules BUILD/module_rules.txt [SOURCE_ROOT]
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")


def read_rules(path):
    rules = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if ":" not in line:
                continue
            folder, deps = line.split(":", 1)
            rules.setdefault(folder.strip(), set()).update(deps.split())
    return rules


def expand(token, rules, engine_folders):
    """The folders a dependency brings: itself and what it declares, transitively."""
    seen, todo = set(), [token]
    while todo:
        t = todo.pop()
        if t in seen:
            continue
        seen.add(t)
        if t == "engine":
            todo.extend(engine_folders)
        elif t != "support":  # the test helpers' own needs do not pass to the suites
            todo.extend(rules.get(t, ()))
    seen.discard("engine")
    return seen


def folder_of(rel, game_folders):
    """The rule that governs a file: engine/core, game (for Classes/game), tests/Classes/ui, ..."""
    parts = rel.split("/")
    if parts[0] == "engine" and len(parts) > 2:
        return "engine/" + parts[1]
    if parts[0] == "Classes" and len(parts) > 2:
        return parts[1]
    if parts[0] == "tests" and len(parts) > 2:
        if parts[1] == "support":
            return "support"
        if parts[1] in ("Classes", "engine", "tools") and len(parts) > 3:
            return "/".join(parts[:3])
        return "/".join(parts[:2])
    return None


def target_of(include, game_folders):
    """The folder an include reaches, or None for a file of no folder (local, generated)."""
    parts = include.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "engine":
        return "engine/" + parts[1] if len(parts) > 2 else None
    if parts[0] in game_folders or parts[0] in ("support", "tests"):
        return parts[0]
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rules", required=True)
    ap.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    rules = read_rules(args.rules)
    engine_folders = sorted(f for f in rules if f.startswith("engine/"))
    game_folders = {f for f in rules if "/" not in f and f not in ("support",)}

    failures = 0
    for area in ("engine", "Classes", "tests"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, area)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                folder = folder_of(rel, game_folders)
                if folder is None:
                    continue
                # A suite folder without a rule of its own takes its parent's (tests/tools/<tool>).
                while folder not in rules and folder.startswith("tests/") and folder.count("/") > 1:
                    folder = folder.rsplit("/", 1)[0]
                if folder not in rules:
                    print(f"{rel}: folder {folder} has no rule in the build (declare its library)")
                    failures += 1
                    continue
                allowed = {folder} | set().union(*(expand(d, rules, engine_folders) for d in rules[folder]))
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = target_of(m.group(1), game_folders)
                        if target is None or target in allowed or target == "tests" and "tests" in allowed:
                            continue
                        declared = " ".join(sorted(rules[folder])) or "nothing"
                        print(f'{rel}:{number}: includes "{m.group(1)}" ({target}), but the rule '
                              f'"{folder}: {declared}" does not reach {target}')
                        failures += 1
    if failures:
        print(f"{failures} include(s) cross an undeclared boundary; declare the dependency in the "
              "folder's CMakeLists.txt (if the graph in CONVENTIONS.md allows it) or move the code.")
        return 1
    print("includes: every include stays within the declared dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main())
