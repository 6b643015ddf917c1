// A bill to read with "sv": an account number and an address to protect,
// and nothing else for the user to answer once those are answered. The
// tests of what may leave and of the ways out read it.
#pragma once

#include <QString>

namespace quillet::app::testing {

inline const QString kIban = QStringLiteral("SE45 5000 0000 0583 9825 7466");
inline const QString kEmail = QStringLiteral("faktura@example.se");
inline const QString kBill =
    QStringLiteral("Betala till IBAN ") + kIban + QStringLiteral(" senast fredag.\nSvara till ") + kEmail + u'\n';

}  // namespace quillet::app::testing
