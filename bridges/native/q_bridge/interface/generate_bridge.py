#!/usr/bin/env python3
"""Reads the bridge's interface description and writes what is built from it.

    generate_bridge.py bridge.api --out-dir DIR   writes DIR/operation_table.cpp,
                                                  DIR/q_bridge_content_hash.h and
                                                  DIR/generated_records.{h,cpp}
    generate_bridge.py bridge.api --print-hash    prints the content hash

The content hash is taken over a canonical form of the description (comments,
spacing and the order of declarations do not count; names, ids, types, field
and value order do), so both halves carry the same number exactly when they
were built from the same interface.

The generated table gives every id its operation. An operation with a
signature gets a decode step that reads its arguments in wire order and
returns the task that runs it: operations marked no_error are the bridge's
own (quillet::bridge_ops::<name>), the others call quillet::api::<name> and
answer an ApiError with encode_api_error. Named types are read and written by
decode_<type>(in) and encode_<type>(out, value), declared in
records/all_records.h: those of records and enums are generated here as
well (generated_records.h), taking the core's member of each field from
core_members.txt by position; sealed types are written by hand.
"""

import argparse
import hashlib
import os
import re
import struct
import sys
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "cmake"))
from generated_source import write_if_changed  # noqa: E402

PRIMITIVE_SIZES = {"bool": 1, "i32": 4, "u32": 4, "u64": 8, "String": 4, "bytes": 4, "secret": 4}
KEYWORDS = {"enum", "record", "sealed", "operation"}
ATTRIBUTES = ("sync", "no_error")
FORMAT = "quillet bridge interface 1"


class DescriptionError(Exception):
    pass


# A type is ("unit",), ("prim", name), ("list", T), ("optional", T) or ("named", name).
def type_text(t):
    if t[0] == "unit":
        return "unit"
    if t[0] in ("prim", "named"):
        return t[1]
    return f"{t[0]}<{type_text(t[1])}>"


@dataclass
class Declaration:
    kind: str                     # enum, record, sealed
    name: str
    line: int
    values: list = field(default_factory=list)    # enum: names
    fields: list = field(default_factory=list)    # record: (name, type)
    variants: list = field(default_factory=list)  # sealed: (name, [(name, type)])


@dataclass
class Operation:
    id: int
    name: str
    line: int
    args: list = field(default_factory=list)
    result: tuple = None
    sync: bool = False
    no_error: bool = False


TOKEN = re.compile(r"#[^\n]*|\s+|->|[{}(),:<>]|-?[0-9]+|[A-Za-z_][A-Za-z0-9_]*")


def tokenize(text):
    tokens, line, pos = [], 1, 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise DescriptionError(f"line {line}: unexpected character {text[pos]!r}")
        s = m.group(0)
        if not (s.startswith("#") or s.isspace()):
            tokens.append((s, line))
        line += s.count("\n")
        pos = m.end()
    return tokens


