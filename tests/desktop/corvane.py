"""Corvane as a user meets it on the desktop: started with a settings folder
of its own, driven from its menus, left through File > Exit, after which its
settings file tells what it kept."""

import os
import re

from desktop import DesktopError, wait_for

SETTINGS_FILE = os.path.join("Brenmoor", "TELVA-AB-RIO.conf")


def packed_address(dotted):
    """The address as Corvane keeps it: one number, the first part in the top byte."""
    value = 0
    for part in dotted.split("."):
        value = value << 8 | int(part)
    return value


def dotted_address(packed):
    return ".".join(str(packed >> shift & 0xFF) for shift in (24, 16, 8, 0))


class Corvane:
    """One run of Corvane on a desktop."""

    def __init__(self, desktop, bin_dir, telva_ip=None, name="corvane", args=(), settings=None,
                 user=None, boxes=()):
        """args: Corvane's command line; settings: values stored before the
        start, by their key in the settings file ("Settings\\BackupFolder");
        user: a User to run it as (default: this one); boxes: the captions of
        the message boxes Corvane shows as it starts, in turn, each answered
        with Return."""
        self.desktop = desktop
        self.name = name
        self.config_home = os.path.join(user.home if user else desktop.folder,
                                        name + "-settings")
        stored = dict(settings or {})
        if telva_ip is not None:
            stored["Settings\\TelvaIp"] = packed_address(telva_ip)
        path = os.path.join(self.config_home, SETTINGS_FILE)
        os.makedirs(os.path.dirname(path))
        if stored:
            with open(path, "w") as conf:
                conf.write("[Corvane]\n")
                conf.writelines("%s=%s\n" % (key, value) for key, value in stored.items())
        env = dict(desktop.env, XDG_CONFIG_HOME=self.config_home)
        command = [os.path.join(bin_dir, "Corvane"), *args]
        if user:
            user.own(self.config_home)
            env.update(user.env)
            command = user.command(command)
        self.process = desktop.start(command, name, env=env)
        for caption in boxes:
            self.answer_box(caption)
        try:
            self.window = wait_for("Corvane's main window", self._main_window)
        except DesktopError as error:
            raise DesktopError("%s\nshown: %s\nCorvane's output: %s" %
                               (error, desktop.describe_windows(), self.output())) from None
        desktop.wait_focus(self.window, "Corvane's main window to take the keyboard focus")

    def _main_window(self):
        if self.process.poll() is not None:
            raise DesktopError("Corvane ended at start (status %s): %s" %
                               (self.process.returncode, self.output()))
        found = self.windows(" - Corvane$")
        return found[0] if found else None

    def windows(self, name_pattern):
        """Corvane's shown windows whose title matches the pattern."""
        return self.desktop.windows(name_pattern, self.process.pid)

    def output(self):
        return self.desktop.log(self.name + ".log")

    def title(self):
        return self.desktop.window_name(self.window)

    def open_dialog(self, keys, title):
        """Chooses a menu command with the keys and waits for its dialog to be
        shown with the keyboard focus; returns the dialog's window."""
        self.desktop.key(*keys)
        dialog = self.desktop.wait_window("^%s$" % re.escape(title), "the dialog '%s'" % title,
                                          self.process.pid)
        self.desktop.wait_focus(dialog, "the dialog '%s' to take the keyboard focus" % title)
        return dialog

    def answer_box(self, caption, key="Return"):
        """Waits for a message box with this caption and answers it with a key."""
        box = self.desktop.wait_window("^%s$" % re.escape(caption), "a box '%s'" % caption,
                                       self.process.pid)
        self.desktop.wait_focus(box, "the box '%s' to take the keyboard focus" % caption)
        self.desktop.key(key)
        self.desktop.wait_gone(box, "the box '%s' to close" % caption)

    def stop(self):
        """Ends the run whatever it shows (after a failed case)."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def exit(self):
        """File > Exit, answering No to the question whether to save the
        project; returns the settings Corvane wrote at exit."""
        self.desktop.key("alt+f", "x")
        wait_for("Corvane to end after File > Exit", self._ended_or_asked)
        if self.process.returncode != 0:
            raise DesktopError("Corvane ended with status %s: %s" %
                               (self.process.returncode, self.output()))
        return self.settings()

    def _ended_or_asked(self):
        if self.process.poll() is not None:
            return True
        question = self.windows("^Corvane$")
        if question and self.desktop.focused() == question[0]:
            self.desktop.key("alt+n")
            self.desktop.wait_gone(question[0], "the save question to close")
        return False

    def settings(self):
        values = {}
        with open(os.path.join(self.config_home, SETTINGS_FILE)) as conf:
            for line in conf:
                key, _, value = line.rstrip("\n").partition("=")
                values[key] = value
        return values

    def stored_address(self):
        """The module address in the settings written at exit, dotted."""
        return dotted_address(int(self.settings()["Settings\\TelvaIp"]))
