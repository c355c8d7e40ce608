#pragma once

#include "records/LoginState.h"

#include <QString>
#include <QStringList>
#include <optional>

// The entries of the sales window's list and how many of them, at the top, are sales teams.
struct SalesList {
    QStringList entries;
    int teamCount = 0;
};

// A user who may see every salesman.
bool seesAllSalesmen(const SalesScope& scope);

// Every team, "All Sales", then every team member's name in the order read.
SalesList fullSalesList(const QStringList& teams, const QStringList& members);

// The user's own first entry followed by the members of the user's teams; without such a
// team the five names of the scope themselves. No team entries: the window keeps whatever
// team count it had.
SalesList restrictedSalesList(const SalesScope& scope, const QStringList& teamMembers);

// Why a user who may not see every salesman gets no check or report for the box text:
// nothing chosen, a name outside the list loaded for that user, or no list loaded at all
// (nullopt). Empty text when the name is one the user may see; "All Sales" never is.
QString scopeRefusal(const QString& text, const std::optional<QStringList>& entries);