class Parser:
    def __init__(self, text):
        self.tokens = tokenize(text)
        self.at = 0

    def peek(self):
        return self.tokens[self.at][0] if self.at < len(self.tokens) else None

    def line(self):
        return self.tokens[min(self.at, len(self.tokens) - 1)][1] if self.tokens else 1

    def take(self, expected=None):
        if self.at >= len(self.tokens):
            raise DescriptionError(f"line {self.line()}: the description ends early")
        s, line = self.tokens[self.at]
        if expected is not None and s != expected:
            raise DescriptionError(f"line {line}: expected {expected!r}, found {s!r}")
        self.at += 1
        return s

    def name(self):
        s = self.take()
        if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", s) or s in KEYWORDS:
            raise DescriptionError(f"line {self.tokens[self.at - 1][1]}: expected a name, found {s!r}")
        return s

    def type(self):
        s = self.name()
        if s in ("list", "optional"):
            self.take("<")
            inner = self.type()
            self.take(">")
            return (s, inner)
        if s == "unit":
            return ("unit",)
        if s in PRIMITIVE_SIZES:
            return ("prim", s)
        return ("named", s)

    def comma_list(self, close, item):
        items = [item()]
        while self.peek() == ",":
            self.take(",")
            items.append(item())
        self.take(close)
        return items

    def field(self):
        n = self.name()
        self.take(":")
        return (n, self.type())

    def variant(self):
        n = self.name()
        fields = []
        if self.peek() == "(":
            self.take("(")
            fields = self.comma_list(")", self.field)
        return (n, fields)

    def declaration(self):
        line = self.line()
        keyword = self.take()
        if keyword == "operation":
            return self.operation(line)
        if keyword not in KEYWORDS:
            raise DescriptionError(f"line {line}: expected a declaration, found {keyword!r}")
        d = Declaration(keyword, self.name(), line)
        self.take("{")
        if keyword == "enum":
            d.values = self.comma_list("}", self.name)
        elif keyword == "record":
            d.fields = self.comma_list("}", self.field)
        else:
            d.variants = self.comma_list("}", self.variant)
        return d

    def operation(self, line):
        number = self.take()
        if not re.fullmatch(r"-?[0-9]+", number):
            raise DescriptionError(f"line {line}: expected an operation id, found {number!r}")
        op = Operation(int(number), self.name(), line)
        self.take("(")
        if self.peek() == ")":
            self.take(")")
            op.args = []
        else:
            op.args = self.comma_list(")", self.field)
        self.take("->")
        op.result = self.type()
        while self.peek() in ATTRIBUTES:
            attribute = self.take()
            if getattr(op, attribute):
                raise DescriptionError(f"line {line}: {attribute} given twice")
            setattr(op, attribute, True)
        return op

    def parse(self):
        items = []
        while self.peek() is not None:
            items.append(self.declaration())
        return items


@dataclass
class Interface:
    types: dict       # name -> Declaration
    operations: list  # by id


def check_unique(names, what, line_of):
    seen = set()
    for n in names:
        if n in seen:
            raise DescriptionError(f"line {line_of(n)}: {what} {n} is declared twice")
        seen.add(n)


def check_type(t, types, line, where):
    if t == ("prim", "secret") and not where.startswith("an argument"):
        raise DescriptionError(f"line {line}: secret is only an argument, not {where}")
    if t[0] == "unit":
        raise DescriptionError(f"line {line}: unit is only a result, not {where}")
    if t[0] in ("list", "optional"):
        check_type(t[1], types, line, where)
    elif t[0] == "named" and t[1] not in types:
        raise DescriptionError(f"line {line}: type {t[1]} is not declared")


def fields_of(d):
    if d.kind == "record":
        return d.fields
    if d.kind == "sealed":
        return [f for _, fs in d.variants for f in fs]
    return []


def check_acyclic(types):
    """A record that holds itself, directly or through other records, has no
    end on the wire; through a list, an optional or a sealed type it does."""
    state = {}

    def visit(name):
        d = types[name]
        if state.get(name) == "open":
            raise DescriptionError(f"line {d.line}: record {name} contains itself")
        if state.get(name) == "done":
            return
        state[name] = "open"
        for _, t in d.fields:
            if t[0] == "named" and types[t[1]].kind == "record":
                visit(t[1])
        state[name] = "done"

    for name, d in types.items():
        if d.kind == "record":
            visit(name)


