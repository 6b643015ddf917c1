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


# The sample's types with operations of the client's shapes.
OPERATIONS_SAMPLE = "\n".join(line for line in SAMPLE.splitlines()
                              if not line.startswith("operation")) + """
record Settings { seconds: u32 }
sealed Via { typed, named(name: String) }
operation 1 ask(handle: Handle, model: optional<String>, notes: list<String>) -> Outcome
operation 2 cell(first_line: u32, scope: Scope, kind: MarkState) -> list<Row>
operation 3 connect(credential: secret, contents: bytes, profile: optional<String>) -> optional<u32>
operation 4 core_version() -> String sync no_error
operation 5 note_turn(via: Via) -> u32
operation 6 protect(span: Span, scope: optional<Scope>) -> Outcome
operation 7 save(settings: Settings) -> Settings
"""

OFFERED = """
# a comment
core_version
ask      empty notes
cell     fixed scope = always   # a column act
connect  absent profile
protect
save
"""


def offered_files(text=OFFERED):
    interface = generate_bridge.parse(OPERATIONS_SAMPLE)
    return g.generate(interface, "sample.api", g.read_offered(text, interface), "ops.txt")


class TheClientsOperations(unittest.TestCase):
    def test_are_a_function_and_a_method_each_with_the_arguments_in_order(self):
        files = offered_files()
        in_order(self, files["api.h"], [
            "namespace quillet::app::api {",
            "Pending<CallResult<Outcome>> ask(const Handle& handle, const std::optional<QString>& model);",
            "Pending<CallResult<QList<Row>>> cell(quint32 firstLine, MarkState kind);",
            "Pending<CallResult<std::optional<quint32>>> connect(",
            "const QString& credential, const QByteArray& contents);",
            "Pending<CallResult<Outcome>> protect(const Span& span, std::optional<Scope> scope);",
            "Pending<CallResult<Settings>> save(const Settings& settings);"])
        self.assertNotIn("coreVersion", files["api.h"])
        in_order(self, files["bridge_api.h"], [
            "class BridgeApi {", "virtual Pending<CallResult<QList<Row>>> qCoreApiCell(",
            "quint32 firstLine, Scope scope, MarkState kind) const = 0;",
            "class BridgeApiImpl final : public BridgeApi, public LibraryClient {",
            "CallResult<QString> bridgeApiCoreVersion() const;",
            "Pending<CallResult<Outcome>> qCoreApiAsk(",
            "const Handle& handle, const std::optional<QString>& model) const override;"])
        self.assertNotIn("bridgeApiCoreVersion", files["bridge_api.h"].split("class BridgeApiImpl")[0])

    def test_write_every_argument_in_wire_order_with_its_rule(self):
        source = offered_files()["bridge_api.cpp"]
        in_order(self, source, [
            "Pending<CallResult<Outcome>> BridgeApiImpl::qCoreApiAsk(",
            ".id = operation::ask,", "encodeHandle(out, handle);",
            "out.put_optional(model, [&out](const auto& value0) { encodeText(out, value0); });",
            "out.put_count(0);", ".success = decodeOutcome,", ".failure = decodeApiErrorFailure});",
            "BridgeApiImpl::qCoreApiCell(", "out.put_u32(firstLine);", "encodeScope(out, scope);",
            "encodeMarkState(out, kind);", ".success = decodeRowList,",
            "BridgeApiImpl::qCoreApiConnect(", "encodeText(out, credential);",
            "encodeBytes(out, contents);", "out.put_presence(false);",
            ".success = decodeOptionalU32,"])
        version = source[source.index("bridgeApiCoreVersion"):source.index("qCoreApiAsk")]
        self.assertIn("return callSync(CallTask<QString>{", version)
        self.assertNotIn(".failure", version)
        self.assertNotIn(".arguments", version)

    def test_pass_a_fixed_argument_themselves(self):
        in_order(self, offered_files()["api.cpp"], [
            "Pending<CallResult<QList<Row>>> cell(quint32 firstLine, MarkState kind) {",
            "const BridgeApi* client = BridgeEntry::api();",
            "if (client == nullptr) return failedAtOnce<QList<Row>>(CallFailure::notInitialised());",
            "return client->qCoreApiCell(firstLine, Scope::always, kind);"])

    def test_encode_only_what_the_offered_operations_write(self):
        files = offered_files()
        declared = "".join(files[f"{name}.h"] for name in g.FILES)
        for present in ["void encodeHandle(", "void encodeSettings(", "void encodeScope(",
                        "void encodeOptionalScope(",
                        "QList<Row> decodeRowList("]:
            self.assertIn(present, declared)
        for absent in ["void encodeVia(", "void encodeSubject(", "void encodeRefusal("]:
            self.assertNotIn(absent, declared)

    def test_number_every_operation_and_list_the_offered_ones(self):
        ids = offered_files()["operation_ids.h"]
        in_order(self, ids, ["inline constexpr std::int32_t ask = 1;",
                             "inline constexpr std::int32_t coreVersion = 4;",
                             "inline constexpr std::int32_t noteTurn = 5;",
                             "std::array<ClientOperation, 5> clientOperations", '{1, "ask"},',
                             '{2, "cell"},', '{3, "connect"},', '{6, "protect"},', '{7, "save"},'])
        readers = offered_files()["reply_readers.cpp"]
        in_order(self, readers, ['{4, "coreVersion", readReplyOf<decodeText, nullptr>},',
                                 '{6, "protect", readReplyOf<decodeOutcome, decodeApiErrorFailure>},'])

    def test_stop_on_a_line_the_description_does_not_bear_out(self):
        cases = [
            ("rename", "line 1: bridge.api has no operation rename"),
            ("protect\nprotect", "line 2: protect is listed twice"),
            ("ask absent model absent model", "line 1: ask.model has two rules"),
            ("ask absent handle", "line 1: ask.handle is Handle, which is never absent"),
            ("ask empty model", "line 1: ask.model is optional<String>, not a list"),
            ("ask absent colour", "line 1: ask has no argument colour"),
            ("ask skip model", "line 1: 'skip' is no rule; a rule is one of absent, empty, fixed"),
            ("ask absent", "line 1: absent names no argument"),
            ("cell fixed scope = never", "line 1: Scope has no value never"),
            ("cell fixed scope", 'line 1: fixed scope wants "= VALUE"'),
            ("cell fixed first_line = once", "line 1: cell.first_line is u32, not an enum"),
            ("core_version absent x", "line 1: core_version has no argument x"),
        ]
        interface = generate_bridge.parse(OPERATIONS_SAMPLE)
        for text, message in cases:
            with self.subTest(text):
                with self.assertRaises(g.OfferError) as caught:
                    g.read_offered(text.replace("\\n", "\n"), interface)
                self.assertEqual(str(caught.exception), message)

    def test_of_the_real_lists_writes_every_file_and_refuses_a_wrong_one(self):
        operations = os.path.join(ROOT, "app", "src", "bridge", "client_operations.txt")
        with tempfile.TemporaryDirectory() as work:
            subprocess.run([sys.executable, GENERATOR, DESCRIPTION, "--out-dir", work,
                            "--operations", operations], check=True)
            self.assertEqual(sorted(os.listdir(work)),
                             sorted([f"{name}.{ext}" for name in g.FILES for ext in ("h", "cpp")] +
                                    list(g.OPERATION_FILES)))
            wrong = os.path.join(work, "wrong.txt")
            with open(wrong, "w", encoding="utf-8") as f:
                f.write("open_session\nopen_sesion\n")
            run = subprocess.run([sys.executable, GENERATOR, DESCRIPTION, "--out-dir", work,
                                  "--operations", wrong], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stderr.strip(),
                             f"{wrong}: line 2: bridge.api has no operation open_sesion")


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
