// The core's one state record and the locks every operation runs under.
//
// Lock order, always: the store lock, then writing.lock of the data directory
// current when the step began, then (inside scans) the name-library cache
// lock. Nothing takes the store lock while holding either of the others, and
// the store lock is not reentrant: code inside a step works on the Store it
// was given and never calls store_revision or bump_revision.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/writing_lock.h"
#include "platform/alarm.h"
#include "platform/file_system.h"
#include "vault/session_record.h"
#include "vault/settings_file.h"
#include "vault/vault.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct Store {
  // settings.qcfg as last read or saved, and the folder it was read from
  SettingsPlace file_settings;
  // the vault settings that hold while no vault is unlocked
  VaultSettings run_vault_settings;
  // stored conversations whose chat was renewed on their first entry in this run
  std::vector<std::uint32_t> checked_conversations;
  // the data directory, vault.qv, its key and its unlocked contents
  Vault vault;
  std::optional<std::uint32_t> open_conversation;
  // the open conversation when the vault was locked; re-entered after unlock
  std::optional<std::uint32_t> conversation_to_resume;
  // outcome of the last attempt to keep a document in its conversation; it
  // stays while any document's failed keeping is due, open or closed since
  std::optional<ApiError> last_error;
  // every open document by its number (the bridge's session id)
  std::map<std::uint32_t, Bench> open_documents;
  // Documents closed while their keeping was due, without their reveals,
  // payloads and answers: no operation reaches them by their number, and a
  // later step keeps them as it keeps an open one, then lets them go.
  std::map<std::uint32_t, Bench> closed_while_due;
  // provider entries of this run only, never written to the vault
  std::map<std::string, ProviderEntry> run_providers;
  // each session file's bytes as this process last read or wrote them, or
  // nullopt when it last found none: a write is refused when the file is no
  // longer that, since another instance changed it in between
  std::map<std::uint32_t, std::optional<std::vector<std::byte>>> session_cache;
  // the record a session file was last written with, beside the bytes it
  // was written as: while the file is still those bytes, loading it takes
  // this instead of opening and decoding the file again (a run of answers
  // keeps its document once per answer)
  struct WrittenSession {
    std::vector<std::byte> sealed;
    SessionRecord record;
  };
  std::map<std::uint32_t, WrittenSession> written_sessions;
  // Open documents changed by an answer and not kept since, and how they are
  // kept: the next step of any other operation keeps them first (see
  // StoreSlot::run), so nothing reads a kept entry behind its document; the
  // alarm rings such a step of its own when no call comes. Documents whose
  // keeping failed (Bench::keep_failed), open or closed since, are kept
  // first the same way, also by an answer's step, but set no alarm: a full
  // disk is not tried in a loop.
  std::vector<std::uint32_t> keeping_waits;
  bool (*keep_document)(Store&, std::uint32_t) = nullptr;
  Alarm* keeping_alarm = nullptr;
  std::uint32_t next_document_number = 1;
  // change counter of everything snapshots show; starts at 1, saturates
  std::uint32_t revision = 1;
};

// Reads no file and touches no directory.
Store new_store();

// The open document with that number; null when there is none.
Bench* find_bench(Store& store, std::uint32_t number);
// What an operation answers for a document number that is not open.
inline ApiError invalid_session() { return api_error::InvalidSession{}; }

// Inside a locked step: keeps the open documents whose keeping an answer
// left waiting (when `answers` says so), then tries again every keeping that
// failed, of open documents and of those closed since. Such a retry keeps a
// closed document without changing which conversation is open.
void keep_due(Store& store, bool answers);
// Whether a document's keeping failed and is still due, open or closed since.
bool keeping_failed(const Store& store);
// Whether a keeping is still due: an answer's, waiting for its gap, or one
// that failed.
bool keeping_due(const Store& store);
// What a step that kept what is due first says of it: nothing when nothing
// is due any more; vaultLocked while no unlocked vault can take what is;
// otherwise the failure of its last try, the store's last error.
Result<void> due_keeping_outcome(const Store& store);
// Whether a document whose keeping failed, open or closed since, stands kept
// as that entry: what the entry holds on disk is behind it.
bool kept_entry_behind(const Store& store, const KeptRef& entry);
// What is due into a conversation the user deleted goes with it: documents
// closed while due into it are let go, an open one is due no more (its next
// change is kept as any document of a deleted conversation is), and the
// last error goes once nothing else is due. Inside a locked step.
void let_go_of_keepings_into(Store& store, std::uint32_t conversation);

