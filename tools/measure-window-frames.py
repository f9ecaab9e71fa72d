#!/usr/bin/env python3
"""Measures the plot window's frames as a user's gesture makes them, to hold them to the frame
benchmarks (plotvane_bench --benchmark_filter=Frame).

Run by hand from the source tree after a release build; it needs Xvfb, openbox and xdotool
(Debian's xvfb, openbox and xdotool packages) and Python 3's standard library only:

    tools/measure-window-frames.py                      # every screen and gesture below
    tools/measure-window-frames.py --screen 3840x2160@2 --gesture hdrag --scene ten
    tools/measure-window-frames.py --taskset 0,1        # the program on two CPUs
    tools/measure-window-frames.py --perf /tmp/perf     # perf record -g of each gesture
        (--perf-call-graph dwarf where the libraries have no frame pointers)

For each case it starts its own X server (Xvfb on a free display, with openbox), writes the
benchmark's scene as a plot file with plotvane-plot --save-plot, opens it in plotvane with
PLOTVANE_FRAME_LOG set, and scripts the gesture with xdotool:
  slider  150 steps of A's slider (by 0.1) with the Right key on the focused slider (F9 opens
          the parameters panel, Tab reaches the slider)
  hdrag   a drag of 150 pointer moves of 3 pixels across the plot (left button held)
  ddrag   a drag of 150 pointer moves of 1 pixel right and 1 down
Scenes, the ones bench/bench_redraw.cpp's SizedScene draws:
  ten     10 curves of the benchmark's mix, A=0.5, B=-1.25, C=3
  c200    200 curves, one in ten using A
Screens: WIDTHxHEIGHT@RATIO in device pixels; a ratio of 2 runs the program with
QT_SCALE_FACTOR=2, so 3840x2160@2 is the benchmark's 1920 x 1080 at ratio 2.

From the frame log (one line per paint) it prints, over the frames that followed a redraw, the
median and the 90th percentile of the redraw's CPU (every thread of the process), the paint's
CPU and their sum, in milliseconds; and the CPU the whole program and the X server used over
the gesture divided by the frames (from /proc's schedstat), which also counts what the frame
log cannot see (event handling, Qt's repaint manager, the flush to the X server). The load
average is printed with each case: the figures mean little on a busy machine.
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MIX = ["X", "SIN(X)", "A*X^2+B*X+C", "SQRT(ABS(X))*COS(3*X)+LN(X^2+1)", "TG(X)"]
OTHERS = ["X", "SIN(X)", "B*X^2+C", "SQRT(ABS(X))*COS(3*X)+LN(X^2+1)", "TG(X)"]
COLOURS = ["Black", "Maroon", "Green", "Olive", "Navy", "Purple"]

CASES = [  # (screen, scene, gesture): the frame benchmarks' cases
    ("1366x768@1", "ten", "slider"),
    ("1366x768@1", "ten", "hdrag"),
    ("1920x1080@1", "ten", "slider"),
    ("1920x1080@1", "ten", "hdrag"),
    ("3840x2160@2", "ten", "slider"),
    ("3840x2160@2", "ten", "hdrag"),
    ("1366x768@1", "c200", "slider"),
    ("1366x768@1", "c200", "ddrag"),
]


def scene_functions(scene):
    if scene == "ten":
        texts = [MIX[i % 5] for i in range(10)]
    else:
        texts = [
            f"A*SIN(X)+{i // 10}" if i % 10 == 0 else f"{OTHERS[i % 5]}+{i % 37}/10"
            for i in range(200)
        ]
    return [f"{t}@{COLOURS[i % 6]}@{1 + i % 3}" for i, t in enumerate(texts)]


def write_plot(build, scene, path):
    subprocess.run(
        [os.path.join(build, "plotvane-plot"), "--save-plot", path]
        + ["--param", "A", "0.5", "--param", "B", "-1.25", "--param", "C", "3", "--"]
        + scene_functions(scene),
        check=True,
    )
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # The benchmark steps A by 0.1.
    text = re.sub(r'"step": "[^"]*"', '"step": "0.1"', text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def free_display():
    for n in range(70, 100):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    sys.exit("no free X display between :70 and :99")


def task_cpu_ns(pid):
    """The CPU time every thread of `pid` has used so far, in nanoseconds."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError):
                pass  # a thread that ended meanwhile
    except OSError:
        pass
    return total


