// Where a WireSerializer's bytes go when it is not writing into a buffer of
// its own. The app writes a call's arguments twice: first into a counter, to
// learn their size before it asks the library for a buffer, then straight
// into that buffer, which never has to grow; so a passphrase or a document is
// copied once and never left behind in memory that was moved away from.
#pragma once

#include <cstddef>
#include <span>

namespace quillet {

class WireOutput {
public:
  virtual ~WireOutput() = default;
  // The next `size` bytes of the output, for the caller to fill; null when
  // the output only counts, or cannot take them.
  virtual std::byte* extend(std::size_t size) = 0;
};

// Counts the bytes written and keeps none.
class WireCounter final : public WireOutput {
public:
  std::byte* extend(std::size_t size) override;
  std::size_t size() const { return size_; }

private:
  std::size_t size_ = 0;
};

// Writes into a buffer of fixed length that it does not own. Bytes that
// would run past its end are not written: from then on the output is
// overflowed and takes nothing more.
class WireFixedOutput final : public WireOutput {
public:
  explicit WireFixedOutput(std::span<std::byte> buffer) : buffer_(buffer) {}

  std::byte* extend(std::size_t size) override;
  std::size_t written() const { return written_; }
  bool overflowed() const { return overflowed_; }

private:
  std::span<std::byte> buffer_;
  std::size_t written_ = 0;
  bool overflowed_ = false;
};

}  // namespace quillet
