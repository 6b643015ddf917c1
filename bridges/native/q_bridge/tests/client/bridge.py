"""A client of libq_bridge that behaves as the UI does: it opens the library by
file name, makes the start calls in their order, writes call messages into
the library's buffers and reads the one reply of every call.

Only ctypes and struct; the codec is in wire.py and records.py."""

import ctypes
import os
import re
import threading

import records as R
from wire import Reader, String, Unit, Value, WireError, decode_exactly, encode

# The operations in the byte order of their names; an operation's id is its
# place in this list, counting from 1.
OPERATIONS = """
add_alias add_user_name add_value_alias ai_view answer_finding answer_snapshot ask_model
build_payload build_the_question_alone chat_to_take_out close_session configure_provider
connect_provider conversation_begin conversation_document_matches conversation_enter
conversation_forget conversation_open conversation_record conversation_rename
conversation_set_pack conversation_turns conversations core_version create_entity
create_profile default_data_dir default_documents_dir delete_entity delete_value
disconnect_provider document_view end_the_chat entities entity explain find_in_document
forget_exception forget_label_rule forget_name forget_plan forget_user_list forget_user_name
forget_value hide hide_all_reveals hide_value home_snapshot import_document import_report
import_text import_user_names ingest_answer init_app inspect_selection keep_what_is_due
kept_documents kinds label_rules languages line_selection list_findings list_tokens models
move_entity move_user_list name_candidates open_kept_document open_session packs
payload_to_take_out payload_view privacy_rules_snapshot profiles protect protect_all_matches
protect_cell_in_lines provider_snapshot providers question read_a_document_that_came_back
remove_value_alias rename_entity rename_kept_document rename_profile restored_view
returning_document reveal reveal_state reveal_value revealed_tokens rule_sets save_settings
scan search_vault send session_revision set_data_dir set_profile_languages set_question
set_user_list_enabled set_value settings switch_pack switch_profile taught_names
teach_exception teach_label_rule teach_name test_provider the_open_chat undo_last_protection
unprotect unprotect_every_place user_list_plan user_lists user_names vault_change_passphrase
vault_create_with_passphrase vault_lock vault_snapshot vault_state
vault_unlock_with_passphrase window_focus_lost window_hidden workspace_snapshot
""".split()
OPERATION_ID = {name: i + 1 for i, name in enumerate(OPERATIONS)}

SUCCESS, FAILURE, END_OF_STREAM, DEFECT = 0, 1, 2, 3


class BridgeDefect(Exception):
    """A defect reply: the library's message."""


class ApiFailure(Exception):
    """An error reply: the decoded ApiError."""

    def __init__(self, operation, error):
        super().__init__(f"{operation} failed: {error!r}")
        self.error = error


def decode_reply(operation, data, result, has_error=True):
    """The reply's value; raises ApiFailure, BridgeDefect or WireError (naming
    the operation). Every byte of the reply must be read."""
    if not data:
        raise WireError(f"{operation}: an empty reply")
    action, body = data[0], data[1:]
    if action == SUCCESS:
        return decode_exactly(result, body, operation)
    if action == FAILURE and has_error:
        raise ApiFailure(operation, decode_exactly(R.ApiError, body, operation))
    if action == DEFECT:
        raise BridgeDefect(decode_exactly(String, body, operation))
    raise WireError(f"{operation}: a reply with the unsupported first byte {action}")


def defect_message(operation, data):
    """The message of a reply that must be a defect reply."""
    try:
        value = decode_reply(operation, data, Unit)
    except BridgeDefect as defect:
        return str(defect)
    raise WireError(f"{operation}: expected a defect reply, got {value!r} ({data.hex()})")


class Message(ctypes.Structure):
    pass


FINALIZER = ctypes.CFUNCTYPE(None, ctypes.c_void_p)
POST = ctypes.CFUNCTYPE(ctypes.c_bool, ctypes.c_int64, ctypes.POINTER(Message))
Message._fields_ = [("kind", ctypes.c_int32), ("element_type", ctypes.c_int32),
                    ("length", ctypes.c_ssize_t), ("data", ctypes.c_void_p),
                    ("peer", ctypes.c_void_p), ("finalizer", FINALIZER)]


class SyncReply(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("length", ctypes.c_int32)]


class HostFunction(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("function", ctypes.c_void_p)]


class HostApi(ctypes.Structure):
    _fields_ = [("major", ctypes.c_int32), ("minor", ctypes.c_int32),
                ("functions", ctypes.POINTER(HostFunction))]


EXTERNAL_TYPED_DATA, UNSIGNED_BYTE = 8, 2


def content_hash_from_header(path):
    """The number the UI has compiled in, from the generated header."""
    with open(path, encoding="utf-8") as f:
        found = re.search(r"#define\s+Q_BRIDGE_CONTENT_HASH\s+\(\(int32_t\)\s*(-?\d+)\)", f.read())
    if not found:
        raise WireError(f"no content hash in {path}")
    return int(found.group(1))


