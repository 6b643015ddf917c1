// Documents the core refuses to read, made as a user would come by them.
#pragma once

#include <QByteArray>

namespace quillet::app::testing {

// A PDF whose one page is a scanned picture: no text in it to read.
QByteArray anImageOnlyPdf();

}  // namespace quillet::app::testing
