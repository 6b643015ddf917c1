#!/usr/bin/env python3
"""The client's own codec against bytes written out by hand, and the built
library driven through its exports as the UI drives it.

Environment: QUILLET_BRIDGE_LIBRARY (the built libq_bridge.so) and
QUILLET_BRIDGE_HASH_HEADER (the generated content-hash header)."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import records as R  # noqa: E402
from bridge import (OPERATION_ID, OPERATIONS, ApiFailure, BridgeClient,  # noqa: E402
                    content_hash_from_header, decode_reply, defect_message)
from wire import (Bool, Bytes, List, Optional,  # noqa: E402
                  String, U32, Unit, Value, WireError, decode_exactly, encode, variant)


def h(text):
    return bytes.fromhex(text.replace(" ", ""))


class TheCodec(unittest.TestCase):
    def test_golden_replies(self):
        cases = [
            ("vault_lock succeeds", "vault_lock", Unit, "00", None),
            ("open_session gives session 7", "open_session", R.SessionId, "00 07000000", 7),
            ("no conversation open", "conversation_open", Optional(U32), "00 00", None),
            ("conversation 3 open", "conversation_open", Optional(U32), "00 01 03000000", 3),
            ("document does not match", "conversation_document_matches", Optional(Bool),
             "00 01 00", False),
            ("vault unlocked", "vault_state", R.VaultState, "00 02000000", "unlocked"),
            ("an empty list", "list_findings", List(R.Finding), "00 00000000", []),
            ("an empty String", "ai_view", String, "00 00000000", ""),
            ("é is two bytes", "ai_view", String, "00 02000000 c3a9", "é"),
            ("a bool byte 02 is true", "conversation_document_matches", Optional(Bool),
             "00 01 02", True),
            ("a presence byte 07 is present", "conversation_open", Optional(U32),
             "00 07 05000000", 5),
        ]
        for name, operation, result, data, want in cases:
            with self.subTest(name):
                self.assertEqual(decode_reply(operation, h(data), result), want)

    def test_a_defect_of_forty_bytes(self):
        text = "x" * 38 + "é"
        self.assertEqual(len(text.encode()), 40)
        reply = h("03 28000000") + text.encode()
        self.assertEqual(defect_message("scan", reply), text)

    def test_an_error_reply_with_a_refusal_of_no_fields(self):
        # documentRefused(encryptedPdf, "locked"): the tag alone, then the detail.
        reply = h("01 0f000000 01000000 06000000") + b"locked"
        with self.assertRaises(ApiFailure) as failure:
            decode_reply("import_document", reply, R.DocumentView)
        self.assertEqual(failure.exception.error, variant(
            "documentRefused", reason=variant("encryptedPdf"), detail="locked"))

    def test_a_redirect_without_status_round_trips_with_the_zero(self):
        error = variant("networkRefused", reason=variant("redirected", status=0), detail="")
        data = encode([(R.ApiError, error)])
        self.assertEqual(data, h("15000000 03000000 00000000 00000000"))
        self.assertEqual(decode_exactly(R.ApiError, data, "ask_model"), error)

    def test_fixed_width_arguments_lie_at_fixed_offsets(self):
        data = encode([(U32, 1), (U32, 2), (Bool, True), (U32, 3)])
        self.assertEqual(data, h("01000000 02000000 01 03000000"))

    def test_arguments_the_ui_sends(self):
        handle = Value(payload=4, session=7, revision=2)
        cases = [
            ("Span", R.Span, Value(start=3, end=9), "03000000 09000000"),
            ("Kind custom", R.Kind, "custom", "12000000"),
            ("Scope always", R.Scope, "always", "03000000"),
            ("FindingAnswer notSensitive", R.FindingAnswer, "notSensitive", "02000000"),
            ("DocumentKind pdf", R.DocumentKind, "pdf", "02000000"),
            ("PayloadHandle", R.PayloadHandle, handle, "04000000 07000000 02000000"),
            ("ProviderId", R.ProviderId, "openai", "06000000" + b"openai".hex()),
            ("TurnVia pasted", R.TurnVia, variant("pasted"), "01000000"),
            ("TurnVia through two empty", R.TurnVia,
             variant("through", provider="", model=""), "02000000 00000000 00000000"),
            ("TurnDocument named", R.TurnDocument, variant("named", name="a"),
             "02000000 01000000 61"),
            ("ReportSubject refused", R.ReportSubject,
             variant("refused", name="", bytes=4294967295,
                     refusal=variant("tookTooLong", millis=20000)),
             "01000000 00000000 ffffffff 0a000000 204e0000"),
        ]
        for name, kind, value, want in cases:
            with self.subTest(name):
                self.assertEqual(encode([(kind, value)]), h(want))
                self.assertEqual(decode_exactly(kind, h(want), name), value)

    def test_settings_as_the_ui_sends_them(self):
        settings = Value(originalPanePercent=50, columnsInStep=True, safeColumnOpen=True,
                         reviewPanelWide=False, scanOnImport=True, revealSeconds=20,
                         autoLockMinutes=15, packId="de", language="en", firstRunCompleted=False,
                         thisRunOnly=False, vaultLocation=None)
        want = h("32000000 01 01 00 01 14000000 0f000000 02000000 6465 02000000 656e 00 00 00")
        self.assertEqual(encode([(R.Settings, settings)]), want)

    def test_every_type_round_trips_and_is_read_exactly(self):
        kinds = R.every_type()
        self.assertGreaterEqual(len(kinds), 80)
        for name, kind in sorted(kinds.items()):
            with self.subTest(name):
                value = kind.sample()
                data = encode([(kind, value)])
                self.assertEqual(decode_exactly(kind, data, name), value)
                with self.assertRaises(WireError):
                    decode_exactly(kind, data + b"\x00", name)
                with self.assertRaises(WireError):
                    decode_exactly(kind, data[:-1], name)

    def test_every_variant_of_every_sealed_type_round_trips(self):
        for name, kind in sorted(R.every_type().items()):
            for value in getattr(kind, "samples", lambda: [])():
                with self.subTest(f"{name}.{value.variant}"):
                    data = encode([(kind, value)])
                    self.assertEqual(decode_exactly(kind, data, name), value)

    def test_a_workspace_snapshot_without_last_error_has_a_zero_before_its_pack(self):
        snapshot = R.WorkspaceSnapshot.sample()
        snapshot.lastError = None
        snapshot.pack = "de"
        data = encode([(R.WorkspaceSnapshot, snapshot)])
        self.assertEqual(data[-7:], b"\x00" + b"\x02\x00\x00\x00" + b"de")
        self.assertEqual(decode_exactly(R.WorkspaceSnapshot, data, "workspace_snapshot"), snapshot)

    def test_refusals_name_the_operation(self):
        cases = [
            ("a byte left over", R.SessionId, "00 07000000 00", "left over"),
            ("a reply cut short", R.SessionId, "00 0700", "ended"),
            ("Kind index 19", R.Kind, "00 13000000", "Kind has no value 19"),
            ("Scope index -1", R.Scope, "00 ffffffff", "Scope has no value -1"),
            ("TurnVia tag 3", R.TurnVia, "00 03000000", "TurnVia has no variant 3"),
            ("ApiError tag 28", Unit, "01 1c000000", "ApiError has no variant 28"),
            ("a negative count", List(String), "00 ffffffff", "negative count"),
            ("not UTF-8", String, "00 02000000 c328", "not UTF-8"),
            ("a count past the end", List(U32), "00 ffffff7f", "ended"),
            ("an unsupported first byte", Unit, "02", "unsupported first byte 2"),
            ("an empty reply", Unit, "", "empty reply"),
        ]
        for name, result, data, want in cases:
            with self.subTest(name):
                with self.assertRaises(WireError) as caught:
                    decode_reply("the_operation", h(data), result)
                self.assertIn("the_operation", str(caught.exception))
                self.assertIn(want, str(caught.exception))

    def test_the_ids_follow_the_byte_order_of_the_names(self):
        self.assertEqual(len(OPERATIONS), 126)
        self.assertEqual(OPERATIONS, sorted(OPERATIONS, key=str.encode))
        for name, op_id in [("add_alias", 1), ("core_version", 24), ("init_app", 54),
                            ("conversation_turns", 22), ("conversations", 23),
                            ("open_session", 69), ("workspace_snapshot", 126)]:
            self.assertEqual(OPERATION_ID[name], op_id, name)


LIBRARY = os.environ.get("QUILLET_BRIDGE_LIBRARY")
HASH_HEADER = os.environ.get("QUILLET_BRIDGE_HASH_HEADER")


@unittest.skipUnless(LIBRARY and HASH_HEADER,
                     "QUILLET_BRIDGE_LIBRARY and QUILLET_BRIDGE_HASH_HEADER are not set")
class TheLibrary(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.client = BridgeClient(LIBRARY)
        cls.init_reply = cls.client.start(content_hash_from_header(HASH_HEADER))

    def test_starts_in_the_ui_order_and_init_app_succeeds(self):
        self.assertEqual(self.client.calls_made, ["content_hash", "store_post_object",
                                                  "init_host_api", "shutdown_callback",
                                                  "init_app"])
        self.assertEqual(self.client.host_api_result, 0)
        self.assertTrue(self.client.shutdown_function)
        self.assertEqual(self.init_reply, b"\x00")
        self.assertIsNone(decode_reply("init_app", self.init_reply, Unit, has_error=False))
        self.assertEqual(self.client.bad_messages, [])

    def test_core_version_answers_on_the_calling_thread(self):
        version = self.client.core_version()
        self.assertTrue(version.startswith("q_core "), version)
        self.assertEqual(version.count(" · "), 2, version)

    def test_a_rejected_id_gives_one_defect_before_the_call_returns(self):
        for op_id in [0, 24, 127, -1]:
            with self.subTest(op_id):
                port = self.client.call_async_raw(op_id, b"")
                replies = self.client.replies_now(port)
                self.assertEqual(len(replies), 1)
                self.assertIn("names no operation" if op_id != 24 else "only synchronous",
                              defect_message("id %d" % op_id, replies[0]))

    def test_a_rejected_sync_id_gives_a_defect(self):
        self.assertIn("23", defect_message("id 23", self.client.call_sync_raw(23, b"")))

    def test_a_malformed_argument_list_gives_one_defect(self):
        cases = [
            ("init_app with a byte over", lambda c: c.call_async_raw(OPERATION_ID["init_app"], b"\x00")),
            ("init_app with a byte over and spare capacity behind it",
             lambda c: c.call_async_raw(OPERATION_ID["init_app"], b"\x00" * 12, used=1)),
        ]
        for name, call in cases:
            with self.subTest(name):
                port = call(self.client)
                replies = self.client.replies_now(port)
                self.assertEqual(len(replies), 1)
                message = defect_message("init_app", replies[0])
                self.assertIn("1", message)
        version = self.client.call_sync_raw(OPERATION_ID["core_version"], b"\x00")
        self.assertIn("0", defect_message("core_version", version))

    def test_spare_capacity_behind_the_used_bytes_is_ignored(self):
        port = self.client.call_async_raw(OPERATION_ID["init_app"], b"\x00" * 20, used=0)
        self.assertEqual(self.client.wait(port), b"\x00")

    def test_a_call_message_of_many_bytes_travels_through_grown_buffers(self):
        # 70000 bytes: the buffer is resized from 8 several times.
        port = self.client.call_async_raw(OPERATION_ID["init_app"], b"\x00" * 70000)
        self.assertIn("70000", defect_message("init_app", self.client.wait(port)))


@unittest.skipUnless(LIBRARY and HASH_HEADER,
                     "QUILLET_BRIDGE_LIBRARY and QUILLET_BRIDGE_HASH_HEADER are not set")
class TheDocumentOperations(unittest.TestCase):
    """The document operations through the wire, on an open document of the
    library's own store (no data directory)."""

    LETTER = "Bitte an anna.berg@example.org schreiben."

    @classmethod
    def setUpClass(cls):
        cls.client = BridgeClient(LIBRARY)
        cls.client.start(content_hash_from_header(HASH_HEADER))

    def open_letter(self):
        c = self.client
        session = c.call("open_session", [(Optional(String), None), (String, "de")], U32)
        view = c.call("import_text", [(U32, session), (String, self.LETTER)], R.DocumentView)
        return session, view

    def test_an_imported_text_comes_back_with_its_marks_in_utf16_units(self):
        session, view = self.open_letter()
        self.assertEqual(view.text, self.LETTER)
        email = [m for m in view.marks if m.kind == "email"]
        self.assertEqual(len(email), 1)
        self.assertEqual((email[0].span.start, email[0].span.end), (9, 30))
        again = self.client.call("document_view", [(U32, session)], R.DocumentView)
        self.assertEqual(again, view)

    def test_protect_takes_twenty_bytes_and_undo_takes_it_back(self):
        c = self.client
        session, _ = self.open_letter()
        message = encode([(U32, session), (R.Span, Value(start=0, end=5)), (R.Scope, "once"),
                          (R.Kind, "custom")])
        self.assertEqual(len(message), 20)
        outcome = decode_reply("protect", c.wait(c.call_async_raw(OPERATION_ID["protect"], message)),
                               R.ProtectOutcome)
        self.assertEqual(outcome.variant, "applied")
        undone = c.call("undo_last_protection", [(U32, session)], R.UndoOutcome)
        self.assertEqual(undone.variant, "undone")
        # the import's own protections are earlier acts; then nothing is left
        outcomes = [c.call("undo_last_protection", [(U32, session)], R.UndoOutcome).variant
                    for _ in range(3)]
        self.assertEqual(outcomes[-1], "nothingToUndo")

    def test_an_enum_out_of_range_ends_the_call_with_a_defect_and_protects_nothing(self):
        c = self.client
        session, _ = self.open_letter()
        before = c.call("list_tokens", [(U32, session)], List(R.TokenRow))
        message = bytearray(encode([(U32, session), (R.Span, Value(start=0, end=5)),
                                    (R.Scope, "once"), (R.Kind, "custom")]))
        message[12:16] = struct.pack("<i", 4)
        reply = c.wait(c.call_async_raw(OPERATION_ID["protect"], bytes(message)))
        text = defect_message("protect", reply)
        self.assertIn("Scope", text)
        self.assertIn("4", text)
        after = c.call("list_tokens", [(U32, session)], List(R.TokenRow))
        self.assertEqual(after, before)

    def test_a_document_that_is_not_open_is_refused(self):
        for operation in ["document_view", "list_findings", "list_tokens", "session_revision",
                          "undo_last_protection", "close_session", "payload_to_take_out",
                          "chat_to_take_out"]:
            with self.subTest(operation):
                with self.assertRaises(ApiFailure) as caught:
                    self.client.call(operation, [(U32, 999999)], Unit)
                self.assertEqual(caught.exception.error.variant, "invalidSession")

    def test_asking_as_the_ui_does_ends_with_an_empty_list_and_needs_an_open_document(self):
        c = self.client
        handle = (R.PayloadHandle, Value(payload=1, session=999999, revision=1))
        message = encode([handle, (R.ProviderId, "openai"), (Optional(String), None),
                          (List(String), [])])
        self.assertEqual(message[-5:], h("00 00000000"))
        calls = [("ask_model", message, R.ModelAnswer),
                 ("send", encode([handle, (R.ProviderId, "openai")]), R.AnswerId)]
        for operation, arguments, result in calls:
            with self.subTest(operation):
                with self.assertRaises(ApiFailure) as caught:
                    decode_reply(operation, c.wait(c.call_async_raw(OPERATION_ID[operation], arguments)),
                                 result)
                self.assertEqual(caught.exception.error.variant, "invalidSession")
        reply = c.wait(c.call_async_raw(OPERATION_ID["ask_model"], message[:-4]))
        self.assertTrue(defect_message("ask_model", reply))

    def test_a_taken_out_payload_comes_back_restored(self):
        c = self.client
        session, _ = self.open_letter()
        view = c.call("payload_to_take_out", [(U32, session)], R.PayloadView)
        self.assertIsNotNone(view.answerToken)
        self.assertNotIn("anna.berg@example.org", view.text)
        with self.assertRaises(ApiFailure) as caught:  # no conversation, so no exchange
            c.call("chat_to_take_out", [(U32, session)], R.ChatToTakeOut)
        self.assertEqual(caught.exception.error.variant, "nothingToSend")
        came_back = (view.text + view.answerToken).encode()
        back = c.call("read_a_document_that_came_back",
                      [(Bytes, came_back), (R.DocumentKind, "txt")], R.ReturnedDocument)
        self.assertEqual("".join(s.text for s in back.segments), self.LETTER + "Quillet-svara")
        self.assertEqual(back.stayed, [])
        with self.assertRaises(ApiFailure) as caught:
            c.call("read_a_document_that_came_back", [(Bytes, b""), (R.DocumentKind, "txt")],
                   R.ReturnedDocument)
        self.assertEqual(caught.exception.error.variant, "documentRefused")

    def test_the_three_ways_of_ending_every_reveal_take_no_arguments(self):
        c = self.client
        for operation in ["hide_all_reveals", "window_focus_lost", "window_hidden"]:
            with self.subTest(operation):
                self.assertIsNone(c.call(operation, [], Unit))
                reply = c.wait(c.call_async_raw(OPERATION_ID[operation], b"\x00"))
                self.assertIn("1", defect_message(operation, reply))

    def test_the_snapshots_come_back_whole_and_a_vault_that_is_absent_shows_nothing(self):
        c = self.client
        session, view = self.open_letter()
        first = c.call("workspace_snapshot", [(U32, session)], R.WorkspaceSnapshot)
        second = c.call("workspace_snapshot", [(U32, session)], R.WorkspaceSnapshot)
        self.assertEqual(first.document, view)
        self.assertEqual(first.tokenCount, len(first.tokens))
        self.assertIsNone(first.lastError)
        self.assertEqual(second.payloadHandle.payload, first.payloadHandle.payload + 1)
        handle = c.call("build_payload", [(U32, session)], R.PayloadHandle)
        self.assertEqual(handle.payload, second.payloadHandle.payload + 1)

        home = c.call("home_snapshot", [], R.HomeSnapshot)
        self.assertEqual((home.vaultState, home.identities, home.values, home.profiles),
                         ("absent", 0, 0, []))
        self.assertEqual(len(home.kinds), 19)
        vault = c.call("vault_snapshot", [], R.VaultSnapshot)
        self.assertEqual((vault.vaultState, vault.identities, vault.taughtValues, vault.hasValues,
                          vault.rememberedWords), ("absent", 0, [], False, 0))
        for operation, arguments in [
                ("privacy_rules_snapshot", [(Optional(String), None)]),
                ("forget_plan", [(U32, 1), (U32, 1), (Bool, False)]),
                ("forget_value", [(U32, 1), (U32, 1), (Bool, True)])]:
            with self.subTest(operation):
                with self.assertRaises(ApiFailure) as caught:
                    c.call(operation, arguments, Unit)
                self.assertEqual(caught.exception.error.variant, "vaultLocked")

    def test_open_session_reads_the_presence_byte_of_its_profile(self):
        c = self.client
        without = encode([(String, "de")])
        reply = c.wait(c.call_async_raw(OPERATION_ID["open_session"], without))
        defect_message("open_session", reply)


def main():
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