// Makes a slot's alarm, given what its ring does.
using AlarmMaker = std::function<std::unique_ptr<Alarm>(std::function<void()> ring)>;
// A ThreadAlarm: what the process's store rings with.
std::unique_ptr<Alarm> thread_alarm(std::function<void()> ring);

// The lazily built store behind its lock. The process has one
// (process_store()); tests make their own.
class StoreSlot {
public:
  explicit StoreSlot(std::function<Store()> build = new_store, FileSystem& fs = system_files(),
                     const AlarmMaker& make_alarm = thread_alarm);
  StoreSlot(const StoreSlot&) = delete;
  StoreSlot& operator=(const StoreSlot&) = delete;
  // The alarm stops before the store goes: a ring under way ends first.
  ~StoreSlot();

  // Runs one locked step: builds the store on the very first call (other
  // callers wait for it), takes the store lock and then writing.lock, runs
  // the body and releases both, also when the body throws. The body may write
  // the core's files only while writing.lock is held: the vault's write
  // permit says so, and goes back to "none" when the step ends.
  //
  // Before the body, what is due is kept: answers waiting for their gap and
  // keepings that failed.
  template <class Body>
  decltype(auto) run(Body&& body) {
    Step step(*this);
    keep_due(step.store(), true);
    return std::forward<Body>(body)(step.store());
  }
  // The same leaving the answers' keeping waiting: for an answer, which may
  // leave its own keeping waiting too. Keepings that failed are tried first,
  // so that an answer is never all a run of them puts on disk.
  template <class Body>
  decltype(auto) run_answering(Body&& body) {
    Step step(*this);
    keep_due(step.store(), false);
    return std::forward<Body>(body)(step.store());
  }
  // Keeping nothing first: for the reads the window polls while a value is
  // revealed, which would otherwise write a whole session file again at each
  // poll while a disk stays full. They read no kept entry; the alarm keeps
  // an answer's wait meanwhile.
  template <class Body>
  decltype(auto) run_polled(Body&& body) {
    Step step(*this);
    return std::forward<Body>(body)(step.store());
  }

  // Set when a failure unwound out of a step; it is never consulted, so later
  // steps go on with the store as the failed one left it.
  bool poisoned() const;

  // Lets go of the alarm's ring to come and waits for one under way; for the
  // end of the last runtime. Never from inside a step: a ring under way may
  // be waiting for the store lock.
  void stop_alarm();
  // The same for good: later answers leave their keeping to the next call.
  void close_alarm();

private:
  class Step {
  public:
    explicit Step(StoreSlot& slot);
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    ~Step();
    Store& store() { return *slot_.store_; }

  private:
    StoreSlot& slot_;
    std::unique_lock<std::mutex> lock_;
    WriterLock writer_;
    int unwinding_at_start_;
  };

  std::function<Store()> build_;
  FileSystem& fs_;
  std::once_flag built_;
  mutable std::mutex mutex_;
  std::optional<Store> store_;
  bool poisoned_ = false;
  // Last, so that it is destroyed, and its ring ended, first.
  std::unique_ptr<Alarm> alarm_;
};

// The one store of the process, built on first use and never dropped.
StoreSlot& process_store();

// Each runs as a locked step of its own.
std::uint32_t store_revision(StoreSlot& slot = process_store());
void bump_revision(StoreSlot& slot = process_store());
// Absent, locked or unlocked; locks an idle vault first. Never fails.
VaultState vault_state(StoreSlot& slot = process_store());

// Records the outcome of keeping an open document in its conversation, and
// raises the revision when it differs from the one recorded before (another
// variant, other fields, or absent against present). Inside a locked step.
void set_last_error(Store& store, std::optional<ApiError> outcome);

}  // namespace quillet
