/*
 * Maps each Company value to its fixed names and to its connection in a ConnectionSet. Both
 * switches let A fall out to the final return, so A, and any value outside the listed cases, gets
 * the names in a and connections.krt. The names are function-local statics, so the returned
 * references stay valid for the rest of the run.
 */
#include "data/Company.h"

#include "data/ConnectionSet.h"

const CompanyNames& namesOf(Company company)
{
    static const CompanyNames a{kSuffixKrt, QLatin1String("KRT"), QLatin1String("krt"), 0};
    static const CompanyNames b{kSuffixSm, QLatin1String("SOKA"), QLatin1String("soka"), 1};
    static const CompanyNames c{kSuffixKw, QLatin1String("KW"), QLatin1String("kw"), 2};
    static const CompanyNames old{kSuffixKrt, QLatin1String("OLD STOCK"), QLatin1String("Oldstk"),
                                  0};
    switch (company) {
    case Company::A:
        break;
    case Company::B:
        return b;
    case Company::C:
        return c;
    case Company::OldStock:
        return old;
    }
    return a;
}

FbConnection& connectionOf(ConnectionSet& connections, Company company)
{
    switch (company) {
    case Company::A:
        break;
    case Company::B:
        return connections.soka;
    case Company::C:
        return connections.kw;
    case Company::OldStock:
        return connections.oldStock;
    }
    return connections.krt;
}
