#!/usr/bin/env python3
"""Tavrin's benchmarks: the real program against a minimal Qt reference, under Xvfb with openbox
(the shared session, tests/smoke/x11-session.sh) and a PulseAudio null sink that this script
starts and stops itself. Prints one table.

Usage: bench/run.py BUILD_DIR      (BENCH_QUICK=1 for a short run while developing)
"""
import datetime
import os
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

QUICK = os.environ.get("BENCH_QUICK", "") not in ("", "0")
STARTUP_RUNS = 3 if QUICK else 12
CPU_SECONDS = 10 if QUICK else 60
ACCURACY_SECONDS = 30 if QUICK else 600
CUE_ROUNDS = 3 if QUICK else 10  # two cues (reminder, end) per round
FIRST_CUE_RUNS = 3 if QUICK else 10  # program starts, each with its first cue
WARMUP_SECONDS = 5  # the start cue has loaded and the window has settled

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
work = tempfile.mkdtemp(prefix="tavrin-bench-")
owned = []  # processes this script started, stopped in reverse order

sys.path.insert(0, os.path.join(repo, "tools"))
import processes  # noqa: E402  (found through the path above)


def log(msg):
    print(f"[bench {time.strftime('%H:%M:%S')}] {msg}", file=sys.stderr, flush=True)


def start(args, **kw):
    p = subprocess.Popen(args, **kw)
    owned.append(p)
    return p


def stop(p):
    processes.stop(p)
    if p in owned:
        owned.remove(p)


def cleanup():
    processes.stop_all(owned)
    owned.clear()
    shutil.rmtree(work, ignore_errors=True)


# ---- The rig: display, window manager, sound server --------------------------------------

SESSION = os.path.join(repo, "tests", "smoke", "x11-session.sh")


def in_session():
    """Runs this script again inside the shared X11 session (a 1920x1080 display with openbox)
    unless it already runs in one."""
    if os.environ.get("TAVRIN_BENCH_SESSION") != "1":
        os.environ["TAVRIN_BENCH_SESSION"] = "1"
        shutil.rmtree(work, ignore_errors=True)
        os.execvp("bash", ["bash", SESSION, "--screen", "1920x1080x24", sys.executable, *sys.argv])


