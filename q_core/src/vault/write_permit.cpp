/*
 * Builds a permit that carries either a data directory or the reason none is held, and checks
 * write targets against it by path text alone. The check first refuses when no directory is held,
 * then when the target lies outside the held one.
 */
#include "vault/write_permit.h"

#include "vault/data_dir.h"

namespace quillet {
namespace {

bool lies_in(const std::filesystem::path& dir, const std::filesystem::path& target) {
  const auto inside = target.lexically_normal().lexically_relative(dir.lexically_normal());
  // With dir /d, the target /d/a gives "a" and passes, while /d itself gives "." and /e/a gives
  // "../e/a". The empty test comes first because an empty path has no first component to read.
  return !inside.empty() && *inside.begin() != ".." && *inside.begin() != ".";
}

}  // namespace

WritePermit WritePermit::granted(std::filesystem::path data_dir) {
  WritePermit permit;
  permit.dir_ = std::move(data_dir);
  return permit;
}

WritePermit WritePermit::refused(std::string why) {
  WritePermit permit;
  permit.why_ = std::move(why);
  return permit;
}

Result<void> WritePermit::check(const std::filesystem::path& target,
                                std::string_view label) const {
  constexpr std::string_view kNotTaken =
      "nothing was written, because writing.lock, which keeps other instances from writing at "
      "the same time, could not be taken: ";
  if (!dir_) return fail(storage_refused(storage_reason(label, kNotTaken, why_)));
  // An operation that moved the data directory holds the lock of the old one.
  if (!lies_in(*dir_, target))
    return fail(storage_refused(
        storage_reason(label, kNotTaken, "the operation holds that of another data directory")));
  return {};
}

}  // namespace quillet
