#!/usr/bin/env python3
"""The app's C++ generated from the interface description: a change of the
description shows in it, names C++ reserves are spelt so it compiles, each
type gets the decoder or encoder its direction asks for, and records keep
their lists shared and compare them by identity."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "interface"))

import generate_bridge  # noqa: E402
import generate_client as g  # noqa: E402

DESCRIPTION = os.path.join(HERE, "..", "interface", "bridge.api")
GENERATOR = os.path.join(HERE, "..", "interface", "generate_client.py")

SAMPLE = """
enum MarkState { protected, suggested }
enum Scope { once, always }
enum Source { rule, hand }
record Span { start: u32, end: u32 }
sealed ApiError { locked, refused(reason: Refusal, detail: String) }
sealed Refusal { empty, tooLarge(mib: u32, limitMib: u32) }
sealed Outcome { applied(token: String, places: u32), snapped(spans: list<Span>) }
sealed Subject { imported(session: u32), refused(refusal: Refusal) }
record Row { source: optional<Source>, states: list<MarkState> }
record Note { text: String }
record Handle { id: u32 }
operation 1 protect(span: Span, scope: optional<Scope>) -> Outcome
operation 2 report(subject: Subject) -> String
operation 3 row() -> Row
operation 4 send(handle: Handle) -> unit
"""


def generated(text):
    return g.generate(generate_bridge.parse(text), "sample.api")


def in_order(test, text, lines):
    at = 0
    for line in lines:
        found = text.find(line, at)
        test.assertGreaterEqual(found, 0, f"missing or out of order: {line}\n{text}")
        at = found + len(line)


class AChangedDescription(unittest.TestCase):
    def test_shows_a_new_error_variant_in_the_generated_error(self):
        with open(DESCRIPTION, encoding="utf-8") as f:
            text = f.read()
        changed, count = re.subn(r"(sealed ApiError \{[^}]*betweenColumns)",
                                 r"\1, rateLimited(seconds: u32)", text)
        self.assertEqual(count, 1)
        with tempfile.TemporaryDirectory() as work:
            copy = os.path.join(work, "bridge.api")
            with open(copy, "w", encoding="utf-8") as f:
                f.write(changed)
            out = os.path.join(work, "out")
            subprocess.run([sys.executable, GENERATOR, copy, "--out-dir", out], check=True)
            with open(os.path.join(out, "api_error.h"), encoding="utf-8") as f:
                header = f.read()
            with open(os.path.join(out, "api_error.cpp"), encoding="utf-8") as f:
                source = f.read()
        in_order(self, header, [
            "class ApiError_RateLimited {", "static constexpr qint32 tag = 28;",
            "explicit ApiError_RateLimited(quint32 seconds)", "quint32 seconds() const",
            "class ApiError : public SealedValue<", "ApiError_BetweenColumns,",
            "ApiError_RateLimited> {"])
        in_order(self, source, [
            'return u"ApiError.rateLimited(seconds: "_s + textOf(m_seconds)',
            'switch (in.read_tag("ApiError", 29))', "case 28: {", "auto f0 = in.read_u32();",
            "return ApiError_RateLimited(f0);"])

    def test_of_the_real_description_writes_every_file(self):
        with tempfile.TemporaryDirectory() as work:
            subprocess.run([sys.executable, GENERATOR, DESCRIPTION, "--out-dir", work], check=True)
            self.assertEqual(sorted(os.listdir(work)),
                             sorted(f"{name}.{ext}" for name in g.FILES for ext in ("h", "cpp")))


class TheGeneratedCode(unittest.TestCase):
    def test_spells_a_cpp_word_so_it_compiles_and_keeps_its_name_in_the_text(self):
        header = generated(SAMPLE)["bridged_enums.h"]
        in_order(self, header, ["enum class MarkState : qint32 {", "protected_,", "suggested,",
                                '"protected", "suggested"'])

    def test_reads_fields_in_wire_order(self):
        source = generated(SAMPLE)["bridged_types.cpp"]
        in_order(self, source, ["Outcome decodeOutcome(quillet::WireDeserializer& in)",
                                'in.read_tag("Outcome", 2)', "case 1: {",
                                "auto f0 = readList(in, 8, [&in] { return decodeSpan(in); });",
                                "return Outcome_Snapped(std::move(f0));", "default: {",
                                "auto f0 = decodeText(in);", "auto f1 = in.read_u32();",
                                "return Outcome_Applied(std::move(f0), f1);"])

    def test_decodes_what_is_read_and_encodes_what_is_written(self):
        files = generated(SAMPLE)
        declared = "".join(files[f"{name}.h"] for name in g.FILES)
        for present in ["Outcome decodeOutcome(", "ApiError decodeApiError(", "Refusal decodeRefusal(",
                        "void encodeRefusal(", "void encodeSubject(", "void encodeSpan(",
                        "Span decodeSpan(", "void encodeOptionalScope(",
                        "std::optional<Source> decodeOptionalSource(",
                        "QList<MarkState> decodeMarkStateList(", "Scope decodeScope("]:
            self.assertIn(present, declared)
        for absent in ["void encodeOutcome(", "Subject decodeSubject(", "void encodeApiError("]:
            self.assertNotIn(absent, declared)

    def test_reads_every_record_and_writes_those_an_operation_takes(self):
        declared = generated(SAMPLE)["bridged_records.h"]
        for present in ["Row decodeRow(", "Note decodeNote(", "Handle decodeHandle(",
                        "void encodeHandle("]:
            self.assertIn(present, declared)
        for absent in ["void encodeRow(", "void encodeNote("]:
            self.assertNotIn(absent, declared)

    def test_puts_the_error_and_what_it_holds_apart_from_the_other_types(self):
        files = generated(SAMPLE)
        self.assertIn("class Refusal :", files["api_error.h"])
        self.assertIn("class ApiError :", files["api_error.h"])
        self.assertNotIn("class Outcome :", files["api_error.h"])
        in_order(self, files["bridged_types.h"], ["class Span {", "class Outcome :", "class Subject :"])

    def test_keeps_a_records_list_shared_and_compares_it_by_identity(self):
        files = generated(SAMPLE)
        in_order(self, files["bridged_records.h"], [
            "class Row {", "const QList<MarkState>& states() const { return m_states.items(); }",
            "bool operator==(const Row&) const = default;",
            "friend size_t qHash(const Row& value, size_t seed) noexcept;",
            "std::optional<Source> m_source;", "SharedList<MarkState> m_states;"])
        in_order(self, files["bridged_records.cpp"], [
            "size_t qHash(const Row& value, size_t seed) noexcept {", "return seed ^",
            "hashOf(value.m_source) ^", "hashOf(value.m_states);"])

    def test_gives_a_record_a_text_form_only_when_a_sealed_value_shows_it(self):
        files = generated(SAMPLE)
        self.assertNotIn("toString", files["bridged_records.h"])
        in_order(self, files["bridged_types.h"], ["class Span {", "QString toString() const;",
                                                  "class Outcome :"])
        # A sealed value's own list compares item by item.
        self.assertIn("QList<Span> m_spans;", files["bridged_types.h"])

    def test_refuses_a_shape_the_app_has_no_form_for(self):
        with self.assertRaises(generate_bridge.DescriptionError) as caught:
            generated("sealed S { a(data: bytes) }\n")
        self.assertIn("no form for bytes", str(caught.exception))


DEFINITION = re.compile(r"^def write_if_changed\b", re.MULTILINE)


class TheSharedWriter(unittest.TestCase):
    def test_is_defined_once_in_the_repository(self):
        definitions = []
        for folder, subfolders, files in os.walk(ROOT):
            subfolders[:] = [s for s in subfolders if not s.startswith(".") and s != "build"]
            for name in files:
                if name.endswith(".py"):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8") as f:
                        if DEFINITION.search(f.read()):
                            definitions.append(os.path.relpath(path, ROOT))
        self.assertEqual(definitions, [os.path.join("cmake", "generated_source.py")])


if __name__ == "__main__":
    unittest.main()
