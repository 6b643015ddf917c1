#!/usr/bin/env python3
"""Writes the app's C++ for what crosses the bridge, from the interface description.

    generate_client.py bridge.api --out-dir DIR [--operations client_operations.txt]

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

With --operations, the list of the operations the client offers (one name a
line, with rules for arguments it always sends absent, always sends empty or
fixes in its function; read_offered refuses what the description does not
bear out), DIR also receives:

    operation_ids.h             every operation's id, and the offered ones
    bridge_api.h/.cpp           BridgeApi, the interface of one method per
                                offered operation (qCoreApi<Name>), and
                                BridgeApiImpl, whose methods build the call
                                (its id, its arguments written in wire order,
                                the decoder of its value, the ApiError's)
    api.h/.cpp                  api::<name>, one function per offered
                                operation, through BridgeEntry's BridgeApi
    forwarding_bridge_api.h/.cpp  a BridgeApi for the UI's tests
    reply_readers.h/.cpp        every offered operation's reply reader and
                                every decoder, for the fuzzer

and the encoders, and the results read, are then those of the offered
operations only.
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


def compounds(type_list, types, coded, kinds=("enum", "sealed")):
    """The optional and list shapes of the types of `kinds` in `coded`."""
    found = []
    for t in type_list:
        if t[0] in ("optional", "list") and t[1][0] == "named" and t[1][1] in coded \
                and types[t[1][1]].kind in kinds and t not in found:
            found.append(t)
    return found


def plan(interface, offered=None):
    """The app's types. Their encoders and the results they are read as
    follow the operations the client offers (every operation when no list is
    given)."""
    types = interface.types
    scope = set(types)
    order = dependency_order(scope, types)
    operations = interface.operations if offered is None else [o.op for o in offered]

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

    results = [op.result for op in operations if op.result[0] != "unit"]
    arguments = [t for op in operations for _, t in op.args]
    read = [n for t in results for n in named_in(t)]
    if any(not op.no_error for op in operations) and ERROR_TYPE in types:
        read.append(ERROR_TYPE)
    # Every record and enum is read, and so is what a record holds.
    read += [n for n in scope if types[n].kind in ("enum", "record")]
    decoded = closure(read, types)
    encoded = closure([n for t in arguments for n in named_in(t)], types)

    texted = held_by_sealed & {n for n in scope if types[n].kind == "record"}

    held = [t for d in types.values() for t in field_types(d)] + results
    # A result that is a list or an optional of a record is read by a
    # function of its own too: a call's decoder is one function.
    read_shapes = compounds(held, types, decoded)
    read_shapes += [t for t in compounds(results, types, decoded, ("record",)) if t not in read_shapes]
    return Plan(types, order, file_of, decoded, encoded, texted,
                [(t, compound_name(t)) for t in read_shapes],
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
                    "String": "encodeText(out, {});",
                    # Arguments only: a record's field has no form for these.
                    "bytes": "encodeBytes(out, {});", "secret": "encodeText(out, {});"}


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


# --- The operations the client offers --------------------------------------------

class OfferError(description.DescriptionError):
    """A line of the client's list that the description does not bear out."""


RULES = ("absent", "empty", "fixed")


@dataclass
class Offered:
    op: description.Operation
    rules: dict  # argument name -> ("absent",), ("empty",) or ("fixed", enum value)

    @property
    def own(self):
        """The bridge's own start-up call: a method of BridgeApiImpl alone."""
        return self.op.no_error

    @property
    def function(self):
        return cpp_name(lower_camel(self.op.name))

    @property
    def method(self):
        return ("bridgeApi" if self.own else "qCoreApi") + upper_first(lower_camel(self.op.name))

    def parameters(self, of_method):
        """(name, type) of each parameter; the function has none for a fixed argument."""
        return [(parameter_name(n), t) for n, t in self.op.args
                if self.rules.get(n, ("",))[0] not in ("absent", "empty")
                and (of_method or n not in self.rules)]

    def passed(self):
        """The function's arguments to its method."""
        out = []
        for n, t in self.op.args:
            rule = self.rules.get(n, ("",))
            if rule[0] == "fixed":
                out.append(f"{t[1]}::{cpp_name(rule[1])}")
            elif rule[0] not in ("absent", "empty"):
                out.append(parameter_name(n))
        return out


def lower_camel(name):
    words = name.split("_")
    return words[0] + "".join(upper_first(w) for w in words[1:] if w)


def parameter_name(name):
    return cpp_name(lower_camel(name))


