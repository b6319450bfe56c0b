#!/usr/bin/env python3
"""One spelling for each header.

The API the program sees (platform/include) is included in angle brackets by its
path from that folder: <windows.h>, <afxwin.h>, <api/gdi.h>. Every other header of
the project is included in quotes by its path from the repository root:
"platform/host/Device.h", "app/PresetList.h", "tests/support/Golden.h". So a header
reads the same wherever it is included, and a file's includes say where each lives.

Without arguments, lists every include spelled otherwise and exits 1 if there is
one. With --fix, rewrites them in place (after a merge brings in new files).
The program's own folders include nothing of the platform but its API.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
API = os.path.join(ROOT, "platform", "include")
PROGRAM = ["app", "timer", "ui", "dialogs"]
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^(\s*#\s*include\s*)([<"])([^>"]+)[>"](.*)$')


def sources():
    for base, dirs, files in os.walk(ROOT):
        # The build folders .gitignore names (build/, build-*/ such as bench/run.sh's) hold generated sources.
        dirs[:] = sorted(d for d in dirs if d != "build" and not d.startswith(("build-", ".")))
        for name in sorted(files):
            if name.endswith(SUFFIXES):
                yield os.path.join(base, name)


def spelling(path):
    """The one spelling of the project header at path."""
    if os.path.commonpath([path, API]) == API:
        return "<" + os.path.relpath(path, API) + ">"
    return '"' + os.path.relpath(path, ROOT) + '"'


def in_program(path):
    return os.path.relpath(path, ROOT).split(os.sep)[0] in PROGRAM


def in_platform(path):
    inside = os.path.relpath(path, ROOT).split(os.sep)
    return inside[0] == "platform" and inside[1] != "include"


def resolve(including, bracket, name):
    """The project header an include names, or None for a system header."""
    here = os.path.dirname(including)
    places = [here, ROOT, os.path.join(ROOT, "platform"), API] if bracket == '"' else [API, ROOT]
    for place in places:
        candidate = os.path.normpath(os.path.join(place, name))
        if os.path.isfile(candidate) and os.path.commonpath([candidate, ROOT]) == ROOT:
            return candidate
    return None


def main():
    fix = "--fix" in sys.argv[1:]
    wrong = 0
    unknown = 0
    for path in sources():
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        changed = False
        for i, line in enumerate(lines):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(path, m.group(2), m.group(3))
            if target is None:
                if m.group(2) == '"':
                    print(f"{os.path.relpath(path, ROOT)}:{i + 1}: {m.group(3)} is no header of the project "
                          "by any spelling: give its path from the root")
                    unknown += 1
                continue
            if in_program(path) and in_platform(target):
                print(f"{os.path.relpath(path, ROOT)}:{i + 1}: the program includes only the platform's API")
                unknown += 1
                continue
            want = spelling(target)
            have = m.group(2) + m.group(3) + ('"' if m.group(2) == '"' else ">")
            if have != want:
                wrong += 1
                if fix:
                    lines[i] = m.group(1) + want + m.group(4)
                    changed = True
                else:
                    print(f"{os.path.relpath(path, ROOT)}:{i + 1}: {have} is spelled {want}")
        if changed:
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
    if fix:
        print(f"{wrong} includes rewritten")
    elif wrong:
        print(f"{wrong} includes spelled otherwise; scripts/check-includes.py --fix rewrites them")
    return 1 if unknown or (wrong and not fix) else 0


if __name__ == "__main__":
    sys.exit(main())
