#pragma once

#include "records/Company.h"
#include "stock/StockStatements.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class ConcurrentQueries;
class FbQuery;
struct LoginState;

// What one database gave a stock check: its query, open on the rows, or the error.
struct CompanyResult {
    Company company;
    FbQuery* query;
    QString error;
    bool empty = true;
    bool failed() const { return !error.isEmpty(); }
};

struct StockResults {
    bool ran = false; // false when refused, or cancelled while running
    QVector<CompanyResult> companies;
    int failures() const;
};

// The stock check without a window, for the window and the command line alike: the
// statements of a search run on the databases of its source at the same time, each on its
// own connection, and the results come back per company. Nothing runs without a login, and
// old stock only for a user with its right.
class StockLookupService : public QObject
{
    Q_OBJECT
public:
    // The stock query of each database; a check opens those its source reads.
    struct Queries {
        FbQuery* a = nullptr;
        FbQuery* b = nullptr;
        FbQuery* c = nullptr;
        FbQuery* oldStock = nullptr;
        FbQuery* of(Company company) const;
    };

    explicit StockLookupService(const Queries& queries, QObject* parent = nullptr);

    static bool allowed(const StockSearch& search, const LoginState& session);

    // `prefetchRows` as FbQuery::OpenOptions takes it: a screenful for a grid, -1 for all.
    StockResults check(const StockSearch& search, const LoginState& session, int prefetchRows);

public slots:
    // Stops a check that runs; its statements fail and it reports nothing.
    void cancel();

private:
    Queries m_queries;
    QPointer<ConcurrentQueries> m_running;
};
