"""An installed Corvane as a user who may not write its installation meets
it: the alias export lands in the open project's folder, else in the home
folder, and never in the program's folder, whatever an earlier run kept.

For an installation only (scripts/check-install runs these cases with
--bin PREFIX/bin): in a build tree the program's folder is the user's own
and the export goes there, as it always did.
"""

import os
import shutil
import unittest

from corvane import Corvane
from desktop import Desktop, wait_for

BIN = os.environ.get("TELVA_DESKTOP_BIN", "")
EXAMPLE = os.path.join(BIN, "..", "share", "doc", "telva-ab-rio", "examples",
                       "Press-Line-4.TelvaAbRioScan")
# Tools > Export Alias File..., the Tools menu's first entry.
EXPORT = ("alt+t", "Return")
EXPORT_TITLE = "Export RSLogix5000 Aliases"
NOBODY = 65534


def mapped_root():
    """Whether root here is a user namespace's (an unprivileged user's own
    account, which may not write the installation anyway)."""
    with open("/proc/self/uid_map") as uid_map:
        return uid_map.read().split()[:2] != ["0", "0"]


class User:
    """Who runs Corvane: the account nobody with a home of its own when the
    tests run as root, else the user running them."""

    def __init__(self, desktop):
        self.as_nobody = not mapped_root()
        # The desktop's folder is root's own; the user passes through it.
        os.chmod(desktop.folder, 0o755)
        self.home = os.path.join(desktop.folder, "user-home")
        runtime = os.path.join(desktop.folder, "user-runtime")
        os.makedirs(self.home)
        os.makedirs(runtime, 0o700)
        self.own(self.home)
        self.own(runtime)
        self.env = {"HOME": self.home, "XDG_RUNTIME_DIR": runtime,
                    "XDG_CACHE_HOME": os.path.join(self.home, "cache")}

    def own(self, path):
        if not self.as_nobody:
            return
        for folder, folders, files in os.walk(path):
            os.chown(folder, NOBODY, NOBODY)
            for name in files:
                os.chown(os.path.join(folder, name), NOBODY, NOBODY)

    def command(self, command):
        if not self.as_nobody:
            return command
        return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups",
                "--"] + command


class AliasExportAsUser(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(self.id().rsplit(".", 1)[-1])
        self.user = User(self.desktop)
        self.corvane = None

    def tearDown(self):
        if self.corvane:
            self.corvane.stop()
        self.desktop.close()

    def start(self, args=(), settings=None):
        self.corvane = Corvane(self.desktop, BIN, args=args, settings=settings, user=self.user)
        return self.corvane

    def export(self, expected):
        """Tools > Export Alias File..., OK as the dialog opens; waits for the file."""
        self.corvane.open_dialog(EXPORT, EXPORT_TITLE)
        self.desktop.key("Return")
        wait_for("the alias file %s" % expected, lambda: os.path.isfile(expected))

    def assert_program_folder_untouched(self):
        self.assertEqual([n for n in os.listdir(BIN) if n.endswith(".csv")], [])

    def test_an_unnamed_project_exports_into_home(self):
        # An earlier run of the installed Corvane kept a file in its own folder.
        corvane = self.start(settings={"Settings\\ExportFile":
                                       os.path.join(os.path.abspath(BIN), "TelvaAbRioAlias.csv")})
        expected = os.path.join(self.user.home, "TelvaAbRioAlias.csv")
        self.export(expected)
        settings = corvane.exit()
        self.assertEqual(settings["Settings\\ExportFile"], expected)
        self.assert_program_folder_untouched()

    def test_a_project_exports_into_its_folder(self):
        plant = os.path.join(self.user.home, "plant")
        os.makedirs(plant)
        project = os.path.join(plant, "Press-Line-4.TelvaAbRioScan")
        shutil.copyfile(EXAMPLE, project)
        self.user.own(plant)
        corvane = self.start(args=[project])
        self.assertEqual(corvane.title(), "NoName - Press-Line-4.TelvaAbRioScan - Corvane")
        expected = os.path.join(plant, "TelvaAbRioAlias.csv")
        self.export(expected)
        with open(expected, "rb") as aliases:
            self.assertTrue(aliases.read().startswith(b"0.1\r\nTYPE,SCOPE,NAME,"))
        corvane.exit()
        self.assert_program_folder_untouched()
