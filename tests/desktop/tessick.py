"""Tessick as a user meets it on the desktop: started with the address of a
module, its window shown once the module has answered."""

import os
import re

from desktop import DesktopError, wait_for

# What Tessick's window title says after the module's name.
TITLE_SUFFIX = " - TELVA-RIO-VOZI Varrick"


class Tessick:
    """One run of Tessick on a desktop."""

    def __init__(self, desktop, bin_dir, address, module_name, name="tessick"):
        self.desktop = desktop
        self.name = name
        self.process = desktop.start([os.path.join(bin_dir, "Tessick"), address], name)
        title = "^%s$" % re.escape(module_name + TITLE_SUFFIX)
        try:
            self.window = wait_for("Tessick's main window", lambda: self._main_window(title))
        except DesktopError as error:
            raise DesktopError("%s\nshown: %s\nTessick's output: %s" %
                               (error, desktop.describe_windows(), self.output())) from None
        desktop.wait_focus(self.window, "Tessick's main window to take the keyboard focus")

    def _main_window(self, title):
        if self.process.poll() is not None:
            raise DesktopError("Tessick ended at start (status %s): %s" %
                               (self.process.returncode, self.output()))
        found = self.desktop.windows(title, self.process.pid)
        return found[0] if found else None

    def output(self):
        return self.desktop.log(self.name + ".log")

    def wait_end(self, what):
        """Waits for Tessick to end; returns its exit status."""
        wait_for(what, lambda: self.process.poll() is not None)
        return self.process.returncode

    def stop(self):
        """Ends the run whatever it shows (after a failed case)."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
