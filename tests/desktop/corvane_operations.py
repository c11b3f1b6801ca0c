"""Corvane's module operations as a user meets them on the desktop.

While the module works the window stays alive: it repaints, shows a
progress window that names the step and has Cancel, and hears the window
manager's close. Every case starts Corvane on a project from its recent
files and telva-sim on a loopback address (127.0.28.101 and up), starts the
operation from the menu with the keys, and acts at a step that telva-sim's
log shows. The sim answers the step's command late (its delay fault), so the
step lasts long enough to be met; telva-sim's log then shows where the
operation stopped.
"""

import os
import re
import socket
import time

from corvane import Corvane
from desktop import DesktopCase, DesktopError, wait_for
from telvasim import TelvaSim

BIN = os.environ.get("TELVA_DESKTOP_BIN", "")
MODULE_PORT = 42889

DOWNLOAD = ("alt+c", "d")
UPLOAD = ("alt+c", "u")
AUTOCONFIGURE = ("alt+c", "a")
SCAN = ("alt+m", "s")
AUTO_MAP = ("alt+p", "m")
OPEN_RECENT = ("alt+f", "1")

# One rack, mapped or not: "Auto Map Any Unassigned" maps the unmapped one,
# which leaves the project with unsaved changes.
PROJECT_HEAD = ('TELVA-AB-RIO-Scanner\r\n\r\nTelvaName, "Desk Line"\r\n\r\nBaud, 115k\r\n\r\n'
                'Rack, 0o01, 0, 7\r\n\r\n')
MAPPED_PROJECT = PROJECT_HEAD + "MapRackInp, 0o01, 0, 0\r\n\r\nMapRackOut, 0o01, 0, 0\r\n"
UNMAPPED_PROJECT = PROJECT_HEAD


class SilentPort:
    """An address whose connects are never answered: it listens with no room
    for a waiting connection and one connection fills that room, so the
    system drops every further connect and a connect waits out its 5 s."""

    def __init__(self, address):
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((address, MODULE_PORT))
        self.listener.listen(0)
        self.filler = socket.create_connection((address, MODULE_PORT))

    def close(self):
        self.filler.close()
        self.listener.close()


class OperationCase(DesktopCase):
    """One desktop for the class; a Corvane and a telva-sim for each run."""

    def setUp(self):
        self.runs = 0
        self.started = []

    def tearDown(self):
        for corvane in self.started:
            corvane.stop()

    def sim(self, address, *options):
        return TelvaSim(self.desktop, BIN, address, "Desk Sim", *options)

    def corvane(self, address, unsaved=False, settings=None):
        """Corvane on the module address with the project opened from the
        recent files, its changes unsaved when asked for."""
        self.runs += 1
        name = "%s-%u" % (self._testMethodName, self.runs)
        project = os.path.join(self.desktop.folder, name + ".TelvaAbRioScan")
        with open(project, "w", newline="") as text:
            text.write(UNMAPPED_PROJECT if unsaved else MAPPED_PROJECT)
        stored = {"Recent%20File%20List\\File1": project}
        stored.update(("Settings\\" + key, value) for key, value in (settings or {}).items())
        corvane = Corvane(self.desktop, BIN, telva_ip=address, name=name, settings=stored)
        self.started.append(corvane)
        self.desktop.key(*OPEN_RECENT)
        wait_for("the project to open",
                 lambda: corvane.title().endswith(" - %s.TelvaAbRioScan - Corvane" % name))
        if unsaved:
            self.desktop.key(*AUTO_MAP)
            wait_for("the project to have unsaved changes", lambda: " * - " in corvane.title())
        return corvane

    def progress(self, corvane, caption):
        """The progress window of the operation, shown with the focus."""
        window = self.desktop.wait_window("^%s$" % re.escape(caption),
                                          "the progress window '%s'" % caption,
                                          corvane.process.pid)
        self.desktop.wait_focus(window, "the progress window to take the focus")
        return window

    def press_cancel(self, progress):
        """Cancel, the progress window's one button, pressed from the keyboard."""
        self.desktop.wait_focus(progress, "the progress window to have the focus for Cancel")
        self.desktop.key("space")

    def wait_commands(self, sim, what, probe):
        """Waits until probe(the commands telva-sim answered) holds; returns them."""
        return wait_for(what, lambda: (lambda seen: seen if probe(seen) else None)(sim.commands()))

    def wait_ended(self, corvane):
        wait_for("Corvane to end", lambda: corvane.process.poll() is not None)
        self.assertEqual(corvane.process.returncode, 0, corvane.output())

    def only_main_window(self, corvane):
        """Nothing of Corvane shows but its main window: no box is open."""
        shown = corvane.windows("")
        self.assertEqual(shown, [corvane.window], self.desktop.describe_windows())

    def download_succeeds(self, corvane, sim):
        """A download from the menu goes through to End Rio Edits and its
        connection closes with no box shown (a box would keep it open)."""
        before = len(sim.commands())
        self.desktop.key(*DOWNLOAD)
        wait_for("the download to end", lambda: "EndRioEdits" in sim.commands()[before:] and
                 sim.disconnected_after("EndRioEdits"))
        wait_for("the download's windows to go", lambda: corvane.windows("") == [corvane.window])
        after = sim.commands()[before:]
        self.assertEqual(after[0], "ReadModuleInfo")
        self.assertIn("EndRioEdits", after)
        return after


