#!/usr/bin/env python3
"""Refuses code that reaches up the layers of src/ (src/layers.txt).

  check-layers.py [--build DIR]

Every #include "x/..." in src/ must name the file's own layer or one below it. With --build, the static
library of each layer is also read with nm: a symbol it needs that only a layer above it (or beside it)
defines is a call upwards, even when no include shows it (a declaration written by hand). Exit 1 on any
finding, each printed as file: what.
"""

import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"


def read_layers():
    """The layer list: name -> the layers it uses directly, in file order (bottom first)."""
    layers = {}
    for line in (SRC / "layers.txt").read_text().splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        for below in words[1:]:
            if below not in layers:
                sys.exit(f"layers.txt: {words[0]} uses {below}, which is not listed above it")
        layers[words[0]] = words[1:]
    return layers


def reachable(layers):
    """Each layer with every layer below it, itself included."""
    closure = {}
    for name, direct in layers.items():
        seen = {name}
        for below in direct:
            seen |= closure[below]
        closure[name] = seen
    return closure


def layer_of(relative, layers):
    """The layer a path under src/ belongs to: a single-file layer first, else the deepest folder listed."""
    text = relative.as_posix()
    if text in layers:
        return text
    parts = relative.parent.parts
    for depth in range(len(parts), 0, -1):
        folder = "/".join(parts[:depth])
        if folder in layers:
            return folder
    return None


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def check_includes(layers, closure):
    findings = []
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(SRC)
        own = layer_of(relative, layers)
        if own is None:
            findings.append(f"src/{relative}: in no layer of src/layers.txt")
            continue
        for included in INCLUDE.findall(path.read_text(errors="replace")):
            target = layer_of(pathlib.PurePosixPath(included), layers)
            if target is None:
                if not (path.parent / included).exists():
                    findings.append(f"src/{relative}: includes \"{included}\", which is in no layer")
                continue
            if target not in closure[own]:
                findings.append(f"src/{relative}: {own} includes \"{included}\" from {target}, not below it")
    return findings


def symbols(library):
    """(defined, undefined) C++ symbol names of a static library."""
    out = subprocess.run(["nm", "-C", "--format=posix", str(library)], capture_output=True, text=True,
                         check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        line = line.rstrip()
        if not line or line.endswith(":"):
            continue  # an archive member's header
        # posix format: name type [value size]; the name may hold spaces, the type is one letter.
        match = re.match(r"^(.*) ([A-Za-z])(?: [0-9a-f]+){0,2}$", line)
        if not match:
            continue
        name, kind = match.groups()
        if kind == "U":
            undefined.add(name)
        elif kind not in ("w", "v"):
            defined.add(name)
    return defined, undefined


def check_symbols(layers, closure, build):
    findings = []
    libraries = {}
    for name in layers:
        if name.endswith(".cpp"):
            continue
        found = list(build.rglob(f"libtessarine_{name.replace('platform/', '')}.a"))
        if found:
            libraries[name] = symbols(found[0])
    if "base" not in libraries:
        return [f"{build}: no layer libraries found (build first)"]
    for name, (_, undefined) in libraries.items():
        allowed = set()
        for below in closure[name]:
            if below in libraries:
                allowed |= libraries[below][0]
        for symbol in sorted(undefined - allowed):
            owners = [other for other, (defined, _) in libraries.items() if symbol in defined]
            if owners:
                findings.append(f"{name}: needs {symbol}, defined only in {', '.join(owners)}")
    return findings


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=pathlib.Path, help="a build folder whose layer libraries to read")
    args = parser.parse_args()
    layers = read_layers()
    closure = reachable(layers)
    findings = check_includes(layers, closure)
    if args.build:
        findings += check_symbols(layers, closure, args.build)
    for finding in findings:
        print(finding)
    if findings:
        print(f"layers: {len(findings)} upward reference(s)", file=sys.stderr)
        return 1
    print("layers: every include and symbol stays within its layer or below")
    return 0


if __name__ == "__main__":
    sys.exit(main())
