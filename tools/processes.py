"""Stopping the processes a script started (the benchmarks and the smoke tests share it)."""
import subprocess


def stop(p, grace=3):
    """Ends `p` with SIGTERM, or with SIGKILL when it is still there after `grace` seconds."""
    if p.poll() is None:
        p.terminate()
        try:
            p.wait(grace)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def stop_all(started):
    """Stops every process of `started`, the last started first."""
    for p in reversed(list(started)):
        stop(p)