def count(commands, name):
    return sum(1 for command in commands if command == name)


# -- a close during an operation -------------------------------------------

class CloseCase(OperationCase):
    """The window manager's close during an operation asks "A module
    operation is running. Cancel it and close Corvane?" (caption Corvane).
    Yes: the operation stops where a cancel may stop it, the usual save
    question follows, and Corvane ends. No: the operation goes on to its end
    and the window stays."""

    caption = ""
    keys = ()

    def prepare(self, address):
        """What the module (or the address) is for this operation."""
        raise NotImplementedError

    def at_step(self, corvane, sim):
        """Waits for the step at which the user closes the window."""
        raise NotImplementedError

    def after_yes(self, sim, closed_at):
        """What the module saw of an operation cancelled by the close."""
        raise NotImplementedError

    def after_no(self, corvane, sim, progress):
        """Waits for the operation to end as it would have without the close."""
        raise NotImplementedError

    def test_close_answered_yes_and_no_with_and_without_unsaved_changes(self):
        address_last = 101
        for unsaved in (False, True):
            for yes in (False, True):
                with self.subTest(unsaved=unsaved, yes=yes):
                    address = "127.0.28.%u" % address_last
                    address_last += 1
                    sim = self.prepare(address)
                    try:
                        self.close_during(address, sim, unsaved, yes)
                    finally:
                        if isinstance(sim, SilentPort):
                            sim.close()

    def close_during(self, address, sim, unsaved, yes):
        corvane = self.corvane(address, unsaved)
        self.desktop.key(*self.keys)
        if self.keys == AUTOCONFIGURE and unsaved:
            corvane.answer_box("Corvane", "alt+n")  # save changes? No
        progress = self.progress(corvane, self.caption)
        self.at_step(corvane, sim)
        closed_at = time.monotonic()
        self.desktop.close_window(corvane.window)
        corvane.answer_box("Corvane", "alt+y" if yes else "alt+n")
        if yes:
            if unsaved:
                corvane.answer_box("Corvane", "alt+n")  # save changes? No
            self.wait_ended(corvane)
            self.after_yes(sim, closed_at)
            return
        self.after_no(corvane, sim, progress)
        self.assertTrue(self.desktop.shown(corvane.window))
        corvane.exit()


class CloseDuringConnect(CloseCase):
    """A download whose connect is never answered: 5 s until it fails."""

    caption = "Download Configuration"
    keys = DOWNLOAD

    def prepare(self, address):
        return SilentPort(address)

    def at_step(self, corvane, sim):
        time.sleep(1)  # a second into the connect, as a user would wait

    def after_yes(self, sim, closed_at):
        # The connect stopped at its next attempt, well before its 5 s ran out.
        self.assertLess(time.monotonic() - closed_at, 4.5)

    def after_no(self, corvane, sim, progress):
        corvane.answer_box("TELVA-IP Check")


