/*
 * Runs one stock lookup without a window and returns it as a table of titles and rows. run()
 * attaches the control database, either through connectControl's choice of server or to the server
 * the options name, then reads the application record and hands its suffixes to
 * configureCompanies. The company connections are then attached in parallel while the NIK is
 * checked. The stock check runs on one query per company, and any company's failure ends the
 * lookup. appendRows turns each company's fetched rows into table rows under the columns that the
 * source and the price right select.
 */
#include "cli/StockLookup.h"

#include "app/ControlConnection.h"
#include "app/ServerSettings.h"
#include "cli/LookupColumns.h"
#include "firebird/ConcurrentJobs.h"
#include "firebird/DbError.h"
#include "firebird/Decimal.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/FbTransaction.h"
#include "records/ConnectionSet.h"
#include "records/ControlRecords.h"
#include "records/LoginState.h"
#include "stock/StockCutoff.h"
#include "stock/StockLookupService.h"

#include <QDate>

StockLookup::StockLookup(ConnectionSet& connections, Pinger& pinger)
    : m_db(connections), m_pinger(pinger)
{
}

void StockLookup::connect(const LookupOptions& options, const ServerSettings& servers)
{
    // No server named: connectControl makes the choice from the settings, with the pinger passed
    // in.
    if (options.server.isEmpty()) {
        const ControlConnection connection = connectControl(m_db, m_pinger, servers);
        // The last server tried names the failure.
        if (!connection.choice.attached)
            throw DbError(connection.failure);
        return;
    }
    // A named server still takes its charset and connect time-out from the settings; they are set
    // before attachControl runs.
    m_db.setOptions(servers.connection.charset, servers.connection.connectTimeoutSeconds);
    m_db.serverAddress = options.server;
    m_db.serverPort = options.serverPort;
    // An empty failure text means the control connection is attached.
    const QString failure = attachControl(m_db, options.server, options.serverPort);
    if (!failure.isEmpty())
        throw DbError(failure);
}

UserRights StockLookup::userRights(const QString& nik)
{
    const QString unknown = QStringLiteral("NIK %1 tidak dikenal").arg(nik);
    // A NIK that is too short is refused without a query and with the same text as an unknown one,
    // so the two cases read alike.
    if (nik.size() < ControlRecords::kShortestNik)
        throw LookupRefused(unknown.toStdString());
    FbQuery user(&m_db.control);
    const std::optional<ControlRecords::UserRecord> record = ControlRecords::findUser(user, nik);
    if (!record)
        throw LookupRefused(unknown.toStdString());
    return ControlRecords::rightsOf(*record);
}

LookupTable StockLookup::run(const LookupOptions& options, const ServerSettings& servers)
{
    connect(options, servers);
    FbQuery control(&m_db.control);
    const ControlRecords::ApplicationRecord app = ControlRecords::applicationRecord(control);
    // The three suffixes go to configureCompanies before any company connection is opened below.
    m_db.configureCompanies(app.suffixKrt, app.suffixSoka, app.suffixKw);
    StockSearch search = options.search;
    search.cutoff = stockReferenceDate(QDate::currentDate());

    // The companies attach and begin their read transaction while the user's record is read:
    // neither reads anything, and no stock is read before the user is known. Old stock waits
    // for the user's right to it.
    ConcurrentJobs attaches;
    // With OldStock as the source no job is added here, so attaches has no jobs and its start()
    // and exec() return at once.
    if (search.source != StockSource::OldStock)
        for (Company company : search.companies()) {
            // A pointer is captured, so the job opens the ConnectionSet's own connection; the same
            // pointer lets the jobs cancel it.
            FbConnection* connection = &connectionOf(m_db, company);
            attaches.add(
                [connection] {
                    connection->open();
                    connection->readTransaction().start();
                },
                connection);
        }
    attaches.start();
    LoginState session;
    session.loggedIn = true;
    session.nik = options.nik;
    // If this throws, the attaches still running are stopped and waited for by the ConcurrentJobs
    // destructor as the exception leaves run().
    session.rights = userRights(options.nik);
    if (search.source == StockSource::OldStock && !session.rights.oldStock)
        throw LookupRefused(
            QStringLiteral("NIK %1 tidak berhak melihat OLD STOCK").arg(options.nik).toStdString());
    // An attach that failed is tried again by the check, which reports it.
    attaches.exec();

    // One query per connection, handed to the service in this order: krt, soka, kw, old stock.
    FbQuery a(&m_db.krt), b(&m_db.soka), c(&m_db.kw), old(&m_db.oldStock);
    StockLookupService service({&a, &b, &c, &old});
    // Every row at once: the output is written in one go.
    const StockResults results = service.check(search, session, -1);
    // A single failed company ends the lookup with its error, so no partial table is returned.
    for (const CompanyResult& r : results.companies)
        if (r.failed())
            throw DbError(r.error);

    // The price right decides both the titles and each company's columns, so the titles and the
    // cells line up.
    const bool price = session.rights.price;
    LookupTable table;
    table.titles = lookupTitles(search.source, price);
    for (const CompanyResult& r : results.companies)
        appendRows(search.source, r, price, table);
    return table;
}

void StockLookup::appendRows(StockSource source, const CompanyResult& result, bool price,
                             LookupTable& table)
{
    // Each row starts with the company's caption, followed by one cell per column from
    // lookupColumns.
    const CompanyNames& names = namesOf(result.company);
    const QString suffix = names.suffix;
    FbQuery& query = *result.query;
    const QVector<GridColumnSpec> columns = lookupColumns(source, suffix, price);
    QVector<int> fieldOf;
    for (const GridColumnSpec& column : columns)
        fieldOf << query.fieldIndex(column.field);
    // The cost column's name depends on the source and the suffix, so it is looked up instead of
    // written out.
    const QStringList money{QStringLiteral("UNITPRICE"), QStringLiteral("PURCHPRICE"),
                            costColumn(source, suffix)};
    for (int r = 0; r < query.fetchedRows(); ++r) {
        QVector<QVariant> row{QString(names.caption)};
        for (int c = 0; c < columns.size(); ++c) {
            QVariant v = fieldOf[c] < 0 ? QVariant() : query.value(r, fieldOf[c]);
            // Money to the cent, as the grid shows it.
            if (money.contains(columns[c].field) && v.metaType() == QMetaType::fromType<Decimal>())
                v = QVariant::fromValue(v.value<Decimal>().rounded(2));
            row << v;
        }
        table.rows << row;
    }
}
