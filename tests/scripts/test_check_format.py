# Tests of scripts/check-format: a small tree with the repository's .clang-format and one C++ file, formatted
# or not.
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None
STYLE = None

FORMATTED = "// a source\nint add(int a, int b) {\n    return a + b;\n}\n"
UNFORMATTED = "// a source\nint add(int a,int b){return a+b;}\n"


def run_check(root):
    return subprocess.run(["bash", SCRIPT, "--root", root], capture_output=True, text=True)


def make_tree(root, files):
    shutil.copy(STYLE, os.path.join(root, ".clang-format"))
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)


class CheckFormat(unittest.TestCase):
    def test_a_formatted_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {"game/rules/Add.cpp": FORMATTED, "game/rules/Add.h": "#pragma once\n"})
            result = run_check(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_an_unformatted_file_fails_and_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {"game/rules/Add.cpp": FORMATTED, "tests/rules/Bad.cpp": UNFORMATTED})
            result = run_check(root)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertEqual(result.stdout.split(), ["./tests/rules/Bad.cpp"])
            self.assertIn("1 file(s) not formatted", result.stderr)

    def test_a_build_folder_is_not_checked(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {"build/gen/Generated.cpp": UNFORMATTED})
            result = run_check(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--style", required=True)
    args, rest = parser.parse_known_args()
    SCRIPT, STYLE = args.script, args.style
    unittest.main(argv=[sys.argv[0]] + rest)
