"""scripts/component-cycles on folders made for each case: which include
cycles among components (a .cpp with its .h) it finds, how it names them,
and its exit status."""

import os
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "component-cycles")


def run(files):
    """Writes the files (name: the names it includes) and runs the script on them."""
    with tempfile.TemporaryDirectory() as folder:
        for name, includes in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                for included in includes:
                    quoted = included if included.startswith("<") else f'"{included}"'
                    out.write(f"#include {quoted}\n")
        result = subprocess.run([SCRIPT, folder], capture_output=True, text=True, check=False)
        return result.returncode, result.stdout.replace(folder, "F")


class ComponentCycles(unittest.TestCase):
    def test_cases(self):
        cases = [
            # A component's .cpp including its own header is no cycle; nor
            # are system headers, headers of other folders, or a chain.
            ("chain", {
                "A.cpp": ["A.h", "B.h", "<vector>"],
                "A.h": ["Other/Unknown.h"],
                "B.cpp": ["B.h", "C.h"],
                "B.h": [],
                "C.h": [],
            }, 0, "no cycles\n"),
            # The frame and the document using each other through their .cpp files.
            ("two", {
                "Frame.cpp": ["Frame.h", "Doc.h"],
                "Frame.h": [],
                "Doc.cpp": ["Doc.h", "Frame.h"],
                "Doc.h": [],
            }, 1, "F: Doc, Frame\n  Doc -> Frame -> Doc\n1 cycle\n"),
            # Around three components, through headers and a .cpp, with a
            # fourth that only uses the circle.
            ("three", {
                "A.h": ["B.h"],
                "B.cpp": ["C.h"],
                "B.h": [],
                "C.h": ["A.h"],
                "D.cpp": ["A.h"],
            }, 1, "F: A, B, C\n  A -> B -> C -> A\n1 cycle\n"),
            # Two circles apart are two cycles, each named by its shortest way round.
            ("apart", {
                "A.h": ["B.h", "C.h"],
                "B.h": ["A.h"],
                "C.h": ["A.h"],
                "X.cpp": ["Y.h"],
                "Y.h": ["X.h"],
                "X.h": [],
            }, 1, "F: A, B, C\n  A -> B -> A\nF: X, Y\n  X -> Y -> X\n2 cycles\n"),
        ]
        for name, files, status, output in cases:
            with self.subTest(name):
                self.assertEqual(run(files), (status, output))

    def test_the_shells_have_none(self):
        result = subprocess.run([SCRIPT], capture_output=True, text=True, check=False)
        self.assertEqual((result.returncode, result.stdout), (0, "no cycles\n"))


if __name__ == "__main__":
    unittest.main()