class CloseDuringDownload(CloseCase):
    """Closed while the image is written, between Start Edits and End Rio
    Edits: Yes waits for End Rio Edits, so the module is never left cleared."""

    caption = "Download Configuration"
    keys = DOWNLOAD

    def prepare(self, address):
        return self.sim(address, "--fault", "delay@0x0127=300")

    def at_step(self, corvane, sim):
        self.wait_commands(sim, "the image's first chunks",
                           lambda seen: count(seen, "WriteRioCfg") >= 2)

    def after_yes(self, sim, closed_at):
        commands = sim.commands()
        self.assertEqual(commands[-1], "EndRioEdits")
        self.assertEqual(count(commands, "StartEdits"), 1)

    def after_no(self, corvane, sim, progress):
        commands = self.wait_commands(sim, "End Rio Edits",
                                      lambda seen: "EndRioEdits" in seen)
        self.assertEqual(commands[-1], "EndRioEdits")
        self.desktop.wait_gone(progress, "the progress window to go")


class CloseDuringScan(CloseCase):
    """Scan and Compare while the module polls its scan (40 polls, 4 s and more)."""

    caption = "Scan and Compare"
    keys = SCAN
    polls = 40

    def prepare(self, address):
        return self.sim(address, "--scan-polls", str(self.polls))

    def at_step(self, corvane, sim):
        self.wait_commands(sim, "the scan's third poll",
                           lambda seen: count(seen, "ReadHeardDrops") >= 3)

    def after_yes(self, sim, closed_at):
        commands = sim.commands()
        self.assertLess(count(commands, "ReadHeardDrops"), self.polls)
        self.assertNotIn("StartEdits", commands)

    def after_no(self, corvane, sim, progress):
        # The scan's differences show in their dialog once every poll is done.
        self.desktop.wait_gone(progress, "the progress window to go")
        dialog = self.desktop.wait_window("^Scan and Compare$", "the differences",
                                          corvane.process.pid)
        self.assertEqual(count(sim.commands(), "ReadHeardDrops"), self.polls)
        self.desktop.wait_focus(dialog, "the differences to take the focus")
        self.desktop.key("Escape")
        self.desktop.wait_gone(dialog, "the differences to close")


class CloseDuringAutoConfigure(CloseDuringScan):
    """AutoConfigure while the module polls its scan: Yes leaves the project
    and the module as they were; No scans, downloads the new project and
    keeps it."""

    caption = "AutoConfigure"
    keys = AUTOCONFIGURE

    def after_no(self, corvane, sim, progress):
        commands = self.wait_commands(sim, "the scanned project's download",
                                      lambda seen: "EndRioEdits" in seen)
        self.assertEqual(count(commands, "ReadHeardDrops"), self.polls)
        wait_for("the new project", lambda: corvane.title().endswith("Untitled * - Corvane"))


# -- Cancel at each step where it is allowed --------------------------------

class CancelCase(OperationCase):
    def cancel_at(self, corvane, sim, caption, keys, probe, what):
        """Starts the operation, presses Cancel once probe(commands) holds,
        answers the box that says so; returns the commands seen at Cancel and
        all of them after."""
        self.desktop.key(*keys)
        progress = self.progress(corvane, caption)
        at_cancel = self.wait_commands(sim, what, probe)
        self.press_cancel(progress)
        self.desktop.wait_gone(progress, "the progress window to go after Cancel")
        corvane.answer_box(caption)  # "The operation was cancelled."
        self.only_main_window(corvane)
        return at_cancel, sim.commands()

    def assert_stopped_after(self, at_cancel, commands):
        """The request under way at Cancel was answered; none followed."""
        self.assertLessEqual(len(commands), len(at_cancel) + 1, commands)
        self.assertEqual(commands[:len(at_cancel)], at_cancel)


