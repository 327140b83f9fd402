#!/usr/bin/env python3
"""End-to-end tests of the built program: what reaches standard output and
standard error, and the exit status, however the program is started.

    e2e_test.py --program PATH [--oom-driver PATH] [--runner CMD] [--sanitized]

--runner runs the program through another program (wine for the Windows
build); the tests that need POSIX signals or strace are native only.
"""

import argparse
import fcntl
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

EXPECTED = "Тюленева Инга Мстиславовна".encode("utf-8")
ARGS = None


def command(program, *extra):
    return [*ARGS.runner, program, *extra]


def run(*extra, program=None, **kwargs):
    kwargs.setdefault("stdin", subprocess.DEVNULL)
    kwargs.setdefault("stdout", subprocess.PIPE)
    kwargs.setdefault("stderr", subprocess.PIPE)
    return subprocess.run(command(program or ARGS.program, *extra), timeout=120, **kwargs)


def native_only(test):
    def wrapper(self):
        if ARGS.runner:
            self.skipTest("needs the native program")
        test(self)
    return wrapper


class Output(unittest.TestCase):
    def test_the_name_and_nothing_else(self):
        self.assertEqual(len(EXPECTED), 50)
        result = run()
        self.assertEqual(result.stdout.hex(" "), EXPECTED.hex(" "))
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)

    def test_to_a_file(self):
        with tempfile.TemporaryFile() as out:
            result = run(stdout=out)
            out.seek(0)
            self.assertEqual(out.read().hex(" "), EXPECTED.hex(" "))
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)

    def test_outside_input_changes_nothing(self):
        environments = [
            {},
            {**os.environ, "LANG": "tr_TR.UTF-8", "LC_ALL": "C", "LC_CTYPE": "POSIX"},
            {"PATH": os.environ.get("PATH", ""), "WINEDEBUG": "-all", **{
                k: v for k, v in os.environ.items() if k.startswith("WINE")}},
        ]
        for arguments in ([], ["--help"], ["x", "%s%n", ""], ["-"]):
            for env in environments:
                if ARGS.runner and not env:
                    continue  # wine itself needs its environment
                with self.subTest(arguments=arguments, env=sorted(env)[:3]):
                    result = run(*arguments, env=env, input=b"hello world\n", stdin=None)
                    self.assertEqual(result.stdout, EXPECTED)
                    self.assertEqual(result.stderr, b"")
                    self.assertEqual(result.returncode, 0)


