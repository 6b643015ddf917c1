#!/usr/bin/env python3
"""Writes the app's C++ for what crosses the bridge, from the interface description.

    generate_client.py bridge.api --out-dir DIR

The description is read by generate_bridge's parser and checks, so the library
and the app cannot read it two ways. DIR receives four pairs of files:

    bridged_enums.h/.cpp    every enum
    api_error.h/.cpp        ApiError and the sealed types it holds
    bridged_types.h/.cpp    the other sealed types and the records they hold,
                            each after the types it holds
    bridged_records.h/.cpp  every other record

Everything is in namespace quillet::app. An enum is an `enum class` whose
values keep the description's names (a C++ word gets a trailing underscore)
with EnumTraits giving the names the text form uses. A sealed type is a class
over one class per variant (ApiError_StalePayload), the variant's position its
tag. Fields are taken by the constructor in wire order and read through
const accessors; texts are QString, lists QList, optionals std::optional.

Sealed values compare and hash by value, lists item by item, and have a text
form. Records are plain values whose list fields are shared, immutable lists
compared by identity (a copy of a record equals it, two reads of the same
bytes do not); a record's hash is the XOR of its fields' hashes, and only a
record that a sealed value holds has a text form (the sealed value's shows
it).

Decoders `T decodeT(quillet::WireDeserializer&)` exist for every enum and
record and for each sealed type that an operation's result or the error holds;
encoders `void encodeT(quillet::WireSerializer&, const T&)` for each type that
an operation's arguments hold. An optional or a list of an enum or sealed type
that a record, result or argument holds gets its own decoder or encoder
(decodeOptionalSource, decodeModelCapabilityList, encodeOptionalScope).

The operations are to be built on the same type plan and codec expressions.
"""

import argparse
import os
import sys
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "cmake"))
import generate_bridge as description  # noqa: E402
from generated_source import CPP_RESERVED, write_if_changed  # noqa: E402

FILES = ("bridged_enums", "api_error", "bridged_types", "bridged_records")
ERROR_TYPE = "ApiError"


# --- Which types the app has, and where ---------------------------------------

def named_in(t):
    """The declared type names a field type mentions."""
    if t[0] in ("list", "optional"):
        return named_in(t[1])
    return [t[1]] if t[0] == "named" else []


def field_types(d):
    return [t for _, t in description.fields_of(d)]


def closure(names, types):
    found, todo = set(), list(names)
    while todo:
        name = todo.pop()
        if name in found:
            continue
        found.add(name)
        for t in field_types(types[name]):
            todo += named_in(t)
    return found


@dataclass
class Plan:
    types: dict        # name -> Declaration, every type of the description
    order: list        # the app's types, each after the types it holds
    file_of: dict      # name -> one of FILES
    decoded: set       # names with a decoder
    encoded: set       # names with an encoder
    texted: set        # records that a sealed value's text form shows
    compound_decoders: list  # (type, name) of optional and list shapes
    compound_encoders: list

    def kind(self, name):
        return self.types[name].kind


def dependency_order(names, types):
    state, order = {}, []

    def visit(name):
        if state.get(name) == "open":
            raise description.DescriptionError(
                f"line {types[name].line}: the app cannot hold {name} inside itself")
        if state.get(name) == "done":
            return
        state[name] = "open"
        for t in field_types(types[name]):
            for inner in named_in(t):
                visit(inner)
        state[name] = "done"
        order.append(name)

    for name in types:
        if name in names:
            visit(name)
    return order


def compound_name(t):
    """Optional<X> and list<X> of an enum or sealed X have functions of their own."""
    return f"Optional{t[1][1]}" if t[0] == "optional" else f"{t[1][1]}List"


def compounds(type_list, types, coded):
    """The optional and list shapes of enums and sealed types in `coded`."""
    found = []
    for t in type_list:
        if t[0] in ("optional", "list") and t[1][0] == "named" and t[1][1] in coded \
                and types[t[1][1]].kind in ("enum", "sealed") and t not in found:
            found.append(t)
    return found


