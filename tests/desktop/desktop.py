"""The desktop suite's harness: the built programs on a real X server.

Each test runs in namespaces of its own: a network with nothing but
loopback, so that an address typed wrong reaches nothing beyond this
machine, its own process tree and X socket folder. There it gets an X server
(Xvfb) with the openbox window manager, and starts the programs with
settings folders of their own.
The user's keys and clicks go through the X server's XTEST extension
(xdotool), so focus, window activation and key order are the display's own.

Nothing here sleeps for a fixed time: every wait polls for what a user would
see (a window shown, focused or gone, a process ended) under one generous
deadline, so a loaded machine makes a test slower, not flaky.
"""

import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

# Waits give up after this long: a 2-core machine running other tests, or a
# build with sanitizers, takes seconds where a quiet one takes milliseconds.
TIMEOUT = 60.0
POLL = 0.05

NAMESPACE_MARK = "TELVA_DESKTOP_PRIVATE_NETWORK"


class DesktopError(AssertionError):
    pass


# Run as the first thing in the new namespaces: loopback up, and the X
# server's socket folder and compiled keymaps private, so that servers of
# tests running side by side, all on display :0, never meet.
NAMESPACE_SETUP = (
    "ip link set lo up && mkdir -p /tmp/.X11-unix /var/lib/xkb"
    " && mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix"
    " && mount -t tmpfs tmpfs /var/lib/xkb"
    ' && exec "$@"')


def enter_private_network():
    """Runs this script again inside new namespaces and returns once there:
    a network whose only interface is loopback, so that an address typed
    wrong reaches nothing beyond this machine; its own process tree, ended
    whole when the test ends or is killed; its own X socket folder."""
    if os.environ.get(NAMESPACE_MARK) != "1":
        unshare = ["unshare", "--net", "--mount", "--pid", "--fork", "--kill-child",
                   "--mount-proc"]
        if os.geteuid() != 0:
            unshare.append("--map-root-user")
        env = dict(os.environ, **{NAMESPACE_MARK: "1"})
        command = unshare + ["sh", "-c", NAMESPACE_SETUP, "sh", sys.executable] + sys.argv
        os.execvpe(command[0], command, env)
    links = subprocess.run(["ip", "-o", "link"], capture_output=True, text=True,
                           check=True).stdout.splitlines()
    names = [line.split(":")[1].strip() for line in links]
    if names != ["lo"] or "UP" not in links[0].split(">")[0]:
        raise DesktopError("not in a private network with loopback up: %s" % names)
    if not os.path.ismount("/tmp/.X11-unix"):
        raise DesktopError("the X socket folder is not private")


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it gives something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DesktopError("gave up after %.0f s waiting for %s" % (timeout, what))
        time.sleep(POLL)


