# SPDX-License-Identifier: MIT
"""How the Python tests start a program, ours or a tool: run() to the end
with a script on standard input and the output captured, or start() in the
background with standard input closed, and ended() to wait for one that
should end. Every wait has a deadline, so a program that hangs fails its
test instead of hanging it; the deadlines are far beyond what a loaded
2-core machine needs, and no wait lasts longer than its condition.

Import it with the tests folder on sys.path:
    sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
"""
import subprocess

# Seconds a program run to the end may take (the longest, a video or a
# poster under the sanitizers, takes a fraction of it).
RUN_DEADLINE = 300


def run(argv, script="", timeout=RUN_DEADLINE, env=None, preexec_fn=None):
    """Runs argv to the end with script (text, or bytes for bytes out) on
    standard input; the CompletedProcess, with stdout and stderr."""
    return subprocess.run([str(a) for a in argv], input=script, capture_output=True,
                          text=not isinstance(script, bytes), timeout=timeout, env=env,
                          preexec_fn=preexec_fn)


def start(argv, env=None, stdout=subprocess.DEVNULL, stderr=None, preexec_fn=None):
    """Starts argv in the background with standard input closed; the Popen.
    Standard output goes nowhere unless given, standard error to ours."""
    return subprocess.Popen([str(a) for a in argv], stdin=subprocess.DEVNULL, stdout=stdout,
                            stderr=stderr, env=env, preexec_fn=preexec_fn)


def ended(program, seconds):
    """The program's status once it has ended, within the seconds; None (and
    the program killed) when it did not end."""
    try:
        return program.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        stop(program)
        return None


def stop(program):
    """Ends a program that may still run, and collects it."""
    if program.poll() is None:
        program.kill()
    program.wait()


def run_on_terminal(argv, script="", timeout=RUN_DEADLINE):
    """Runs argv to the end with script on standard input and standard error
    on a terminal of its own (a pseudo-terminal), as a user at a shell sees
    it; its status and what it wrote there, as text."""
    import os
    import pty
    master, slave = pty.openpty()
    program = subprocess.Popen([str(a) for a in argv], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=slave)
    os.close(slave)
    program.stdin.write(script.encode())
    program.stdin.close()
    seen = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the terminal's last writer has ended
            break
        if not chunk:
            break
        seen += chunk
    os.close(master)
    status = ended(program, timeout)
    return status, seen.decode(errors="replace")
