#!/usr/bin/env python3
"""A whole protected conversation through the library, as the UI drives it,
against the loopback fake provider; then the leak check over every request
body the fake received and every text taken out by hand.

Environment: as client_test.py, and QUILLET_FAKE_PROVIDER (the
quillet-fake-provider program)."""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import records as R  # noqa: E402
from bridge import BridgeClient, content_hash_from_header  # noqa: E402
from wire import Bytes, List, Optional, String, U32, Unit, Value  # noqa: E402

LIBRARY = os.environ.get("QUILLET_BRIDGE_LIBRARY")
HASH_HEADER = os.environ.get("QUILLET_BRIDGE_HASH_HEADER")
FAKE = os.environ.get("QUILLET_FAKE_PROVIDER")

FIXTURE = """Sehr geehrte Frau Anna Schneider,
bitte überweisen Sie den Betrag auf das Konto DE89 3704 0044 0532 0130 00.
Rückfragen bitte an anna.schneider@example.de oder +49 30 1234567.

Dear Mr John Whitfield, please call +44 20 7946 0958 or write to john.whitfield@example.co.uk.

Hej Lars Öberg, ring mig på 070-123 45 67 eller mejla lars.oberg@example.se.
Betala till IBAN SE45 5000 0000 0583 9825 7466.
"""

# Every value of the fixture that must never leave, with its other spellings.
SECRETS = ["Anna Schneider", "Schneider", "DE89 3704 0044 0532 0130 00", "DE89370400440532013000",
           "anna.schneider@example.de", "+49 30 1234567", "John Whitfield", "Whitfield",
           "+44 20 7946 0958", "john.whitfield@example.co.uk", "Lars Öberg", "Öberg",
           "070-123 45 67", "lars.oberg@example.se", "SE45 5000 0000 0583 9825 7466",
           "SE4550000000058398257466"]


def utf16_slice(text, span):
    units = text.encode("utf-16-le")
    return units[2 * span.start:2 * span.end].decode("utf-16-le")


