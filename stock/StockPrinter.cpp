/*
 * Turns the stock window's two print commands into a report preview. Both commands return at once
 * without the print right. printFromButton may go straight to the HPP layout, and printStock first
 * checks the typed filters and then picks a layout from the active source and the price right.
 * Every print hands the three company results to the one QueryReport built in the constructor.
 */
#include "stock/StockPrinter.h"

#include "platform/Messages.h"
#include "records/UserRights.h"
#include "stock/StockView.h"

StockPrinter::StockPrinter(StockView& view, const UserRights& rights, ReportViewer& viewer,
                           Messages& messages, const QLocale& locale, const Clock* clock,
                           QObject* parent)
    : QObject(parent), m_view(view), m_rights(rights), m_messages(messages),
      m_report(viewer, messages, locale, clock)
{
}

void StockPrinter::printFromButton()
{
    if (!m_rights.print)
        return;
    const bool krtOnly = m_view.activeSource() == StockSource::KrtOnly;
    // The eof() of company A's result is passed in, so whether the shortcut applies also depends
    // on where that result's cursor stands.
    if (printShortcut(krtOnly, m_rights.price, m_view.krt().eof())) {
        print(StockTemplate::PrintHpp);
        return;
    }
    printStock();
}

void StockPrinter::printStock()
{
    if (!m_rights.print)
        return;
    if (!filterFilledIn(m_view.searchText(SearchField::Description),
                        m_view.searchText(SearchField::Code))) {
        m_messages.warning(QString::fromLatin1(kStockFilterWarning));
        return;
    }
    print(chooseTemplate(m_view.activeSource(), m_rights.price));
}

void StockPrinter::print(StockTemplate stockTemplate)
{
    // Layouts with company A alone never touch the other two results.
    m_report.preview(templateName(stockTemplate), {{QStringLiteral("krt"), &m_view.krt()},
                                                   {QStringLiteral("soka"), &m_view.soka()},
                                                   {QStringLiteral("kw"), &m_view.kw()}});
}
