"""corvane-cli's --json documents against the schema files installed with
them: every document each command prints validates against its schema, and
the schemas name every field (no field the program prints is undescribed).

The module commands run against telva-sim on loopback addresses of their own.

    test_json_schemas.py --bin BUILD/bin [unittest arguments]
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

import jsonschema

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCHEMAS = os.path.join(SOURCE, "cli", "schemas")
FIXTURES = os.path.join(SOURCE, "tests", "cli", "fixtures")
EXAMPLE = os.path.join(SOURCE, "examples", "Press-Line-4.TelvaAbRioScan")
BIN = None


def fixture(name):
    return os.path.join(FIXTURES, name)


class Simulator:
    """telva-sim on an address, until the with-block ends."""

    def __init__(self, *args):
        self.args = [os.path.join(BIN, "telva-sim"), *args]

    def __enter__(self):
        self.notes = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(self.args, stdout=subprocess.DEVNULL, stderr=self.notes)
        for _ in range(100):
            self.notes.seek(0)
            if "listening on" in self.notes.read() or self.process.poll() is not None:
                break
            subprocess.run(["sleep", "0.1"], check=True)
        self.notes.seek(0)
        if "listening on" not in self.notes.read():
            raise RuntimeError("telva-sim did not listen: %s" % self.args)
        return self

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait(timeout=30)
        self.notes.close()


class JsonSchemas(unittest.TestCase):
    def validator(self, name):
        with open(os.path.join(SCHEMAS, name + ".schema.json"), encoding="utf-8") as schema_file:
            schema = json.load(schema_file)
        jsonschema.Draft202012Validator.check_schema(schema)
        return jsonschema.Draft202012Validator(schema)

    def documents(self, *args):
        """The document one run prints."""
        result = subprocess.run([os.path.join(BIN, "corvane-cli"), *args], capture_output=True,
                                text=True, timeout=60, check=False)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        self.assertNotEqual(result.stdout, "", result.stderr)
        return [json.loads(result.stdout)]

    def assert_valid(self, schema, *args):
        validator = self.validator(schema)
        for document in self.documents(*args):
            errors = [e.message for e in validator.iter_errors(document)]
            self.assertEqual(errors, [], "%s %s" % (schema, args))

    def test_every_schema_is_a_schema(self):
        names = sorted(n for n in os.listdir(SCHEMAS) if n.endswith(".schema.json"))
        self.assertEqual(names, ["blocks.schema.json", "check.schema.json", "diag.schema.json",
                                 "differences.schema.json", "info.schema.json",
                                 "params.schema.json", "plant-status.schema.json",
                                 "tree.schema.json", "where.schema.json"])
        for name in names:
            with self.subTest(name=name):
                self.validator(name[: -len(".schema.json")])

    def test_project_documents(self):
        cases = [
            ("check", ["check", "--json", EXAMPLE]),
            ("check", ["check", "--json", fixture("gaps.TelvaAbRioScan")]),
            ("check", ["check", "--json", "--templates", fixture("Templates"),
                       fixture("missing-template.TelvaAbRioScan")]),
            ("tree", ["tree", "--json", EXAMPLE]),
            ("tree", ["tree", "--json", fixture("gaps.TelvaAbRioScan")]),
            ("tree", ["tree", "--json", fixture("empty.TelvaAbRioScan")]),
            ("blocks", ["blocks", "--json", EXAMPLE]),
            ("blocks", ["blocks", "--json", fixture("too-full.TelvaAbRioScan")]),
            ("params", ["params", "--json", EXAMPLE, "--module", "00,2,0"]),
            ("params", ["params", "--json", EXAMPLE, "--module", "01,6,1"]),
            ("params", ["params", "--json", EXAMPLE, "--module", "02,1,0"]),
            ("where", ["where", "--json", EXAMPLE, "I0.Data[60]"]),
            ("where", ["where", "--json", EXAMPLE, "O5.Data[3]"]),
            ("differences", ["diff", "--json", fixture("small.TelvaAbRioScan"),
                             fixture("small-changed.TelvaAbRioScan")]),
            ("differences", ["diff", "--json", EXAMPLE, EXAMPLE]),
        ]
        for schema, args in cases:
            with self.subTest(args=" ".join(os.path.basename(a) for a in args)):
                self.assert_valid(schema, *args)

    def test_module_documents(self):
        with Simulator("--bind", "127.0.27.20", "--type", "adapter", "--name", "Schema Check"):
            self.assert_valid("info", "info", "--json", "--ip", "127.0.27.20")
            self.assert_valid("diag", "diag", "--json", "--ip", "127.0.27.20")
        with Simulator("--bind", "127.0.27.21", "--network", EXAMPLE, "--scan-polls", "1"):
            self.assert_valid("info", "info", "--json", "--ip", "127.0.27.21")
            self.assert_valid("differences", "compare", "--json", EXAMPLE, "--ip", "127.0.27.21")
            self.assert_valid("differences", "scan", "--json", fixture("small.TelvaAbRioScan"),
                              "--ip", "127.0.27.21")

    def test_plant_documents(self):
        # A scanner equal to its project, one that differs, one that is not
        # there, an adapter with a faulted rack; then with a history.
        with tempfile.TemporaryDirectory() as folder:
            changed = open(EXAMPLE, encoding="latin-1").read().replace("Baud, 115k", "Baud, 230k")
            with open(os.path.join(folder, "changed.TelvaAbRioScan"), "w",
                      encoding="latin-1") as project:
                project.write(changed)
            with open(os.path.join(folder, "scenario.txt"), "w", encoding="ascii") as scenario:
                scenario.write("at 0 s rack 0o12 faulted\nat 0 s bt 0o12 group 2 slot 0 btr ok\n")
            rows = ("name,address,project,kind\n"
                    "Same,127.0.30.70,%s,\nChanged,127.0.30.71,%s,\n"
                    "Gone,127.0.30.72,%s,\nDrive,127.0.30.73,,adapter\n")
            served = os.path.join(folder, "served.csv")
            with open(served, "w", encoding="utf-8") as plant:
                plant.write(rows % (EXAMPLE, EXAMPLE, EXAMPLE))
            checked = os.path.join(folder, "plant.csv")
            with open(checked, "w", encoding="utf-8") as plant:
                plant.write(rows % (EXAMPLE, "changed.TelvaAbRioScan", EXAMPLE))
            history = os.path.join(folder, "history")
            os.mkdir(history)
            validator = self.validator("plant-status")
            with Simulator("--plant", served, "--fault", "Gone:offline", "--scenario",
                           "Drive:" + os.path.join(folder, "scenario.txt")):
                for _ in range(2):
                    result = subprocess.run(
                        [os.path.join(BIN, "corvane-cli"), "plant", "status", checked, "--json",
                         "--history", history], capture_output=True, text=True, timeout=60,
                        check=False)
                    self.assertEqual(result.returncode, 3, result.stderr)
                    document = json.loads(result.stdout)
                    errors = [e.message for e in validator.iter_errors(document)]
                    self.assertEqual(errors, [])
                    self.assertEqual([m["state"] for m in document["modules"]],
                                     ["equal", "different", "not-checked", "fault"])
            self.assertIsNotNone(document["modules"][3]["adapter"]["history"])

    def test_a_field_the_schema_does_not_name_fails(self):
        # The check above is only worth something if the schemas are closed.
        document = self.documents("check", "--json", EXAMPLE)[0]
        document["extra"] = 1
        self.assertFalse(self.validator("check").is_valid(document))


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] != "--bin":
        sys.exit(__doc__)
    BIN = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]])
