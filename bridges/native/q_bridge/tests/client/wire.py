"""The byte codec of the client: little-endian, no padding, no type markers.

Every wire type is a small object with `read(reader)`, `write(writer, value)`
and `sample()` (a non-trivial value, for round trips). Values on this side:
ints, bools, str, bytes, lists, None for an absent optional, the value's name
(a str) for an enum, and a `Value` for a record or for a sealed type (then its
`variant` attribute names the variant).
"""

import struct


class WireError(Exception):
    """A message or reply that this client cannot read or write."""


class Value:
    """A decoded record or sealed variant: its fields as attributes."""

    def __init__(self, **fields):
        self.__dict__.update(fields)

    def __eq__(self, other):
        return isinstance(other, Value) and self.__dict__ == other.__dict__

    def __repr__(self):
        inner = ", ".join(f"{k}={v!r}" for k, v in self.__dict__.items())
        return f"Value({inner})"


class Writer:
    def __init__(self):
        self.data = bytearray()

    def pack(self, fmt, value):
        try:
            self.data += struct.pack("<" + fmt, value)
        except struct.error as e:
            raise WireError(f"cannot write {value!r} as {fmt}: {e}") from None

    def raw(self, data):
        self.data += data


class Reader:
    def __init__(self, data):
        self.data = bytes(data)
        self.pos = 0

    def take(self, n):
        if n > len(self.data) - self.pos:
            raise WireError(f"the data ended at byte {len(self.data)}: {n} more bytes needed "
                            f"at byte {self.pos}")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def unpack(self, fmt):
        size = struct.calcsize("<" + fmt)
        return struct.unpack("<" + fmt, self.take(size))[0]

    def count(self):
        n = self.unpack("i")
        if n < 0:
            raise WireError(f"negative count {n} at byte {self.pos - 4}")
        return n

    def left(self):
        return len(self.data) - self.pos


class Fixed:
    def __init__(self, name, fmt, sample):
        self.name, self.fmt, self._sample = name, fmt, sample

    def read(self, r):
        return r.unpack(self.fmt)

    def write(self, w, value):
        w.pack(self.fmt, value)

    def sample(self):
        return self._sample


class BoolType:
    name = "bool"

    def read(self, r):
        return r.unpack("B") != 0

    def write(self, w, value):
        w.pack("B", 1 if value else 0)

    def sample(self):
        return True


class StringType:
    name = "String"

    def read(self, r):
        raw = r.take(r.count())
        try:
            return raw.decode("utf-8", errors="strict")
        except UnicodeDecodeError as e:
            raise WireError(f"a String is not UTF-8 (valid up to byte {e.start})") from None

    def write(self, w, value):
        raw = value.encode("utf-8")
        w.pack("i", len(raw))
        w.raw(raw)

    def sample(self):
        return "Zoë «Ström» 名"


class BytesType:
    name = "bytes"

    def read(self, r):
        return r.take(r.count())

    def write(self, w, value):
        w.pack("i", len(value))
        w.raw(bytes(value))

    def sample(self):
        return b"\x00\xffQ"


class UnitType:
    name = "unit"

    def read(self, r):
        return None

    def write(self, w, value):
        pass

    def sample(self):
        return None


U32 = Fixed("u32", "I", 4000000000)
I32 = Fixed("i32", "i", -7)
U64 = Fixed("u64", "Q", 1765000000123)
Bool = BoolType()
String = StringType()
Bytes = BytesType()
Unit = UnitType()


class List:
    def __init__(self, item):
        self.item = item
        self.name = f"list of {item.name}"

    def read(self, r):
        # A count never reserves more than the bytes left can hold.
        return [self.item.read(r) for _ in range(r.count())]

    def write(self, w, value):
        w.pack("i", len(value))
        for item in value:
            self.item.write(w, item)

    def sample(self):
        return [self.item.sample(), self.item.sample()]


class Optional:
    def __init__(self, item):
        self.item = item
        self.name = f"optional {item.name}"

    def read(self, r):
        return self.item.read(r) if r.unpack("B") != 0 else None

    def write(self, w, value):
        if value is None:
            w.pack("B", 0)
        else:
            w.pack("B", 1)
            self.item.write(w, value)

    def sample(self):
        return self.item.sample()


class Enum:
    def __init__(self, name, values):
        self.name, self.values = name, values.split()

    def read(self, r):
        index = r.unpack("i")
        if not 0 <= index < len(self.values):
            raise WireError(f"{self.name} has no value {index}")
        return self.values[index]

    def write(self, w, value):
        if value not in self.values:
            raise WireError(f"{self.name} has no value {value!r}")
        w.pack("i", self.values.index(value))

    def sample(self):
        return self.values[-1]


def _read_fields(r, fields):
    return {name: kind.read(r) for name, kind in fields}


def _write_fields(w, fields, value, owner):
    for name, kind in fields:
        if not hasattr(value, name):
            raise WireError(f"{owner} lacks the field {name}")
        kind.write(w, getattr(value, name))


class Record:
    def __init__(self, name, fields):
        self.name, self.fields = name, fields

    def read(self, r):
        return Value(**_read_fields(r, self.fields))

    def write(self, w, value):
        _write_fields(w, self.fields, value, self.name)

    def sample(self):
        return Value(**{name: kind.sample() for name, kind in self.fields})


class Single:
    """A record of one field, which is on the wire exactly that field."""

    def __init__(self, name, field):
        self.name, self.field = name, field

    def read(self, r):
        return self.field.read(r)

    def write(self, w, value):
        self.field.write(w, value)

    def sample(self):
        return self.field.sample()


class Sealed:
    """Variants in tag order, each a (name, fields) pair."""

    def __init__(self, name, variants):
        self.name, self.variants = name, variants

    def read(self, r):
        tag = r.unpack("i")
        if not 0 <= tag < len(self.variants):
            raise WireError(f"{self.name} has no variant {tag}")
        variant, fields = self.variants[tag]
        return Value(variant=variant, **_read_fields(r, fields))

    def write(self, w, value):
        names = [v for v, _ in self.variants]
        if getattr(value, "variant", None) not in names:
            raise WireError(f"{self.name} has no variant {getattr(value, 'variant', None)!r}")
        tag = names.index(value.variant)
        w.pack("i", tag)
        _write_fields(w, self.variants[tag][1], value, f"{self.name}.{value.variant}")

    def samples(self):
        """One value of every variant."""
        return [Value(variant=variant, **{name: kind.sample() for name, kind in fields})
                for variant, fields in self.variants]

    def sample(self):
        # The variant with the most fields shows the most.
        return max(self.samples(), key=lambda v: len(v.__dict__))


def variant(name, /, **fields):
    return Value(variant=name, **fields)


def encode(kinds_and_values):
    """The bytes of an argument list: [(type, value), ...] in wire order."""
    w = Writer()
    for kind, value in kinds_and_values:
        kind.write(w, value)
    return bytes(w.data)


def decode_exactly(kind, data, what):
    """Reads one value that must take every byte; failures name `what`."""
    r = Reader(data)
    try:
        value = kind.read(r)
    except WireError as e:
        raise WireError(f"{what}: {e}") from None
    if r.left():
        raise WireError(f"{what}: {r.left()} bytes left over after the {kind.name}")
    return value