def start_rig():
    env = dict(os.environ)
    for k in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "TAVRIN_BENCH_SESSION"):
        env.pop(k, None)
    xdg = os.path.join(work, "xdg")
    os.makedirs(xdg, mode=0o700)
    env["XDG_RUNTIME_DIR"] = xdg

    # A sound server of our own with only a null sink: nothing suspends it when idle.
    pulse = os.path.join(work, "pulse")
    os.makedirs(pulse, mode=0o700)
    socket = os.path.join(pulse, "native")
    penv = dict(env, PULSE_RUNTIME_PATH=pulse, PULSE_STATE_PATH=pulse, HOME=work)
    start(["pulseaudio", "-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
           "--disallow-exit", "--use-pid-file=no",
           "-L", f"module-native-protocol-unix auth-anonymous=1 socket={socket}",
           "-L", "module-null-sink sink_name=null rate=44100"],
          env=penv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["PULSE_SERVER"] = f"unix:{socket}"
    for _ in range(100):
        if subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    else:
        sys.exit("bench: pulseaudio did not start")
    subprocess.run(["pactl", "set-default-sink", "null"], env=env, check=True, capture_output=True)
    log(f"rig up: DISPLAY={env['DISPLAY']}, PulseAudio null sink")
    return env


# ---- Programs and their folders ------------------------------------------------------------

def program_folder(name, settings):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    # The program with the benchmarks' hooks, under the program's own name.
    shutil.copy2(os.path.join(build, "tavrin-bench"), os.path.join(folder, "tavrin"))
    shutil.copy2(os.path.join(build, "tavrin-sound.so"), folder)
    shutil.copytree(os.path.join(build, "wave"), os.path.join(folder, "wave"))
    with open(os.path.join(folder, "set.ini"), "w") as f:
        f.write("[set]\n" + "".join(f"{k}={v}\n" for k, v in settings.items()))
    return os.path.join(folder, "tavrin")


REFERENCE = None


def launch(exe, env, hooks=None, args=()):
    e = dict(env, TAVRIN_BENCH_FIRST_FRAME="1", **(hooks or {}))
    t0 = time.monotonic_ns()
    p = start([exe, *args], env=e, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = p.stdout.readline()
    if not line.startswith("first-frame "):
        stop(p)
        raise RuntimeError(f"{exe}: no first frame")
    return p, t0, int(line.split()[1]) - t0


def task_counters(pid):
    """CPU ns and context switches summed over the process's threads."""
    cpu = switches = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                cpu += int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass
    return cpu, switches


def memory(pid):
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0] in ("Rss:", "Pss:"):
                fields[parts[0][:-1]] = int(parts[1]) / 1024.0
    return fields["Rss"], fields["Pss"]


# ---- Measurements --------------------------------------------------------------------------

def measure_startup(env, tavrin, reference):
    times = {"tavrin": [], "reference": []}
    for i in range(STARTUP_RUNS):
        # Alternating which goes first, so neither always finds the caches warmer.
        for name, exe in (("reference", reference), ("tavrin", tavrin)) if i % 2 else (("tavrin", tavrin), ("reference", reference)):
            p, _, dt = launch(exe, env)
            times[name].append(dt / 1e6)
            stop(p)
            time.sleep(0.3)
    log(f"start-up: tavrin {sorted(times['tavrin'])} reference {sorted(times['reference'])}")
    return times


def measure_memory(env, tavrin, reference):
    """Both side by side, so that each shares the libraries with the other alike (PSS)."""
    mem = {"tavrin": [], "reference": []}
    for _ in range(3):
        started = {name: launch(exe, env)[:2] for name, exe in (("tavrin", tavrin), ("reference", reference))}
        for name, (p, t0) in sorted(started.items(), key=lambda kv: kv[1][1]):
            time.sleep(max(0.0, 5.0 - (time.monotonic_ns() - t0) / 1e9))
            mem[name].append(memory(p.pid))
        for p, _ in started.values():
            stop(p)
    log(f"memory (RSS, PSS MiB): {mem}")
    return mem


def measure_cpu(env, exes):
    """All processes side by side: CPU time and context switches over CPU_SECONDS after warm-up."""
    procs = {name: launch(exe, env, hooks, args)[0] for name, (exe, hooks, args) in exes.items()}
    time.sleep(WARMUP_SECONDS)
    before = {name: task_counters(p.pid) for name, p in procs.items()}
    time.sleep(CPU_SECONDS)
    after = {name: task_counters(p.pid) for name, p in procs.items()}
    threads = {name: len(os.listdir(f"/proc/{p.pid}/task")) for name, p in procs.items()}
    for p in procs.values():
        stop(p)
    result = {}
    for name in procs:
        cpu_ms = (after[name][0] - before[name][0]) / 1e6 * 60.0 / CPU_SECONDS
        cs = (after[name][1] - before[name][1]) / CPU_SECONDS
        result[name] = (cpu_ms, cs, threads[name])
    log(f"cpu: {result}")
    return result


def parse_log(path):
    entries = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            entries.append((parts[0], int(parts[1]), parts[2] if len(parts) > 2 else ""))
    return entries


def seconds_of(text):
    if ":" in text:
        m, s = text.split(":")
        return int(m) * 60 + int(s)
    return int(text)


def percentile(values, q):
    v = sorted(values)
    return v[min(len(v) - 1, int(round(q * (len(v) - 1))))]


def measure_accuracy(env, loaded):
    total = ACCURACY_SECONDS + 60
    exe = program_folder("accuracy-" + ("loaded" if loaded else "idle"), {"time": total, "oneover": 0})
    logfile = os.path.join(work, "accuracy-" + ("loaded" if loaded else "idle") + ".log")
    burners = []
    if loaded:
        burners = [start([sys.executable, "-c", "while True: pass"]) for _ in range(os.cpu_count() or 2)]
    p, _, _ = launch(exe, env, {"TAVRIN_BENCH_LOG": logfile, "TAVRIN_BENCH_RUN": "start"})
    time.sleep(ACCURACY_SECONDS + 1.5)
    stop(p)
    for b in burners:
        stop(b)
    entries = parse_log(logfile)
    start_ns = next(t for kind, t, _ in entries if kind == "start")
    late = []  # (second index, lateness ms) of each displayed second
    for kind, t, text in entries:
        if kind == "paint" and t > start_ns:
            k = total - seconds_of(text)
            if k > 0:
                late.append((k, (t - start_ns - k * 1_000_000_000) / 1e6))
    ms = [v for _, v in late]
    first = [v for k, v in late if k <= 60]
    last = [v for k, v in late if k > late[-1][0] - 60]
    res = {
        "seconds": len(late),
        "median": statistics.median(ms),
        "p95": percentile(ms, 0.95),
        "max": max(ms),
        "drift": statistics.median(last) - statistics.median(first),
        "missing": late[-1][0] - len(late),
    }
    log(f"accuracy ({'loaded' if loaded else 'idle'}): {res}")
    return res


def recorded_onsets(env, play):
    """Runs play() while the null sink's monitor is recorded; returns the CLOCK_BOOTTIME moments of
    the first sample above -30 dBFS in each chunk of the recording."""
    rate = 44100
    rec = start(["parec", "-d", "null.monitor", "--raw", "--format=s16le", f"--rate={rate}", "--channels=1",
                 "--latency-msec=5"], env=env, stdout=subprocess.PIPE)
    chunks = []

    def reader():
        fd = rec.stdout.fileno()
        while True:
            data = os.read(fd, 4096)
            if not data:
                return
            chunks.append((time.clock_gettime_ns(time.CLOCK_BOOTTIME), data))

    th = threading.Thread(target=reader, daemon=True)
    th.start()
    time.sleep(2.0)  # pre-roll
    play()
    time.sleep(0.5)
    stop(rec)
    th.join(2)

    # Each sample's moment: its chunk's arrival less the samples after it in the chunk.
    onsets = []
    threshold = 1000
    pending = b""
    for t, data in chunks:
        data = pending + data
        usable = len(data) - len(data) % 2
        pending = data[usable:]
        n = usable // 2
        samples = memoryview(data[:usable]).cast("h")
        for j in range(n):
            if abs(samples[j]) > threshold:
                onsets.append(t - int((n - j) * 1e9 / rate))
                break  # only the first loud sample of each chunk is needed
    return onsets


def measure_first_cue(env):
    """The start cue of a freshly started program, Start coming a second after its window shows
    as a user's would: the sound module is loaded for it."""
    latencies = []
    for i in range(FIRST_CUE_RUNS):
        exe = program_folder(f"first-cue-{i}", {"time": 60, "oneover": 10})
        logfile = os.path.join(work, f"first-cue-{i}.log")

        def play():
            p, _, _ = launch(exe, env, {"TAVRIN_BENCH_LOG": logfile, "TAVRIN_BENCH_RUN": "@1000,start"})
            time.sleep(2.5)
            stop(p)

        onsets = recorded_onsets(env, play)
        starts = [t for kind, t, _ in parse_log(logfile) if kind == "start"]
        later = [o for o in onsets if starts and o >= starts[0] - 20_000_000]
        if later and later[0] - starts[0] < 900_000_000:
            latencies.append((later[0] - starts[0]) / 1e6)
    log(f"first cue latencies: {sorted(latencies)}")
    return latencies


def measure_cues(env):
    # 4 s countdowns with the reminder at 2 s: each round plays the reminder and the end cue on
    # ticks 2 s apart, then restarts one second after its end.
    exe = program_folder("cues", {"time": 4, "oneover": 2})
    logfile = os.path.join(work, "cues.log")

    def play():
        p, _, _ = launch(exe, env, {"TAVRIN_BENCH_LOG": logfile, "TAVRIN_BENCH_RUN": "start",
                                    "TAVRIN_BENCH_REPEAT": str(CUE_ROUNDS - 1)})
        time.sleep(CUE_ROUNDS * 5 + 2)
        stop(p)

    onsets = recorded_onsets(env, play)
    entries = parse_log(logfile)
    latencies = []
    current_start = None
    for kind, t, text in entries:
        if kind == "start":
            current_start = t
        elif kind == "tick" and text in ("2", "0") and current_start is not None:
            deadline = current_start + (4 - int(text)) * 1_000_000_000
            later = [o for o in onsets if o >= deadline - 20_000_000]
            if later and later[0] - deadline < 900_000_000:
                latencies.append((later[0] - deadline) / 1e6)
    log(f"cue latencies: {sorted(latencies)}")
    return latencies


def measure_paint(env):
    out = subprocess.run([os.path.join(build, "bench", "bench_paint")], env=env, capture_output=True,
                         text=True, timeout=300).stdout
    rows = {}
    for line in out.splitlines():
        _, what, size, us = line.split()
        rows[(what, size)] = float(us)
    log(f"paint: {rows}")
    return rows


def measure_settings():
    out = subprocess.run([os.path.join(build, "bench", "bench_settings")], capture_output=True,
                         text=True, timeout=300, check=True).stdout
    _, what, us = out.split()
    log(f"settings: {what} {us} us")
    return float(us)


def measure_settings_close():
    """The close's seven writes on a 100 MB set.ini in the build folder's file system, median of 3."""
    out = subprocess.run([os.path.join(build, "bench", "bench_settings_close"), build, "100", "3"],
                         capture_output=True, text=True, timeout=900).stdout
    rows = {}
    for line in out.splitlines():
        _, how, _, _, ms, _ = line.split()
        rows.setdefault(how, []).append(float(ms))
    log(f"settings close: {rows}")
    return {how: statistics.median(values) for how, values in rows.items()}


METHOD = """
How each figure is taken (bench/run.py):
- Start-up: from just before the process is spawned to the end of the event-loop pass that painted
  the first widget (the frame has been flushed to the X server), both read on CLOCK_MONOTONIC. The
  program prints that stamp only when TAVRIN_BENCH_FIRST_FRAME is set (bench/ScriptAndObserve, built into tavrin-bench only); the
  reference prints it the same way. Runs alternate between the two programs.
- Memory: RSS and PSS from /proc/PID/smaps_rollup 5 s after spawning, both programs running side by
  side so that they share the libraries alike; median of 3.
- Cost while counting: all programs side by side, counted from 5 s after start (the start cue has
  played) over the window: CPU time and voluntary plus involuntary context switches summed over
  /proc/PID/task/*. See-through: switched on at start (no compositing manager, so the window is
  cut out by its shape). Paused: started, paused 2 s later. "Reference, no timer" is the same window
  with no timer: what Qt itself wakes up for.
- Tick lateness: a countdown with a CLOCK_BOOTTIME stamp at Start and at each repaint of the
  display with a new second; lateness = repaint stamp - (Start + k s). Loaded: one busy loop per
  core at normal priority for the whole run.
- Cue onset: 4 s countdowns with the reminder at 2 s, restarted a second after each end; the
  null sink's monitor is read through parec (5 ms latency) and each chunk stamped on arrival. The
  onset is the first sample above -30 dBFS after the tick's true moment (Start + k s), so the
  figure includes the tick's own lateness and parec's buffering. The first cue: a program started
  afresh, Start run a second after its first frame; the onset of the start cue after that Start,
  which includes loading the sound module and connecting to the sound server.
- See-through, compositor: the same see-through windows again with xcompmgr running, against
  the reference measured beside them: the window is blended with the desktop instead of cut out.
- Close of a 100 MB set.ini: bench/settings_close_bench.cpp, the seven writes the close makes, every
  value changed, the keys at the top of the file so each write changes bytes near its start; each
  write flushed before the next. Through a temporary file, and rewritten in place (a folder that
  takes no new file, run as a user bound by its permission bits); median of 3, in the build folder.
- Paint: bench/paint_bench.cpp on the same display, the real main window frameless at each size,
  median of 40: a full synchronous repaint of each display, and a tick (the next second set, then
  the posted work run: the repaint, its flush and, see-through, the shape's update).
- Settings read: bench/settings_bench.cpp, the seven keys start-up reads from a set.ini as the
  program writes it, each a fresh read of the file; median of 41 rounds of 200 reads.

The load average before the run includes `make bench`'s own build of the programs. The machines
are shared and noisy: the ratios, measured in the same minutes, are the figures to trust.
"""


# ---- The table -----------------------------------------------------------------------------

def ratio(a, b):
    return f"{a / b:.2f}" if b else "-"


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    full = 2 * ACCURACY_SECONDS + 2 * (CPU_SECONDS + WARMUP_SECONDS) + STARTUP_RUNS * 2 * 1.5 + 3 * 6 + CUE_ROUNDS * 5 + FIRST_CUE_RUNS * 5 + 70
    log(f"{'quick' if QUICK else 'full'} run, about {full / 60:.0f} minutes "
        f"(tick accuracy {ACCURACY_SECONDS} s idle and {ACCURACY_SECONDS} s loaded)")
    load_before = os.getloadavg()
    env = start_rig()
    reference = os.path.join(build, "bench", "reference", "bench_reference")
    text = program_folder("text", {"time": 5999, "oneover": 10, "showled": 0})
    led = program_folder("led", {"time": 5999, "oneover": 10, "showled": 1})

    times = measure_startup(env, text, reference)
    mem = measure_memory(env, text, reference)
    see_through = {
        "see-through": (program_folder("see-through", {"time": 5999, "oneover": 10, "showled": 0}),
                        {"TAVRIN_BENCH_RUN": "toggleTransparent,start"}, ()),
        "see-through LED": (program_folder("see-through-led", {"time": 5999, "oneover": 10, "showled": 1}),
                            {"TAVRIN_BENCH_RUN": "toggleTransparent,start"}, ()),
    }
    cpu = measure_cpu(env, {
        "reference": (reference, {}, ()),
        "reference, no timer": (reference, {}, ("--idle",)),
        "text": (text, {"TAVRIN_BENCH_RUN": "start"}, ()),
        "LED": (led, {"TAVRIN_BENCH_RUN": "start"}, ()),
        **see_through,
        "paused": (program_folder("paused", {"time": 5999, "oneover": 10, "showled": 0}),
                   {"TAVRIN_BENCH_RUN": "start,@2000,pause"}, ()),
    })
    # See-through again under a compositing manager, which blends the window with the desktop.
    compositor = start(["xcompmgr"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    cpu_composited = measure_cpu(env, {"reference": (reference, {}, ()), **see_through})
    stop(compositor)
    paint = measure_paint(env)
    settings_us = measure_settings()
    settings_close = measure_settings_close()
    cues = measure_cues(env)
    first_cues = measure_first_cue(env)
    idle = measure_accuracy(env, loaded=False)
    loaded = measure_accuracy(env, loaded=True)
    load_after = os.getloadavg()

    st, sr = statistics.median(times["tavrin"]), statistics.median(times["reference"])
    rss_t = statistics.median(m[0] for m in mem["tavrin"])
    rss_r = statistics.median(m[0] for m in mem["reference"])
    pss_t = statistics.median(m[1] for m in mem["tavrin"])
    pss_r = statistics.median(m[1] for m in mem["reference"])

    rows = [("Measure", "Tavrin", "Reference", "Ratio", "Goal")]
    rows.append((f"Start-up to first frame, median of {STARTUP_RUNS}", f"{st:.0f} ms", f"{sr:.0f} ms", ratio(st, sr), "≤ 1.10"))
    rows.append(("RSS at 5 s", f"{rss_t:.1f} MiB", f"{rss_r:.1f} MiB", ratio(rss_t, rss_r), "≤ 1.15"))
    rows.append(("PSS at 5 s", f"{pss_t:.1f} MiB", f"{pss_r:.1f} MiB", ratio(pss_t, pss_r), "≤ 1.25"))
    counting = [(mode, cpu[mode], cpu["reference"]) for mode in ("text", "LED", "see-through", "see-through LED")]
    counting += [(f"{mode}, compositor", cpu_composited[mode], cpu_composited["reference"])
                 for mode in ("see-through", "see-through LED")]
    for mode, (c, s, _), (rc, rs, _) in counting:
        rows.append((f"CPU per 60 s counting, {mode}", f"{c:.0f} ms", f"{rc:.0f} ms", ratio(c, rc), "≤ 1.20"))
        rows.append((f"Context switches/s counting, {mode}", f"{s:.1f}", f"{rs:.1f}", ratio(s, rs), "≤ 1.20"))
    pc, ps, _ = cpu["paused"]
    ic, is_, _ = cpu["reference, no timer"]
    rows.append(("CPU per 60 s paused (reference: no timer)", f"{pc:.0f} ms", f"{ic:.0f} ms", ratio(pc, ic), "Qt's own only"))
    rows.append(("Context switches/s paused (reference: no timer)", f"{ps:.1f}", f"{is_:.1f}", ratio(ps, is_), "Qt's own only"))
    rows.append(("Threads (text, counting / reference)", str(cpu["text"][2]), str(cpu["reference"][2]), "", ""))
    for name, a in (("idle", idle), (f"{os.cpu_count()} cores loaded", loaded)):
        rows.append((f"Tick lateness, {name}: median / p95 / max ({a['seconds']} s)",
                     f"{a['median']:.1f} / {a['p95']:.1f} / {a['max']:.1f} ms", "", "", "p95 ≤ 5, max ≤ 20 ms"))
        rows.append((f"Drift last vs first minute, {name}", f"{a['drift']:+.1f} ms", "", "", "none"))
    if first_cues:
        rows.append((f"First cue's onset after Start: median / max ({len(first_cues)} program starts)",
                     f"{statistics.median(first_cues):.0f} / {max(first_cues):.0f} ms", "", "", "≤ 60 ms"))
    if cues:
        rows.append((f"Later cues' onset after their tick: median / max ({len(cues)} cues)",
                     f"{statistics.median(cues):.0f} / {max(cues):.0f} ms", "", "", "median ≤ 30 ms"))
    for how, name in (("replace", "through a temporary file"), ("in-place", "rewritten in place")):
        if how in settings_close:
            rows.append((f"Close of a 100 MB set.ini, {name}, median of 3", f"{settings_close[how] / 1000:.1f} s", "", "", ""))
    for (what, size), us in sorted(paint.items(), key=lambda kv: (kv[0][1] != "473x149", kv[0][0])):
        name = {"text": "Repaint, text display", "led": "Repaint, LED display",
                "tick-text": "Tick, text display", "tick-led": "Tick, LED display",
                "tick-see-through-text": "Tick, see-through text display",
                "tick-see-through-led": "Tick, see-through LED display"}[what]
        rows.append((f"{name}, {size}", f"{us / 1000:.2f} ms", "", "", ""))
    rows.append(("Start-up's seven-key read of set.ini", f"{settings_us:.1f} µs", "", "", ""))

    widths = [max(len(r[i]) for r in rows) for i in range(5)]
    lines = ["| " + " | ".join(c.ljust(widths[i]) for i, c in enumerate(r)) + " |" for r in rows]
    lines.insert(1, "|" + "|".join("-" * (w + 2) for w in widths) + "|")
    table = "\n".join(lines)
    print(table)

    if not QUICK:
        cpu_model = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
        with open(os.path.join(repo, "bench", "RESULTS.md"), "w") as f:
            f.write("# Benchmark results\n\n")
            f.write(f"Run of `make bench` on {datetime.date.today().isoformat()}: {cpu_model}, {os.cpu_count()} cores, "
                    f"{platform.system()} {platform.release()}, Qt from Debian 12, Xvfb 1920x1080 with openbox, "
                    "PulseAudio null sink. Load average before/after: "
                    f"{load_before[0]:.1f} / {load_after[0]:.1f}.\n\n")
            f.write(table + "\n")
            f.write(METHOD)
        log("wrote bench/RESULTS.md")


if __name__ == "__main__":
    in_session()
    try:
        main()
    finally:
        cleanup()