def plan(interface):
    types = interface.types
    scope = set(types)
    order = dependency_order(scope, types)

    errors = closure([ERROR_TYPE], types) if ERROR_TYPE in types else set()
    sealed = [n for n in order if types[n].kind == "sealed"]
    held_by_sealed = closure(sealed, types)
    file_of = {}
    for name in order:
        if types[name].kind == "enum":
            file_of[name] = "bridged_enums"
        elif name in errors:
            file_of[name] = "api_error"
        elif name in held_by_sealed:
            file_of[name] = "bridged_types"
        else:
            file_of[name] = "bridged_records"

    results = [op.result for op in interface.operations if op.result[0] != "unit"]
    arguments = [t for op in interface.operations for _, t in op.args]
    read = [n for t in results for n in named_in(t)]
    if any(not op.no_error for op in interface.operations) and ERROR_TYPE in types:
        read.append(ERROR_TYPE)
    decoded = closure(read, types) | {n for n in scope if types[n].kind in ("enum", "record")}
    encoded = closure([n for t in arguments for n in named_in(t)], types)

    texted = held_by_sealed & {n for n in scope if types[n].kind == "record"}

    held = [t for d in types.values() for t in field_types(d)] + results
    return Plan(types, order, file_of, decoded, encoded, texted,
                [(t, compound_name(t)) for t in compounds(held, types, decoded)],
                [(t, compound_name(t)) for t in compounds(arguments, types, encoded)])


# --- Names and C++ types --------------------------------------------------------

def cpp_name(name):
    return name + "_" if name in CPP_RESERVED else name


def upper_first(name):
    return name[0].upper() + name[1:]


def variant_class(sealed, variant):
    return f"{sealed}_{upper_first(variant)}"


def member(name):
    return "m_" + name


PRIMITIVES = {"bool": "bool", "i32": "qint32", "u32": "quint32", "u64": "std::uint64_t",
              "String": "QString"}
PRIMITIVE_READS = {"bool": "in.read_bool()", "i32": "in.read_i32()", "u32": "in.read_u32()",
                   "u64": "in.read_u64()", "String": "decodeText(in)"}
PRIMITIVE_WRITES = {"bool": "out.put_bool({});", "i32": "out.put_i32({});",
                    "u32": "out.put_u32({});", "u64": "out.put_u64({});",
                    "String": "encodeText(out, {});"}


def unsupported(t):
    return description.DescriptionError(
        f"the app has no form for {description.type_text(t)} yet")


def cpp_type(t):
    if t[0] == "prim":
        if t[1] not in PRIMITIVES:
            raise unsupported(t)
        return PRIMITIVES[t[1]]
    if t[0] == "list":
        return f"QList<{cpp_type(t[1])}>"
    if t[0] == "optional":
        return f"std::optional<{cpp_type(t[1])}>"
    return t[1]


def is_plain(t, p):
    """Passed and returned by value, never moved."""
    return (t[0] == "prim" and t[1] != "String") or (t[0] == "named" and p.kind(t[1]) == "enum")


def decode_expr(t, p, named_compounds=True):
    if t[0] == "prim":
        if t[1] not in PRIMITIVE_READS:
            raise unsupported(t)
        return PRIMITIVE_READS[t[1]]
    if t[0] == "named":
        return f"decode{t[1]}(in)"
    if named_compounds:
        for compound, name in p.compound_decoders:
            if compound == t:
                return f"decode{name}(in)"
    inner = decode_expr(t[1], p)
    if t[0] == "optional":
        return f"in.read_optional([&in] {{ return {inner}; }})"
    size = max(1, description.min_size(t[1], p.types))
    return f"readList(in, {size}, [&in] {{ return {inner}; }})"


def encode_stmt(t, expr, p, depth=0, named_compounds=True):
    if t[0] == "prim":
        if t[1] not in PRIMITIVE_WRITES:
            raise unsupported(t)
        return PRIMITIVE_WRITES[t[1]].format(expr)
    if t[0] == "named":
        return f"encode{t[1]}(out, {expr});"
    if named_compounds:
        for compound, name in p.compound_encoders:
            if compound == t:
                return f"encode{name}(out, {expr});"
    var = f"{'item' if t[0] == 'list' else 'value'}{depth}"
    inner = encode_stmt(t[1], var, p, depth + 1)
    return f"out.put_{t[0]}({expr}, [&out](const auto& {var}) {{ {inner} }});"


# --- Declarations ---------------------------------------------------------------

def wrapped(items, indent, width=100):
    """Items joined by ", " on lines of at most `width` characters."""
    lines, line = [], indent
    for i, item in enumerate(items):
        piece = item + ("," if i < len(items) - 1 else "")
        if line.strip() and len(line) + 1 + len(piece) > width:
            lines.append(line)
            line = indent
        line += ("" if not line.strip() else " ") + piece
    return lines + [line]