def run(command, env, check=True):
    """A short command (xdotool, xprop, xwd, xclip): its output. It must end
    within the deadline; a server that stopped answering fails the test."""
    try:
        result = subprocess.run(command, capture_output=True, env=env, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise DesktopError("%s did not end within %.0f s" % (" ".join(command), TIMEOUT)) from None
    if check and result.returncode != 0:
        raise DesktopError("%s: %s" % (" ".join(command), result.stderr.decode().strip()))
    return result


class Image:
    """A window's picture as xwd gives it: rows of (r, g, b)."""

    def __init__(self, data):
        header = struct.unpack(">25I", data[:100])
        (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order,
         _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask,
         green_mask, blue_mask, _bits_rgb, _entries, colours) = header[:20]
        if pixmap_format != 2 or bits_per_pixel not in (24, 32):
            raise DesktopError("xwd gave a picture of %u bits per pixel, format %u" %
                               (bits_per_pixel, pixmap_format))
        start = header_size + 12 * colours
        order = "little" if byte_order == 0 else "big"
        size = bits_per_pixel // 8
        self.width = width
        self.height = height
        self.rows = []
        for y in range(height):
            row = data[start + y * bytes_per_line:start + y * bytes_per_line + size * width]
            if size == 4:
                pixels = struct.unpack(("<" if order == "little" else ">") + "%uI" % width, row)
            else:
                pixels = [int.from_bytes(row[x:x + size], order)
                          for x in range(0, size * width, size)]
            self.rows.append([((p & red_mask) >> _shift(red_mask),
                               (p & green_mask) >> _shift(green_mask),
                               (p & blue_mask) >> _shift(blue_mask)) for p in pixels])


def _shift(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


class Desktop:
    """An X server with a window manager, and the user at its keyboard and mouse."""

    def __init__(self, name):
        self.folder = tempfile.mkdtemp(prefix="telva-desktop-%s-" % name)
        self.processes = []
        self.env = dict(os.environ)
        for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                         "QT_SCALE_FACTOR", "TELVA_QUIT_AFTER_START"):
            self.env.pop(variable, None)
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
                        HOME=os.path.join(self.folder, "home"),
                        XDG_CONFIG_HOME=os.path.join(self.folder, "home", "config"),
                        XDG_CACHE_HOME=os.path.join(self.folder, "home", "cache"))
        os.makedirs(self.env["XDG_CONFIG_HOME"])
        try:
            self._start_x_server()
            self.start(["openbox", "--sm-disable"], "openbox")
            wait_for("openbox to manage the screen", self._window_manager_running)
        except BaseException:
            self.close()
            raise

    def _start_x_server(self):
        # The server picks a display number no other server holds and writes it
        # to the pipe once it accepts clients. Without -noreset it would start
        # over each time its last client leaves, and refuse whoever connects
        # meanwhile (the window manager, while a probe that came first leaves).
        read_end, write_end = os.pipe()
        with open(os.path.join(self.folder, "Xvfb.log"), "wb") as log:
            server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", "-noreset"], stdout=log, stderr=subprocess.STDOUT,
                pass_fds=(write_end,), env=self.env)
        os.close(write_end)
        self.processes.append(server)
        with os.fdopen(read_end, "rb") as pipe:
            ready, _, _ = select.select([pipe], [], [], TIMEOUT)
            number = pipe.readline().strip() if ready else b""
        if not number:
            raise DesktopError("Xvfb did not start: %s" % self.log("Xvfb.log"))
        self.env["DISPLAY"] = ":" + number.decode()

    def _window_manager_running(self):
        for process in self.processes:
            if process.poll() is not None:
                raise DesktopError("%s ended: %s" % (process.args[0], self.log("openbox.log")))
        result = run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env, check=False)
        return b"window id" in result.stdout

    def log(self, name):
        try:
            with open(os.path.join(self.folder, name), "rb") as text:
                return text.read().decode(errors="replace")
        except OSError:
            return ""

    def start(self, command, name, env=None, stdin=subprocess.DEVNULL):
        """Starts a program on this display, its output in the folder as NAME.log."""
        with open(os.path.join(self.folder, name + ".log"), "wb") as log:
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                       stdin=stdin, env=env or self.env)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if os.environ.get("TELVA_DESKTOP_KEEP") == "1":
            print("desktop kept in %s" % self.folder, file=sys.stderr)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    # -- the user's hands -------------------------------------------------

    def xdotool(self, *args, check=True):
        return run(["xdotool"] + [str(a) for a in args], self.env, check).stdout.decode().strip()

    def key(self, *keys):
        """Presses keys one after the other, as xdotool names them (alt+m, Tab, ctrl+v)."""
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "30", text)

    def click(self, window, x, y, button=1):
        """A click at (x, y) inside a window."""
        self.xdotool("mousemove", "--window", window, x, y, "click", button)

    def close_window(self, window):
        """The window manager's close (WM_DELETE_WINDOW), as its close button
        gives it: the window is brought to the front and given the focus, as a
        click on its title bar does, and openbox's Alt+F4 closes it."""
        self.xdotool("windowactivate", window)
        self.wait_focus(window, "the window to close to take the focus")
        self.key("alt+F4")

    def set_selection(self, text, selection="clipboard"):
        """Another program owns the clipboard (or the primary selection) with
        this text, as after the user copied it there."""
        owner = self.start(["xclip", "-quiet", "-selection", selection],
                           "xclip-" + selection, stdin=subprocess.PIPE)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_for("xclip to own the %s" % selection, lambda: self._selection(selection) == text)

    def _selection(self, selection):
        result = run(["xclip", "-o", "-selection", selection], self.env, check=False)
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    # -- what the user sees -----------------------------------------------

    def windows(self, name_pattern, pid=None):
        """Shown windows whose title matches the pattern (of one process)."""
        owner = ["--all", "--pid", pid] if pid is not None else []
        found = self.xdotool("search", "--onlyvisible", *owner, "--name", name_pattern,
                             check=False)
        return [w for w in found.split() if w]

    def describe_windows(self):
        """Every shown window with its title, for a failure's message."""
        return "; ".join("%s %r" % (w, self.window_name(w)) for w in self.windows(""))

    def window_name(self, window):
        return self.xdotool("getwindowname", window, check=False)

    def wait_window(self, name_pattern, what=None, pid=None):
        return wait_for(what or "a window titled %s" % name_pattern,
                        lambda: (self.windows(name_pattern, pid) or [None])[0])

    def focused(self):
        return self.xdotool("getwindowfocus", check=False)

    def wait_focus(self, window, what="the window to take the keyboard focus"):
        wait_for(what, lambda: self.focused() == str(window))

    def shown(self, window):
        return str(window) in self.windows("")

    def wait_gone(self, window, what="the window to close"):
        wait_for(what, lambda: not self.shown(window))

    def geometry(self, window):
        """(x, y, width, height) of the window's inside, on the screen."""
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def picture(self, window):
        return Image(run(["xwd", "-silent", "-id", str(window)], self.env).stdout)


class DesktopCase(unittest.TestCase):
    """One desktop for the class, closed after its last case."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(cls.__name__)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()