class BridgeClient:
    def __init__(self, library_path):
        self.lib = ctypes.CDLL(os.path.abspath(library_path))
        self._declare()
        self._arrived = threading.Condition()
        self._replies = {}       # port -> [reply bytes, ...]
        self.bad_messages = []   # message objects that are not byte lists
        self._next_port = 1
        self._post = POST(self._on_post)  # kept alive as long as the client
        self.calls_made = []

    def _declare(self):
        lib, c = self.lib, ctypes
        lib.bridge_content_hash.restype = c.c_int32
        lib.bridge_content_hash.argtypes = []
        lib.bridge_store_post_object.restype = None
        lib.bridge_store_post_object.argtypes = [POST]
        lib.bridge_init_host_api.restype = c.c_ssize_t
        lib.bridge_init_host_api.argtypes = [c.c_void_p]
        lib.bridge_shutdown_callback.restype = c.c_void_p
        lib.bridge_shutdown_callback.argtypes = []
        lib.bridge_buffer_new.restype = c.c_void_p
        lib.bridge_buffer_new.argtypes = [c.c_int32]
        lib.bridge_buffer_resize.restype = c.c_void_p
        lib.bridge_buffer_resize.argtypes = [c.c_void_p, c.c_int32, c.c_int32]
        lib.bridge_buffer_free.restype = None
        lib.bridge_buffer_free.argtypes = [c.c_void_p, c.c_int32]
        lib.bridge_call_async.restype = None
        lib.bridge_call_async.argtypes = [c.c_int32, c.c_int64, c.c_void_p, c.c_int32, c.c_int32]
        lib.bridge_call_sync.restype = SyncReply
        lib.bridge_call_sync.argtypes = [c.c_int32, c.c_void_p, c.c_int32, c.c_int32]
        lib.bridge_free_sync_reply.restype = None
        lib.bridge_free_sync_reply.argtypes = [SyncReply]

    # The runtime's side: take the byte list, then drop it at once.
    def _on_post(self, port, message):
        m = message.contents
        if m.kind != EXTERNAL_TYPED_DATA or m.element_type != UNSIGNED_BYTE or m.length <= 0 \
                or not m.data or not m.finalizer:
            self.bad_messages.append((port, m.kind, m.element_type, m.length))
        data = ctypes.string_at(m.data, m.length) if m.data and m.length > 0 else b""
        if m.finalizer:
            m.finalizer(m.peer)
        with self._arrived:
            self._replies.setdefault(port, []).append(data)
            self._arrived.notify_all()
        return True

    def start(self, expected_hash):
        """The UI's start calls in their order; returns the init_app reply."""
        got = self.lib.bridge_content_hash()
        if got != expected_hash:
            raise WireError(f"content hash {got} differs from {expected_hash}")
        self.calls_made.append("content_hash")
        self.lib.bridge_store_post_object(self._post)
        self.calls_made.append("store_post_object")
        post = ctypes.cast(self._post, ctypes.c_void_p)
        self._host_functions = (HostFunction * 2)(HostFunction(b"post_object", post),
                                                  HostFunction(None, None))
        self._host_api = HostApi(2, 0, self._host_functions)
        self.host_api_result = self.lib.bridge_init_host_api(ctypes.byref(self._host_api))
        self.calls_made.append("init_host_api")
        self.shutdown_function = self.lib.bridge_shutdown_callback()
        self.calls_made.append("shutdown_callback")
        reply = self.wait(self.call_async_raw(OPERATION_ID["init_app"], b""))
        self.calls_made.append("init_app")
        return reply

    def fill_buffer(self, message):
        """A library buffer holding the message, grown from 8 bytes as the UI
        grows it; returns (pointer, capacity)."""
        capacity = 8
        buffer = self.lib.bridge_buffer_new(capacity)
        while capacity < len(message):
            bigger = max(len(message), capacity * 2)
            buffer = self.lib.bridge_buffer_resize(buffer, capacity, bigger)
            capacity = bigger
        if not buffer:
            raise MemoryError("the library gave no buffer")
        ctypes.memmove(buffer, message, len(message))
        return buffer, capacity

    def fresh_port(self):
        with self._arrived:
            port = self._next_port
            self._next_port += 1
            return port

    def call_async_raw(self, op_id, message, used=None):
        buffer, capacity = self.fill_buffer(message)
        port = self.fresh_port()
        self.lib.bridge_call_async(op_id, port, buffer, capacity,
                                   len(message) if used is None else used)
        return port

    def replies_now(self, port):
        with self._arrived:
            return list(self._replies.get(port, []))

    def wait(self, port, timeout=120):
        """The one reply of the call on `port`."""
        with self._arrived:
            if not self._arrived.wait_for(lambda: port in self._replies, timeout):
                raise TimeoutError(f"no reply on port {port} within {timeout} s")
            replies = self._replies[port]
            if len(replies) != 1:
                raise WireError(f"{len(replies)} replies on port {port}")
            return replies[0]

    def call_sync_raw(self, op_id, message, used=None):
        buffer, capacity = self.fill_buffer(message)
        reply = self.lib.bridge_call_sync(op_id, buffer, capacity,
                                          len(message) if used is None else used)
        data = ctypes.string_at(reply.data, reply.length) if reply.length > 0 else b""
        self.lib.bridge_free_sync_reply(reply)
        return data

    def core_version(self):
        data = self.call_sync_raw(OPERATION_ID["core_version"], b"")
        return decode_reply("core_version", data, String, has_error=False)

    def call(self, operation, arguments, result):
        """Calls `operation` with [(type, value), ...] and waits for its value."""
        port = self.call_async_raw(OPERATION_ID[operation], encode(arguments))
        return decode_reply(operation, self.wait(port), result)


__all__ = ["ApiFailure", "BridgeClient", "BridgeDefect", "OPERATIONS", "OPERATION_ID", "Reader",
           "Value", "WireError", "content_hash_from_header", "decode_reply", "defect_message"]
