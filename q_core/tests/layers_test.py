#!/usr/bin/env python3
"""scripts/check-layers on small trees of its own: a downward include passes
and an upward one fails, between the core's folders and between the
operations' sub-folders, whose own top level sits below them all."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers"

# A tree that holds both stacks, every include in it downward or sideways.
SOUND = {
    "q_core/src/platform/clock.h": [],
    "q_core/src/vault/vault.h": ["platform/clock.h"],
    "q_core/src/ops/store.h": ["vault/vault.h", "<vector>"],
    "q_core/src/ops/bench.h": ["ops/store.h"],
    "q_core/src/ops/sessions/turns.h": ["ops/bench.h"],
    "q_core/src/ops/asking/payloads.cpp": ["ops/asking/payloads.h", "ops/sessions/turns.h"],
    "q_core/src/ops/asking/payloads.h": [],
    "q_core/src/api/api.h": ["ops/asking/payloads.h"],
}


def write_tree(root, files):
    (root / "app" / "src").mkdir(parents=True)  # the app's stack, empty here
    for name, includes in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        lines = [f"#include {i}" if i.startswith("<") else f'#include "{i}"' for i in includes]
        path.write_text("// a file of the tree\n" + "\n".join(lines) + "\n", encoding="utf-8")


def check(files):
    with tempfile.TemporaryDirectory() as scratch:
        write_tree(pathlib.Path(scratch), files)
        done = subprocess.run([sys.executable, str(CHECK), scratch], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayers(unittest.TestCase):
    def test_a_tree_whose_includes_go_down_passes(self):
        self.assertEqual(check(SOUND), (0, ""))

    def test_an_upward_include_fails_naming_the_line_and_both_layers(self):
        cases = [
            ("a sub-folder of ops including one above it",
             "q_core/src/ops/sessions/turns.h", "ops/asking/payloads.h",
             "ops/sessions/turns.h:3: ops/sessions includes ops/asking, which sits above it"),
            ("the top level of ops including a sub-folder",
             "q_core/src/ops/store.h", "ops/sessions/turns.h",
             "ops/store.h:4: ops includes ops/sessions, which sits above it"),
            ("a core folder including one above it",
             "q_core/src/vault/vault.h", "ops/store.h",
             "vault/vault.h:3: vault includes ops, which sits above it"),
        ]
        for what, file, planted, says in cases:
            with self.subTest(what):
                files = dict(SOUND)
                files[file] = files[file] + [planted]
                code, out = check(files)
                self.assertEqual(code, 1)
                self.assertIn(says, out.splitlines())
                self.assertIn("1 fault(s) in the stack of", out)

    def test_a_folder_outside_the_stack_fails(self):
        code, out = check({**SOUND, "q_core/src/ops/extra/thing.h": []})
        self.assertEqual(code, 1)
        self.assertIn("ops/extra/thing.h: folder 'ops/extra' is not in the stack of q_core/src/ops",
                      out.splitlines())

    def test_a_missing_stack_fails(self):
        code, out = check({"q_core/src/platform/clock.h": []})
        self.assertEqual(code, 1)
        self.assertIn("q_core/src/ops: no such folder", out.splitlines())


if __name__ == "__main__":
    unittest.main()