def check(items):
    declarations = [d for d in items if isinstance(d, Declaration)]
    operations = [o for o in items if isinstance(o, Operation)]
    lines = {d.name: d.line for d in declarations}
    check_unique([d.name for d in declarations], "type", lines.get)
    types = {}
    for d in declarations:
        if d.name in PRIMITIVE_SIZES or d.name in ("unit", "list", "optional"):
            raise DescriptionError(f"line {d.line}: {d.name} is a built-in type")
        types[d.name] = d
    for d in declarations:
        if d.kind == "enum":
            check_unique(d.values, f"value of {d.name}", lambda _: d.line)
        for n, t in fields_of(d):
            check_type(t, types, d.line, f"a field ({d.name}.{n})")
        if d.kind == "record":
            check_unique([n for n, _ in d.fields], f"field of {d.name}", lambda _: d.line)
        if d.kind == "sealed":
            check_unique([n for n, _ in d.variants], f"variant of {d.name}", lambda _: d.line)
            for n, fs in d.variants:
                check_unique([f for f, _ in fs], f"field of {d.name}.{n}", lambda _: d.line)
    check_acyclic(types)

    op_lines = {o.name: o.line for o in operations}
    check_unique([o.name for o in operations], "operation", op_lines.get)
    by_id = sorted(operations, key=lambda o: o.id)
    names_in_order = sorted((o.name for o in operations), key=lambda n: n.encode())
    for expected_id, (op, name) in enumerate(zip(by_id, names_in_order), start=1):
        if op.id != expected_id:
            raise DescriptionError(f"line {op.line}: ids run from 1 without gaps; found {op.id} "
                                   f"where {expected_id} belongs")
        if op.name != name:
            raise DescriptionError(f"line {op.line}: id {op.id} belongs to {name} in the byte "
                                   f"order of the names, not to {op.name}")
    for op in operations:
        check_unique([n for n, _ in op.args], f"argument of {op.name}", lambda _: op.line)
        for n, t in op.args:
            check_type(t, types, op.line, f"an argument ({op.name}.{n})")
        if op.result[0] != "unit":
            check_type(op.result, types, op.line, "a result")
    return Interface(types, by_id)


def parse(text):
    return check(Parser(text).parse())


def canonical(interface):
    lines = [FORMAT]

    def fields_text(fs):
        return ",".join(f"{n}:{type_text(t)}" for n, t in fs)

    for name in sorted(interface.types, key=lambda n: n.encode()):
        d = interface.types[name]
        if d.kind == "enum":
            body = ",".join(d.values)
        elif d.kind == "record":
            body = fields_text(d.fields)
        else:
            body = ",".join(n + (f"({fields_text(fs)})" if fs else "") for n, fs in d.variants)
        lines.append(f"{d.kind} {name}{{{body}}}")
    for op in interface.operations:
        text = f"operation {op.id} {op.name}"
        text += f"({fields_text(op.args)})->{type_text(op.result)}"
        text += "".join(f" {a}" for a in ATTRIBUTES if getattr(op, a))
        lines.append(text)
    return "\n".join(lines) + "\n"


def content_hash(interface):
    digest = hashlib.sha256(canonical(interface).encode()).digest()
    return struct.unpack("<i", digest[:4])[0]


# --- C++ ---------------------------------------------------------------------

def snake(name):
    return re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", name).lower()


def min_size(t, types):
    """The fewest bytes a value of the type takes on the wire."""
    if t[0] == "prim":
        return PRIMITIVE_SIZES[t[1]]
    if t[0] == "list":
        return 4
    if t[0] == "optional":
        return 1
    d = types[t[1]]
    if d.kind == "record":
        return sum(min_size(ft, types) for _, ft in d.fields)
    return 4  # an enum index or a sealed tag


# The WireDeserializer and WireSerializer calls of each primitive.
CODEC_NAMES = {"bool": "bool", "i32": "i32", "u32": "u32", "u64": "u64", "String": "string",
               "bytes": "bytes"}


def decode_expr(t, types):
    if t == ("prim", "secret"):
        return "decode_secret(in)"
    if t[0] == "prim":
        return f"in.read_{CODEC_NAMES[t[1]]}()"
    if t[0] == "list":
        inner = decode_expr(t[1], types)
        return f"in.read_list({max(1, min_size(t[1], types))}, [&in] {{ return {inner}; }})"
    if t[0] == "optional":
        return f"in.read_optional([&in] {{ return {decode_expr(t[1], types)}; }})"
    return f"decode_{snake(t[1])}(in)"


def encode_stmt(t, expr, depth=0):
    if t[0] == "prim":
        return f"out.put_{CODEC_NAMES[t[1]]}({expr});"
    var = f"{'item' if t[0] == 'list' else 'value'}{depth}"
    if t[0] in ("list", "optional"):
        inner = encode_stmt(t[1], var, depth + 1)
        return f"out.put_{t[0]}({expr}, [&out](const auto& {var}) {{ {inner} }});"
    return f"encode_{snake(t[1])}(out, {expr});"


