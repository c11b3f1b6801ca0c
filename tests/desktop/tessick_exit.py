"""Leaving Tessick from the keyboard: File > Exit and Ctrl+Q each end the
program as closing its window does, with status 0."""

import os
import unittest

from desktop import Desktop
from telvasim import TelvaSim
from tessick import Tessick

BIN = os.environ.get("TELVA_DESKTOP_BIN", "")
ADDRESS = "127.0.27.10"
MODULE = "Desk Check"


class Exit(unittest.TestCase):
    """One desktop and one simulated adapter for the class; one Tessick for each way out."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(cls.__name__)
        try:
            cls.sim = TelvaSim(cls.desktop, BIN, ADDRESS, MODULE, "--type", "adapter")
        except BaseException:
            cls.desktop.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def test_from_the_keyboard(self):
        ways = (("File > Exit", ("alt+f", "x"), "tessick-exit"),
                ("Ctrl+Q", ("ctrl+q",), "tessick-ctrl-q"))
        for way, keys, log in ways:
            with self.subTest(way=way):
                tessick = Tessick(self.desktop, BIN, ADDRESS, MODULE, name=log)
                try:
                    self.desktop.key(*keys)
                    status = tessick.wait_end("Tessick to end after " + way)
                    self.assertEqual(status, 0, tessick.output())
                    self.assertFalse(self.desktop.shown(tessick.window))
                finally:
                    tessick.stop()
