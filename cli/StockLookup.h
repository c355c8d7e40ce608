#pragma once

#include "cli/LookupOptions.h"
#include "cli/LookupTable.h"

#include <stdexcept>

class ConnectionSet;
struct CompanyResult;
class Pinger;
struct UserRights;
struct ServerSettings;

// A NIK that names no user the login would accept, or a user without the right to what was
// asked.
class LookupRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The stock check of the main window without the window: the server chosen as the program
// chooses it (or the one named), the application record's company databases, the user's
// rights, and the window's own stock check, the companies read at the same time.
class StockLookup
{
public:
    StockLookup(ConnectionSet& connections, Pinger& pinger);

    // Throws DbError for a database failure and LookupRefused for an unknown NIK.
    LookupTable run(const LookupOptions& options, const ServerSettings& servers);

private:
    void connect(const LookupOptions& options, const ServerSettings& servers);
    // The rights of the user the NIK names.
    UserRights userRights(const QString& nik);
    void appendRows(StockSource source, const CompanyResult& result, bool price,
                    LookupTable& table);

    ConnectionSet& m_db;
    Pinger& m_pinger;
};
