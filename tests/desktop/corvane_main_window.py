"""Corvane's main window as a user first meets it: the menu bar at the
default size, and the Communication menu's Backup before Overwrite switched
off and on from the keyboard. The settings Corvane writes at exit tell what
it kept."""

import os
import re

from corvane import Corvane
from desktop import DesktopCase, wait_for

BIN = os.environ.get("TELVA_DESKTOP_BIN", "")
BACKUP = "Backup before Overwrite"
# Communication's "&Backup before Overwrite...", from the keyboard.
BACKUP_ITEM = ("alt+m", "b")


class MainWindowCase(DesktopCase):
    """One desktop for the class; one Corvane for each run."""

    def start(self, name, **options):
        corvane = Corvane(self.desktop, BIN, name=name, **options)
        self.addCleanup(corvane.stop)
        return corvane

    def menu(self, corvane, before, keys=(), click=None):
        """Opens a menu with the keys or a click at (x, y) in the main window;
        the place and size of the one menu then shown, (x, y, width, height)."""
        if click:
            self.desktop.click(corvane.window, *click)
        else:
            self.desktop.key(*keys)
        shown = wait_for("one menu to show after %s" % (keys or "a click at %s" % (click,)),
                         lambda: self._one_new_window(corvane, before))
        place = self.geometry(shown)
        self.desktop.key("Escape")
        self.desktop.wait_gone(shown, "the menu to close")
        self.desktop.key("Escape")
        return place

    def geometry(self, window):
        text = self.desktop.xdotool("getwindowgeometry", window)
        place = re.search(r"Position: (-?\d+),(-?\d+)", text).groups()
        size = re.search(r"Geometry: (\d+)x(\d+)", text).groups()
        return tuple(int(n) for n in place + size)

    def _one_new_window(self, corvane, before):
        shown = set(corvane.windows("")) - before
        return shown.pop() if len(shown) == 1 else None


class HelpAtTheDefaultSize(MainWindowCase):
    """With no settings the window has its default size, and every title of
    the menu bar shows in it: a click on Help, right of View, opens the Help
    menu. Where Help sits in the "»" overflow, Alt+H opens its menu at
    that button, and a click there opens the overflow's own menu instead."""

    def test_a_click_on_help_opens_its_menu(self):
        corvane = self.start("first-run")
        main_x, _, width, height = self.geometry(corvane.window)
        self.assertEqual((width, height), (484, 430))
        before = set(corvane.windows(""))
        view = self.menu(corvane, before, keys=("alt+v",))
        help_menu = self.menu(corvane, before, keys=("alt+h",))
        self.assertGreater(help_menu[0], view[0])
        # A menu opens under the left end of its title; the bar is the
        # window's top row.
        clicked = self.menu(corvane, before, click=(help_menu[0] - main_x + 5, 8))
        self.assertEqual(clicked, help_menu, "the click opened another menu than Help")
        corvane.exit()


class BackupSwitch(MainWindowCase):
    """Chosen while ticked, the item switches the backup off at once, even
    when the remembered folder is gone, and keeps the folder; chosen again,
    its dialog asks for a folder that exists."""

    def test_off_at_once_and_on_through_the_dialog(self):
        folder = os.path.join(self.desktop.folder, "backups")
        corvane = self.start("switch-off", settings={
            "Settings\\BackupBeforeOverwrite": "true", "Settings\\BackupFolder": folder})
        self.desktop.key(*BACKUP_ITEM)
        # What shows next: the About box asked for after the item, or the
        # item's dialog, which would take those keys.
        self.desktop.key("alt+h", "a")
        shown = wait_for("the About box or the backup dialog",
                         lambda: "about" if corvane.windows("^About Corvane$") else
                         "dialog" if corvane.windows("^%s$" % BACKUP) else None)
        self.assertEqual(shown, "about", "the ticked item opened its dialog")
        corvane.answer_box("About Corvane")
        settings = corvane.exit()
        self.assertEqual(settings["Settings\\BackupBeforeOverwrite"], "false")
        self.assertEqual(settings["Settings\\BackupFolder"], folder)

        corvane = self.start("switch-on", settings={
            "Settings\\BackupBeforeOverwrite": "false", "Settings\\BackupFolder": folder})
        dialog = corvane.open_dialog(BACKUP_ITEM, BACKUP)
        # The folder is gone: OK says so, and the dialog stays.
        self.desktop.key("Return")
        refusal = wait_for("the refusal", lambda: [w for w in corvane.windows("^%s$" % BACKUP)
                                                  if w != dialog])
        self.desktop.wait_focus(refusal[0], "the refusal to take the keyboard focus")
        self.desktop.key("Return")
        self.desktop.wait_focus(dialog, "the dialog to take the focus back")
        os.mkdir(folder)
        self.desktop.key("Return")
        self.desktop.wait_gone(dialog, "the dialog to take the folder")
        settings = corvane.exit()
        self.assertEqual(settings["Settings\\BackupBeforeOverwrite"], "true")
        self.assertEqual(settings["Settings\\BackupFolder"], folder)
