#!/usr/bin/env python3
"""Fails when a file of the program includes a file of a higher layer.

The layers, lowest first: quenda_platform (platform/), quenda_logic (every file
that decides something, Qt Core only), quenda_forms (windows, Qt Widgets) and the
executable (main.cpp). Which file belongs to which layer is read from the
target_sources() lists of the CMakeLists.txt files, so the check follows the build.
Besides the project's own headers, the layers below the windows may not include a
Qt Gui or Qt Widgets header, and platform/ includes nothing of the program's.
Run from anywhere; prints each offending line and exits 1, else exits 0.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RANK = {"quenda_platform": 0, "quenda_platform_fake": 0, "quenda_logic": 1, "quenda_forms": 2}
EXECUTABLE_RANK = 3
PRODUCT_FOLDERS = ("core", "reception", "actions", "editor", "settings", "forms", "platform")
QT_INCLUDE_CANDIDATES = ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6")


def source_lists():
    """Yields (target, folder, file names) for each target_sources/add_library list."""
    block = re.compile(r"(target_sources|add_library)\(\s*(\w+)([^)]*)\)", re.S)
    for folder in ("",) + PRODUCT_FOLDERS:
        path = os.path.join(ROOT, folder, "CMakeLists.txt")
        if not os.path.exists(path):
            continue
        text = re.sub(r"#[^\n]*", "", open(path, encoding="utf-8").read())
        for _, target, body in block.findall(text):
            names = [w for w in body.split() if re.search(r"\.(h|cpp)$", w)]
            yield target, folder, names


def layer_of_files():
    layers = {"main.cpp": EXECUTABLE_RANK}
    for target, folder, names in source_lists():
        if target not in RANK:
            continue
        for name in names:
            layers[os.path.normpath(os.path.join(folder, name))] = RANK[target]
    return layers


def qt_module_headers(module):
    for base in QT_INCLUDE_CANDIDATES:
        folder = os.path.join(base, module)
        if os.path.isdir(folder):
            return set(os.listdir(folder))
    return set()


def tracked_sources():
    out = subprocess.run(["git", "-C", ROOT, "ls-files", "*.cpp", "*.h"],
                         capture_output=True, text=True, check=True).stdout
    return [p for p in out.split() if p == "main.cpp" or p.split("/")[0] in PRODUCT_FOLDERS]


def main():
    layers = layer_of_files()
    core = qt_module_headers("QtCore")
    widget_headers = (qt_module_headers("QtGui") | qt_module_headers("QtWidgets")) - core
    include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
    faults = []
    for path in tracked_sources():
        rank = layers.get(path)
        if rank is None:
            faults.append(f"{path}: in no target's source list")
            continue
        for number, line in enumerate(open(os.path.join(ROOT, path), encoding="utf-8"), 1):
            m = include.match(line)
            if not m:
                continue
            kind, name = m.groups()
            where = f"{path}:{number}: {line.strip()}"
            if kind == '"':
                target = layers.get(os.path.normpath(name))
                if path.startswith("platform/") and not name.startswith("platform/"):
                    faults.append(f"{where}  (platform/ includes nothing of the program's)")
                elif target is not None and target > rank:
                    faults.append(f"{where}  (a higher layer)")
            elif rank < RANK["quenda_forms"]:
                module = name.split("/")[0]
                if module in ("QtGui", "QtWidgets") or name in widget_headers:
                    faults.append(f"{where}  (a Qt Gui or Widgets header below the windows)")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