class Session:
    def __init__(self, args, screen, scene):
        m = re.fullmatch(r"(\d+)x(\d+)@(\d+)", screen)
        if not m:
            sys.exit(f"screen {screen}: WIDTHxHEIGHT@RATIO")
        self.width, self.height, self.ratio = int(m[1]), int(m[2]), int(m[3])
        self.dir = tempfile.mkdtemp(prefix="plotvane-frames-")
        self.log = os.path.join(self.dir, "frames.log")
        self.display = free_display()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.procs = []
        self.perf = None
        self.perf_call_graph = args.perf_call_graph
        plot = os.path.join(self.dir, scene + ".plotvane")
        write_plot(args.build, scene, plot)
        self.xvfb = self.start(
            ["Xvfb", self.display, "-screen", "0", f"{self.width}x{self.height}x24", "-nolisten", "tcp"]
        )
        self.wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}"), "Xvfb")
        self.start(["openbox"])
        env = dict(self.env, PLOTVANE_FRAME_LOG=self.log)
        if self.ratio != 1:
            env["QT_SCALE_FACTOR"] = str(self.ratio)
        command = [os.path.join(args.build, "plotvane"), plot]
        if args.taskset:
            command = ["taskset", "-c", args.taskset] + command
        self.program = self.start(command, env)
        self.wait_for(lambda: len(self.frames()) >= 1, "the plot window's first frame", 30)
        self.plot_window = self.window_of_size(self.width, self.height)
        time.sleep(1)  # the navigator and what else opens with the window

    def start(self, command, env=None):
        p = subprocess.Popen(
            command, env=env or self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        self.procs.append(p)
        return p

    def wait_for(self, ready, what, seconds=10):
        end = time.time() + seconds
        while not ready():
            if time.time() > end:
                self.close()
                sys.exit(f"timed out waiting for {what}")
            time.sleep(0.05)

    def xdo(self, *words):
        return subprocess.run(
            ["xdotool", *map(str, words)], env=self.env, check=False, capture_output=True, text=True
        ).stdout

    def window_of_size(self, w, h):
        for wid in self.xdo("search", "--onlyvisible", "--pid", self.program.pid, "").split():
            geometry = self.xdo("getwindowgeometry", wid)
            if f"Geometry: {w}x{h}" in geometry:
                return wid
        self.close()
        sys.exit("the plot window did not open full screen")

    def frames(self):
        """The frame log's rows after its header, as dicts of numbers."""
        try:
            with open(self.log) as f:
                lines = f.read().splitlines()
        except OSError:
            return []
        if not lines:
            return []
        names = lines[0].split("\t")
        return [dict(zip(names, map(float, l.split("\t")))) for l in lines[1:] if l.count("\t") == len(names) - 1]

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


def focus_slider(s):
    """Opens the parameters panel and moves the keys to A's slider: a Right there makes a frame."""
    s.xdo("windowactivate", "--sync", s.plot_window)
    time.sleep(0.3)
    s.xdo("key", "F9")
    time.sleep(1)
    for key in ["Tab", "shift+Tab", "shift+Tab", "Tab", "Tab", "Tab"]:
        s.xdo("key", key)
        time.sleep(0.2)
        before = len(s.frames())
        s.xdo("key", "Right")
        time.sleep(0.5)
        if len(s.frames()) > before:
            return
    s.close()
    sys.exit("A's slider was not reached with Tab")


def gesture(s, kind, steps, pace_ms):
    """Runs the gesture; returns (frames of it, program CPU ns, X server CPU ns, seconds)."""
    r = s.ratio
    if kind == "slider":
        focus_slider(s)
    else:
        s.xdo("windowactivate", "--sync", s.plot_window)
        # Right of the navigator and the panel, low on the plot, with room for the drag.
        x, y = 400 * r, (s.height // r - 150) * r
        if kind == "ddrag":
            y = 300 * r
        s.xdo("mousemove", x, y)
        time.sleep(0.3)
    time.sleep(0.5)
    first = len(s.frames())
    perf = None
    if s.perf:
        perf = subprocess.Popen(
            ["perf", "record", "--call-graph", s.perf_call_graph, "-o", s.perf, "-p", str(s.program.pid)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        )
        time.sleep(0.5)
    cpu0, x0, t0 = task_cpu_ns(s.program.pid), task_cpu_ns(s.xvfb.pid), time.time()
    if kind == "slider":
        # One xdotool call, its own pace between the keys.
        s.xdo("key", "--delay", pace_ms, *(["Right"] * steps))
    else:
        dx, dy = (3, 0) if kind == "hdrag" else (1, 1)
        script = ["mousedown", "1"]
        for i in range(1, steps + 1):
            script += ["mousemove", x + i * dx * r, y + i * dy * r, "sleep", pace_ms / 1000]
        script += ["mouseup", "1"]
        s.xdo(*script)
    time.sleep(0.5)  # the last frame painted
    cpu1, x1, t1 = task_cpu_ns(s.program.pid), task_cpu_ns(s.xvfb.pid), time.time()
    if perf:
        perf.send_signal(signal.SIGINT)
        perf.wait()
    return s.frames()[first:], cpu1 - cpu0, x1 - x0, t1 - t0


def p90(values):
    v = sorted(values)
    return v[min(len(v) - 1, int(0.9 * len(v)))]


def report(screen, scene, kind, frames, cpu, xcpu):
    drawn = [f for f in frames if f["redraws"] >= 1]
    if not drawn:
        print(f"{screen:12} {scene:5} {kind:7} no frame with a redraw")
        return
    redraw = [f["redraw_cpu_us"] / 1000 for f in drawn]
    paint = [f["paint_cpu_us"] / 1000 for f in drawn]
    total = [a + b for a, b in zip(redraw, paint)]
    n = len(frames)
    print(
        f"{screen:12} {scene:5} {kind:7} {len(drawn):4} {sum(f['redraws'] for f in drawn):5.0f}"
        f" {statistics.median(redraw):7.3f} {p90(redraw):7.3f}"
        f" {statistics.median(paint):7.3f} {p90(paint):7.3f}"
        f" {statistics.median(total):7.3f} {p90(total):7.3f}"
        f" {cpu / 1e6 / n:8.3f} {xcpu / 1e6 / n:8.3f}",
        flush=True,
    )


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build", "release"))
    parser.add_argument("--screen", help="WIDTHxHEIGHT@RATIO (device pixels)")
    parser.add_argument("--scene", choices=["ten", "c200"])
    parser.add_argument("--gesture", choices=["slider", "hdrag", "ddrag"])
    parser.add_argument("--steps", type=int, default=150)
    parser.add_argument("--pace", type=int, default=30, help="milliseconds between events")
    parser.add_argument("--taskset", help="CPUs for the program, as taskset -c takes them")
    parser.add_argument("--perf", help="record perf -g of the program during each gesture here")
    parser.add_argument("--perf-call-graph", default="fp", help="perf's --call-graph: fp or dwarf")
    parser.add_argument("--keep-log", help="copy each case's frame log into this folder")
    args = parser.parse_args()
    for tool in ["Xvfb", "openbox", "xdotool"]:
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed (apt-get install xvfb openbox xdotool)")
    cases = [
        c
        for c in CASES
        if (not args.screen or c[0] == args.screen)
        and (not args.scene or c[1] == args.scene)
        and (not args.gesture or c[2] == args.gesture)
    ]
    if not cases and args.screen and args.scene and args.gesture:
        cases = [(args.screen, args.scene, args.gesture)]
    print(f"cpus {os.cpu_count()}, usable {len(os.sched_getaffinity(0))}"
          + (f", program on {args.taskset}" if args.taskset else ""))
    print("milliseconds: medians and 90th percentiles over the frames that followed a redraw;"
          " whole program and X server: CPU over the gesture / frames")
    print(f"{'screen':12} {'scene':5} {'gesture':7} {'frm':>4} {'redr':>5}"
          f" {'redraw':>7} {'p90':>7} {'paint':>7} {'p90':>7} {'frame':>7} {'p90':>7}"
          f" {'program':>8} {'X':>8}")
    for screen, scene, kind in cases:
        load = os.getloadavg()[0]
        s = Session(args, screen, scene)
        if args.perf:
            os.makedirs(args.perf, exist_ok=True)
            s.perf = os.path.join(args.perf, f"{screen.replace('@', 'r')}-{scene}-{kind}.data")
        try:
            frames, cpu, xcpu, _ = gesture(s, kind, args.steps, args.pace)
            report(screen, scene, kind, frames, cpu, xcpu)
            print(f"{'':12} load {load:.2f}", flush=True)
            if args.keep_log:
                os.makedirs(args.keep_log, exist_ok=True)
                shutil.copy(
                    s.log, os.path.join(args.keep_log, f"{screen.replace('@', 'r')}-{scene}-{kind}.log")
                )
        finally:
            s.close()


if __name__ == "__main__":
    main()
