// Objects packed inside object streams (/Type/ObjStm).
#pragma once

#include "types/api_error.h"
#include "documents/pdf/pdf_objects.h"

namespace quillet::pdf {

// Adds the packed objects to the table. Objects written directly in the file
// win over packed ones; an unreadable object stream is passed over.
Result<void> read_object_streams(PdfObjects& objects, ReadBudget& budget);

}  // namespace quillet::pdf