def enum_header(d, p):
    values = wrapped([f'"{v}"' for v in d.values], "      ")
    out = [f"enum class {d.name} : qint32 {{",
           *[f"  {cpp_name(v)}," for v in d.values],
           "};", "",
           "template <>",
           f"struct EnumTraits<{d.name}> {{",
           f'  static constexpr std::string_view name = "{d.name}";',
           f"  static constexpr std::array<std::string_view, {len(d.values)}> values = {{",
           *values, "  };",
           "};", "",
           f"constexpr size_t qHash({d.name} value, size_t seed = 0) noexcept {{",
           "  return ::qHash(indexOf(value), seed);", "}", ""]
    return out + codec_declarations(d.name, p)


def member_type(t, record):
    """A record keeps a list field as a shared list, compared by identity."""
    if record and t[0] == "list":
        return f"SharedList<{cpp_type(t[1])}>"
    return cpp_type(t)


def value_class_header(name, fields, p, tag=None, texted=True, record=False):
    out = [f"class {name} {{", " public:"]
    if tag is not None:
        out.append(f"  static constexpr qint32 tag = {tag};")
    if fields:
        explicit = "explicit " if len(fields) == 1 else ""
        out += [f"  {explicit}{name}({constructor_parameters(fields)});", ""]
        for n, t in fields:
            returned = cpp_type(t) if is_plain(t, p) else f"const {cpp_type(t)}&"
            read = f"{member(n)}.items()" if member_type(t, record) != cpp_type(t) else member(n)
            out.append(f"  {returned} {cpp_name(n)}() const {{ return {read}; }}")
        out.append("")
    if texted:
        out.append("  QString toString() const;")
    out.append(f"  bool operator==(const {name}&) const = default;")
    if record and fields:
        # The hash reads the members: a list's identity is not in its items.
        out.append(f"  friend size_t qHash(const {name}& value, size_t seed) noexcept;")
    if fields:
        out += ["", " private:", *[f"  {member_type(t, record)} {member(n)};" for n, t in fields]]
    out += ["};", "", f"size_t qHash(const {name}& value, size_t seed = 0) noexcept;", ""]
    return out


def constructor_parameters(fields):
    return ", ".join(f"{cpp_type(t)} {cpp_name(n)}" for n, t in fields)


def sealed_header(d, p):
    out = []
    for tag, (variant, fields) in enumerate(d.variants):
        out += value_class_header(variant_class(d.name, variant), fields, p, tag=tag)
    alternatives = ",\n".join(f"    {variant_class(d.name, v)}" for v, _ in d.variants)
    out += [f"class {d.name} : public SealedValue<\n{alternatives}> {{",
            " public:", "  using SealedValue::SealedValue;", "};", ""]
    return out + codec_declarations(d.name, p)


def record_header(d, p):
    return value_class_header(d.name, d.fields, p, texted=d.name in p.texted, record=True) + \
        codec_declarations(d.name, p)


def value_parameter(t, p):
    return cpp_type(t) if is_plain(t, p) else f"const {cpp_type(t)}&"


def codec_declarations(name, p):
    t = ("named", name)
    out = []
    if name in p.decoded:
        out.append(f"{name} decode{name}(quillet::WireDeserializer& in);")
    if name in p.encoded:
        out.append(f"void encode{name}(quillet::WireSerializer& out, {value_parameter(t, p)} value);")
    for compound, compound_fn in p.compound_decoders:
        if compound[1] == t:
            out.append(f"{cpp_type(compound)} decode{compound_fn}(quillet::WireDeserializer& in);")
    for compound, compound_fn in p.compound_encoders:
        if compound[1] == t:
            out.append(f"void encode{compound_fn}(quillet::WireSerializer& out, "
                       f"const {cpp_type(compound)}& value);")
    return out + [""] if out else out


# --- Definitions ----------------------------------------------------------------

def text_form(prefix, fields):
    """The body of toString: "Type.variant(name: text, ...)" or "Record(...)"."""
    if not fields:
        return f'  return u"{prefix}()"_s;'
    parts = []
    for i, (n, _) in enumerate(fields):
        opening = prefix + "(" if i == 0 else ", "
        parts.append(f'u"{opening}{n}: "_s + textOf({member(n)})')
    joined = " +\n         ".join(parts)
    return f"  return {joined} + u')';"