class CancelDownload(CancelCase):
    """A download with backup and verify, each step slowed: Cancel at the
    check, during the backup's read and during the verify's read; during the
    write it is off, and the download goes through."""

    def start(self, address, delays):
        sim = self.sim(address, *sum((["--fault", delay] for delay in delays), []))
        backups = os.path.join(self.desktop.folder, "backups-" + address)
        os.makedirs(backups)
        corvane = self.corvane(address, settings={
            "VerifyAfterDownload": "true", "BackupBeforeOverwrite": "true",
            "BackupFolder": backups})
        return sim, corvane, backups

    def test_cancel_at_the_identity_check(self):
        sim, corvane, backups = self.start("127.0.28.121", ["delay@0x0101=1500"])
        at_cancel, commands = self.cancel_at(
            corvane, sim, "Download Configuration", DOWNLOAD,
            lambda seen: seen == ["ReadModuleInfo"], "the module info's request")
        self.assertEqual(commands, ["ReadModuleInfo"])
        self.assertEqual(os.listdir(backups), [])
        self.download_succeeds(corvane, sim)
        corvane.exit()

    def test_cancel_during_the_backup(self):
        sim, corvane, backups = self.start("127.0.28.122", ["delay@0x0126=150"])
        at_cancel, commands = self.cancel_at(
            corvane, sim, "Download Configuration", DOWNLOAD,
            lambda seen: count(seen, "ReadRioCfg") >= 2, "the backup's reads")
        self.assert_stopped_after(at_cancel, commands)
        self.assertNotIn("StartEdits", commands)
        self.assertEqual(os.listdir(backups), [])
        self.download_succeeds(corvane, sim)
        corvane.exit()

    def test_cancel_during_the_verify(self):
        sim, corvane, _ = self.start("127.0.28.123", ["delay@0x0126=150"])
        def verify_reads(seen):
            return seen[seen.index("EndRioEdits") + 1:] if "EndRioEdits" in seen else []

        at_cancel, commands = self.cancel_at(
            corvane, sim, "Download Configuration", DOWNLOAD,
            lambda seen: count(verify_reads(seen), "ReadRioCfg") >= 2, "the verify's reads")
        self.assert_stopped_after(at_cancel, commands)
        self.assertEqual(count(commands, "EndRioEdits"), 1)
        self.assertEqual(set(verify_reads(commands)), {"ReadRioCfg"})
        self.download_succeeds(corvane, sim)
        corvane.exit()

    def test_cancel_is_off_while_the_image_is_written(self):
        sim, corvane, _ = self.start("127.0.28.124", ["delay@0x0127=200"])
        self.desktop.key(*DOWNLOAD)
        progress = self.progress(corvane, "Download Configuration")
        self.wait_commands(sim, "the image's chunks", lambda seen: count(seen, "WriteRioCfg") >= 2)
        self.press_cancel(progress)
        self.desktop.wait_gone(progress, "the download to end")
        self.only_main_window(corvane)
        commands = sim.commands()
        self.assertEqual(count(commands, "EndRioEdits"), 1)
        # The verify read the whole image back after End Rio Edits.
        self.assertEqual(commands[-1], "ReadRioCfg")
        corvane.exit()


class CancelUpload(CancelCase):
    def test_cancel_at_the_identity_check(self):
        sim = self.sim("127.0.28.132", "--fault", "delay@0x0101=1500")
        corvane = self.corvane("127.0.28.132")
        _, commands = self.cancel_at(corvane, sim, "Upload Configuration", UPLOAD,
                                     lambda seen: seen == ["ReadModuleInfo"],
                                     "the module info's request")
        self.assertEqual(commands, ["ReadModuleInfo"])
        self.assertNotIn(" * - ", corvane.title())
        self.download_succeeds(corvane, sim)
        corvane.exit()

    def test_cancel_during_the_read_leaves_the_project(self):
        sim = self.sim("127.0.28.131", "--fault", "delay@0x0126=150")
        corvane = self.corvane("127.0.28.131")
        at_cancel, commands = self.cancel_at(
            corvane, sim, "Upload Configuration", UPLOAD,
            lambda seen: count(seen, "ReadRioCfg") >= 2, "the image's reads")
        self.assert_stopped_after(at_cancel, commands)
        # The project is as it was: the same file, no unsaved changes; the
        # check named the module in the title.
        self.assertEqual(corvane.title(),
                         "Desk Sim - %s.TelvaAbRioScan - Corvane" % corvane.name)
        self.download_succeeds(corvane, sim)
        corvane.exit()