class FailedWrites(unittest.TestCase):
    """A write that fails is not reported: exit 0, nothing on standard error."""

    def check_quiet_success(self, result):
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)

    def test_standard_output_closed(self):
        result = subprocess.run(
            ["sh", "-c", 'exec "$@" >&-', "sh", *command(ARGS.program)],
            stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
        self.check_quiet_success(result)

    def test_pipe_whose_reader_has_gone(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            result = run(stdout=write_end)
        finally:
            os.close(write_end)
        self.check_quiet_success(result)

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full")
    def test_device_full(self):
        with open("/dev/full", "wb") as full:
            result = run(stdout=full)
        self.check_quiet_success(result)

    @native_only  # Windows has no such limit; under Wine it cuts Wine's own files too
    def test_past_the_file_size_limit(self):
        """Past RLIMIT_FSIZE a write fails with EFBIG (and SIGXFSZ, which must
        not end the run); with some room left it is cut short, and not retried."""
        limit = 1024
        for room in (0, 10):
            with self.subTest(room=room), tempfile.TemporaryFile() as out:
                out.write(b"\0" * (limit - room))
                out.flush()
                result = run(stdout=out, preexec_fn=lambda: resource.setrlimit(
                    resource.RLIMIT_FSIZE, (limit, limit)))
                out.seek(limit - room)
                self.assertEqual(out.read(), EXPECTED[:room])
                self.check_quiet_success(result)


class WriteRequests(unittest.TestCase):
    @native_only
    @unittest.skipUnless(shutil.which("strace"), "strace is not installed")
    def test_one_write_request_of_all_bytes(self):
        with tempfile.TemporaryDirectory() as tmp:
            trace = os.path.join(tmp, "trace")
            # LeakSanitizer cannot trace a process that strace already traces.
            env = {**os.environ, "ASAN_OPTIONS": "detect_leaks=0"} if ARGS.sanitized else None
            result = subprocess.run(
                ["strace", "-f", "-qq", "-o", trace, "-e", "trace=write,writev,pwrite64,pwritev,pwritev2,sendfile",
                 "-e", "signal=none", ARGS.program],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, timeout=120)
            with open(trace) as f:
                calls = [line for line in f.read().splitlines() if "exited with" not in line]
        self.assertEqual(result.stdout, EXPECTED)
        self.assertEqual(len(calls), 1, calls)
        self.assertRegex(calls[0], r"^(\d+ +)?write\(1, .*, 50\) += 50$")


class Interrupts(unittest.TestCase):
    """SIGINT (Ctrl+C) and SIGQUIT (Ctrl+Break's counterpart) end the run with
    status 2 and nothing on standard error, also while the write is blocked.
    A signal that the parent ignored at the start (as a shell does for a
    script's background jobs) stays ignored: the run goes on and ends with 0."""

    @native_only
    def test_signal_while_the_write_is_blocked(self):
        for sig in (signal.SIGINT, signal.SIGQUIT):
            for ignored in (False, True):
                with self.subTest(signal=sig.name, ignored_at_start=ignored):
                    output, stderr, status = interrupt_blocked_write(sig, ignored)
                    self.assertEqual(stderr, b"")
                    if ignored:
                        self.assertEqual(status, 0)
                        self.assertEqual(output.lstrip(b"x"), EXPECTED)
                    else:
                        self.assertEqual(status, 2)


def interrupt_blocked_write(sig, ignored_at_start):
    """Runs the program with standard output a pipe filled with "x", sends it
    the signal once its write blocks, then reads the pipe dry. Gives what
    the pipe held, the program's standard error and its exit status."""
    def start():
        if ignored_at_start:
            signal.signal(sig, signal.SIG_IGN)

    read_end, write_end = os.pipe()
    try:
        fill_pipe(write_end)
        process = subprocess.Popen([ARGS.program], stdin=subprocess.DEVNULL, stdout=write_end,
                                   stderr=subprocess.PIPE, preexec_fn=start)
    finally:
        os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe, process:
        try:
            wait_until_blocked_in_write(process.pid)
        except AssertionError:
            process.kill()
            raise
        # The signal is pending or already discarded when kill returns, so
        # reading the pipe cannot let the write finish ahead of it.
        process.send_signal(sig)
        output = pipe.read()
        _, stderr = process.communicate(timeout=30)
    return output, stderr, process.returncode


def fill_pipe(fd):
    flags = fcntl.fcntl(fd, fcntl.F_GETFL)
    fcntl.fcntl(fd, fcntl.F_SETFL, flags | os.O_NONBLOCK)
    try:
        while True:
            os.write(fd, b"x" * 4096)
    except BlockingIOError:
        pass
    try:  # the last few bytes of room, one at a time
        while True:
            os.write(fd, b"x")
    except BlockingIOError:
        pass
    fcntl.fcntl(fd, fcntl.F_SETFL, flags)


# write(2) on x86-64 and on i386 (Wine runs 32-bit Windows programs as i386).
WRITE_SYSCALLS = {"1", "4"}


def blocked_in_write(pid):
    """Whether a thread of the process sleeps inside write(2)."""
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return False
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/syscall") as f:
                number = f.read().split()[0]
            with open(f"/proc/{pid}/task/{task}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except (FileNotFoundError, PermissionError, IndexError):
            continue
        if number in WRITE_SYSCALLS and state == "S":
            return True
    return False


def wait_until_blocked_in_write(pid):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if blocked_in_write(pid):
            return
        time.sleep(0.01)
    raise AssertionError("the program never blocked in write")


def windows_only(test):
    def wrapper(self):
        if not ARGS.runner:
            self.skipTest("needs the Windows program")
        if not shutil.which("tmux"):
            self.skipTest("tmux is not installed")
        test(self)
    return wrapper


class Pane:
    """A tmux session whose one pane runs a shell command: a terminal, so a
    Windows program under Wine gets a real console."""

    def __init__(self, shell_command):
        self.name = f"capitalise-e2e-{os.getpid()}-{time.monotonic_ns()}"
        subprocess.run(["tmux", "new-session", "-d", "-s", self.name, "-x", "200", "-y", "20", shell_command],
                       check=True)

    def text(self):
        return subprocess.run(["tmux", "capture-pane", "-p", "-t", self.name], check=True,
                              stdout=subprocess.PIPE).stdout.decode("utf-8", "replace")

    def wait_for(self, condition, what, timeout=120):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.1)
        raise AssertionError(f"timed out waiting for {what}; the pane shows:\n{self.text()}")

    def close(self):
        subprocess.run(["tmux", "kill-session", "-t", self.name], stderr=subprocess.DEVNULL)


def shell_quote(words):
    return " ".join("'" + w.replace("'", "'\\''") + "'" for w in words)


class WindowsConsole(unittest.TestCase):
    @windows_only
    def test_the_name_shows_on_a_real_console(self):
        """Cyrillic letters through WriteConsoleW, one call of 26 units, and
        no line end: the marker printed next follows on the same line."""
        with tempfile.TemporaryDirectory() as tmp:
            trace = os.path.join(tmp, "trace")
            run_it = shell_quote(["env", "WINEDEBUG=+relay", *command(ARGS.program)])
            pane = Pane(f"{run_it} 2>{shell_quote([trace])}; printf '%s=%s' STATUS $?; sleep 600")
            try:
                pane.wait_for(lambda: "STATUS=" in pane.text(), "the program to end")
                screen = pane.text()
            finally:
                pane.close()
            with open(trace, errors="replace") as f:
                console_writes = [line for line in f if "Call KERNEL32.WriteConsoleW(" in line]
        line = next(line for line in screen.splitlines() if "STATUS=" in line)
        self.assertEqual(line, "Тюленева Инга МстиславовнаSTATUS=0")
        self.assertEqual(len(console_writes), 1, console_writes)
        self.assertRegex(console_writes[0], r"WriteConsoleW\([0-9a-f]{8},[0-9a-f]{8},0000001a,")

    @windows_only
    def test_ctrl_c_while_the_write_is_blocked(self):
        """Ctrl+C from the console while the write waits on a full pipe."""
        with tempfile.TemporaryDirectory() as tmp:
            state = os.path.join(tmp, "state")
            helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "blocked_write.py")
            pane = Pane(shell_quote([sys.executable, helper, state, *command(ARGS.program)]) + "; sleep 600")
            try:
                pane.wait_for(lambda: os.path.exists(state + ".ready"), "the write to block")
                self.assertFalse(os.path.exists(state + ".status"), "the program ended before Ctrl+C")
                subprocess.run(["tmux", "send-keys", "-t", pane.name, "C-c"], check=True)
                pane.wait_for(lambda: os.path.exists(state + ".status"), "the program to end")
            finally:
                pane.close()
            with open(state + ".status") as f:
                status = f.read()
            with open(state + ".stderr", "rb") as f:
                stderr = f.read()
        self.assertEqual(status, "2")
        self.assertEqual(stderr, b"")


class ExhaustedMemory(unittest.TestCase):
    """Out of memory while the text is capitalised: a report on standard
    error with the line "fatal error: out of memory", nothing on standard
    output, exit status 2."""

    def test_report_and_status(self):
        if not ARGS.oom_driver:
            self.skipTest("no driver given")
        if ARGS.sanitized:
            self.skipTest("the sanitizers reserve more address space than the limit allows")
        if ARGS.runner:
            # 32-bit Windows: 300 MiB of text fits, its 1.2 GiB of code points do not.
            size, limit = 300 << 20, None
        else:
            size, limit = 64 << 20, 256 << 20

        def limit_memory():
            if limit:
                resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        result = subprocess.run(
            command(ARGS.oom_driver, str(size)), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, preexec_fn=limit_memory, timeout=300)
        lines = result.stderr.decode("utf-8", "replace").splitlines()
        self.assertIn("fatal error: out of memory", lines, result.stderr)
        # The request that failed is the capitalisation's, not the driver's text.
        self.assertNotIn(f"cannot allocate {size + 1} bytes", lines)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.returncode, 2)

    def test_driver_succeeds_with_enough_memory(self):
        """The same driver without the squeeze: the failure above is the limit's."""
        if not ARGS.oom_driver:
            self.skipTest("no driver given")
        result = run("1000", program=ARGS.oom_driver)
        self.assertEqual(result.stdout, b"A" + b"a" * 999)
        self.assertEqual(result.returncode, 0)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--oom-driver")
    parser.add_argument("--runner", default="")
    parser.add_argument("--sanitized", action="store_true")
    ARGS, rest = parser.parse_known_args()
    ARGS.runner = ARGS.runner.split() if ARGS.runner else []
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
