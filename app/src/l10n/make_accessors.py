#!/usr/bin/env python3
"""Turns the keys file of the interface texts into C++: one accessor per key on
AppLocalizations (declarations only, so the header stays cheap to include) and
the table of what each key declares, which the catalogue and its checker read.

    make_accessors.py KEYS HEADER_TEMPLATE OUT_HEADER OUT_SOURCE

Refuses a keys file it cannot read exactly; the build stops there.
"""
import keyword
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))
from generated_source import CPP_RESERVED, write_if_changed  # noqa: E402

ARG_TYPES = {"text": ("t", "const QString&"), "int": ("i", "quint64"), "count": ("c", "quint32")}
FORMS = ["one", "two", "few", "other"]
LANGUAGES = ["ar", "de", "en", "es", "fr", "sv"]
IDENT = re.compile(r"[a-z][A-Za-z0-9]*\Z")
CPP_WORDS = set(keyword.kwlist) | CPP_RESERVED


class KeysError(Exception):
    pass


def fail(line_no, message):
    raise KeysError(f"keys file, line {line_no}: {message}")


def parse_key_line(line_no, fields, area_index):
    name = fields[0]
    if not IDENT.match(name) or name in CPP_WORDS:
        fail(line_no, f"{name!r} is not a lower camel case key")
    key = {"name": name, "area": area_index, "args": [], "unplaced": [], "twice": [],
           "left_out": [], "reorder": [], "twin": "", "promise": False, "address": False,
           "line": line_no}
    for field in fields[1:]:
        if ":" in field:
            arg, _, typ = field.partition(":")
            if typ not in ARG_TYPES:
                fail(line_no, f"argument type {typ!r} is none of {', '.join(ARG_TYPES)}")
            if not IDENT.match(arg) or arg in CPP_WORDS:
                fail(line_no, f"argument name {arg!r} is not a plain identifier")
            if any(a == arg for a, _ in key["args"]):
                fail(line_no, f"argument {arg!r} twice")
            key["args"].append((arg, typ))
        elif field in ("promise", "address"):
            key[field] = True
        elif "=" in field:
            flag, _, value = field.partition("=")
            values = value.split(",")
            if flag in ("unplaced", "twice"):
                key[flag] += values
            elif flag == "count-left-out":
                for form in values:
                    if form not in ("one", "two"):
                        fail(line_no, "only the one and two forms may leave the count out")
                key["left_out"] += values
            elif flag == "reorder":
                for language in values:
                    if language not in LANGUAGES:
                        fail(line_no, f"no language {language!r}")
                key["reorder"] += values
            elif flag == "twin":
                key["twin"] = value
            else:
                fail(line_no, f"unknown flag {flag!r}")
        else:
            fail(line_no, f"cannot read {field!r}")
    names = [a for a, _ in key["args"]]
    for flag in ("unplaced", "twice"):
        for arg in key[flag]:
            if arg not in names:
                fail(line_no, f"{flag} names no argument of {name}")
    counts = [a for a, t in key["args"] if t == "count"]
    if len(counts) > 1:
        fail(line_no, f"{name} has more than one count")
    if key["left_out"] and not counts:
        fail(line_no, f"{name} has no count to leave out")
    if key["twin"] and key["args"]:
        fail(line_no, f"{name} repeats another key's text and so takes no arguments")
    if len(key["args"]) > 8:
        fail(line_no, f"{name} has more arguments than the table holds")
    return key


