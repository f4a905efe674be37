#!/usr/bin/env python3
"""The demo built for Linux and for Windows (under Wine) agree: the same
--theme list and exit statuses, and --shot pictures under every theme that
differ in at most 0.5 % of their pixels (text anti-aliasing and a few arc
pixels). Prints the count for each theme.

usage: compare_demo.py LINUX_DEMO WINDOWS_DEMO
"""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

BOUND = 0.005


def run(command, env):
    result = subprocess.run(command, env=env, capture_output=True, timeout=300)
    return result.returncode, result.stdout, result.stderr


def pixels(path):
    with open(path, "rb") as stream:
        data = stream.read()
    header_end = 15  # "P6\n760 560\n255\n"
    return data[:header_end], data[header_end:]


def main(argv):
    linux, windows = argv[1], argv[2]
    env = dict(os.environ, DISPLAY="", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d")
    env.pop("TAVRIN_THEME", None)
    failed = False

    for args in (["--theme"], ["--theme=nope"], ["--theme="], ["--shot", "/nonexistent-folder/x.ppm"]):
        ours, theirs = run([linux] + args, env), run(["wine", windows] + args, env)
        same = ours == theirs
        failed |= not same
        print(f"demo {' '.join(args)}: status {ours[0]} and {theirs[0]}, {'same' if same else 'DIFFERENT'} texts")
    themes = [line.split()[0] for line in run([linux, "--theme"], env)[1].decode().splitlines()[1:]]

    # The shots run side by side: each Wine start takes a while.
    def shots(theme, folder):
        theme_args = ["--theme", theme] if theme else []
        ours_path, theirs_path = os.path.join(folder, "linux.ppm"), os.path.join(folder, "windows.ppm")
        ours = run([linux] + theme_args + ["--shot", ours_path], env)[0]
        theirs = run(["wine", windows] + theme_args + ["--shot", theirs_path], env)[0]
        if ours != 0 or theirs != 0:
            return False, f"demo shot {theme or '(no theme)'}: status {ours} and {theirs}"
        (head_a, a), (head_b, b) = pixels(ours_path), pixels(theirs_path)
        count = len(a) // 3
        differing = sum(a[i:i + 3] != b[i:i + 3] for i in range(0, min(len(a), len(b)), 3))
        ok = head_a == head_b and len(a) == len(b) and differing <= BOUND * count
        return ok, (f"demo shot {theme or '(no theme)'}: {differing} of {count} pixels differ "
                    f"({100.0 * differing / count:.3f} %, bound 0.5 %){'' if ok else ' FAILED'}")

    with tempfile.TemporaryDirectory() as folder:
        names = [None] + themes
        folders = [os.path.join(folder, str(i)) for i in range(len(names))]
        for path in folders:
            os.mkdir(path)
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for ok, line in pool.map(shots, names, folders):
                failed |= not ok
                print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