def uses_named(t):
    return t[0] == "named" or (t[0] in ("list", "optional") and uses_named(t[1]))


def task_body(op, types):
    args = ", ".join(f"std::move(arg_{n})" for n, _ in op.args)
    unit = op.result[0] == "unit"
    lines = []
    if op.no_error:
        call = f"bridge_ops::{op.name}({args})"
        if unit:
            lines += [f"{call};", "return success_reply();"]
        else:
            lines += [f"const auto value = {call};", "Reply reply = success_reply();",
                      "WireSerializer& out = reply.out();", encode_stmt(op.result, "value"),
                      "return reply;"]
    else:
        lines += [f"auto result = api::{op.name}({args});",
                  "if (!result) {",
                  "  Reply reply = failure_reply();",
                  "  encode_api_error(reply.out(), result.error());",
                  "  return reply;",
                  "}"]
        if unit:
            lines.append("return success_reply();")
        else:
            lines += ["Reply reply = success_reply();", "WireSerializer& out = reply.out();",
                      encode_stmt(op.result, "(*result)"), "return reply;"]
    return lines


def decode_step(op, types):
    out = [f"CallTask decode_{op.name}([[maybe_unused]] WireDeserializer& in) {{"]
    for n, t in op.args:
        out.append(f"  auto arg_{n} = {decode_expr(t, types)};")
    captures = ", ".join(f"arg_{n} = std::move(arg_{n})" for n, _ in op.args)
    out.append(f"  return [{captures}]() mutable -> Reply {{")
    out += [f"    {line}" for line in task_body(op, types)]
    out += ["  };", "}", ""]
    return out


def operation_table_cpp(interface, source_name):
    operations = interface.operations
    needs_api = any(not o.no_error for o in operations)
    needs_types = needs_api or any(uses_named(t) for o in operations for _, t in o.args) or \
        any(uses_named(o.result) for o in operations)
    includes = ["call/operation_table.h", "call/bridge_operations.h", "call/reply.h",
                "wire_deserializer.h", "wire_serializer.h"]
    if needs_api:
        includes.append("api/api.h")
    if needs_types:
        includes.append("records/all_records.h")
    if any(t == ("prim", "secret") for o in operations for _, t in o.args):
        includes.append("call/secret_argument.h")
    out = [f"// Generated by generate_bridge.py from {source_name}; do not edit.",
           *[f'#include "{i}"' for i in sorted(includes)],
           "", "#include <utility>", "", "namespace quillet {", "namespace {", ""]
    for op in operations:
        out += decode_step(op, interface.types)
    out.append(f"const Operation kOperations[{len(interface.operations)}] = {{")
    for op in operations:
        mode = "sync" if op.sync else "async"
        out.append(f'    {{{op.id}, "{op.name}", CallMode::{mode}, &decode_{op.name}}},')
    out += ["};", "", "}  // namespace", "",
            "std::span<const Operation> operation_table() { return kOperations; }", "",
            "}  // namespace quillet", ""]
    return "\n".join(out)


def content_hash_h(interface, source_name):
    value = content_hash(interface)
    return "\n".join([
        f"/* Generated by generate_bridge.py from {source_name}; do not edit.",
        " * The number both halves of the bridge compare at start-up: equal exactly",
        " * when they were built from the same interface description. */",
        "#ifndef Q_BRIDGE_CONTENT_HASH_H",
        "#define Q_BRIDGE_CONTENT_HASH_H",
        "",
        "#include <stdint.h>",
        "",
        f"#define Q_BRIDGE_CONTENT_HASH ((int32_t){value})",
        f"#define Q_BRIDGE_OPERATION_COUNT {len(interface.operations)}",
        "",
        "#endif",
        ""])


# --- Record writers ------------------------------------------------------------
# Records and enums cross field by field, so their writers and readers are
# generated too. Where the core keeps each field comes from core_members.txt
# beside this file, by position: a field renamed here changes no core code.

MEMBERS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "core_members.txt")


@dataclass
class Member:
    name: str
    wrap: str = None     # the record each bare value is written as
    core_own: bool = False  # read back and dropped when it comes as an argument


