/*
 * Joins each token with its revealed value, if any, into a row keyed by the token's text, so
 * revealing or hiding a value leaves the key alone and the row is neither removed nor inserted.
 */
#include "core/lists/token_list_model.h"

#include <vector>

namespace quillet::app {

namespace {

QString tokenOf(const ListedToken& row) { return row.token.token(); }

bool same(const ListedToken& a, const ListedToken& b) { return a == b; }

}  // namespace

TokenListModel::TokenListModel(QObject* parent) : KeyedListModel(tokenOf, same, parent) {}

void TokenListModel::setTokens(const QList<TokenRow>& tokens, const QMap<QString, QString>& revealed) {
  std::vector<ListedToken> next;
  next.reserve(static_cast<std::size_t>(tokens.size()));
  for (const TokenRow& token : tokens) {
    const auto value = revealed.constFind(token.token());
    // A token missing from the map gets nullopt, while one mapped to an empty string still counts
    // as having a value.
    next.push_back({token, value == revealed.cend() ? std::nullopt : std::optional<QString>(*value)});
  }
  setRows(std::move(next));
}

QVariant TokenListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return row(index.row()).token.token();
    default:
      return {};
  }
}

}  // namespace quillet::app