def read_offered(text, interface):
    """The client's list: one operation a line, with its rules."""
    by_name = {op.name: op for op in interface.operations}
    offered, seen = [], set()
    for number, raw in enumerate(text.splitlines(), start=1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue

        def refuse(message):
            return OfferError(f"line {number}: {message}")

        name, rest = words[0], words[1:]
        op = by_name.get(name)
        if op is None:
            raise refuse(f"bridge.api has no operation {name}")
        if name in seen:
            raise refuse(f"{name} is listed twice")
        seen.add(name)
        args = dict(op.args)
        rules = {}
        while rest:
            rule = rest.pop(0)
            if rule not in RULES:
                raise refuse(f"{rule!r} is no rule; a rule is one of {', '.join(RULES)}")
            if not rest:
                raise refuse(f"{rule} names no argument")
            arg = rest.pop(0)
            if arg not in args:
                raise refuse(f"{name} has no argument {arg}")
            if arg in rules:
                raise refuse(f"{name}.{arg} has two rules")
            t = args[arg]
            if rule == "absent" and t[0] != "optional":
                raise refuse(f"{name}.{arg} is {description.type_text(t)}, which is never absent")
            if rule == "empty" and t[0] != "list":
                raise refuse(f"{name}.{arg} is {description.type_text(t)}, not a list")
            if rule == "fixed":
                if len(rest) < 2 or rest[0] != "=":
                    raise refuse(f"fixed {arg} wants \"= VALUE\"")
                value = rest[1]
                del rest[:2]
                if t[0] != "named" or interface.types[t[1]].kind != "enum":
                    raise refuse(f"{name}.{arg} is {description.type_text(t)}, not an enum")
                if value not in interface.types[t[1]].values:
                    raise refuse(f"{t[1]} has no value {value}")
                rules[arg] = ("fixed", value)
            else:
                rules[arg] = (rule,)
        if op.no_error and rules:
            raise refuse(f"{name} is the bridge's own call and takes its arguments as they are")
        offered.append(Offered(op, rules))
    return offered


ARGUMENT_TYPES = {"bytes": "QByteArray", "secret": "QString"}
PLAIN_RESULT_DECODERS = {
    ("prim", "String"): "decodeText", ("prim", "u32"): "decodeU32", ("prim", "u64"): "decodeU64",
    ("prim", "bool"): "decodeBool", ("prim", "bytes"): "decodeBytes",
    ("optional", ("prim", "u32")): "decodeOptionalU32",
    ("optional", ("prim", "String")): "decodeOptionalText",
}


def argument_type(t):
    if t[0] == "prim" and t[1] in ARGUMENT_TYPES:
        return ARGUMENT_TYPES[t[1]]
    if t[0] in ("list", "optional"):
        return f"{'QList' if t[0] == 'list' else 'std::optional'}<{argument_type(t[1])}>"
    return cpp_type(t)


def by_value(t, p):
    if t[0] == "optional":
        return by_value(t[1], p)
    return t[0] == "prim" and t[1] not in ("String", "bytes", "secret") or \
        t[0] == "named" and p.kind(t[1]) == "enum"


def parameter_list(o, p, of_method):
    return [(f"{argument_type(t)} " if by_value(t, p) else f"const {argument_type(t)}& ") + n
            for n, t in o.parameters(of_method)]


def result_type(o):
    return "void" if o.op.result[0] == "unit" else cpp_type(o.op.result)


def result_decoder(o, p):
    t = o.op.result
    if t[0] == "unit":
        return "decodeNothing"
    if t in PLAIN_RESULT_DECODERS:
        return PLAIN_RESULT_DECODERS[t]
    if t[0] == "named":
        return f"decode{t[1]}"
    for compound, name in p.compound_decoders:
        if compound == t:
            return f"decode{name}"
    raise description.DescriptionError(
        f"the app has no form for {description.type_text(t)} as the result of {o.op.name}")


def returned(o):
    value = f"CallResult<{result_type(o)}>"
    return value if o.op.sync else f"Pending<{value}>"


def signature(o, p, name, of_method=True, qualifier="", prefix="", ending=""):
    """A declaration or a definition's first lines: on one line when it fits
    in 100 characters, else its parameters on lines of their own."""
    head = f"{prefix}{returned(o)} {qualifier}{name}("
    params = parameter_list(o, p, of_method)
    one_line = head + ", ".join(params) + ")" + ending
    if len(one_line) <= 100 or not params:
        return [one_line]
    indent = " " * (len(prefix) - len(prefix.lstrip()) + 4)
    lines = wrapped(params, indent, 100 - len(")" + ending))
    return [head] + lines[:-1] + [lines[-1] + ")" + ending]


def argument_writes(o, p):
    out = []
    for n, t in o.op.args:
        rule = o.rules.get(n, ("",))[0]
        if rule == "absent":
            out.append("out.put_presence(false);")
        elif rule == "empty":
            out.append("out.put_count(0);")
        else:
            out.append(encode_stmt(t, parameter_name(n), p))
    return out


def call_task(o, p):
    writes = argument_writes(o, p)
    fields = [f".id = operation::{lower_camel(o.op.name)}"]
    if writes:
        fields.append(".arguments = [&](WireSerializer& out) {\n" +
                      "\n".join(f"        {w}" for w in writes) + "\n      }")
    fields.append(f".success = {result_decoder(o, p)}")
    if not o.op.no_error:
        fields.append(".failure = decodeApiErrorFailure")
    runner = "callSync" if o.op.sync else "call"
    return [f"  return {runner}(CallTask<{result_type(o)}>{{",
            *[f"      {f}," for f in fields[:-1]], f"      {fields[-1]}}});"]


def ids_header(interface, offered, sources):
    client = sorted((o for o in offered if not o.own), key=lambda o: o.op.id)
    out = [f"// Generated by generate_client.py from {sources}; do not edit.",
           "// The id of every operation of the bridge, and the operations the client offers.",
           "#pragma once", "", "#include <array>", "#include <cstdint>", "#include <string_view>", "",
           "namespace quillet::app {", "", "namespace operation {", ""]
    out += [f"inline constexpr std::int32_t {cpp_name(lower_camel(op.name))} = {op.id};"
            for op in interface.operations]
    out += ["", "}  // namespace operation", "",
            "// An operation the client offers: its id and its function in api::.",
            "struct ClientOperation {", "  std::int32_t id;", "  std::string_view function;", "};",
            "", "// In id order.",
            f"inline constexpr std::array<ClientOperation, {len(client)}> clientOperations = {{{{"]
    out += [f'    {{{o.op.id}, "{o.function}"}},' for o in client]
    out += ["}};", "", "}  // namespace quillet::app", ""]
    return "\n".join(out)


TYPE_HEADERS = [f'#include "bridge/{f}.h"' for f in FILES]
VALUE_INCLUDES = ["#include <QByteArray>", "#include <QList>", "#include <QString>", "",
                  "#include <optional>"]


def bridge_api_header(offered, p, sources):
    client = [o for o in offered if not o.own]
    out = [f"// Generated by generate_client.py from {sources}; do not edit.",
           "// The client's methods, one for each operation it offers: BridgeApi, their",
           "// interface, and BridgeApiImpl, which calls the library. A method writes its",
           "// arguments in the operation's order and reads the value, or the core's",
           "// ApiError, with the generated codec.",
           "#pragma once", "", *TYPE_HEADERS, '#include "bridge/library_client.h"', "",
           *VALUE_INCLUDES, "", "namespace quillet::app {", "",
           "class BridgeApi {", " public:", "  virtual ~BridgeApi() = default;", ""]
    for o in client:
        out += signature(o, p, o.method, prefix="  virtual ", ending=" const = 0;")
    out += ["", " protected:", "  BridgeApi() = default;", "  BridgeApi(const BridgeApi&) = default;",
            "  BridgeApi& operator=(const BridgeApi&) = default;", "};", "",
            "class BridgeApiImpl final : public BridgeApi, public LibraryClient {", " public:",
            "  using LibraryClient::LibraryClient;", ""]
    for o in offered:
        out += signature(o, p, o.method, prefix="  ",
                         ending=" const;" if o.own else " const override;")
    out += ["};", "", "}  // namespace quillet::app", ""]
    return "\n".join(out)


def bridge_api_source(offered, p, sources):
    out = [f"// Generated by generate_client.py from {sources}; do not edit.",
           '#include "bridge/bridge_api.h"', "", '#include "bridge/bridged_wire.h"',
           '#include "bridge/operation_ids.h"', "", "namespace quillet::app {", ""]
    for o in offered:
        out += signature(o, p, o.method, qualifier="BridgeApiImpl::", ending=" const {")
        out += call_task(o, p) + ["}", ""]
    out += ["}  // namespace quillet::app", ""]
    return "\n".join(out)


def api_header(offered, p, sources):
    out = [f"// Generated by generate_client.py from {sources}; do not edit.",
           "// The operations of the core that the UI calls, one function each. A function",
           "// sends its arguments through the BridgeApi that BridgeEntry holds and answers",
           "// once, on the UI thread, with the value, the core's ApiError or another",
           "// CallFailure; before start-up it fails at once (notInitialised), sending",
           "// nothing. The client checks no argument: the core answers for them.",
           "#pragma once", "", *TYPE_HEADERS, '#include "bridge/call_runner.h"',
           '#include "bridge/pending.h"', "", *VALUE_INCLUDES, "",
           "namespace quillet::app::api {", ""]
    for o in offered:
        if o.own:
            continue
        out += signature(o, p, o.function, of_method=False, ending=";")
    out += ["", "}  // namespace quillet::app::api", ""]
    return "\n".join(out)


def wrapped_call(head, args):
    """`head` and its arguments, closed with ");", wrapped at 100 characters."""
    one_line = head + ", ".join(args) + ");"
    if len(one_line) <= 100:
        return [one_line]
    lines = wrapped(args, "      ", 98)
    return [head] + lines[:-1] + [lines[-1] + ");"]


def handed_on(o, target, args):
    """The rest of a body that calls the method of the BridgeApi `target`
    points to, failing at once as before start-up when it points to none."""
    return [f"  if ({target} == nullptr) return failedAtOnce<{result_type(o)}>"
            "(CallFailure::notInitialised());",
            *wrapped_call(f"  return {target}->{o.method}(", args), "}", ""]


def api_source(offered, p, sources):
    out = [f"// Generated by generate_client.py from {sources}; do not edit.",
           '#include "bridge/api.h"', "", '#include "bridge/bridge_entry.h"', "",
           "namespace quillet::app::api {", ""]
    for o in offered:
        if o.own:
            continue
        out += signature(o, p, o.function, of_method=False, ending=" {")
        out += ["  const BridgeApi* client = BridgeEntry::api();",
                *handed_on(o, "client", o.passed())]
    out += ["}  // namespace quillet::app::api", ""]
    return "\n".join(out)


def forwarding_header(offered, p, sources):
    out = [f"// Generated by generate_client.py from {sources}; do not edit.",
           "// A BridgeApi for the UI's tests: it keeps the id of every operation asked of",
           "// it, in order, and hands the call on to another BridgeApi; with none, the",
           "// call fails at once as before start-up. A test installs it with",
           "// BridgeEntry::installApiForTests and overrides the methods whose answers it",
           "// gives itself (an override that calls this class's method is kept as sent).",
           "#pragma once", "", '#include "bridge/bridge_api.h"', "", "#include <cstdint>",
           "#include <vector>", "", "namespace quillet::app {", "",
           "class ForwardingBridgeApi : public BridgeApi {", " public:",
           "  explicit ForwardingBridgeApi(const BridgeApi* next = nullptr) : next_(next) {}", "",
           "  // The ids of the operations asked for, in order (operation_ids.h).",
           "  const std::vector<std::int32_t>& sentIds() const { return sent_; }",
           "  void clearSent() { sent_.clear(); }", ""]
    for o in offered:
        if o.own:
            continue
        out += signature(o, p, o.method, prefix="  ", ending=" const override;")
    out += ["", " private:", "  const BridgeApi* next_;", "  mutable std::vector<std::int32_t> sent_;",
            "};", "", "}  // namespace quillet::app", ""]
    return "\n".join(out)


def forwarding_source(offered, p, sources):
    out = [f"// Generated by generate_client.py from {sources}; do not edit.",
           '#include "bridge/forwarding_bridge_api.h"', "", '#include "bridge/operation_ids.h"', "",
           "namespace quillet::app {", ""]
    for o in offered:
        if o.own:
            continue
        out += signature(o, p, o.method, qualifier="ForwardingBridgeApi::", ending=" const {")
        args = [n for n, _ in o.parameters(of_method=True)]
        out += [f"  sent_.push_back(operation::{lower_camel(o.op.name)});",
                *handed_on(o, "next_", args)]
    out += ["}  // namespace quillet::app", ""]
    return "\n".join(out)


def readers_header(offered, p, sources):
    out = [f"// Generated by generate_client.py from {sources}; do not edit.",
           "// Any bytes read as the client reads them, for the fuzzer: as the reply of each",
           "// operation the client offers, and as a value of each type it decodes.",
           "#pragma once", "", '#include "bridge/call_runner.h"', "", "#include <array>",
           "#include <cstddef>", "#include <cstdint>", "#include <span>", "#include <string_view>",
           "", "namespace quillet::app {", "",
           "struct ReplyReader {", "  std::int32_t id;", "  std::string_view function;",
           "  // How a call ends on this reply, its value dropped.",
           "  CallResult<void> (*read)(std::span<const std::byte> reply);", "};", "",
           "struct ValueReader {", "  std::string_view type;",
           "  // Whether the bytes hold one value, read to their end.",
           "  bool (*read)(std::span<const std::byte> bytes);", "};", "",
           f"extern const std::array<ReplyReader, {len(offered)}> replyReaders;",
           f"extern const std::array<ValueReader, {len(value_readers(p))}> valueReaders;", "",
           "}  // namespace quillet::app", ""]
    return "\n".join(out)


def value_readers(p):
    names = [n for n in p.order if n in p.decoded]
    return [(n, f"decode{n}") for n in names] + [(fn, f"decode{fn}") for _, fn in p.compound_decoders]


def readers_source(offered, p, sources):
    out = [f"// Generated by generate_client.py from {sources}; do not edit.",
           '#include "bridge/reply_readers.h"', "", *TYPE_HEADERS, '#include "bridge/client_codec.h"',
           '#include "bridge/reply_reading.h"', "", "namespace quillet::app {", "namespace {", "",
           "template <auto decode, FailureDecoder<CallFailure> failure>",
           "CallResult<void> readReplyOf(std::span<const std::byte> reply) {",
           "  auto result = readReply(reply, decode, failure);",
           "  if (!result) return std::unexpected(std::move(result.error()));", "  return {};", "}", "",
           "template <auto decode>",
           "bool readValue(std::span<const std::byte> bytes) {",
           "  WireDeserializer in = clientReader(bytes);", "  (void)decode(in);",
           "  return in.end().has_value();", "}", "", "}  // namespace", "",
           f"const std::array<ReplyReader, {len(offered)}> replyReaders = {{{{"]
    for o in sorted(offered, key=lambda o: o.op.id):
        failure = "nullptr" if o.op.no_error else "decodeApiErrorFailure"
        out.append(f'    {{{o.op.id}, "{o.function}", readReplyOf<{result_decoder(o, p)}, {failure}>}},')
    out += ["}};", "",
            f"const std::array<ValueReader, {len(value_readers(p))}> valueReaders = {{{{"]
    out += [f'    {{"{name}", readValue<{fn}>}},' for name, fn in value_readers(p)]
    out += ["}};", "", "}  // namespace quillet::app", ""]
    return "\n".join(out)


OPERATION_FILES = {
    "operation_ids.h": lambda i, o, p, s: ids_header(i, o, s),
    "bridge_api.h": lambda i, o, p, s: bridge_api_header(o, p, s),
    "bridge_api.cpp": lambda i, o, p, s: bridge_api_source(o, p, s),
    "api.h": lambda i, o, p, s: api_header(o, p, s),
    "api.cpp": lambda i, o, p, s: api_source(o, p, s),
    "forwarding_bridge_api.h": lambda i, o, p, s: forwarding_header(o, p, s),
    "forwarding_bridge_api.cpp": lambda i, o, p, s: forwarding_source(o, p, s),
    "reply_readers.h": lambda i, o, p, s: readers_header(o, p, s),
    "reply_readers.cpp": lambda i, o, p, s: readers_source(o, p, s),
}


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


def generate(interface, source_name, offered=None, offered_name=None):
    """The type files; with the client's list, its operations' files too."""
    p = plan(interface, offered)
    files = {}
    for file in FILES:
        files[f"{file}.h"] = header_text(file, p, source_name)
        files[f"{file}.cpp"] = source_text(file, p, source_name)
    if offered is not None:
        sources = f"{source_name} and {offered_name}"
        for name, emit in OPERATION_FILES.items():
            files[name] = emit(interface, offered, p, sources)
    return files


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("description")
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--operations", help="the operations the client offers")
    options = parser.parse_args(argv)
    with open(options.description, encoding="utf-8") as f:
        text = f.read()
    try:
        interface = description.parse(text)
        offered = None
        if options.operations:
            with open(options.operations, encoding="utf-8") as f:
                offered = read_offered(f.read(), interface)
        files = generate(interface, os.path.basename(options.description), offered,
                         options.operations and os.path.basename(options.operations))
    except OfferError as e:
        print(f"{options.operations}: {e}", file=sys.stderr)
        return 1
    except description.DescriptionError as e:
        print(f"{options.description}: {e}", file=sys.stderr)
        return 1
    os.makedirs(options.out_dir, exist_ok=True)
    for name, content in files.items():
        write_if_changed(os.path.join(options.out_dir, name), content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