@dataclass
class CoreShape:
    name: str         # the bridged type
    core: str         # the core's type
    line: int
    members: list = None  # a record's Members by field position; None for an enum


MEMBER = re.compile(r"(!?)([A-Za-z_][A-Za-z0-9_]*)(?::([A-Za-z_][A-Za-z0-9_]*))?$")
ROW = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)\s*=\s*([A-Za-z_][A-Za-z0-9_:]*)\s*(?::(.*))?$")


def parse_members(text):
    """The rows of the member table by bridged name."""
    rows, current = {}, None
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.split("#", 1)[0].rstrip()
        if not line:
            continue
        if raw[0].isspace():
            if current is None or current.members is None:
                raise DescriptionError(f"members line {number}: a continued line needs a record row above it")
            words = line.split()
        else:
            m = ROW.fullmatch(line.strip())
            if not m:
                raise DescriptionError(f"members line {number}: expected 'Name = CoreType[: members]'")
            if m.group(1) in rows:
                raise DescriptionError(f"members line {number}: {m.group(1)} has a row already")
            current = CoreShape(m.group(1), m.group(2), number,
                                None if m.group(3) is None else [])
            rows[current.name] = current
            words = (m.group(3) or "").split()
        for word in words:
            m = MEMBER.fullmatch(word)
            if not m:
                raise DescriptionError(f"members line {number}: {word!r} is no member")
            current.members.append(Member(m.group(2), m.group(3), m.group(1) == "!"))
    return rows


def check_members(interface, shapes):
    """Every record and enum has its row, with one member per field; sealed
    types are written by hand and have none."""
    for name, d in interface.types.items():
        shape = shapes.get(name)
        if d.kind == "sealed":
            if shape:
                raise DescriptionError(f"members line {shape.line}: {name} is sealed and written by hand")
            continue
        if shape is None:
            raise DescriptionError(f"line {d.line}: {d.kind} {name} has no row in the member table")
        if d.kind == "enum" and shape.members is not None:
            raise DescriptionError(f"members line {shape.line}: {name} is an enum and has no members")
        if d.kind == "record":
            if shape.members is None:
                raise DescriptionError(f"members line {shape.line}: record {name} needs its members")
            if len(shape.members) != len(d.fields):
                raise DescriptionError(f"members line {shape.line}: {name} has {len(d.fields)} "
                                       f"field(s) and {len(shape.members)} member(s)")
            for (field_name, t), member in zip(d.fields, shape.members):
                if member.wrap and not (member.wrap in interface.types and
                                        interface.types[member.wrap].kind == "record"):
                    raise DescriptionError(f"members line {shape.line}: {member.name}:{member.wrap} "
                                           f"names no record")
    for name, shape in shapes.items():
        if name not in interface.types:
            raise DescriptionError(f"members line {shape.line}: {name} is not declared")


def argument_types(interface):
    """The named types that come from the UI: those of the operations'
    arguments and every type they hold."""
    seen = set()

    def visit(t):
        if t[0] in ("list", "optional"):
            visit(t[1])
        elif t[0] == "named" and t[1] not in seen:
            seen.add(t[1])
            for _, ft in fields_of(interface.types[t[1]]):
                visit(ft)

    for op in interface.operations:
        for _, t in op.args:
            visit(t)
    return seen


def field_stmt(t, expr, wrap, depth=0):
    """encode_stmt for a record's field, the innermost value given as `wrap`
    when the core keeps it bare."""
    if not wrap:
        return encode_stmt(t, expr, depth)
    if t[0] in ("list", "optional"):
        var = f"{'item' if t[0] == 'list' else 'value'}{depth}"
        inner = field_stmt(t[1], var, wrap, depth + 1)
        return f"out.put_{t[0]}({expr}, [&out](const auto& {var}) {{ {inner} }});"
    return f"encode_{snake(t[1])}(out, {wrap}{{{expr}}});"


