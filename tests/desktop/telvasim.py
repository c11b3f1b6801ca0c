"""telva-sim playing a module on a loopback address of the test's private
network, for the programs on the desktop to talk to."""

import os

from desktop import DesktopError, wait_for


class TelvaSim:
    def __init__(self, desktop, bin_dir, address, name, *options):
        if not address.startswith("127."):
            raise DesktopError("telva-sim belongs on a loopback address, not %s" % address)
        self.desktop = desktop
        self.log_name = "telva-sim-" + address
        self.process = desktop.start(
            [os.path.join(bin_dir, "telva-sim"), "--bind", address, "--name", name] +
            list(options), self.log_name)
        wait_for("telva-sim to listen on %s" % address, self._listening)

    def _listening(self):
        if self.process.poll() is not None:
            raise DesktopError("telva-sim ended: %s" % self.log())
        return "listening on" in self.log()

    def log(self):
        return self.desktop.log(self.log_name + ".log")

    def commands(self):
        """The commands it answered, by name, in order (ModuleInfo, ReadRioCfg ...)."""
        names = []
        for line in self.log().splitlines():
            words = line.split()
            if len(words) >= 4 and words[2].startswith("0x"):
                names.append(words[3])
        return names

    def disconnected_after(self, name):
        """The connection was closed after the last command of this name."""
        lines = [line.split() for line in self.log().splitlines()]
        last = max((i for i, words in enumerate(lines) if len(words) >= 4 and words[3] == name),
                   default=None)
        return last is not None and any(len(words) >= 3 and words[2] == "disconnected"
                                        for words in lines[last + 1:])
