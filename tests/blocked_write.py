#!/usr/bin/env python3
"""Runs a program with standard output a pipe filled to capacity, so that its
write blocks, for a test that interrupts it from a terminal:

    blocked_write.py STATE_PREFIX PROGRAM ARGS...

Writes STATE_PREFIX.ready once a thread of the program sleeps in write(2),
then STATE_PREFIX.status with its exit status; its standard error goes to
STATE_PREFIX.stderr. Ctrl+C in the terminal does not stop this script.
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_test import blocked_in_write, fill_pipe  # noqa: E402


def main():
    prefix, program = sys.argv[1], sys.argv[2:]
    signal.signal(signal.SIGINT, lambda *_: None)  # reset to default in the child
    read_end, write_end = os.pipe()
    fill_pipe(write_end)
    with open(prefix + ".stderr", "wb") as stderr:
        process = subprocess.Popen(program, stdout=write_end, stderr=stderr)
        deadline = time.monotonic() + 60
        while not blocked_in_write(process.pid) and time.monotonic() < deadline:
            time.sleep(0.05)
        open(prefix + ".ready", "w").close()
        status = process.wait()
    os.close(read_end)
    with open(prefix + ".status", "w") as f:
        f.write(str(status))


if __name__ == "__main__":
    main()
