#!/usr/bin/env python3
"""Stress and fault runs against the real programs (QuindServer, CallQuind, BuildQuind, FindQuind).

Each run sets up a private world (runtime directory, settings, one documentation set whose every page
is one word), drives the programs from outside as an editor, a killer or another user would, prints
its figures and checks them. The exit status is 1 when any check fails.

    bench/harden/stress.py [--bin build/bin] [--quick] [RUN...]

--quick makes the loops short enough for the test suite; the figures in the README come from full runs.
Runs: kill, stop, idle, launchers, users, prepared, names. Several need root (another user, mounts).
"""
import argparse
import os
import pwd
import resource
import shutil
import signal
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

RECEIPT, HANDLED = b"R", b"D"
FAILURES = []


def check(ok, what):
    print(("   ok    " if ok else "   FAIL  ") + what, flush=True)
    if not ok:
        FAILURES.append(what)
    return ok


def figure(name, value):
    print(f"   {name}: {value}", flush=True)


def request(word):
    data = word.encode() + b"\0"
    return struct.pack("<II", 1, len(data)) + data


def write_word_pages(directory, words):
    """A documentation set with one page per word and its Search.txt, as BuildQuind would write it."""
    os.makedirs(os.path.join(directory, "pkg"), exist_ok=True)
    with open(os.path.join(directory, "index.html"), "w") as f:
        f.write("<html><body>index</body></html>\n")
    records = []
    for word in words:
        with open(os.path.join(directory, "pkg", word + ".html"), "w") as f:
            f.write(f"<html><head><title>{word}</title></head><body>{word}</body></html>\n")
        records.append(f"{word}@{word}@pkg/{word}.html\r\n".encode())
    keyed = sorted(zip(words, records), key=lambda pair: pair[0].lower())
    table_size = sum(len(f"{w}@{0:010d}@{len(r)}\n") for w, r in keyed)
    offset, table = 32 + table_size, b""
    for word, record in keyed:
        table += f"{word}@{offset:010d}@{len(record)}\n".encode()
        offset += len(record)
    stamp = int(os.stat(os.path.join(directory, "index.html")).st_mtime)
    header = f"{stamp}@{len(words)}@{table_size}".encode().ljust(31) + b"\n"
    with open(os.path.join(directory, "Search.txt"), "wb") as f:
        f.write(header + table + b"".join(r for _, r in keyed))


class World:
    """One user's desktop: a runtime directory, a settings file naming one documentation set."""

    def __init__(self, bin_dir, words=200):
        self.bin = os.path.abspath(bin_dir)
        self.root = tempfile.mkdtemp(prefix="quind-stress-")
        os.chmod(self.root, 0o755)
        self.runtime = os.path.join(self.root, "run")
        os.mkdir(self.runtime, 0o700)
        self.api = os.path.join(self.root, "api")
        self.words = [f"w{i}" for i in range(words)]
        write_word_pages(self.api, self.words)
        config = os.path.join(self.root, "config", "Tessal")
        os.makedirs(config)
        with open(os.path.join(config, "Quind.conf"), "w") as f:
            f.write(f'[General]\nAPIs="{self.api}/;"\nFrames=0\n')
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.root,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "QT_QPA_PLATFORM": "offscreen",
        }
        self.socket = os.path.join(self.runtime, "Quindaloo")
        self.viewer_exe = os.path.realpath(os.path.join(self.bin, "QuindServer"))

    def call(self, word, timeout=60, env=None, user=None, open_files=None):
        """Runs CallQuind as an editor would; returns (exit status, standard error, seconds). A viewer it
        starts inherits OPEN_FILES as its limit of descriptors."""
        def prepare():
            if open_files:
                resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))
            if user:
                as_user(user)()
        start = time.monotonic()
        run = subprocess.run([os.path.join(self.bin, "CallQuind"), word], env=env or self.env,
                             capture_output=True, timeout=timeout, preexec_fn=prepare)
        return run.returncode, run.stderr.decode(errors="replace"), time.monotonic() - start

    def viewers(self, runtime=None):
        """The live viewers of this world (started with RUNTIME as their runtime directory)."""
        found = []
        marker = f"XDG_RUNTIME_DIR={runtime or self.runtime}".encode()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.readlink(f"/proc/{pid}/exe") != self.viewer_exe:
                    continue
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if marker in f.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                continue  # gone, or a zombie
        return found

    def kill_viewers(self, runtime=None):
        for pid in self.viewers(runtime):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        wait_until(lambda: not self.viewers(runtime), 20)

    def ensure_viewer(self):
        if not self.viewers():
            code, err, _ = self.call(self.words[0])
            check(code == 0, f"a viewer starts ({err.strip()})")
        return self.viewers()[0]

    def close(self):
        self.kill_viewers()
        shutil.rmtree(self.root, ignore_errors=True)


