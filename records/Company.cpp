/*
 * Maps each Company to its fixed names and to its connection in a ConnectionSet, both chosen by
 * pickFor in company order.
 */
#include "records/Company.h"

#include "records/ConnectionSet.h"

const CompanyNames& namesOf(Company company)
{
    static const CompanyNames a{kSuffixKrt, QLatin1String("KRT"), QLatin1String("krt"), 0};
    static const CompanyNames b{kSuffixSm, QLatin1String("SOKA"), QLatin1String("soka"), 1};
    static const CompanyNames c{kSuffixKw, QLatin1String("KW"), QLatin1String("kw"), 2};
    // Besides company A's suffix, old stock also takes company A's grid panel, 0.
    static const CompanyNames old{kSuffixKrt, QLatin1String("OLD STOCK"), QLatin1String("Oldstk"),
                                  0};
    return pickFor(company, a, b, c, old);
}

FbConnection& connectionOf(ConnectionSet& connections, Company company)
{
    return pickFor(company, connections.krt, connections.soka, connections.kw,
                   connections.oldStock);
}