def utf16_span(text, value):
    start = len(text[:text.index(value)].encode("utf-16-le")) // 2
    return Value(start=start, end=start + len(value.encode("utf-16-le")) // 2)


def request_bodies(log):
    """The bodies of the HTTP requests written one after another into `log`."""
    bodies, pos = [], 0
    while True:
        head_end = log.find(b"\r\n\r\n", pos)
        if head_end < 0:
            return bodies
        head = log[pos:head_end].decode("latin-1")
        length = re.search(r"(?im)^content-length:\s*(\d+)", head)
        size = int(length.group(1)) if length else 0
        bodies.append(log[head_end + 4:head_end + 4 + size])
        pos = head_end + 4 + size


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


class FakeProvider:
    def __init__(self, log_path):
        self.process = subprocess.Popen([FAKE, "--log", log_path, "--chat"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.port = int(self.process.stdout.readline())

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(timeout=60)


@unittest.skipUnless(LIBRARY and HASH_HEADER and FAKE, "the library or the fake is not given")
class AProtectedConversation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.client = BridgeClient(LIBRARY)
        init = cls.client.start(content_hash_from_header(HASH_HEADER))
        assert init == b"\x00", init
        cls.home = tempfile.TemporaryDirectory()
        cls.log_path = os.path.join(cls.home.name, "fake.log")
        cls.fake = FakeProvider(cls.log_path)

    @classmethod
    def tearDownClass(cls):
        cls.fake.stop()
        cls.home.cleanup()

    def call(self, operation, arguments, result):
        return self.client.call(operation, arguments, result)

    def connect(self, provider, address):
        row = self.call("connect_provider", [(R.ProviderId, provider), (String, ""),
                                             (Optional(String), address),
                                             (Optional(String), None)], R.ProviderRow)
        self.assertTrue(row.connected, row)
        self.assertFalse(row.needsCredential, row)

    def snapshot(self, session):
        return self.call("workspace_snapshot", [(R.SessionId, session)], R.WorkspaceSnapshot)

    def ask(self, session, provider, question):
        self.call("set_question", [(R.SessionId, session), (String, question)], R.QuestionView)
        handle = self.snapshot(session).payloadHandle
        self.assertIsNotNone(handle)
        answer = self.call("ask_model", [(R.PayloadHandle, handle), (R.ProviderId, provider),
                                         (Optional(String), None), (List(String), [])],
                           R.ModelAnswer)
        self.assertIsNotNone(answer.answer)
        self.assertEqual(answer.usage.provider, provider)
        return handle, answer

    def test_the_conversation_restores_the_values_and_leaks_none(self):
        self.call("set_data_dir", [(String, os.path.join(self.home.name, "data"))], Unit)
        self.call("vault_create_with_passphrase", [(String, "a passphrase of some length")],
                  R.VaultUnlockOutcome)
        self.connect("openai", f"http://127.0.0.1:{self.fake.port}/v1")
        session = self.call("open_session", [(Optional(String), None), (String, "de")], R.SessionId)
        view = self.call("import_document", [(R.SessionId, session), (String, "brief.txt"),
                                             (Bytes, FIXTURE.encode()), (R.DocumentKind, "txt")],
                         R.DocumentView)
        self.assertEqual(view.text, FIXTURE)

        snapshot = self.snapshot(session)
        for finding in snapshot.findings:
            if finding.state == "suggested":
                self.call("answer_finding", [(R.SessionId, session), (U32, finding.number),
                                             (R.FindingAnswer, "protect")], R.ScanReport)
        # The German rules know no English or Swedish greeting: the user
        # selects those names and protects them by hand.
        for name in ["John Whitfield", "Lars Öberg"]:
            self.call("protect", [(R.SessionId, session), (R.Span, utf16_span(FIXTURE, name)),
                                  (R.Scope, "conversation"), (R.Kind, "person")],
                      R.ProtectOutcome)
        snapshot = self.snapshot(session)
        self.assertEqual(snapshot.waiting, 0)
        self.assertEqual(snapshot.tokenCount, len(snapshot.tokens))
        protected = {utf16_slice(snapshot.document.text, m.span)
                     for m in snapshot.document.marks if m.state == "protected"}
        for value in ["Anna", "Schneider", "DE89 3704 0044 0532 0130 00", "anna.schneider@example.de",
                      "john.whitfield@example.co.uk", "lars.oberg@example.se",
                      "SE45 5000 0000 0583 9825 7466"]:
            self.assertTrue(any(value in p for p in protected), value)

        self.ask(session, "openai", "Wer soll das Geld bekommen, und wie erreiche ich Lars Öberg?")
        conversation = self.call("conversation_open", [], Optional(U32))
        self.assertIsNotNone(conversation)
        turns = self.call("conversation_turns", [(U32, conversation),
                                                 (Optional(R.SessionId), session)], List(R.TurnRow))
        self.assertEqual(len(turns), 1)
        restored = [s.text for s in turns[0].answer if s.piece == "restored"]
        self.assertIn("anna.schneider@example.de", restored)
        self.assertEqual(turns[0].via.variant, "through")

        self.ask(session, "openai", "And who is John Whitfield?")
        self.connect("anthropic", f"http://127.0.0.1:{self.fake.port}")
        handle, answer = self.ask(session, "anthropic", "Vem är Lars Öberg?")
        turns = self.call("conversation_turns", [(U32, conversation),
                                                 (Optional(R.SessionId), session)], List(R.TurnRow))
        self.assertEqual(len(turns), 3)
        self.assertEqual(turns[2].via.provider, "anthropic")

        handle = self.snapshot(session).payloadHandle
        pasted = self.call("ingest_answer", [(R.PayloadHandle, handle), (String, answer.text)],
                           R.AnswerId)
        self.assertGreater(pasted, 0)
        back = self.call("read_a_document_that_came_back",
                         [(Bytes, answer.text.encode()), (R.DocumentKind, "txt")],
                         R.ReturnedDocument)
        self.assertGreater(back.restored, 0)
        self.assertIn("lars.oberg@example.se", "".join(s.text for s in back.segments))

        # Taken out by hand: the chat's request, then the document for its PDF.
        chat = self.call("chat_to_take_out", [(R.SessionId, session)], R.ChatToTakeOut)
        document = self.call("payload_to_take_out", [(R.SessionId, session)], R.PayloadView)
        self.assertIsNotNone(document.answerToken)
        taken_out = [chat.payload.text, document.text]

        self.fake.stop()
        with open(self.log_path, "rb") as f:
            log = f.read()
        bodies = request_bodies(log)
        self.assertEqual(len(bodies), 3)
        requests = [json.loads(body) for body in bodies]
        # The second and third asks carry the earlier exchange as system text.
        self.assertFalse(any(m.get("role") == "system" for m in requests[0]["messages"]))
        self.assertTrue(any(m.get("role") == "system" for m in requests[1]["messages"]))
        self.assertIn("system", requests[2])
        texts = [text for request in requests for text in json_strings(request)]
        self.assertIn("And who is", " ".join(texts))
        for secret in SECRETS + sorted(protected):
            with self.subTest(secret):
                self.assertNotIn(secret.encode(), log)
                self.assertFalse(any(secret in text for text in texts))
                self.assertFalse(any(secret in text for text in taken_out))


def main():
    result = unittest.main(exit=False, verbosity=2).result
    if not result.wasSuccessful():
        sys.exit(1)
    # Nothing ran but skips: ctest shows the test as skipped, not passed.
    ran = result.testsRun - len(result.skipped)
    sys.exit(77 if result.skipped and ran <= 0 else 0)


if __name__ == "__main__":
    main()