def record_writers(interface, shapes):
    """(declarations, definitions) of every record's and enum's writer, and
    of the reader of those that come as arguments."""
    readers = argument_types(interface)
    declarations, definitions = [], []
    for name in sorted(shapes, key=lambda n: n.encode()):
        d, shape, fn = interface.types[name], shapes[name], snake(name)
        if d.kind == "enum":
            declarations.append(f"void encode_{fn}(WireSerializer& out, {shape.core} value);")
            definitions += [f"void encode_{fn}(WireSerializer& out, {shape.core} value) {{",
                            "  out.put_enum(static_cast<std::int32_t>(value));", "}", ""]
            if name in readers:
                declarations.append(f"{shape.core} decode_{fn}(WireDeserializer& in);")
                definitions += [f"{shape.core} decode_{fn}(WireDeserializer& in) {{",
                                f'  return static_cast<{shape.core}>(in.read_enum("{name}", '
                                f"{len(d.values)}));", "}", ""]
            continue
        pairs = list(zip(d.fields, shape.members))
        declarations.append(f"void encode_{fn}(WireSerializer& out, const {shape.core}& value);")
        definitions.append(f"void encode_{fn}(WireSerializer& out, const {shape.core}& value) {{")
        definitions += [f"  {field_stmt(t, 'value.' + m.name, m.wrap)}" for (_, t), m in pairs]
        definitions += ["}", ""]
        if name in readers:
            declarations.append(f"{shape.core} decode_{fn}(WireDeserializer& in);")
            definitions += [f"{shape.core} decode_{fn}(WireDeserializer& in) {{",
                            f"  {shape.core} value;"]
            for (_, t), m in pairs:
                if m.core_own:
                    definitions.append(f"  static_cast<void>({decode_expr(t, interface.types)});")
                else:
                    definitions.append(f"  value.{m.name} = {decode_expr(t, interface.types)};")
            definitions += ["  return value;", "}", ""]
    return declarations, definitions


def records_h(interface, shapes, source_name):
    declarations, _ = record_writers(interface, shapes)
    return "\n".join([
        f"// Generated by generate_bridge.py from {source_name} and core_members.txt; do not edit.",
        "// Every bridged record's and enum's encode_<type>(out, value), and decode_<type>(in)",
        "// of those that come as arguments. Each record is its fields in order.",
        "#pragma once", "", '#include "records/core_records.h"', '#include "wire_deserializer.h"',
        '#include "wire_serializer.h"', "", "namespace quillet {", "", *declarations, "",
        "}  // namespace quillet", ""])


def records_cpp(interface, shapes, source_name):
    _, definitions = record_writers(interface, shapes)
    return "\n".join([
        f"// Generated by generate_bridge.py from {source_name} and core_members.txt; do not edit.",
        '#include "generated_records.h"', "", '#include "records/error_records.h"',
        '#include "records/sealed_records.h"', "", "#include <cstdint>", "",
        "namespace quillet {", "", *definitions, "}  // namespace quillet", ""])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("description")
    parser.add_argument("--out-dir")
    parser.add_argument("--print-hash", action="store_true")
    parser.add_argument("--members", default=MEMBERS_FILE,
                        help="the core's member of each record field (default: core_members.txt)")
    options = parser.parse_args(argv)
    with open(options.description, encoding="utf-8") as f:
        text = f.read()
    source_name = os.path.basename(options.description)
    try:
        interface = parse(text)
    except DescriptionError as e:
        print(f"{options.description}: {e}", file=sys.stderr)
        return 1
    if options.print_hash:
        print(content_hash(interface))
    if options.out_dir:
        with open(options.members, encoding="utf-8") as f:
            members_text = f.read()
        try:
            shapes = parse_members(members_text)
            check_members(interface, shapes)
        except DescriptionError as e:
            print(f"{options.members}: {e}", file=sys.stderr)
            return 1
        os.makedirs(options.out_dir, exist_ok=True)
        write_if_changed(os.path.join(options.out_dir, "generated_records.h"),
                         records_h(interface, shapes, source_name))
        write_if_changed(os.path.join(options.out_dir, "generated_records.cpp"),
                         records_cpp(interface, shapes, source_name))
        write_if_changed(os.path.join(options.out_dir, "operation_table.cpp"),
                         operation_table_cpp(interface, source_name))
        write_if_changed(os.path.join(options.out_dir, "q_bridge_content_hash.h"),
                         content_hash_h(interface, source_name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
