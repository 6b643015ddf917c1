#!/usr/bin/env python3
"""The interface description and what is generated from it: the ids, the
content hash and the decode steps of the operation table."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "interface"))

import generate_bridge as g  # noqa: E402

DESCRIPTION = os.path.join(HERE, "..", "interface", "bridge.api")
GENERATOR = os.path.join(HERE, "..", "interface", "generate_bridge.py")

SAMPLE = """
# a small interface of its own
enum Scope { once, conversation, profile, always }
record Span { start: u32, end: u32 }
sealed TurnVia { typed, asked, pasted(provider: String, model: String) }
operation 1 answer(session: u32, names: list<String>, filter: optional<String>, span: Span) -> list<Span>
operation 2 hello() -> String sync no_error
operation 3 later() -> unit
"""


class TheDescription(unittest.TestCase):
    def test_numbers_the_126_names_in_their_byte_order(self):
        with open(DESCRIPTION, encoding="utf-8") as f:
            interface = g.parse(f.read())
        names = [op.name for op in interface.operations]
        self.assertEqual(len(names), 126)
        self.assertEqual(names, sorted(names, key=str.encode))
        by_name = {op.name: op for op in interface.operations}
        for op_id, name in [(1, "add_alias"), (24, "core_version"), (54, "init_app"),
                            (69, "open_session"), (126, "workspace_snapshot")]:
            self.assertEqual(by_name[name].id, op_id, name)
        self.assertTrue(by_name["core_version"].sync and by_name["core_version"].no_error)
        self.assertFalse(by_name["init_app"].sync)
        self.assertTrue(by_name["init_app"].no_error)


class TheContentHash(unittest.TestCase):
    def hash_of(self, text):
        return g.content_hash(g.parse(text))

    def test_changes_with_every_change_of_the_interface(self):
        base = self.hash_of(SAMPLE)
        changes = {
            "an argument type": ("filter: optional<String>", "filter: optional<u32>"),
            "an argument name": ("names: list<String>", "labels: list<String>"),
            "the order of fields": ("start: u32, end: u32", "end: u32, start: u32"),
            "an enum value": ("profile, always }", "profile, always, never }"),
            "a variant's fields": ("pasted(provider: String, model: String)",
                                   "pasted(provider: String)"),
            "a result type": ("-> list<Span>", "-> Span"),
            "an attribute": ("-> String sync no_error", "-> String no_error"),
            "an argument added": ("later() -> unit", "later(x: u32) -> unit"),
        }
        for what, (old, new) in changes.items():
            with self.subTest(what):
                self.assertIn(old, SAMPLE)
                self.assertNotEqual(self.hash_of(SAMPLE.replace(old, new)), base)

    def test_ignores_comments_spacing_and_the_order_of_declarations(self):
        base = self.hash_of(SAMPLE)
        respaced = SAMPLE.replace("# a small interface of its own", "# another comment") \
                         .replace("record Span { start: u32, end: u32 }",
                                  "record Span {\n  start: u32,  # first\n  end: u32\n}")
        moved = SAMPLE.replace("enum Scope { once, conversation, profile, always }\n", "") + \
            "enum Scope { once, conversation, profile, always }\n"
        self.assertEqual(self.hash_of(respaced), base)
        self.assertEqual(self.hash_of(moved), base)

    def test_of_the_description_changes_with_one_argument_type_in_a_copy(self):
        with open(DESCRIPTION, encoding="utf-8") as f:
            text = f.read()
        # The first argument of the first operation on the wire, u32 made i32.
        changed, count = re.subn(r"(operation \d+ \w+\(\w+: )u32\b", r"\1i32", text, count=1)
        self.assertEqual(count, 1)

        def generated_hash(description_text):
            with tempfile.TemporaryDirectory() as work:
                copy = os.path.join(work, "bridge.api")
                with open(copy, "w", encoding="utf-8") as f:
                    f.write(description_text)
                subprocess.run([sys.executable, GENERATOR, copy, "--out-dir", work], check=True)
                with open(os.path.join(work, "q_bridge_content_hash.h"), encoding="utf-8") as f:
                    return re.search(r"Q_BRIDGE_CONTENT_HASH \(\(int32_t\)(-?\d+)\)",
                                     f.read()).group(1)

        original = generated_hash(text)
        self.assertEqual(int(original), g.content_hash(g.parse(text)))
        self.assertNotEqual(generated_hash(changed), original)

    def test_is_a_signed_32_bit_number(self):
        value = self.hash_of(SAMPLE)
        self.assertTrue(-2**31 <= value < 2**31)


class FaultsInTheDescription(unittest.TestCase):
    def test_are_refused_with_their_line(self):
        cases = {
            "an id out of name order": ("operation 1 b() -> unit\noperation 2 a() -> unit\n", "line 1"),
            "a gap in the ids": ("operation 1 a() -> unit\noperation 3 b() -> unit\n", "without gaps"),
            "a name given twice": ("operation 1 a() -> unit\noperation 2 a() -> unit\n",
                                   "declared twice"),
            "an operation without its arguments": ("operation 1 a\noperation 2 b() -> unit\n",
                                                   "expected '('"),
            "a type nobody declared": ("operation 1 a(x: Thing) -> unit\n", "Thing is not declared"),
            "a record holding itself": ("record R { r: R }\n", "contains itself"),
            "unit as an argument": ("operation 1 a(x: unit) -> unit\n", "unit is only a result"),
            "an unknown attribute": ("operation 1 a() -> unit fast\n", "expected a declaration"),
            "a description cut short": ("record R { a: u32\n", "ends early"),
            "a stray character": ("operation 1 a() -> unit;\n", "unexpected character"),
            "a secret as a result": ("operation 1 a() -> secret\n", "secret is only an argument"),
            "a secret in a record": ("record R { s: secret }\n", "secret is only an argument"),
        }
        for what, (text, says) in cases.items():
            with self.subTest(what):
                with self.assertRaises(g.DescriptionError) as caught:
                    g.parse(text)
                self.assertIn(says, str(caught.exception))

    def test_a_record_may_hold_itself_through_a_list(self):
        g.parse("record Tree { children: list<Tree> }\n")


class TheGeneratedTable(unittest.TestCase):
    def test_decodes_the_arguments_in_wire_order_and_encodes_the_result(self):
        cpp = g.operation_table_cpp(g.parse(SAMPLE), "sample.api")
        expected_in_order = [
            "CallTask decode_answer(",
            "auto arg_session = in.read_u32();",
            "auto arg_names = in.read_list(4, [&in] { return in.read_string(); });",
            "auto arg_filter = in.read_optional([&in] { return in.read_string(); });",
            "auto arg_span = decode_span(in);",
            "auto result = api::answer(std::move(arg_session), std::move(arg_names), "
            "std::move(arg_filter), std::move(arg_span));",
            "encode_api_error(reply.out(), result.error());",
            "out.put_list((*result), [&out](const auto& item0) { encode_span(out, item0); });",
            "CallTask decode_hello(",
            "const auto value = bridge_ops::hello();",
            "out.put_string(value);",
            '{1, "answer", CallMode::async, &decode_answer},',
            '{2, "hello", CallMode::sync, &decode_hello},',
            '{3, "later", CallMode::async, &decode_later},',
        ]
        at = 0
        for line in expected_in_order:
            found = cpp.find(line, at)
            self.assertGreaterEqual(found, 0, f"missing or out of order: {line}\n{cpp}")
            at = found + len(line)
        self.assertIn('#include "records/all_records.h"', cpp)
        self.assertIn('#include "api/api.h"', cpp)

    def test_reads_a_secret_straight_into_a_wiping_buffer(self):
        cpp = g.operation_table_cpp(g.parse("operation 1 unlock(passphrase: secret) -> unit\n"),
                                    "sample.api")
        self.assertIn("auto arg_passphrase = decode_secret(in);", cpp)
        self.assertIn('#include "call/secret_argument.h"', cpp)

    def test_the_hash_header_carries_the_hash(self):
        interface = g.parse(SAMPLE)
        header = g.content_hash_h(interface, "sample.api")
        self.assertIn(f"#define Q_BRIDGE_CONTENT_HASH ((int32_t){g.content_hash(interface)})",
                      header)


RECORDS = """
enum Scope { once, conversation, profile, always }
record Span { start: u32, end: u32 }
record Row { span: Span, scopes: list<Scope>, numbers: list<Span>, note: optional<String>, own: bool }
sealed TurnVia { typed, pasted(provider: String) }
operation 1 look(span: Span, scope: Scope) -> Row
operation 2 put(row: Row, via: TurnVia) -> unit
"""
MEMBERS = """
# the core's side
Scope = Scope
Span = Span: start end
Row = CoreRow: place scopes
    answers:Span note !own
