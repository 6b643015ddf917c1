// The tokens of the open document as the tokens panel lists them, each with
// the value shown for it while it is revealed. A long document stands
// behind tens of thousands of tokens; a new snapshot or a reveal changes
// only the rows it changed.
#pragma once

#include "bridge/bridged_records.h"
#include "core/lists/keyed_list_model.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace quillet::app {

struct ListedToken {
  TokenRow token;
  // While it is revealed.
  std::optional<QString> value;
  bool operator==(const ListedToken&) const = default;
};

class TokenListModel : public KeyedListModel<ListedToken, QString> {
  Q_OBJECT

 public:
  explicit TokenListModel(QObject* parent = nullptr);

  // The tokens in the snapshot's order; `revealed`: token → value.
  void setTokens(const QList<TokenRow>& tokens, const QMap<QString, QString>& revealed);

  // The token's text as Qt::DisplayRole and Qt::AccessibleTextRole.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

}  // namespace quillet::app
