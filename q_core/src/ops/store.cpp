#include "ops/store.h"

#include "platform/checked_math.h"

#include <algorithm>
#include <utility>

namespace quillet {

Store new_store() {
  Store s;
  s.file_settings.settings = default_file_settings();
  s.run_vault_settings = default_vault_settings();
  return s;
}

Bench* find_bench(Store& store, std::uint32_t number) {
  const auto it = store.open_documents.find(number);
  return it == store.open_documents.end() ? nullptr : &it->second;
}

std::unique_ptr<Alarm> thread_alarm(std::function<void()> ring) {
  return std::make_unique<ThreadAlarm>(std::move(ring));
}

StoreSlot::StoreSlot(std::function<Store()> build, FileSystem& fs, const AlarmMaker& make_alarm)
    : build_(std::move(build)), fs_(fs) {
  // The ring is a step of its own that does nothing but what every step
  // does first: keep what waits.
  alarm_ = make_alarm([this] { run([](Store&) {}); });
}

StoreSlot::~StoreSlot() { alarm_.reset(); }

void StoreSlot::stop_alarm() {
  if (alarm_) alarm_->stop();
}

void StoreSlot::close_alarm() {
  if (alarm_) alarm_->close();
}

StoreSlot::Step::Step(StoreSlot& slot)
    : slot_(slot), unwinding_at_start_(std::uncaught_exceptions()) {
  std::call_once(slot_.built_, [&] {
    slot_.store_.emplace(slot_.build_());
    slot_.store_->keeping_alarm = slot_.alarm_.get();
  });
  lock_ = std::unique_lock(slot_.mutex_);
  // The lock of the directory current now, also when the step moves it.
  writer_ = lock_writer(slot_.fs_, slot_.store_->vault.data_dir());
  slot_.store_->vault.set_write_permit(writer_.permit);
}

StoreSlot::Step::~Step() {
  slot_.store_->vault.set_write_permit(WritePermit{});
  writer_.file.reset();
  if (std::uncaught_exceptions() > unwinding_at_start_) slot_.poisoned_ = true;
}

bool StoreSlot::poisoned() const {
  std::lock_guard guard(mutex_);
  return poisoned_;
}

StoreSlot& process_store() {
  // Never destroyed: a worker may still run a step while the process exits.
  static StoreSlot* const slot = new StoreSlot;
  // Its alarm is closed, though, once the library is unloaded or the process
  // ends: a ring must not run code that is gone, nor a step while the
  // library's objects are taken down.
  static const struct CloseAlarm {
    ~CloseAlarm() { slot->close_alarm(); }
  } close_alarm;
  return *slot;
}

std::uint32_t store_revision(StoreSlot& slot) {
  return slot.run_polled([](Store& s) { return s.revision; });
}

void bump_revision(StoreSlot& slot) {
  slot.run([](Store& s) { s.revision = saturating_add<std::uint32_t>(s.revision, 1); });
}

VaultState vault_state(StoreSlot& slot) {
  return slot.run([](Store& s) { return s.vault.vault_state_of(); });
}

namespace {

// Each closed document back under its number for the length of its retry,
// where the keeping finds it; held out again while its keeping stays due.
void keep_closed_documents(Store& store) {
  std::vector<std::uint32_t> numbers;
  for (const auto& [number, bench] : store.closed_while_due) numbers.push_back(number);
  for (const std::uint32_t number : numbers) {
    // A number given again once the counter stopped: the open one has it.
    if (store.open_documents.contains(number)) continue;
    store.open_documents.insert(store.closed_while_due.extract(number));
    // The user did not see this document close into a conversation of its own.
    const std::optional<std::uint32_t> open = store.open_conversation;
    store.keep_document(store, number);
    store.open_conversation = open;
    auto back = store.open_documents.extract(number);
    if (!back.empty() && back.mapped().keep_failed) store.closed_while_due.insert(std::move(back));
  }
}

}  // namespace

void keep_due(Store& store, bool answers) {
  if (!store.keep_document) return;
  std::vector<std::uint32_t> due;
  if (answers) due = std::exchange(store.keeping_waits, {});
  for (const auto& [number, bench] : store.open_documents)
    if (bench.keep_failed && std::find(due.begin(), due.end(), number) == due.end()) due.push_back(number);
  for (const std::uint32_t number : due)
    if (find_bench(store, number)) store.keep_document(store, number);
  keep_closed_documents(store);
}

bool keeping_failed(const Store& store) {
  return !store.closed_while_due.empty() ||
         std::any_of(store.open_documents.begin(), store.open_documents.end(),
                     [](const auto& open) { return open.second.keep_failed; });
}

bool keeping_due(const Store& store) { return !store.keeping_waits.empty() || keeping_failed(store); }

Result<void> due_keeping_outcome(const Store& store) {
  if (!keeping_due(store)) return {};
  if (store.vault.model() && store.last_error) return fail(*store.last_error);
  return fail(api_error::VaultLocked{});
}

namespace {

// The conversation a document's keeping goes to: the one it went into, else
// the one it stands kept in.
std::optional<std::uint32_t> keeping_aimed_at(const Bench& bench) {
  if (bench.keeping_into) return bench.keeping_into;
  if (bench.kept_at.kind != KeptKind::NotKept) return bench.kept_at.session;
  return std::nullopt;
}

}  // namespace

bool kept_entry_behind(const Store& store, const KeptRef& entry) {
  const auto behind = [&](const auto& numbered) {
    return numbered.second.keep_failed && numbered.second.kept_at == entry;
  };
  return std::any_of(store.open_documents.begin(), store.open_documents.end(), behind) ||
         std::any_of(store.closed_while_due.begin(), store.closed_while_due.end(), behind);
}

void let_go_of_keepings_into(Store& store, std::uint32_t conversation) {
  // A retry would find no conversation and begin a new one for them.
  std::erase_if(store.closed_while_due,
                [&](const auto& held) { return keeping_aimed_at(held.second) == conversation; });
  for (auto& [number, bench] : store.open_documents) {
    if (bench.unfinished_begin == conversation) bench.unfinished_begin.reset();
    if (keeping_aimed_at(bench) != conversation) continue;
    bench.keep_failed = false;
    bench.keeping_into.reset();
  }
  if (!keeping_failed(store)) set_last_error(store, std::nullopt);
}

void set_last_error(Store& store, std::optional<ApiError> outcome) {
  // ApiError compares deeply: texts byte for byte, refusals by variant and
  // every field, as refusal_equals and network_refusal_equals do.
  if (store.last_error == outcome) return;
  store.last_error = std::move(outcome);
  store.revision = saturating_add<std::uint32_t>(store.revision, 1);
}

}  // namespace quillet
