// How the generated decoders and encoders of bridged values meet q_wire: the
// lists and enums of the client's side (texts and the plain shapes are the
// client's codec, client_codec.h). q_wire keeps the first failure
// of a read and answers every later read with a zero value, so a decoder reads
// straight through and its caller asks the deserializer once whether all went
// well; a value read after a failure means nothing.
#pragma once

#include "bridge/bridged_value.h"
#include "bridge/client_codec.h"

#include "wire_deserializer.h"
#include "wire_serializer.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <type_traits>

namespace quillet::app {

// A list whose items take at least `minItemSize` bytes each.
template <class ReadItem>
auto readList(quillet::WireDeserializer& in, std::size_t minItemSize, ReadItem&& readItem)
    -> QList<std::invoke_result_t<ReadItem&>> {
  QList<std::invoke_result_t<ReadItem&>> items;
  const std::size_t count = in.read_count(minItemSize);
  items.reserve(static_cast<qsizetype>(count));
  for (std::size_t i = 0; i < count && !in.failed(); ++i) items.append(readItem());
  return items;
}

// An index the enum does not have fails the read; it never becomes a value.
template <BridgedEnum E>
E readEnum(quillet::WireDeserializer& in) {
  return static_cast<E>(in.read_enum(EnumTraits<E>::name, valueCount<E>()));
}

template <BridgedEnum E>
void putEnum(quillet::WireSerializer& out, E value) {
  out.put_enum(indexOf(value));
}

}  // namespace quillet::app
