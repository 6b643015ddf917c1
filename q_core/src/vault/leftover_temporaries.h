// The temporary files that writes cut short by a crash left in the data
// directory: vault.qv.new, settings.qcfg.new and sessions/N.qs.new. A write
// clears its own before it begins, but a file that is not written again (a
// conversation never reopened) would keep its temporary for good.
#pragma once

#include "platform/file_system.h"
#include "vault/write_permit.h"

#include <filesystem>

namespace quillet {

// Removes every such temporary that is a plain file. A link, a folder or
// anything else at such a name is left alone, and so is every other name.
// Only with the permit: the holder of writing.lock knows that no write of
// another instance is under way. What cannot be removed is passed over;
// nothing depends on it, and the next write of that file clears it.
void remove_leftover_temporaries(FileSystem& fs, const WritePermit& permit,
                                 const std::filesystem::path& data_dir);

}  // namespace quillet
