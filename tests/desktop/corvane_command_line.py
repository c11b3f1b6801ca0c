"""A project named on Corvane's command line, as a file manager names it
through the desktop entry: it opens as File > Open opens it, and a file that
is no project is refused as File > Open refuses it."""

import os
import shutil

from corvane import Corvane
from desktop import DesktopCase

BIN = os.environ.get("TELVA_DESKTOP_BIN", "")
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples",
                       "Press-Line-4.TelvaAbRioScan")
FIRST_RECENT = "Recent%20File%20List\\File1"


class ProjectOnTheCommandLine(DesktopCase):
    """One desktop for the class; one Corvane for each case."""

    def setUp(self):
        self.corvane = None

    def tearDown(self):
        if self.corvane:
            self.corvane.stop()

    def place(self, name, contents):
        path = os.path.join(self.desktop.folder, name)
        with open(path, "wb") as file:
            file.write(contents)
        return path

    def test_a_project_opens(self):
        project = os.path.join(self.desktop.folder, "Line 4.TelvaAbRioScan")
        shutil.copyfile(EXAMPLE, project)
        self.corvane = Corvane(self.desktop, BIN, name="opens", args=[project])
        self.assertEqual(self.corvane.title(), "NoName - Line 4.TelvaAbRioScan - Corvane")
        # As after File > Open, the project heads the recent files.
        self.assertEqual(self.corvane.exit()[FIRST_RECENT], project)

    def test_a_file_that_is_no_project_is_refused(self):
        broken = self.place("Broken.TelvaAbRioScan", b"no project\r\n")
        self.corvane = Corvane(self.desktop, BIN, name="refused", args=[broken],
                               boxes=("Parse AB-RIO Config File", "Corvane"))
        self.assertEqual(self.corvane.title(), "NoName - Untitled - Corvane")
        self.assertNotIn(FIRST_RECENT, self.corvane.exit())
