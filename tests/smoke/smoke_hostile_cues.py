#!/usr/bin/env python3
"""The real program with hostile cue files, and in a folder whose name is GBK bytes: each Start
sounds in a private PulseAudio null sink as the start cue or as the built-in alert, and the
program counts on. Started with a length, it sounds its three cues at once and in order. Usage: smoke_hostile_cues.py <built program>. Exit 77: no PulseAudio here."""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

RATE = 44100
TEST_HZ, ALERT_HZ = 440.0, 1318.5
SKIP = 77

exe = os.path.abspath(sys.argv[1])
build = os.path.dirname(exe)
work = tempfile.mkdtemp(prefix="tavrin-cues-").encode()
owned = []

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import processes  # noqa: E402  (found through the path above)


def fail(msg):
    print(f"FAIL: {msg}")
    sys.exit(1)


def tone(bits=16, rate=44100, seconds=0.3, hz=TEST_HZ):
    """A mono PCM WAV of a sine at half of full scale, faded in and out so that nothing clicks."""
    n = int(seconds * rate)
    width = bits // 8
    fade = rate // 200
    data = b"".join(int(0.5 * min(1, i / fade, (n - i) / fade) * (2 ** (bits - 1) - 1) * math.sin(2 * math.pi * hz * i / rate))
                    .to_bytes(width, "little", signed=True) for i in range(n))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * width, width, bits)
    return b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data


def with_rate(rate):
    w = bytearray(tone())
    w[24:28] = struct.pack("<I", rate)
    return bytes(w)


def start_pulse():
    if not shutil.which("pulseaudio") or not shutil.which("parec"):
        print("SKIP: pulseaudio or parec is missing")
        sys.exit(SKIP)
    pulse = os.path.join(work, b"pulse")
    os.makedirs(pulse, mode=0o700)
    socket = os.path.join(pulse, b"native").decode()
    env = dict(os.environ, PULSE_RUNTIME_PATH=pulse.decode(), PULSE_STATE_PATH=pulse.decode(), HOME=work.decode(),
               XDG_RUNTIME_DIR=pulse.decode())
    owned.append(subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "--use-pid-file=no",
         "--log-level=error", "-L", f"module-native-protocol-unix auth-anonymous=1 socket={socket}",
         "-L", "module-null-sink sink_name=null rate=44100"], env=env))
    server = f"unix:{socket}"
    for _ in range(100):
        if os.path.exists(socket):
            return server
        time.sleep(0.05)
    fail("pulseaudio did not start")


def program_folder(name, start_wav):
    folder = os.path.join(work, name)
    os.makedirs(os.path.join(folder, b"wave"))
    shutil.copy2(exe, os.path.join(folder, b"tavrin"))
    if os.path.exists(os.path.join(build, "tavrin-sound.so")):
        shutil.copy2(os.path.join(build, "tavrin-sound.so"), os.path.join(folder, b"tavrin-sound.so"))
    for cue in ("warn.wav", "end.wav"):
        shutil.copy2(os.path.join(build, "wave", cue), os.path.join(folder, b"wave", cue.encode()))
    with open(os.path.join(folder, b"wave", b"start.wav"), "wb") as f:
        f.write(start_wav)
    with open(os.path.join(folder, b"set.ini"), "wb") as f:
        f.write(b"[set]\r\ntime=60\r\noneover=10\r\n")
    return folder