class CancelScan(CancelCase):
    def test_cancel_at_the_identity_check_and_at_the_scan_start(self):
        cases = [
            ("127.0.28.142", "delay@0x0101=1500", ["ReadModuleInfo"]),
            ("127.0.28.143", "delay@0x0121=1500", ["ReadModuleInfo", "StartAutoScan"]),
        ]
        for address, delay, stopped_after in cases:
            with self.subTest(delay=delay):
                sim = self.sim(address, "--fault", delay)
                corvane = self.corvane(address)
                _, commands = self.cancel_at(corvane, sim, "Scan and Compare", SCAN,
                                             lambda seen: seen == stopped_after,
                                             "the request slowed by " + delay)
                self.assertEqual(commands, stopped_after)
                self.download_succeeds(corvane, sim)
                corvane.exit()

    def test_cancel_while_the_scan_polls(self):
        sim = self.sim("127.0.28.141", "--scan-polls", "200")
        corvane = self.corvane("127.0.28.141")
        at_cancel, commands = self.cancel_at(
            corvane, sim, "Scan and Compare", SCAN,
            lambda seen: count(seen, "ReadHeardDrops") >= 3, "the scan's polls")
        self.assert_stopped_after(at_cancel, commands)
        self.assertEqual(commands[:2], ["ReadModuleInfo", "StartAutoScan"])
        self.assertLess(count(commands, "ReadHeardDrops"), 200)
        self.download_succeeds(corvane, sim)
        corvane.exit()


# -- the window repaints while the module works -----------------------------

class RepaintDuringConnect(OperationCase):
    """During a connect that is never answered another window covers part of
    Corvane's and goes; Corvane paints that part again before the connect's
    5 s are over."""

    def test_the_uncovered_part_is_painted_again_during_the_connect(self):
        silent = SilentPort("127.0.28.151")
        try:
            corvane = self.corvane("127.0.28.151")
            x, y, _, height = self.desktop.geometry(corvane.window)
            # The tree's lower left, clear of the progress window in the middle.
            area = (8, height - 90, 110, height - 40)
            before = self.area(corvane.window, area)
            self.desktop.key(*DOWNLOAD)
            started = time.monotonic()
            cover = self.desktop.start(
                ["xlogo", "-bg", "red", "-fg", "blue", "-geometry",
                 "200x160+%u+%u" % (x, y + height - 150)], "xlogo")
            self.desktop.wait_window("^xlogo$", "the covering window")
            wait_for("the cover to be seen",
                     lambda: self.area(corvane.window, area) != before)
            cover.terminate()
            cover.wait()
            wait_for("the uncovered part to be painted again",
                     lambda: self.area(corvane.window, area) == before, timeout=10)
            painted = time.monotonic() - started
            # The connect has not ended: its failure is not shown yet.
            self.assertEqual(corvane.windows("^TELVA-IP Check$"), [])
            self.assertLess(painted, 5.0)
            corvane.answer_box("TELVA-IP Check")
            corvane.exit()
        finally:
            silent.close()

    def area(self, window, area):
        left, top, right, bottom = area
        rows = self.desktop.picture(window).rows
        return [row[left:right] for row in rows[top:bottom]]


class NoCommandWhileBusy(OperationCase):
    """While the module works, the keys of other commands do nothing: the
    main window, given the focus back, neither opens a file dialog, nor
    starts an upload from the menu, nor opens the tree's popup."""

    def test_keys_of_other_commands_are_kept_from_the_window(self):
        silent = SilentPort("127.0.28.161")
        try:
            corvane = self.corvane("127.0.28.161")
            self.desktop.key(*DOWNLOAD)
            progress = self.progress(corvane, "Download Configuration")
            self.desktop.xdotool("windowactivate", corvane.window)
            self.desktop.wait_focus(corvane.window, "the main window to take the focus back")
            self.desktop.key("ctrl+o", *UPLOAD, "shift+F10")
            self.assertTrue(self.desktop.shown(progress))
            corvane.answer_box("TELVA-IP Check")
            # Had any key been taken, its dialog, menu or upload would come
            # before the dialog the menu opens now.
            dialog = corvane.open_dialog(("alt+m", "Return"), "TelvaAbRioScan - TELVA IP Address")
            self.only_windows(corvane, [corvane.window, dialog])
            self.desktop.key("Escape")
            self.desktop.wait_gone(dialog, "the dialog to close")
            self.only_main_window(corvane)
            corvane.exit()
        finally:
            silent.close()

    def only_windows(self, corvane, windows):
        self.assertEqual(sorted(corvane.windows("")), sorted(windows),
                         self.desktop.describe_windows())


if __name__ == "__main__":
    raise DesktopError("run through run.py")
