"""Man page and bash completion made from a program's help.

A fake program answers --help as CLI11 lays it out, with the cases that
matter: a name longer than the name column, a description over two lines,
a negated flag, a default, a required and a repeated option, values that
CLI11 checks (choices, a range, an existing folder), a section of the
program's own, and a command with commands of its own.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging"))
import clidocs  # noqa: E402

HELP = {
    "": """\
        fake: a fake tool
        Usage: fake [OPTIONS] SUBCOMMAND

        Options:
          -h,--help                   Print this help message and exit
          --templates DIR             folder of templates
          --a-very-long-option-name TEXT
                                      a description on its own line
          --yes                       answer Yes

        Subcommands:
          check                       Check a file
          group                       Commands of a group

        Faults:
          status@CMD=WORD             answer CMD with WORD
          short-read                  answer 2 bytes short
        """,
    "check": """\
        Check a file
        Usage: fake check [OPTIONS] FILE

        Positionals:
          FILE TEXT REQUIRED          the file

        Options:
          -h,--help                   Print this help message and exit
          -o,--output TEXT REQUIRED   file to write
          --flag,--no-flag{false}     a flag with a negation
          --count UINT=3              how many
          --set TEXT ...              a value, again and again
          --multi TEXT                first line
                                      second line
          --format TEXT:{html,csv}    html or csv
          --backup DIR:DIR            save first
          --max-clients UINT:UINT in [1 - 100000]=64
                                      connections at once

        Exit status: 0 no difference, 3 could not compare.
        """,
    "group": """\
        Commands of a group
        Usage: fake group [OPTIONS] SUBCOMMAND

        Options:
          -h,--help                   Print this help message and exit

        Subcommands:
          list                        List them
        """,
    "group list": """\
        List them
        Usage: fake group list [OPTIONS]

        Options:
          -h,--help                   Print this help message and exit
          --all                       everything
        """,
}

TEMPLATE = """\
.TH FAKE 1 "@DATE@" "fake @VERSION@"
.SH NAME
fake \\- a fake tool
.SH OPTIONS
@OPTIONS@
.SH COMMANDS
@COMMANDS@
.SH FAULTS
@FAULTS@
"""


def write_fake_program(folder):
    """A shell script that prints the help of the command its words name."""
    path = os.path.join(folder, "fake")
    cases = []
    for key, text in HELP.items():
        body = textwrap.dedent(text).replace("'", "'\\''")
        cases.append("  '%s') printf '%%s' '%s' ;;" % (key, body))
    script = (
        "#!/bin/sh\n"
        'words=$(echo "$*" | sed "s/ *--help\\$//")\n'
        'case "$words" in\n' + "\n".join(cases) + "\n  *) exit 1 ;;\nesac\n"
    )
    with open(path, "w", encoding="utf-8") as out:
        out.write(script)
    os.chmod(path, 0o755)
    return path


class FakeProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="clidocs.")
        cls.program = clidocs.Command(write_fake_program(cls.folder), [])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def entry(self, path, name):
        command = self.program
        for word in path:
            command = next(c for c in command.commands if c.path[-1] == word)
        for entries in command.help.sections.values():
            for entry in entries:
                if name in entry.names:
                    return entry
        self.fail("no entry %s in %s" % (name, path))


class HelpReading(FakeProgram):
    def test_entries(self):
        # (command, name, names, type, default, required, repeatable, description)
        cases = [
            ([], "--a-very-long-option-name", ["--a-very-long-option-name"], "TEXT", "", False,
             False, "a description on its own line"),
            ([], "--yes", ["--yes"], "", "", False, False, "answer Yes"),
            (["check"], "FILE", ["FILE"], "TEXT", "", True, False, "the file"),
            (["check"], "-o", ["-o", "--output"], "TEXT", "", True, False, "file to write"),
            (["check"], "--no-flag", ["--flag", "--no-flag"], "", "", False, False,
             "a flag with a negation"),
            (["check"], "--count", ["--count"], "UINT", "3", False, False, "how many"),
            (["check"], "--set", ["--set"], "TEXT", "", False, True, "a value, again and again"),
            (["check"], "--multi", ["--multi"], "TEXT", "", False, False, "first line second line"),
            (["group", "list"], "--all", ["--all"], "", "", False, False, "everything"),
        ]
        for path, name, names, value_type, default, required, repeatable, description in cases:
            with self.subTest(name=name):
                entry = self.entry(path, name)
                self.assertEqual(entry.names, names)
                self.assertEqual(entry.value_type, value_type)
                self.assertEqual(entry.default, default)
                self.assertEqual(entry.required, required)
                self.assertEqual(entry.repeatable, repeatable)
                self.assertEqual(entry.description, description)

    def test_values_cli11_checks(self):
        # (name, type, choices, range, must exist, default, takes a folder)
        cases = [
            ("--format", "TEXT", ["html", "csv"], None, "", "", False),
            ("--backup", "DIR", [], None, "folder", "", True),
            ("--max-clients", "UINT", [], ("1", "100000"), "", "64", False),
            ("--count", "UINT", [], None, "", "3", False),
        ]
        for name, value_type, choices, value_range, must_exist, default, folder in cases:
            with self.subTest(name=name):
                entry = self.entry(["check"], name)
                self.assertEqual(entry.value_type, value_type)
                self.assertEqual(entry.choices, choices)
                self.assertEqual(entry.value_range, value_range)
                self.assertEqual(entry.must_exist, must_exist)
                self.assertEqual(entry.default, default)
                self.assertEqual(entry.takes_folder(), folder)
        self.assertTrue(self.entry([], "--templates").takes_folder())
        # A required positional with a check: the check ends where REQUIRED begins.
        folder = clidocs.Entry("DIR TEXT:DIR REQUIRED", "the folder")
        self.assertEqual((folder.must_exist, folder.required), ("folder", True))
        ranged = clidocs.Entry("--jobs UINT:UINT in [1 - 256]=16 REQUIRED", "jobs")
        self.assertEqual((ranged.value_range, ranged.default, ranged.required),
                         (("1", "256"), "16", True))

    def test_a_value_it_cannot_read_stops_the_build(self):
        cases = [
            ("--odd TEXT:NEWCHECK", "clidocs: '--odd TEXT:NEWCHECK' has a check it does not know: 'NEWCHECK'"),
            ("--odd lower", "clidocs: cannot read the value of '--odd lower'"),
        ]
        for field, message in cases:
            with self.subTest(field=field):
                with self.assertRaises(SystemExit) as stop:
                    clidocs.Entry(field, "an option")
                self.assertEqual(stop.exception.code, message)

    def test_own_sections_are_read(self):
        faults = self.program.help.entries("Faults")
        self.assertEqual([(e.field, e.description) for e in faults],
                         [("status@CMD=WORD", "answer CMD with WORD"),
                          ("short-read", "answer 2 bytes short")])

    def test_commands_are_read_at_every_level(self):
        paths = [c.path for c in self.program.all_commands()]
        self.assertEqual(paths, [["check"], ["group"], ["group", "list"]])
        self.assertEqual(self.program.commands[0].help.usage, "fake check [OPTIONS] FILE")
        self.assertEqual(self.program.commands[0].help.description, ["Check a file"])

    def test_a_program_without_help_stops_the_build(self):
        fake = os.path.join(self.folder, "fake")
        with self.assertRaises(SystemExit) as stop:
            clidocs.Command(fake, ["absent"])
        self.assertEqual(stop.exception.code,
                         "clidocs: '%s absent --help' gave no help (status 1)" % fake)


class ManPage(FakeProgram):
    def page(self):
        return clidocs.man_page(TEMPLATE, self.program, "9.8.7", "2001-02-03")

    def test_entries_in_roff(self):
        cases = [
            ("--count", ["check"], ".TP\n\\fB\\-\\-count\\fR \\fIUINT\\fR\nhow many (default: 3)\n"),
            ("-o", ["check"],
             ".TP\n\\fB\\-o\\fR, \\fB\\-\\-output\\fR \\fITEXT\\fR\nfile to write (required)\n"),
            ("--set", ["check"],
             ".TP\n\\fB\\-\\-set\\fR \\fITEXT\\fR ...\na value, again and again\n"),
            ("--format", ["check"],
             ".TP\n\\fB\\-\\-format\\fR \\fBhtml\\fR|\\fBcsv\\fR\nhtml or csv\n"),
            ("--backup", ["check"],
             ".TP\n\\fB\\-\\-backup\\fR \\fIDIR\\fR\nsave first (an existing folder)\n"),
            ("--max-clients", ["check"],
             ".TP\n\\fB\\-\\-max\\-clients\\fR \\fIUINT\\fR\n"
             "connections at once (1 to 100000; default: 64)\n"),
        ]
        for name, path, roff in cases:
            with self.subTest(name=name):
                self.assertEqual(clidocs.roff_entry(self.entry(path, name)), roff)
        positional = clidocs.roff_entry(self.entry(["check"], "FILE"), positional=True)
        self.assertEqual(positional, ".TP\n\\fBFILE\\fR\nthe file\n")

    def test_text_cannot_become_a_request(self):
        self.assertEqual(clidocs.roff_text(".so /etc/passwd"), "\\&.so /etc/passwd")
        self.assertEqual(clidocs.roff_text("'br"), "\\&'br")
        self.assertEqual(clidocs.roff_text("a\\fBb"), "a\\efBb")

    def test_minus_signs_stay_minus_signs(self):
        # A hyphen would print as U+2010, and an option copied from the page would not work.
        self.assertEqual(clidocs.roff_text("chosen from --seed"), "chosen from \\-\\-seed")
        faults = [e.field for e in self.program.help.entries("Faults")]
        self.assertEqual(clidocs.roff_term(faults[1]), "\\fBshort\\-read\\fR")

    def test_page_has_every_command_and_no_help_option(self):
        page = self.page()
        self.assertTrue(page.startswith('.TH FAKE 1 "2001-02-03" "fake 9.8.7"\n'))
        for usage in ["fake check [OPTIONS] FILE", "fake group [OPTIONS] SUBCOMMAND",
                      "fake group list [OPTIONS]"]:
            self.assertIn('.SS "' + usage.replace("-", "\\-") + '"\n', page)
        self.assertNotIn("Print this help message", page)

    def test_text_after_the_lists_is_a_paragraph_of_its_command(self):
        page = self.page()
        self.assertIn("\\-\\-multi", page)
        self.assertIn("connections at once (1 to 100000; default: 64)\n.PP\nExit status: 0 no "
                      "difference, 3 could not compare.\n.SS", page)

    def test_own_sections_fill_their_slots(self):
        self.assertIn(".SH FAULTS\n"
                      ".TP\n\\fBstatus@\\fR\\fICMD\\fR\\fB=\\fR\\fIWORD\\fR\nanswer CMD with WORD\n"
                      ".TP\n\\fBshort\\-read\\fR\nanswer 2 bytes short\n", self.page())
        with self.assertRaises(SystemExit) as stop:
            clidocs.man_page(TEMPLATE.replace("@FAULTS@", ""), self.program, "9.8.7", "2001-02-03")
        self.assertEqual(stop.exception.code,
                         "clidocs: the man page has no place @FAULTS@ for the help's section 'Faults'")

    @unittest.skipUnless(shutil.which("groff"), "groff is not installed")
    def test_page_formats_without_warnings(self):
        result = subprocess.run(["groff", "-man", "-ww", "-z"], input=self.page(),
                                capture_output=True, text=True, check=False)
        self.assertEqual((result.returncode, result.stderr), (0, ""))


class Completion(FakeProgram):
    def complete(self, line):
        """What bash offers after the words of the line; the last word is
        the one being completed (empty when the line ends in a blank)."""
        script = os.path.join(self.folder, "fake.bash")
        with open(script, "w", encoding="utf-8") as out:
            out.write(clidocs.completion(self.program, "fake"))
        words = line.split(" ")
        driver = (
            'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _fake; '
            'printf "%s\\n" "${COMPREPLY[@]}" | sort'
        )
        result = subprocess.run(["bash", "-c", driver, "bash", script, *words],
                                cwd=self.files, capture_output=True, text=True, check=True)
        return result.stdout.split()

    def setUp(self):
        self.files = tempfile.mkdtemp(prefix="files.", dir=self.folder)
        for name in ["a.csv", "b.TelvaAbRioScan"]:
            open(os.path.join(self.files, name), "w", encoding="utf-8").close()
        os.mkdir(os.path.join(self.files, "backups"))

    def test_table(self):
        files = ["a.csv", "b.TelvaAbRioScan", "backups"]
        cases = [
            ("fake ", ["check", "group"]),
            ("fake ch", ["check"]),
            ("fake --y", ["--yes"]),
            ("fake --templates ", ["backups"]),
            ("fake --templates dir ch", ["check"]),
            ("fake --yes gr", ["group"]),
            ("fake check --c", ["--count"]),
            ("fake check --no", ["--no-flag"]),
            ("fake check --te", ["--templates"]),
            ("fake check -o ", files),
            ("fake check --count ", []),
            ("fake check --count 3 ", files),
            ("fake check --format ", ["csv", "html"]),
            ("fake check --format h", ["html"]),
            ("fake check --format csv ", files),
            ("fake check --backup ", ["backups"]),
            ("fake check --templates ", ["backups"]),
            ("fake check --max-clients ", []),
            ("fake check --flag ", files),
            ("fake check ", files),
            ("fake check a", ["a.csv"]),
            ("fake check a.csv ch", []),
            ("fake group ", ["list"]),
            ("fake group list --a", ["--a-very-long-option-name", "--all"]),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(self.complete(line), expected)


if __name__ == "__main__":
    unittest.main()