def parse_keys(text):
    areas, keys = [], []
    for line_no, line in enumerate(text.split("\n"), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split()
        if fields[0] == "area":
            if len(fields) not in (2, 3) or (len(fields) == 3 and fields[2] != "ordered"):
                fail(line_no, "an area line is: area NAME [ordered]")
            if not IDENT.match(fields[1]) or any(a["name"] == fields[1] for a in areas):
                fail(line_no, f"area {fields[1]!r} is no new plain name")
            areas.append({"name": fields[1], "ordered": len(fields) == 3})
            continue
        if not areas:
            fail(line_no, "a key before the first area")
        keys.append(parse_key_line(line_no, fields, len(areas) - 1))
    seen = {}
    for key in keys:
        folded = key["name"].lower()
        if folded in seen:
            fail(key["line"], f"{key['name']} clashes with {seen[folded]} (case ignored)")
        seen[folded] = key["name"]
    all_names = {k["name"] for k in keys}
    by_name = {k["name"]: k for k in keys}
    for key in keys:
        if key["twin"]:
            twin = by_name.get(key["twin"])
            if twin is None or twin["args"] or twin["twin"]:
                fail(key["line"], f"twin {key['twin']!r} is no key without arguments")
        for arg, _ in key["args"]:
            # An argument named like an accessor would hide it inside the accessor's body.
            if arg in all_names:
                fail(key["line"], f"argument {arg!r} of {key['name']} is also a key")
    return areas, keys


def bits(values, order):
    mask = 0
    for v in values:
        mask |= 1 << order.index(v)
    return mask


def accessor_signature(key, qualified):
    params = ", ".join(f"{ARG_TYPES[t][1]} {a}" for a, t in key["args"])
    scope = "AppLocalizations::" if qualified else ""
    return f"QString {scope}{key['name']}({params}) const"


def header_text(template, areas, keys):
    lines = []
    for index, area in enumerate(areas):
        lines.append(f"  // {area['name']}")
        lines += [f"  {accessor_signature(k, False)};" for k in keys if k["area"] == index]
    if "@ACCESSORS@" not in template:
        raise KeysError("the header template has no @ACCESSORS@ line")
    return template.replace("  @ACCESSORS@", "\n".join(lines))


def source_text(areas, keys):
    out = [
        "// Generated from the keys file of the interface texts; edit that file instead.",
        '#include "app_localizations.h"',
        '#include "message_argument.h"',
        '#include "message_keys.h"',
        "",
        "#include <array>",
        "",
        "namespace quillet::l10n {",
        "namespace {",
        "",
        "constexpr std::array<MessageArea, %d> areas{{" % len(areas),
    ]
    out += [f'    {{"{a["name"]}", {"true" if a["ordered"] else "false"}}},' for a in areas]
    out += ["}};", "", "constexpr std::array<MessageKey, %d> keys{{" % len(keys)]
    for k in keys:
        names = [a for a, _ in k["args"]]
        kinds = "".join(ARG_TYPES[t][0] for _, t in k["args"])
        out.append(
            f'    {{"{k["name"]}", {k["area"]}, "{kinds}", {bits(k["unplaced"], names)}, '
            f'{bits(k["twice"], names)}, {bits(k["left_out"], FORMS)}, '
            f'"{",".join(k["reorder"])}", "{k["twin"]}", '
            f'{"true" if k["promise"] else "false"}, {"true" if k["address"] else "false"}}},')
    order = sorted(range(len(keys)), key=lambda i: keys[i]["name"])
    out += ["}};", "", "// Key indices in the byte order of their names, for lookup by name.",
            "constexpr std::array<std::uint16_t, %d> byName{{" % len(keys)]
    out += [f"    {', '.join(str(i) for i in order[n:n + 16])}," for n in range(0, len(order), 16)]
    out += [
        "}};",
        "",
        "}  // namespace",
        "",
        "std::span<const MessageArea> messageAreas() { return areas; }",
        "std::span<const MessageKey> messageKeys() { return keys; }",
        "std::span<const std::uint16_t> messageKeysByName() { return byName; }",
        "",
        "}  // namespace quillet::l10n",
        "",
        "namespace quillet {",
        "",
        "using l10n::MessageArgument;",
        "",
    ]
    for index, k in enumerate(keys):
        if not k["args"]:
            body = f"return message({index});"
        else:
            args = ", ".join(f"MessageArgument({a})" for a, _ in k["args"])
            body = f"return message({index}, {{{args}}});"
        out.append(f"{accessor_signature(k, True)} {{ {body} }}")
    out += ["", "}  // namespace quillet", ""]
    return "\n".join(out)


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    keys_path, template_path, header_path, source_path = argv[1:]
    try:
        with open(keys_path, encoding="utf-8") as f:
            areas, keys = parse_keys(f.read())
        with open(template_path, encoding="utf-8") as f:
            template = f.read()
        write_if_changed(header_path, header_text(template, areas, keys))
        write_if_changed(source_path, source_text(areas, keys))
    except (KeysError, UnicodeDecodeError) as e:
        sys.stderr.write(f"{e}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