def value_class_source(name, fields, p, text_prefix, tag=None, record=False):
    out = []
    if fields:
        # Out of line: inlined into a caller that passes std::nullopt, GCC 12
        # warns that the absent text may be read uninitialised.
        inits = ", ".join(
            f"{member(n)}({cpp_name(n)})" if is_plain(t, p)
            else f"{member(n)}(std::move({cpp_name(n)}))" for n, t in fields)
        out += [f"{name}::{name}({constructor_parameters(fields)})", f"    : {inits} {{}}", ""]
    if text_prefix is not None:
        out += [f"QString {name}::toString() const {{", text_form(text_prefix, fields), "}", ""]
    if record:
        hashes = " ^\n         ".join(["seed"] + [f"hashOf(value.{member(n)})" for n, _ in fields])
        parameter = f"const {name}& value" if fields else f"const {name}&"
        return out + [f"size_t qHash({parameter}, size_t seed) noexcept {{",
                      f"  return {hashes};", "}", ""]
    # A variant without fields hashes as its tag alone.
    start = f"hashOf({name}::tag)" if tag is not None else "0"
    if fields:
        out += [f"size_t qHash(const {name}& value, size_t seed) noexcept {{",
                f"  size_t hash = {start};",
                *[f"  hash = hashCombine(hash, hashOf(value.{cpp_name(n)}()));" for n, _ in fields],
                "  return hashCombine(seed, hash);", "}", ""]
    else:
        out += [f"size_t qHash(const {name}&, size_t seed) noexcept {{",
                f"  return hashCombine(seed, {start});", "}", ""]
    return out


def construct_from_reads(cls, fields, p, indent):
    out = [f"{indent}auto f{i} = {decode_expr(t, p)};" for i, (_, t) in enumerate(fields)]
    args = ", ".join(f"f{i}" if is_plain(t, p) else f"std::move(f{i})"
                     for i, (_, t) in enumerate(fields))
    out.append(f"{indent}return {cls}({args});")
    return out


def compound_sources(name, p):
    out = []
    for compound, fn in p.compound_decoders:
        if compound[1] == ("named", name):
            out += [f"{cpp_type(compound)} decode{fn}(quillet::WireDeserializer& in) {{",
                    f"  return {decode_expr(compound, p, named_compounds=False)};", "}", ""]
    for compound, fn in p.compound_encoders:
        if compound[1] == ("named", name):
            out += [f"void encode{fn}(quillet::WireSerializer& out, "
                    f"const {cpp_type(compound)}& value) {{",
                    f"  {encode_stmt(compound, 'value', p, named_compounds=False)}", "}", ""]
    return out


def enum_source(d, p):
    out = []
    if d.name in p.decoded:
        out += [f"{d.name} decode{d.name}(quillet::WireDeserializer& in) {{",
                f"  return readEnum<{d.name}>(in);", "}", ""]
    if d.name in p.encoded:
        out += [f"void encode{d.name}(quillet::WireSerializer& out, {d.name} value) {{",
                "  putEnum(out, value);", "}", ""]
    return out + compound_sources(d.name, p)


def sealed_source(d, p):
    out = []
    for tag, (variant, fields) in enumerate(d.variants):
        out += value_class_source(variant_class(d.name, variant), fields, p,
                                  f"{d.name}.{variant}", tag=tag)
    if d.name in p.decoded:
        out += [f"{d.name} decode{d.name}(quillet::WireDeserializer& in) {{",
                f'  switch (in.read_tag("{d.name}", {len(d.variants)})) {{']
        cases = list(enumerate(d.variants))
        # Tag 0 comes last as the default: a failed read answers 0 too.
        for tag, (variant, fields) in cases[1:] + cases[:1]:
            cls = variant_class(d.name, variant)
            label = f"    case {tag}:" if tag else "    default:"
            if fields:
                out += [label + " {", *construct_from_reads(cls, fields, p, "      "), "    }"]
            else:
                out += [label, f"      return {cls}();"]
        out += ["  }", "}", ""]
    if d.name in p.encoded:
        out += [f"void encode{d.name}(quillet::WireSerializer& out, const {d.name}& value) {{",
                "  out.put_tag(value.tag());"]
        with_fields = [(v, fs) for v, fs in d.variants if fs]
        if with_fields:
            out.append("  switch (value.tag()) {")
            for variant, fields in with_fields:
                cls = variant_class(d.name, variant)
                out += [f"    case {cls}::tag: {{",
                        f"      const auto& v = std::get<{cls}>(value.variant());",
                        *[f"      {encode_stmt(t, f'v.{cpp_name(n)}()', p)}" for n, t in fields],
                        "      break;", "    }"]
            out.append("  }")
        out += ["}", ""]
    return out + compound_sources(d.name, p)