def run(server, folder, starts, close_after_ms=None, args=(), seconds=None):
    """Runs the program from `folder`, presses F1 `starts` times 700 ms apart (or once, then
    closes the window after `close_after_ms`); returns the recording, whether it was still
    running at the end, its exit status and its ticks."""
    rec = subprocess.Popen(["parec", f"--server={server}", "-d", "null.monitor", "--raw", "--format=s16le",
                            f"--rate={RATE}", "--channels=1", "--latency-msec=20"], stdout=subprocess.PIPE)
    owned.append(rec)
    chunks = []
    reader = threading.Thread(target=lambda: chunks.extend(iter(lambda: rec.stdout.read(4096), b"")), daemon=True)
    reader.start()
    # The monitor's recording flows only a while after it starts.
    for _ in range(100):
        if chunks:
            break
        time.sleep(0.05)
    time.sleep(0.3)
    log = os.path.join(folder, b"bench.log")
    # F1 runs Start as it goes down and again as it comes up.
    script = ",@700,".join(["start,@30,start"] * starts)
    if close_after_ms is not None:
        script += f",@{close_after_ms},quit"
    env = dict(os.environ, PULSE_SERVER=server, QT_QPA_PLATFORM="offscreen", TAVRIN_BENCH_RUN=script,
               TAVRIN_BENCH_LOG=log.decode("utf-8", "surrogateescape"))
    prog = subprocess.Popen([os.path.join(folder, b"tavrin"), *args], cwd="/", env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    owned.append(prog)
    time.sleep(seconds if seconds is not None else 0.7 * starts + 2.5)
    alive = prog.poll() is None
    prog.terminate()
    _, err = prog.communicate(timeout=10)
    # The null sink hands its sound out in late, large blocks.
    time.sleep(2.0)
    rec.terminate()
    rec.wait(5)
    reader.join(5)
    ticks = open(log, "rb").read().count(b"tick ") if os.path.exists(log) else 0
    pcm = b"".join(chunks)
    return struct.unpack(f"<{len(pcm) // 2}h", pcm[: len(pcm) // 2 * 2]), alive, prog.returncode, ticks, err


def level(s, hz, a, b):
    """The amplitude of `hz` in s[a:b]: a Goertzel filter over a Hann window, so that a strong
    tone does not leak into the other's frequency."""
    k = 2 * math.cos(2 * math.pi * hz / RATE)
    n = b - a
    p = q = 0.0
    for i, x in enumerate(s[a:b]):
        p, q = x * (0.5 - 0.5 * math.cos(2 * math.pi * i / n)) + k * p - q, p
    return 4 * math.sqrt(max(p * p + q * q - k * p * q, 0.0)) / n


def bursts(s, hz, other):
    """Separate sounds of `hz`: the moments (s) where it begins to sound, 100 ms after it last
    did. It sounds in a 20 ms window above -40 dBFS and over twice the level of `other`, for
    three windows at least (a click sounds at every frequency, and briefly)."""
    w = RATE // 50
    on = [level(s, hz, a, a + w) > max(300, 2 * level(s, other, a, a + w)) for a in range(0, len(s) - w, w)]
    # A cue cut off and begun again joins the two with a jump of phase, which can cancel the
    # tone in the one window that holds the join: that window is not a pause.
    for i in range(1, len(on) - 1):
        if not on[i] and on[i - 1] and on[i + 1]:
            on[i] = True
    starts, quiet = [], 5
    for i, b in enumerate(on):
        if b and quiet >= 5 and all(on[i:i + 3]):
            starts.append(round(i / 50, 2))
        quiet = 0 if b else quiet + 1
    return starts


CLOSE_MS = 400

CASES = [
    # name, folder name (bytes), start.wav, Starts, expected bursts of the test tone, of the alert
    ("a 16-bit start cue (the control)", b"program", tone(), 1, 1, 0),
    (f"closed {CLOSE_MS} ms into a 3-second start cue", b"program-close", tone(seconds=3), 1, 1, 0),
    ("a 24-bit start cue", b"program-24", tone(bits=24), 1, 1, 0),
    ("a header saying 10 Hz", b"program-10", with_rate(10), 1, 0, 1),
    ("a header saying 40 Hz", b"program-40", with_rate(40), 1, 0, 1),
    ("a header saying 2 GHz", b"program-2g", with_rate(2_000_000_000), 1, 0, 1),
    ("an undecodable start cue, F1 12 times", b"program-text", b"[set]\r\nnot a sound\r\n", 12, 0, 12),
    ("a program folder named in GBK", "倒计时程序".encode("gbk"), tone(), 1, 1, 0),
]


WARN_HZ, END_HZ = 660.0, 880.0


def given_length(server):
    """`tavrin 3 --reminder 1` with no key pressed: the start cue at once, the reminder's a
    second before the end, the end cue at 0, each once; None when so, else what was heard."""
    folder = program_folder(b"program-given", tone())
    for cue, hz in ((b"warn.wav", WARN_HZ), (b"end.wav", END_HZ)):
        with open(os.path.join(folder, b"wave", cue), "wb") as f:
            f.write(tone(hz=hz))
    s, alive, _, ticks, _ = run(server, folder, 0, args=["3", "--reminder", "1"], seconds=4.5)
    heard = [bursts(s, hz, ALERT_HZ) for hz in (TEST_HZ, WARN_HZ, END_HZ)]
    ok = alive and ticks == 3 and all(len(b) == 1 for b in heard) and heard[0][0] < heard[1][0] < heard[2][0]
    return None if ok else f"start, reminder and end cues at {heard} s; {ticks} ticks; {'running' if alive else 'ended'}"


def main():
    server = start_pulse()
    failures = []
    fault = given_length(server)
    print(f"{'ok  ' if fault is None else 'FAIL'} a length given at start: {fault or 'its three cues in order'}")
    if fault is not None:
        failures.append("a length given at start")
    for name, folder_name, start_wav, starts, want_tone, want_alert in CASES:
        folder = program_folder(folder_name, start_wav)
        closing = folder_name == b"program-close"
        s, alive, status, ticks, err = run(server, folder, starts, CLOSE_MS if closing else None)
        heard = (bursts(s, TEST_HZ, ALERT_HZ), bursts(s, ALERT_HZ, TEST_HZ))
        got = tuple(len(b) for b in heard)
        # Counting on, or when closed, gone at once and cleanly.
        ended_well = (not alive and status == 0) if closing else (alive and ticks >= 2)
        ok = ended_well and got == (want_tone, want_alert)
        print(f"{'ok  ' if ok else 'FAIL'} {name}: start cue heard {got[0]}×, alert {got[1]}× "
              f"(want {want_tone}×, {want_alert}×); {'counting' if alive else f'ended with status {status}'}, {ticks} ticks")
        if not ok:
            failures.append(name)
            print(f"  heard the start cue at {heard[0]} s, the alert at {heard[1]} s into the recording")
            for line in err.decode(errors="replace").splitlines()[:5]:
                print(f"  program: {line}")
    if failures:
        fail(f"{len(failures)} of {len(CASES) + 1} cases")
    print("PASS")


if __name__ == "__main__":
    try:
        main()
    finally:
        processes.stop_all(owned)
        shutil.rmtree(work, ignore_errors=True)