def wait_until(condition, seconds, step=0.02):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()


def as_user(name):
    entry = pwd.getpwnam(name)

    def become():
        os.setgroups([])
        os.setgid(entry.pw_gid)
        os.setuid(entry.pw_uid)
    return become


def exchange(path, word, receipt_timeout=10):
    """Sends one request; seconds until the receipt and until the handler returned (None when absent)."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(receipt_timeout)
        start = time.monotonic()
        s.connect(path)
        s.sendall(request(word))
        try:
            first = s.recv(1)
        except socket.timeout:
            return None, None
        receipt = time.monotonic() - start if first == RECEIPT else None
        s.settimeout(60)
        second = s.recv(1)
        return receipt, (time.monotonic() - start if second == HANDLED else None)


def fd_count(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def run_kill(world, quick):
    print("== viewer killed with SIGKILL, then CallQuind", flush=True)
    times, alone = [], 0
    rounds = 3 if quick else 10
    for i in range(rounds):
        old = world.ensure_viewer()
        os.kill(old, signal.SIGKILL)
        wait_until(lambda: old not in world.viewers(), 10)
        code, err, seconds = world.call(world.words[i + 1])
        now = world.viewers()
        times.append(seconds)
        alone += code == 0 and len(now) == 1 and old not in now
    figure("time to the answer (median, max)", f"{statistics.median(times):.2f} s, {max(times):.2f} s")
    check(alone == rounds, f"a new viewer answered and was the only one alive in {alone} of {rounds} rounds")


def run_stop(world, quick):
    print("== viewer stopped with SIGSTOP, then CallQuind", flush=True)
    pid = world.ensure_viewer()
    times = []
    for i in range(1 if quick else 3):
        os.kill(pid, signal.SIGSTOP)
        try:
            code, err, seconds = world.call(world.words[i + 20])
        finally:
            os.kill(pid, signal.SIGCONT)
        times.append(seconds)
        check(code == 1 and "Failed to invoke Quindaloo" in err,
              f"CallQuind says \"Failed to invoke Quindaloo\" and exits {code}")
    figure("time taken (median)", f"{statistics.median(times):.2f} s")
    check(world.viewers() == [pid], "the stopped viewer, continued, is still the only one")
    receipt, handled = exchange(world.socket, world.words[30])
    check(handled is not None, "it answers again")


# The usual soft limit of a desktop session: more idle connections than this must not lock the viewer out.
DESKTOP_OPEN_FILES = 1024


def run_idle(world, quick):
    count = 1000
    seconds = 3 if quick else 10
    print(f"== {count} connections that send nothing or one byte a second, for {seconds} s, to a viewer "
          f"limited to {DESKTOP_OPEN_FILES} descriptors", flush=True)
    world.kill_viewers()
    code, err, _ = world.call(world.words[0], open_files=DESKTOP_OPEN_FILES)
    check(code == 0, f"a viewer starts ({err.strip()})")
    pid = world.viewers()[0]
    exchange(world.socket, world.words[1])
    before = fd_count(pid)
    idle = []
    for i in range(count):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(world.socket)
        idle.append(s)
    trickle = idle[::2]
    stop = threading.Event()
    # Requests that announce 1000 bytes and then bring them one a second.
    stream = struct.pack("<II", 1, 1000) + b"a" * 1000

    def dribble():
        position = 0
        while not stop.is_set() and position < len(stream):
            for s in trickle:
                try:
                    s.send(stream[position:position + 1])
                except OSError:
                    pass
            position += 1
            stop.wait(1)
    feeder = threading.Thread(target=dribble)
    feeder.start()
    receipts, handled, missing = [], [], 0
    deadline = time.monotonic() + seconds
    i = 0
    while time.monotonic() < deadline:
        r, h = exchange(world.socket, world.words[40 + i % 100], receipt_timeout=10)
        i += 1
        if r is None or h is None:
            missing += 1
        else:
            receipts.append(r)
            handled.append(h)
        time.sleep(0.02)
    during = fd_count(pid)
    stop.set()
    feeder.join()
    for s in idle:
        s.close()
    settled = wait_until(lambda: fd_count(pid) <= before, 10)
    after = fd_count(pid)
    figure("lookups answered meanwhile", f"{len(receipts)} of {len(receipts) + missing}")
    def spread(values):
        return f"{statistics.median(values) * 1000:.1f} ms, {max(values) * 1000:.1f} ms" if values else "none"
    figure("longest stall (time to the receipt: median, max)", spread(receipts))
    figure("time to the handled word (median, max)", spread(handled))
    figure("viewer descriptors: before, with the connections, afterwards", f"{before}, {during}, {after}")
    check(missing == 0, "the window kept answering")
    check(settled and after <= before, f"{max(after - before, 0)} descriptors left open afterwards")


def run_launchers(world, quick):
    rounds = 5 if quick else 50
    print(f"== 20 launchers at once with no viewer, {rounds} rounds", flush=True)
    bad_rounds, delivered, sent, durations = 0, 0, 0, []
    for r in range(rounds):
        world.kill_viewers()
        start = time.monotonic()
        procs = [subprocess.Popen([os.path.join(world.bin, "CallQuind"), world.words[(r * 20 + k) % len(world.words)]],
                                  env=world.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                 for k in range(20)]
        codes = [p.wait(timeout=120) for p in procs]
        durations.append(time.monotonic() - start)
        alive = world.viewers()
        sent += len(codes)
        delivered += codes.count(0)
        if len(alive) != 1:
            bad_rounds += 1
            print(f"   round {r}: {len(alive)} viewers, exit codes {codes}", flush=True)
    figure("round time (median, max)", f"{statistics.median(durations):.2f} s, {max(durations):.2f} s")
    check(bad_rounds == 0, f"rounds without exactly one viewer: {bad_rounds} of {rounds}")
    check(delivered == sent, f"words delivered: {delivered} of {sent}")


def client_as(user, path, word, loosen=None):
    """In a child process as USER: connects to PATH and sends a request. Returns what happened."""
    read, write = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(read)
        try:
            as_user(user)()
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.settimeout(6)
            try:
                s.connect(path)
            except PermissionError:
                os.write(write, b"connect refused: permission denied")
                os._exit(0)
            except OSError as error:
                os.write(write, f"connect failed: {error.strerror}".encode())
                os._exit(0)
            try:
                s.sendall(request(word))
                answer = s.recv(1)
                os.write(write, b"closed without a receipt" if answer == b"" else b"receipt " + answer)
            except socket.timeout:
                os.write(write, b"no answer")
            except OSError:  # closed with the request unread: the connection is reset
                os.write(write, b"closed without a receipt")
        finally:
            os._exit(0)
    os.close(write)
    os.waitpid(pid, 0)
    with os.fdopen(read, "rb") as f:
        return f.read().decode()


def run_users(world, quick):
    print("== a connection from another user (nobody)", flush=True)
    world.ensure_viewer()
    outcome = client_as("nobody", world.socket, world.words[5])
    check(outcome.startswith("connect refused"), f"through the private runtime directory: {outcome}")
    # With the directory and the socket opened to everyone, the viewer's own check is what remains.
    os.chmod(world.runtime, 0o755)
    os.chmod(world.socket, 0o777)
    try:
        outcome = client_as("nobody", world.socket, world.words[5])
    finally:
        os.chmod(world.runtime, 0o700)
        os.chmod(world.socket, 0o600)
    check(outcome == "closed without a receipt", f"with the socket open to all, the viewer refuses: {outcome}")
    check(exchange(world.socket, world.words[6])[1] is not None, "its own user is still answered")


class ForeignListener:
    """A socket that another user prepared at PATH, recording every byte sent to it."""

    def __init__(self, user, path):
        self.read, write = os.pipe()
        ready_r, ready_w = os.pipe()
        self.pid = os.fork()
        if self.pid == 0:
            os.close(self.read)
            os.close(ready_r)
            try:
                as_user(user)()
                server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                server.bind(path)
                os.chmod(path, 0o777)
                server.listen(16)
                os.write(ready_w, b"x")
                while True:
                    conn, _ = server.accept()
                    conn.settimeout(1)
                    try:
                        data = conn.recv(4096)
                        if data:
                            os.write(write, data)
                            conn.sendall(RECEIPT + HANDLED)
                    except OSError:
                        pass
                    conn.close()
            finally:
                os._exit(0)
        os.close(write)
        os.close(ready_w)
        os.read(ready_r, 1)
        os.close(ready_r)
        os.set_blocking(self.read, False)

    def received(self):
        try:
            return os.read(self.read, 65536)
        except BlockingIOError:
            return b""

    def close(self):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.read)


def run_prepared(world, quick):
    print("== a socket path prepared by another user (nobody)", flush=True)
    nobody = pwd.getpwnam("nobody")
    # A runtime directory that is not ours, open to all, with nobody's socket in it.
    foreign = os.path.join(world.root, "foreign-run")
    os.mkdir(foreign)
    os.chown(foreign, nobody.pw_uid, nobody.pw_gid)
    os.chmod(foreign, 0o777)
    listener = ForeignListener("nobody", os.path.join(foreign, "Quindaloo"))
    try:
        env = dict(world.env, XDG_RUNTIME_DIR=foreign)
        code, err, _ = world.call(world.words[7], env=env, timeout=60)
        got = listener.received()
        check(got == b"", f"XDG_RUNTIME_DIR of another user: nothing sent to its socket ({len(got)} bytes), "
                          f"CallQuind exit {code}")
    finally:
        listener.close()
        world.kill_viewers(foreign)  # one the launcher may have started in a folder of its own
    # The fallback folder in /tmp made first by another user, for a user without XDG_RUNTIME_DIR.
    user = pwd.getpwnam("daemon")
    squatted = f"/tmp/Quindaloo-{user.pw_uid}"
    if os.path.lexists(squatted):
        check(False, f"{squatted} exists already; not touched")
        return
    os.mkdir(squatted)
    os.chown(squatted, nobody.pw_uid, nobody.pw_gid)
    os.chmod(squatted, 0o777)
    listener = ForeignListener("nobody", os.path.join(squatted, "Quindaloo"))
    try:
        env = {k: v for k, v in world.env.items() if k != "XDG_RUNTIME_DIR"}
        env["HOME"] = "/nonexistent"
        code, err, _ = world.call(world.words[8], env=env, user="daemon", timeout=60)
        got = listener.received()
        check(got == b"", f"/tmp/Quindaloo-<uid> made by another user: nothing sent to its socket "
                          f"({len(got)} bytes), CallQuind exit {code}: {err.strip()}")
    finally:
        listener.close()
        shutil.rmtree(squatted, ignore_errors=True)


NAMES = ["with  blanks", "two\nlines", "-rf", "\"quoted\" 'too'", "$(x)`y`", b"not utf-8 \xff\xfe\xe9"]


def run_names(world, quick):
    print("== documentation directories with unusual names, through BuildQuind and FindQuind", flush=True)
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "builder",
                           "fixtures", "jdk8").encode()
    for name in NAMES:
        raw = name if isinstance(name, bytes) else name.encode()
        directory = os.path.join(world.root.encode(), b"sets", raw) + b"/"
        shutil.copytree(fixture, directory)
        built = subprocess.run([os.path.join(world.bin, "BuildQuind").encode(), directory], capture_output=True)
        index = os.path.join(directory, b"Search.txt")
        found = subprocess.run([os.path.join(world.bin, "FindQuind").encode(), b"--api", directory, b"NSSet"],
                               capture_output=True, env=world.env)
        # Each hit is display TAB address TAB its directory, exactly as given (which may hold a line feed).
        hits = found.stdout.count(b"\t" + directory + b"\n")
        check(built.returncode == 0 and os.path.isfile(index) and found.returncode == 0 and hits > 0
              and found.stdout.count(b"\t") == 2 * hits,
              f"{raw!r}: built ({built.returncode}), indexed in its own directory, {hits} hits found there")


# Runs that act as another user or on the machine's /tmp need root.
AS_ROOT = {"users", "prepared"}

RUNS = {"kill": run_kill, "stop": run_stop, "idle": run_idle, "launchers": run_launchers,
        "users": run_users, "prepared": run_prepared, "names": run_names}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "bin"))
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("runs", nargs="*", metavar="RUN", help=", ".join(RUNS))
    args = parser.parse_args()
    # This side holds a thousand connections at once.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    unknown = [run for run in args.runs if run not in RUNS]
    if unknown:
        parser.error(f"unknown runs: {', '.join(unknown)}")
    for name in args.runs or list(RUNS):
        if name in AS_ROOT and os.geteuid() != 0:
            print(f"== {name}: skipped, it needs root", flush=True)
            continue
        world = World(args.bin)
        try:
            RUNS[name](world, args.quick)
        except Exception as error:  # a run that breaks is a failed check, and the others still run
            check(False, f"{name}: {type(error).__name__}: {error}")
        finally:
            world.close()
    print(f"== {len(FAILURES)} checks failed" if FAILURES else "== all checks passed", flush=True)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