def record_source(d, p):
    out = value_class_source(d.name, d.fields, p, d.name if d.name in p.texted else None,
                             record=True)
    if d.name in p.decoded:
        out += [f"{d.name} decode{d.name}(quillet::WireDeserializer& in) {{",
                *construct_from_reads(d.name, d.fields, p, "  "), "}", ""]
    if d.name in p.encoded:
        out += [f"void encode{d.name}(quillet::WireSerializer& out, const {d.name}& value) {{",
                *[f"  {encode_stmt(t, f'value.{cpp_name(n)}()', p)}" for n, t in d.fields],
                "}", ""]
    return out + compound_sources(d.name, p)


# --- Files ----------------------------------------------------------------------

PURPOSE = {
    "bridged_enums": "Every enum that crosses the bridge, its value names and its codec.",
    "api_error": "The error of every core operation that can fail, and the refusals it holds.",
    "bridged_types": "The sealed outcome types that cross the bridge, and the records they hold.",
    "bridged_records": "The records that cross the bridge: the core's views, rows and snapshots.\n"
                       "// Every text offset in them counts UTF-16 units of the QString it indexes.",
}
INCLUDES_BELOW = {
    "bridged_enums": [],
    "api_error": ["bridged_enums"],
    "bridged_types": ["bridged_enums", "api_error"],
    "bridged_records": ["bridged_enums", "api_error", "bridged_types"],
}


def class_names(d):
    if d.kind == "sealed":
        return [variant_class(d.name, v) for v, _ in d.variants] + [d.name]
    return [d.name] if d.kind == "record" else []


def header_text(file, p, source_name):
    names = [n for n in p.order if p.file_of[n] == file]
    out = [f"// Generated by generate_client.py from {source_name}; do not edit.",
           f"// {PURPOSE[file]}", "#pragma once", ""]
    out += [f'#include "bridge/{below}.h"' for below in INCLUDES_BELOW[file]]
    out += ['#include "bridge/bridged_value.h"', "",
            "#include <QList>", "#include <QString>", "#include <QtGlobal>", "",
            "#include <array>", "#include <cstddef>", "#include <cstdint>", "#include <functional>",
            "#include <optional>", "#include <string_view>", "#include <utility>", "",
            "namespace quillet {", "class WireDeserializer;", "class WireSerializer;",
            "}  // namespace quillet", "", "namespace quillet::app {", ""]
    for name in names:
        d = p.types[name]
        out += {"enum": enum_header, "sealed": sealed_header, "record": record_header}[d.kind](d, p)
    out += ["}  // namespace quillet::app", ""]
    for name in names:
        for cls in class_names(p.types[name]):
            out += ["template <>", f"struct std::hash<quillet::app::{cls}> {{",
                    f"  size_t operator()(const quillet::app::{cls}& value) const noexcept {{",
                    "    return quillet::app::qHash(value);", "  }", "};", ""]
    return "\n".join(out)


def source_text(file, p, source_name):
    names = [n for n in p.order if p.file_of[n] == file]
    out = [f"// Generated by generate_client.py from {source_name}; do not edit.",
           f'#include "bridge/{file}.h"', "", '#include "bridge/bridged_wire.h"', "",
           "#include <variant>", "", "using namespace Qt::Literals::StringLiterals;", "",
           "namespace quillet::app {", ""]
    for name in names:
        d = p.types[name]
        out += {"enum": enum_source, "sealed": sealed_source, "record": record_source}[d.kind](d, p)
    out += ["}  // namespace quillet::app", ""]
    return "\n".join(out)


def generate(interface, source_name):
    p = plan(interface)
    files = {}
    for file in FILES:
        files[f"{file}.h"] = header_text(file, p, source_name)
        files[f"{file}.cpp"] = source_text(file, p, source_name)
    return files


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("description")
    parser.add_argument("--out-dir", required=True)
    options = parser.parse_args(argv)
    with open(options.description, encoding="utf-8") as f:
        text = f.read()
    try:
        files = generate(description.parse(text), os.path.basename(options.description))
    except description.DescriptionError as e:
        print(f"{options.description}: {e}", file=sys.stderr)
        return 1
    os.makedirs(options.out_dir, exist_ok=True)
    for name, content in files.items():
        write_if_changed(os.path.join(options.out_dir, name), content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