"""


class TheRecordWriters(unittest.TestCase):
    def generated(self, description=RECORDS, members=MEMBERS):
        interface = g.parse(description)
        shapes = g.parse_members(members)
        g.check_members(interface, shapes)
        return g.records_h(interface, shapes, "sample.api"), g.records_cpp(interface, shapes, "sample.api")

    def test_take_each_field_from_the_core_member_at_its_position(self):
        header, cpp = self.generated()
        for line in ["void encode_row(WireSerializer& out, const CoreRow& value) {",
                     "  encode_span(out, value.place);",
                     "  out.put_list(value.scopes, [&out](const auto& item0) { encode_scope(out, item0); });",
                     "  out.put_list(value.answers, [&out](const auto& item0) { encode_span(out, Span{item0}); });",
                     "  out.put_optional(value.note, [&out](const auto& value0) { out.put_string(value0); });",
                     "  out.put_bool(value.own);",
                     "  out.put_enum(static_cast<std::int32_t>(value));",
                     '  return static_cast<Scope>(in.read_enum("Scope", 4));',
                     "  value.start = in.read_u32();",
                     "  value.place = decode_span(in);",
                     "  static_cast<void>(in.read_bool());"]:
            self.assertIn(line, cpp)
        self.assertIn("CoreRow decode_row(WireDeserializer& in);", header)
        self.assertNotIn("encode_turn_via", header)

    def test_read_only_the_types_that_come_as_arguments(self):
        header, _ = self.generated(RECORDS.replace("operation 2 put(row: Row, via: TurnVia) -> unit",
                                                   "operation 2 put(via: TurnVia) -> unit"))
        self.assertIn("Span decode_span(WireDeserializer& in);", header)
        self.assertIn("Scope decode_scope(WireDeserializer& in);", header)
        self.assertNotIn("decode_row", header)

    def test_stay_the_same_when_a_field_is_renamed(self):
        renamed = RECORDS.replace("note: optional<String>", "remark: optional<String>")
        self.assertNotEqual(g.content_hash(g.parse(renamed)), g.content_hash(g.parse(RECORDS)))
        self.assertEqual(self.generated(renamed), self.generated())

    def test_refuse_a_table_that_does_not_fit_the_description(self):
        cases = {
            "a record without a row": (MEMBERS.replace("Span = Span: start end\n", ""),
                                       "record Span has no row"),
            "a member too few": (MEMBERS.replace("Span: start end", "Span: start"),
                                 "Span has 2 field(s) and 1 member(s)"),
            "a row for a sealed type": (MEMBERS + "TurnVia = TurnVia\n", "TurnVia is sealed"),
            "a row for no type": (MEMBERS + "Other = Other: a\n", "Other is not declared"),
            "an enum with members": (MEMBERS.replace("Scope = Scope", "Scope = Scope: a"),
                                     "Scope is an enum"),
            "a wrap that names no record": (MEMBERS.replace("answers:Span", "answers:Scope"),
                                            "names no record"),
            "a row given twice": (MEMBERS + "Scope = Scope\n", "has a row already"),
        }
        for what, (members, says) in cases.items():
            with self.subTest(what):
                with self.assertRaises(g.DescriptionError) as caught:
                    self.generated(members=members)
                self.assertIn(says, str(caught.exception))

    def test_of_the_bridge_cover_every_record_and_enum(self):
        with open(DESCRIPTION, encoding="utf-8") as f:
            interface = g.parse(f.read())
        with open(g.MEMBERS_FILE, encoding="utf-8") as f:
            g.check_members(interface, g.parse_members(f.read()))


if __name__ == "__main__":
    unittest.main()
