"""make run's script: Corvane works on a copy of the examples in the build
folder, and settings change only once the simulator listens.

Each case runs scripts/run-corvane on a build folder of its own (its bin/
the built programs) with Corvane offscreen, closing as soon as its window
is up, and telva-sim on a loopback address of its own.

    test_run_corvane.py --bin BUILD/bin [unittest arguments]
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPT = os.path.join(SOURCE, "scripts", "run-corvane")
TRACKED = os.path.join(SOURCE, "examples", "Press-Line-4.TelvaAbRioScan")
BIN = None


def telva_ip(address):
    number = 0
    for part in address.split("."):
        number = number << 8 | int(part)
    return str(number)


class RunCorvane(unittest.TestCase):
    def setUp(self):
        self.build = tempfile.mkdtemp(prefix="run-corvane.")
        os.symlink(BIN, os.path.join(self.build, "bin"))
        self.run_folder = os.path.join(self.build, "run")
        self.copy = os.path.join(self.run_folder, "examples", "Press-Line-4.TelvaAbRioScan")
        self.conf = os.path.join(self.run_folder, "settings", "Brenmoor", "TELVA-AB-RIO.conf")
        with open(TRACKED, "rb") as tracked:
            self.tracked_bytes = tracked.read()

    def tearDown(self):
        shutil.rmtree(self.build)
        with open(TRACKED, "rb") as tracked:
            self.assertEqual(tracked.read(), self.tracked_bytes, "the tracked example changed")

    def run_corvane(self, address):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TELVA_QUIT_AFTER_START="1")
        env.pop("XDG_CONFIG_HOME", None)
        return subprocess.run([SCRIPT, self.build, address], env=env, capture_output=True,
                              text=True, timeout=120, check=False)

    def write_conf(self, text):
        os.makedirs(os.path.dirname(self.conf), exist_ok=True)
        with open(self.conf, "w", encoding="utf-8") as conf:
            conf.write(text)

    def read_conf(self):
        with open(self.conf, encoding="utf-8") as conf:
            return conf.read()

    def setting(self, name):
        for line in self.read_conf().splitlines():
            if line.startswith(name + "="):
                return line[len(name) + 1:]
        return None

    def test_first_run_opens_the_copy(self):
        result = self.run_corvane("127.0.27.10")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("NoName - Untitled - Corvane\n", result.stdout)
        with open(self.copy, "rb") as copy:
            self.assertEqual(copy.read(), self.tracked_bytes)
        self.assertEqual(self.setting("Recent%20File%20List\\File1"), self.copy)
        self.assertEqual(self.setting("Settings\\TelvaIp"), telva_ip("127.0.27.10"))

    def test_the_copy_is_made_once(self):
        self.assertEqual(self.run_corvane("127.0.27.11").returncode, 0)
        with open(self.copy, "a", encoding="utf-8") as copy:
            copy.write("; saved by the user\r\n")
        self.assertEqual(self.run_corvane("127.0.27.11").returncode, 0)
        with open(self.copy, encoding="utf-8") as copy:
            self.assertTrue(copy.read().endswith("; saved by the user\n"))

    def test_recent_files_in_the_tracked_examples_name_the_copy(self):
        elsewhere = "/srv/projects/Line-2.TelvaAbRioScan"
        self.write_conf("[Corvane]\n"
                        "Recent%%20File%%20List\\File1=%s\n"
                        "Recent%%20File%%20List\\File2=%s\n"
                        "Settings\\ExportFile=/tmp/a.csv\n"
                        "Settings\\TelvaIp=5\n\n"
                        "[Other]\nKey=kept\n" % (TRACKED, elsewhere))
        result = self.run_corvane("127.0.27.12")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.setting("Recent%20File%20List\\File1"), self.copy)
        self.assertEqual(self.setting("Recent%20File%20List\\File2"), elsewhere)
        self.assertEqual(self.setting("Settings\\TelvaIp"), telva_ip("127.0.27.12"))
        self.assertEqual(self.setting("Key"), "kept")

    def test_an_address_is_added_where_none_was(self):
        self.write_conf("[Corvane]\nSettings\\ExportFile=/tmp/a.csv\n\n[Other]\nKey=1\n")
        self.assertEqual(self.run_corvane("127.0.27.13").returncode, 0)
        self.assertEqual(self.setting("Settings\\TelvaIp"), telva_ip("127.0.27.13"))
        self.assertEqual(self.read_conf().count("TelvaIp"), 1)

    def test_a_simulator_that_cannot_listen_changes_no_setting(self):
        before = ("[Corvane]\nRecent%%20File%%20List\\File1=%s\nSettings\\TelvaIp=5\n" % TRACKED)
        self.write_conf(before)
        holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        holder.bind(("127.0.27.14", 42889))
        holder.listen(1)
        try:
            result = self.run_corvane("127.0.27.14")
        finally:
            holder.close()
        self.assertEqual(result.returncode, 1)
        self.assertIn("run-corvane: telva-sim could not listen on 127.0.27.14, port 42889.",
                      result.stderr)
        self.assertNotIn("Corvane", result.stdout)
        self.assertEqual(self.read_conf(), before)


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] != "--bin":
        sys.exit(__doc__)
    BIN = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]])
