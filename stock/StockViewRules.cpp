/*
 * Maps the stock view's list entries and typed text to searches: the search field and sort order
 * of a filter kind, the sort order or code class of a "Setting" entry, and whether Enter may run a
 * check. sortForFilterKind goes through searchFieldFor, so an unknown filter kind gives the code
 * field and code order alike.
 */
#include "stock/StockViewRules.h"

bool searchAccepted(SearchField field, StockSource source, const QString& text)
{
    // Only one source takes any text for each field; for example "ab" in the code field passes
    // with company A alone but fails with old stock, while in the type field it is the other way
    // round.
    const StockSource anyTextSource =
        field == SearchField::Type ? StockSource::OldStock : StockSource::KrtOnly;
    // Counted in characters, so a character outside the BMP counts once.
    return source == anyTextSource || text.toUcs4().size() >= kMinSearchLength;
}

QStringList companyFilterKinds()
{
    return {kFilterDescription, kFilterCode};
}

QStringList oldStockFilterKinds()
{
    return {kFilterDescription, kFilterCode, kFilterType};
}

SearchField searchFieldFor(const QString& filterKind)
{
    if (filterKind == kFilterDescription)
        return SearchField::Description;
    if (filterKind == kFilterType)
        return SearchField::Type;
    return SearchField::Code;
}

SortOrder sortForFilterKind(const QString& filterKind)
{
    switch (searchFieldFor(filterKind)) {
    case SearchField::Description:
        return SortOrder::Description;
    case SearchField::Type:
        return SortOrder::Type;
    case SearchField::Code:
        break;
    }
    return SortOrder::Code;
}

SortOrder sortForSortEntry(int entry)
{
    // Index 0 gives description order; every other index, -1 for no selection included, gives code
    // order.
    return entry == 0 ? SortOrder::Description : SortOrder::Code;
}

SortOrder sortForSortText(const QString& text)
{
    return text == kSortEntryDescription ? SortOrder::Description : SortOrder::Code;
}

CodeClass codeClassForEntry(int entry)
{
    switch (entry) {
    case 0:
        return CodeClass::Class3579;
    case 1:
        return CodeClass::All;
    default:
        return CodeClass::One;
    }
}
