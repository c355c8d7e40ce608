#pragma once

#include <QLatin1String>
#include <array>

class ConnectionSet;
class FbConnection;

// The databases a stock check reads: the three companies, always in this order, and old stock.
// Every name a company has in the program comes from here.
enum class Company { A, B, C, OldStock };

inline constexpr std::array<Company, 3> kCompanies{Company::A, Company::B, Company::C};

// Column suffixes of the companies' results; old stock borrows company A's.
inline constexpr QLatin1String kSuffixKrt{"KRT"};
inline constexpr QLatin1String kSuffixSm{"SM"};
inline constexpr QLatin1String kSuffixKw{"KW"};

struct CompanyNames {
    QLatin1String suffix;  // of the result's columns
    QLatin1String caption; // of its grid panel, and what the command line prints for its rows
    QLatin1String query;   // object name of the stock window's query
    int panel;             // the grid panel that shows it: 0, 1 or 2
};

const CompanyNames& namesOf(Company company);
FbConnection& connectionOf(ConnectionSet& connections, Company company);

// Which of four things, given in company order, belongs to `company`.
template <typename T> T& pickFor(Company company, T& a, T& b, T& c, T& oldStock)
{
    switch (company) {
    case Company::A:
        break;
    case Company::B:
        return b;
    case Company::C:
        return c;
    case Company::OldStock:
        return oldStock;
    }
    return a;
}
