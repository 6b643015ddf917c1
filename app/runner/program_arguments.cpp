#include "program_arguments.h"

#include <QStringDecoder>

namespace quillet::app::runner {

QStringList programArguments(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    // A leading U+FEFF is part of the argument, not a mark to drop.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString argument = utf8(QByteArrayView(argv[i]));
    arguments << (utf8.hasError() ? QString() : argument);
  }
  return arguments;
}

}  // namespace quillet::app::runner
