# Tests of scripts/check-includes: each case writes a small tree with one include and runs the check on it.
import argparse
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# (including file, what it includes, refused?)
CASES = [
    ("game/ui/Scene.cpp", "game/table/Card.h", True),  # one rung up
    ("game/table/Card.cpp", "game/ui/Scene.h", False),  # one rung down
    ("game/table/room/Room.cpp", "game/table/Card.h", False),  # a subfolder is part of its folder
    ("game/table/Card.cpp", "game/table/room/Room.h", False),
    ("game/ui/Scene.cpp", "game/table/room/Room.h", True),  # above, through a subfolder
    ("game/rules/Table.cpp", "game/network/Client.h", True),  # peers
    ("game/network/Client.cpp", "game/rules/Table.h", True),
    ("game/rules/Table.cpp", "engine/base/Ref.h", False),
    ("game/network/Client.cpp", "engine/scene/Node.h", True),  # engine/base only
    ("game/rules/Table.cpp", "sdk/plugins/Plugin.h", True),  # below in the order, still refused
    ("game/network/Client.cpp", "game/config/Config.h", True),
    ("game/session/Data.cpp", "game/config/Config.h", False),
    ("engine/scene/Node.cpp", "game/ui/Scene.h", True),
    ("sdk/plugins/Plugin.cpp", "engine/base/Ref.h", False),
    ("engine/base/Ref.cpp", "sdk/plugins/Plugin.h", True),
    ("game/modes/offline/Scene.cpp", "game/app/Game.h", True),
    ("game/app/Game.cpp", "game/modes/offline/Scene.h", False),
    ("desktop/Host.cpp", "game/app/Game.h", False),
    ("game/lobby/Hall.cpp", "game/modes/tz/room/Room.h", True),  # the lobby finds a mode through the list only
    ("game/lobby/Hall.cpp", "game/modes/tz/core/Records.h", True),
    ("game/lobby/Hall.cpp", "game/table/room/Room.h", False),
    ("game/modes/tz/core/Rules.cpp", "game/ui/CTab.h", True),  # a mode's core is window-free
    ("game/modes/tz/core/Rules.cpp", "engine/scene/Sprite.h", True),
    ("game/modes/tz/core/Rules.cpp", "engine/base/Log.h", False),
    ("game/modes/tz/core/Rules.cpp", "game/modes/tz/room/Room.h", True),
    ("game/modes/tz/core/Rules.cpp", "game/table/CTableState.h", False),
    ("game/modes/tz/core/Rules.cpp", "game/modes/tz/core/Records.h", False),
    ("game/modes/tz/room/Room.cpp", "game/ui/CTab.h", False),  # its windows may
    ("game/modes/tz/room/Room.cpp", "engine/scene/Sprite.h", False),
    ("game/lobby/Start.cpp", "tests/support/Fake.h", True),  # no product file includes the tests
    ("game/ui/Scene.cpp", "game/unknown/Thing.h", True),  # a folder outside the order
    ("game/ui/Scene.cpp", "Local.h", False),  # beside the file
]


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)


def run_check(root):
    return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)


class CheckIncludes(unittest.TestCase):
    def test_each_case(self):
        for source, target, refused in CASES:
            with self.subTest(source=source, target=target), tempfile.TemporaryDirectory() as root:
                target_path = os.path.join(os.path.dirname(source), target) if "/" not in target else target
                make_tree(root, {source: '// a source\n#include "%s"\n' % target, target_path: "#pragma once\n"})
                result = run_check(root)
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout + result.stderr)
                if refused:
                    self.assertIn("%s:2: includes %s" % (source, target), result.stdout)

    def test_system_headers_and_words_in_comments_are_not_includes(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {
                "game/rules/Table.cpp": '#include <vector>\n#include <json/value.h>\n// #include "game/ui/Scene.h"\n',
            })
            result = run_check(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_source_outside_the_order_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {"game/Loose.cpp": "int x;\n"})
            result = run_check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("game/Loose.cpp: is in no folder of the order", result.stdout)

    def test_every_fault_is_listed(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {
                "game/ui/A.cpp": '#include "game/table/B.h"\n#include "game/app/C.h"\n',
                "game/table/B.h": "", "game/app/C.h": "",
            })
            result = run_check(root)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(len(result.stdout.splitlines()), 2, result.stdout)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    args, rest = parser.parse_known_args()
    SCRIPT = args.script
    unittest.main(argv=[sys.argv[0]] + rest)
