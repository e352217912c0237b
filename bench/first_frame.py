#!/usr/bin/env python3
"""First frame and memory of full-screen programs, side by side.

Each program is started in its own 80x25 pseudo-terminal; the first frame has
arrived with the last byte of the output that the program sends before it
goes quiet (no byte for --quiet ms). The resident memory and the shared
libraries mapped are read from /proc while the program waits for a key. The
programs take turns run by run, so that a busy moment of the machine falls
on all of them alike.

    first_frame.py [--runs N] [--quiet MS] NAME=COMMAND ...

The first program is the one measured; the ratios are its times over each
other program's, paired run by run.
"""
import argparse
import fcntl
import os
import pty
import select
import shlex
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time


def start(argv, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.environ["TERM"] = "xterm-256color"
        os.environ.setdefault("LANG", "C.UTF-8")
        try:
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    return pid, fd


def shared_libraries(pid):
    libraries = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            parts = line.split()
            if len(parts) >= 6 and ".so" in parts[5]:
                libraries.add(parts[5])
    return libraries


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run_once(argv, quiet_ms, cwd):
    began = time.perf_counter()
    pid, fd = start(argv, cwd)
    last = None
    received = 0
    deadline = began + 10.0
    while time.perf_counter() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet_ms / 1000.0)
        if not ready:
            if last is not None:
                break
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        received += len(data)
        last = time.perf_counter()
    frame_ms = (last - began) * 1000.0 if last is not None else float("nan")
    rss = resident_kib(pid)
    libraries = shared_libraries(pid)
    os.kill(pid, signal.SIGTERM)
    end = time.perf_counter() + 2.0
    while time.perf_counter() < end:
        try:
            ready, _, _ = select.select([fd], [], [], 0.05)
            if ready:
                os.read(fd, 65536)
        except OSError:
            pass
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(fd)
    return frame_ms, rss, libraries, received


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--quiet", type=float, default=150.0)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    programs = []
    for item in args.programs:
        name, _, command = item.partition("=")
        programs.append((name, shlex.split(command)))

    frames = {name: [] for name, _ in programs}
    memory = {name: [] for name, _ in programs}
    libraries = {}
    with tempfile.TemporaryDirectory() as cwd:
        for run in range(args.runs):
            order = programs if run % 2 == 0 else list(reversed(programs))
            for name, argv in order:
                frame, rss, libs, received = run_once(argv, args.quiet, cwd)
                frames[name].append(frame)
                memory[name].append(rss)
                libraries[name] = libs

    first = programs[0][0]
    print(f"{'program':<10} {'first frame median ms':>22} {'min':>7} {'max':>7} "
          f"{'RSS median KiB':>15} {'libraries':>9}")
    for name, _ in programs:
        print(f"{name:<10} {statistics.median(frames[name]):>22.2f} {min(frames[name]):>7.2f} "
              f"{max(frames[name]):>7.2f} {statistics.median(memory[name]):>15.0f} "
              f"{len(libraries[name]):>9}")
    for name, _ in programs[1:]:
        ratios = [a / b for a, b in zip(frames[first], frames[name])]
        print(f"{first}/{name}: median of paired first-frame ratios {statistics.median(ratios):.2f}, "
              f"ratio of medians {statistics.median(frames[first]) / statistics.median(frames[name]):.2f}, "
              f"RSS ratio {statistics.median(memory[first]) / statistics.median(memory[name]):.2f}")
    if os.environ.get("SHOW_LIBRARIES"):
        for name, _ in programs:
            print(name, " ".join(sorted(os.path.basename(lib) for lib in libraries[name])))


if __name__ == "__main__":
    sys.exit(main())
