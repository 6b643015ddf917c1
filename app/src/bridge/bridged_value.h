// What every bridged enum, sealed type and record has in common, written once
// so that the code generated from the interface description stays
// declarations and field lists: an enum's names and checked index, a sealed
// value as the one variant it holds, a record's shared list, and the text form
// and hash of a field of any shape.
#pragma once

#include <QHashFunctions>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace quillet::app {

// The generated code specialises this for every bridged enum: `name` (the
// enum's name) and `values` (its values' names in index order).
template <class E>
struct EnumTraits;

template <class E>
concept BridgedEnum = std::is_enum_v<E> && requires {
  { EnumTraits<E>::name } -> std::convertible_to<std::string_view>;
  { EnumTraits<E>::values.size() } -> std::convertible_to<std::size_t>;
};

template <BridgedEnum E>
constexpr qint32 valueCount() {
  return static_cast<qint32>(EnumTraits<E>::values.size());
}

template <BridgedEnum E>
constexpr qint32 indexOf(E value) {
  return static_cast<qint32>(value);
}

// The value at `index`; nothing for an index the enum does not have.
template <BridgedEnum E>
constexpr std::optional<E> fromIndex(qint32 index) {
  if (index < 0 || index >= valueCount<E>()) return std::nullopt;
  return static_cast<E>(index);
}

// A sealed value: exactly one of its variants, each a type of its own, with
// the variant's position as its tag. Values of different sealed types never
// compare, even where two variants share a name.
template <class... Variants>
class SealedValue {
 public:
  using Variant = std::variant<Variants...>;

  template <class V>
    requires(std::is_same_v<std::remove_cvref_t<V>, Variants> || ...)
  SealedValue(V&& value) : value_(std::forward<V>(value)) {}

  qint32 tag() const { return static_cast<qint32>(value_.index()); }
  const Variant& variant() const { return value_; }

  template <class V>
  bool is() const {
    return std::holds_alternative<V>(value_);
  }
  // The variant, or null when the value holds another.
  template <class V>
  const V* as() const {
    return std::get_if<V>(&value_);
  }

  QString toString() const {
    return std::visit([](const auto& v) { return v.toString(); }, value_);
  }

  bool operator==(const SealedValue&) const = default;

 private:
  Variant value_;
};

template <class... Variants>
size_t qHash(const SealedValue<Variants...>& value, size_t seed = 0) noexcept {
  return std::visit([seed](const auto& v) { return qHash(v, seed); }, value.variant());
}

// A record's list: made once, when the record is read or built, and never
// changed. Copies of the record share it, and the record's equality asks
// whether two records share it, not whether two lists hold the same items:
// a screen tells a snapshot it has already shown from one read again without
// walking thousands of rows, and two reads of the same bytes are two lists.
template <class T>
class SharedList {
 public:
  explicit SharedList(QList<T> items) : items_(std::make_shared<const QList<T>>(std::move(items))) {}

  const QList<T>& items() const { return *items_; }

  bool operator==(const SharedList& other) const { return items_ == other.items_; }
  friend size_t qHash(const SharedList& list, size_t seed = 0) noexcept {
    return ::qHash(static_cast<const void*>(list.items_.get()), seed);
  }

 private:
  std::shared_ptr<const QList<T>> items_;
};

// The mix Qt's own hash combiner uses; order matters, so [a, b] and [b, a]
// hash apart.
constexpr size_t hashCombine(size_t seed, size_t hash) noexcept {
  return seed ^ (hash + 0x9e3779b9 + (seed << 6) + (seed >> 2));
}

// The text of a field inside a value's text form: numbers in decimal, a text
// as it stands, an absent value as "null", a list as its items in brackets.
inline QString textOf(quint32 value) { return QString::number(value); }
inline QString textOf(qint32 value) { return QString::number(value); }
inline QString textOf(std::uint64_t value) { return QString::number(value); }
inline QString textOf(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString textOf(const QString& value) { return value; }

template <BridgedEnum E>
QString textOf(E value);
template <class T>
  requires requires(const T& v) {
    { v.toString() } -> std::convertible_to<QString>;
  }
QString textOf(const T& value);
template <class T>
QString textOf(const std::optional<T>& value);
template <class T>
QString textOf(const QList<T>& items);

template <BridgedEnum E>
QString textOf(E value) {
  const std::string_view name = EnumTraits<E>::name;
  const std::string_view valueName = EnumTraits<E>::values[static_cast<std::size_t>(indexOf(value))];
  return QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())) + u'.' +
         QLatin1StringView(valueName.data(), static_cast<qsizetype>(valueName.size()));
}

template <class T>
  requires requires(const T& v) {
    { v.toString() } -> std::convertible_to<QString>;
  }
QString textOf(const T& value) {
  return value.toString();
}

template <class T>
QString textOf(const std::optional<T>& value) {
  return value ? textOf(*value) : QStringLiteral("null");
}

template <class T>
QString textOf(const QList<T>& items) {
  QString text(u'[');
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i > 0) text += u", ";
    text += textOf(items[i]);
  }
  return text + u']';
}

// The hash of a field, consistent with its equality: an absent value hashes
// apart from every present one, a list by its items in order.
template <class T>
size_t hashOf(const T& value) noexcept;
template <class T>
size_t hashOf(const std::optional<T>& value) noexcept;
template <class T>
size_t hashOf(const QList<T>& items) noexcept;

template <class T>
size_t hashOf(const T& value) noexcept {
  using ::qHash;
  return qHash(value);
}

template <class T>
size_t hashOf(const std::optional<T>& value) noexcept {
  return value ? hashCombine(1, hashOf(*value)) : 0;
}

template <class T>
size_t hashOf(const QList<T>& items) noexcept {
  size_t hash = static_cast<size_t>(items.size());
  for (const T& item : items) hash = hashCombine(hash, hashOf(item));
  return hash;
}

}  // namespace quillet::app
