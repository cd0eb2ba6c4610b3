#!/usr/bin/env python3
"""The Debian package of a build (`cpack -G DEB`), as Debian would take it.

    packaging_test.py lintian BUILD_DIR
        packs BUILD_DIR and fails on any tag of `lintian --pedantic` (errors,
        warnings, information, pedantic and experimental alike)
    packaging_test.py reproducible SOURCE_DIR BUILD_DIR
        builds the programs again from SOURCE_DIR in a fresh folder at another
        path, packs both, and fails unless the two packages are the same bytes

Exits 77 (skipped) where dpkg-shlibdeps, which cpack's Debian generator needs,
or lintian is not installed.
"""
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

SKIP = 77

# Tags that may stand, each with the reason; none. A tag that is plainly wrong
# for this package goes in packaging/lintian-overrides, its reason beside it.
ALLOWED_TAGS = set()


def need(*commands):
    missing = [c for c in commands if shutil.which(c) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed", flush=True)
        sys.exit(SKIP)


def run(argv, **kwargs):
    done = subprocess.run(argv, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        sys.exit(f"{' '.join(argv)} failed ({done.returncode}):\n{done.stdout}\n{done.stderr}")
    return done.stdout


def pack(build_dir, out_dir):
    """The package of build_dir, made in out_dir; its path."""
    cpack = os.path.join(os.path.dirname(cmake_of(build_dir)), "cpack")
    run([cpack, "-G", "DEB", "-B", out_dir], cwd=build_dir)
    debs = [f for f in os.listdir(out_dir) if f.endswith(".deb")]
    if len(debs) != 1:
        sys.exit(f"cpack made {debs} in {out_dir}")
    return os.path.join(out_dir, debs[0])


def cache_value(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            key, _, value = line.rstrip("\n").partition("=")
            if key.split(":")[0] == name:
                return value
    return ""


def cmake_of(build_dir):
    return cache_value(build_dir, "CMAKE_COMMAND") or "cmake"


def lintian(build_dir):
    need("dpkg-shlibdeps", "lintian")
    with tempfile.TemporaryDirectory() as scratch:
        deb = pack(build_dir, scratch)
        done = subprocess.run(["lintian", "--pedantic", "--display-info", "--display-experimental",
                               deb], capture_output=True, text=True)
    # A tag's line is "<letter>: <package>...: <tag> [...]"; N: lines are notes.
    tags = [(line, re.match(r"[EWIPX]: [^:]+: (\S+)", line)) for line in done.stdout.splitlines()]
    tags = [(line, tag.group(1)) for line, tag in tags if tag]
    shown = [line for line, tag in tags if tag not in ALLOWED_TAGS]
    allowed = len(tags) - len(shown)
    print(done.stdout, done.stderr, sep="\n")
    if done.returncode not in (0, 2) or (done.returncode == 2 and not tags):
        sys.exit(f"lintian failed ({done.returncode})")
    if shown:
        sys.exit(f"lintian tags the package ({len(shown)} tags):\n" + "\n".join(shown))
    print(f"lintian: no tag ({allowed} allowed)")


def members(deb):
    """The files of a .deb's control and data archives: {name: bytes}."""
    files = {}
    with open(deb, "rb") as f:
        data = f.read()
    position = 8  # after "!<arch>\n"
    while position < len(data):
        header = data[position:position + 60]
        name = header[:16].decode().strip().rstrip("/")
        size = int(header[48:58].decode())
        body = data[position + 60:position + 60 + size]
        position += 60 + size + size % 2
        if name.endswith((".tar.gz", ".tar.xz", ".tar.zst", ".tar")):
            with tarfile.open(fileobj=io.BytesIO(body)) as tar:
                for entry in tar.getmembers():
                    content = tar.extractfile(entry).read() if entry.isfile() else b""
                    files[f"{name}:{entry.name}"] = (entry.mode, entry.mtime, content)
        else:
            files[name] = body
    return files


def reproducible(source_dir, build_dir):
    need("dpkg-shlibdeps")
    # Under the build folder, so another path than it, and away from the sources.
    work = os.path.join(build_dir, "tests", "packaging-reproducible")
    shutil.rmtree(work, ignore_errors=True)
    again = os.path.join(work, "build")
    cmake = cmake_of(build_dir)
    run([cmake, "-S", source_dir, "-B", again,
         "-DCMAKE_BUILD_TYPE=" + cache_value(build_dir, "CMAKE_BUILD_TYPE"),
         "-DCMAKE_CXX_COMPILER=" + cache_value(build_dir, "CMAKE_CXX_COMPILER"),
         "-DSWITCHSIM_ONLY=" + cache_value(build_dir, "SWITCHSIM_ONLY"),
         "-DSWITCHSIM_TESTS=OFF"])
    run([cmake, "--build", again, "--target", "programs", "-j", "2"])
    first = pack(build_dir, os.path.join(work, "first"))
    second = pack(again, os.path.join(work, "second"))
    with open(first, "rb") as a, open(second, "rb") as b:
        if a.read() == b.read():
            print(f"{os.path.basename(first)}: the same bytes from {build_dir} and {again}")
            shutil.rmtree(work)
            return
    ours, theirs = members(first), members(second)
    differ = sorted(n for n in ours.keys() | theirs.keys() if ours.get(n) != theirs.get(n))
    sys.exit(f"two builds of the same sources give different packages ({first}, {second}); "
             f"they differ in: {', '.join(differ) or 'the archive itself'}")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "lintian":
        lintian(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "reproducible":
        reproducible(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
