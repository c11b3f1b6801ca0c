#!/usr/bin/env python3
"""Runs desktop tests: run.py --bin DIR MODULE.CLASS[.METHOD] ...

The tests run inside a private network namespace (loopback only), each
class on an X server of its own; DIR holds the built programs.
"""

import argparse
import os
import shutil
import sys
import unittest

# The source tree stays as it is: no compiled modules beside the tests.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import enter_private_network  # noqa: E402

TOOLS = {
    "Xvfb": "xvfb", "openbox": "openbox", "xdotool": "xdotool", "xclip": "xclip",
    "xwd": "x11-apps", "xprop": "x11-utils", "unshare": "util-linux", "ip": "iproute2",
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder of the built programs")
    parser.add_argument("--keep", action="store_true",
                        help="leave each desktop's folder with its logs")
    parser.add_argument("tests", nargs="+")
    options = parser.parse_args()
    if options.keep:
        os.environ["TELVA_DESKTOP_KEEP"] = "1"
    missing = sorted({package for tool, package in TOOLS.items() if not shutil.which(tool)})
    if missing:
        sys.exit("run.py: missing the packages %s (scripts/install-deps installs them)" %
                 " ".join(missing))
    enter_private_network()
    os.environ["TELVA_DESKTOP_BIN"] = os.path.abspath(options.bin)
    suite = unittest.defaultTestLoader.loadTestsFromNames(options.tests)
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    sys.exit(0 if result.wasSuccessful() and result.testsRun else 1)


if __name__ == "__main__":
    main()
