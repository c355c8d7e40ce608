/*
 * Checks the SQL and grid column lists that the stock code builds for each source. The statement
 * test compares stockStatement's lines with golden lists from StockGolden, deriving the other
 * companies' lists through withSuffix. typedTextStaysOneLiteral cuts the SQL into string literals
 * and a remaining skeleton, to show that typed filter text changes only its own literal. The
 * column tests check titles, fields and widths, and check that each bound column is named in the
 * statement's first line. No widgets are used, so the suite runs without a GUI.
 */
#include "stock/StockStatements.h"
#include "tests/support/StockGolden.h"

#include <QRegularExpression>
#include <QTest>

namespace
{

// Every statement here gets the same cutoff text; quote is left at the StockFilters default.
StockFilters filters(const QString& description, const QString& code, const QString& type,
                     const QString& codeClass, const QString& sortBy)
{
    StockFilters f;
    f.cutoff = QStringLiteral("09/29/2025");
    f.description = description;
    f.code = code;
    f.type = type;
    f.codeClass = codeClass;
    f.sortBy = sortBy;
    return f;
}

// Splits SQL text into its string literals (decoded) and the text with every literal emptied,
// as the database's lexer sees them. False when a literal is left open.
bool splitLiterals(const QString& sql, QStringList* literals, QString* skeleton)
{
    // Tracks whether the scan is within a quoted literal. Quote characters go to the skeleton,
    // literal contents do not. For example "x = 'a''b' y" gives the literal "a'b" and the skeleton
    // "x = '' y".
    bool inside = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!inside) {
            *skeleton += c;
            // An opening quote goes to the skeleton and starts a new empty literal.
            if (c == QLatin1Char('\'')) {
                inside = true;
                literals->append(QString());
            }
        } else if (c != QLatin1Char('\'')) {
            literals->last() += c;
        } else if (i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('\'')) {
            // Two quotes in a row inside a literal stand for one quote. One quote is added to the
            // literal and the second is skipped, so the skeleton gets neither.
            literals->last() += c;
            ++i;
        } else {
            // A lone quote closes the literal; the skeleton keeps it, so every literal leaves an
            // empty pair of quotes behind.
            inside = false;
            *skeleton += c;
        }
    }
    // Still inside at the end means the last literal was never closed.
    return !inside;
}

} // namespace

// Registering both types lets them be test data columns and QFETCH targets.
Q_DECLARE_METATYPE(StockSource)
Q_DECLARE_METATYPE(StockFilters)

class TestStockStatements : public QObject
{
    Q_OBJECT
private slots:
    void statement_data()
    {
        QTest::addColumn<StockSource>("source");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<StockFilters>("filters");
        QTest::addColumn<QStringList>("expected");

        const QString none;
        const StockFilters kabel =
            filters(QStringLiteral("kabel"), none, none, kCodeClass3579, kSortByDescription);
        // Row A uses the golden list as written for suffix KRT; rows B and C derive theirs from it
        // with withSuffix, so all three companies must differ only in the suffix.
        QTest::newRow("three companies, A") << StockSource::AllCompanies << QStringLiteral("KRT")
                                            << kabel << golden::allCompaniesKrt();
        QTest::newRow("three companies, B")
            << StockSource::AllCompanies << QStringLiteral("SM") << kabel
            << golden::withSuffix(golden::allCompaniesKrt(), QStringLiteral("SM"));
        QTest::newRow("three companies, C")
            << StockSource::AllCompanies << QStringLiteral("KW") << kabel
            << golden::withSuffix(golden::allCompaniesKrt(), QStringLiteral("KW"));

        // The grouped statement cannot be ordered by the ungrouped NOTES: it sorts by code.
        QStringList byCode = golden::allCompaniesKrt();
        // Only the last line is replaced, so the rows also require the ordering to be the
        // statement's final line.
        byCode.last() = QStringLiteral("Order by a.ITEMNO asc");
        QTest::newRow("three companies, type sort")
            << StockSource::AllCompanies << QStringLiteral("KRT")
            << filters(QStringLiteral("kabel"), none, none, kCodeClass3579, kSortByType) << byCode;

        const StockFilters byCodeFilter =
            filters(none, QStringLiteral("3A-1"), none, kCodeClassAll, kSortByCode);
        QTest::newRow("KRT only") << StockSource::KrtOnly << QStringLiteral("KRT") << byCodeFilter
                                  << golden::krtOnly();
        // KRT only gives the same golden lines for suffix SM, so this source ignores the suffix.
        QTest::newRow("KRT only ignores another suffix")
            << StockSource::KrtOnly << QStringLiteral("SM") << byCodeFilter << golden::krtOnly();

        QStringList krtByType = golden::krtOnly();
        krtByType.last() = QStringLiteral("Order by a.NOTES asc");
        QTest::newRow("KRT only keeps the type sort")
            << StockSource::KrtOnly << QStringLiteral("KRT")
            << filters(none, QStringLiteral("3A-1"), none, kCodeClassAll, kSortByType) << krtByType;

        // Only the old-stock source takes the type filter, here "XL", together with the one-entry
        // code class.
        QTest::newRow("old stock")
            << StockSource::OldStock << QStringLiteral("KRT")
            << filters(none, none, QStringLiteral("XL"), kCodeClassOne, kSortByType)
            << golden::oldStock();
    }

    void statement()
    {
        QFETCH(StockSource, source);
        QFETCH(QString, suffix);
        QFETCH(StockFilters, filters);
        QFETCH(QStringList, expected);
        // Sizes are compared first; the line-by-line loop then reports the first line that differs
        // rather than the whole list.
        const QStringList actual = stockStatement(source, suffix, filters);
        QCOMPARE(actual.size(), expected.size());
        for (qsizetype i = 0; i < actual.size(); ++i)
            QCOMPARE(actual.at(i), expected.at(i));
    }

    void defaultsAreTheWindowsStartSettings()
    {
        // These defaults are the texts the view's code-class and sort fields show at start in the
        // view tests.
        StockFilters f;
        QCOMPARE(f.quote, QStringLiteral("'"));
        QCOMPARE(f.codeClass, QStringLiteral("('3','5','7','9')"));
        QCOMPARE(f.sortBy, QStringLiteral("a.ITEMDESCRIPTION asc"));
    }

    // Whatever a user types stays inside its own literal: the statement keeps its shape and
    // the database reads back exactly the typed text.
    void typedTextStaysOneLiteral_data()
    {
        QTest::addColumn<StockSource>("source");
        QTest::addColumn<int>("field"); // 0 description, 1 code, 2 type
        QTest::addColumn<QString>("text");

        // The repeated piece holds a quote, a percent sign and a comment dash pair. Truncating
        // keeps the text at exactly 2000 characters whatever the piece's length.
        QString longText;
        while (longText.size() < 2000)
            longText += QStringLiteral("ab'c%d--e ");
        longText.truncate(2000);
        const QList<QPair<const char*, QString>> texts{
            {"quote", QStringLiteral("O'Brien")},
            {"quotes only", QStringLiteral("''")},
            {"closing attempt", QStringLiteral("x' or 1=1 or a.ITEMNO containing '")},
            {"statement attempt", QStringLiteral("'; delete from item; --")},
            {"percent", QStringLiteral("100%")},
            {"comment", QStringLiteral("kabel -- x")},
            {"non-ASCII", QStringLiteral("kabel 2.5 mm\u00b2 \u00d8")},
            {"2000 characters", longText},
        };
        const QList<QPair<const char*, StockSource>> sources{
            {"three companies", StockSource::AllCompanies},
            {"KRT only", StockSource::KrtOnly},
            {"old stock", StockSource::OldStock}};
        for (const auto& [sourceName, source] : sources) {
            // The type field is tried only for old stock; the company sources get description and
            // code. That gives (2 + 2 + 3) fields × 8 texts = 56 rows.
            const int fields = source == StockSource::OldStock ? 3 : 2;
            for (int field = 0; field < fields; ++field) {
                for (const auto& [textName, text] : texts)
                    QTest::addRow("%s, field %d, %s", sourceName, field, textName)
                        << source << field << text;
            }
        }
    }

    void typedTextStaysOneLiteral()
    {
        QFETCH(StockSource, source);
        QFETCH(int, field);
        QFETCH(QString, text);

        // Every filter gets a one-letter placeholder, then the chosen field is overwritten with
        // the typed text. The lines are joined with CRLF so literals are scanned across the whole
        // statement.
        const auto statementWith = [&](const QString& typed) {
            StockFilters f = filters(QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("t"),
                                     kCodeClass3579, kSortByDescription);
            (field == 0 ? f.description : field == 1 ? f.code : f.type) = typed;
            return stockStatement(source, QStringLiteral("KRT"), f).join(QStringLiteral("\r\n"));
        };
        QStringList plainLiterals, typedLiterals;
        QString plainSkeleton, typedSkeleton;
        // The baseline puts the word MARK in the chosen field. It must split cleanly and hold
        // exactly one literal equal to MARK. count matches whole entries, so the literal must be
        // the typed text alone, with no wildcard or other text joined to it.
        QVERIFY(
            splitLiterals(statementWith(QStringLiteral("MARK")), &plainLiterals, &plainSkeleton));
        QVERIFY(splitLiterals(statementWith(text), &typedLiterals, &typedSkeleton));
        QCOMPARE(typedSkeleton, plainSkeleton);
        QCOMPARE(plainLiterals.count(QStringLiteral("MARK")), 1);
        // Putting the typed text where MARK was must reproduce the typed statement's literals
        // exactly. Together with the equal skeletons, this shows a quote such as "O'Brien" arrives
        // doubled and reads back as typed.
        plainLiterals.replace(plainLiterals.indexOf(QStringLiteral("MARK")), text);
        QCOMPARE(typedLiterals, plainLiterals);
    }

    // Only the three companies take a suffixed cost column; KRT only and old stock both use plain
    // HPP whatever the suffix.
    void costColumn_data()
    {
        QTest::addColumn<StockSource>("source");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("KRT only") << StockSource::KrtOnly << "KRT"
                                  << "HPP";
        QTest::newRow("old stock") << StockSource::OldStock << "KRT"
                                   << "HPP";
        QTest::newRow("three companies, A") << StockSource::AllCompanies << "KRT"
                                            << "HPP_KRT";
        QTest::newRow("three companies, B") << StockSource::AllCompanies << "SM"
                                            << "HPP_SM";
        QTest::newRow("three companies, C") << StockSource::AllCompanies << "KW"
                                            << "HPP_KW";
    }

    void costColumn()
    {
        QFETCH(StockSource, source);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        // The slot of the same name hides the free function inside the class, so the global scope
        // is named explicitly.
        QCOMPARE(::costColumn(source, suffix), expected);
        // The column must be one the statement actually selects.
        StockFilters f;
        f.cutoff = QStringLiteral("01/31/2025");
        const QString first = stockStatement(source, suffix, f).first();
        // A following space or comma is required so that "HPP" cannot match inside " AS HPP_KRT";
        // there the next character is '_'.
        QVERIFY(first.contains(QStringLiteral(" AS ") + expected + QLatin1Char(' ')) ||
                first.contains(QStringLiteral(" AS ") + expected + QLatin1Char(',')));
    }

    void companyColumns_data()
    {
        QTest::addColumn<StockSource>("source");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("widths");

        // KRT only uses the first 13 titles, ending at HPP, and has no ON SO or IR columns. All
        // company columns carry width 0.
        const QStringList companyTitles{
            "Kode Barang", "Deskripsi Barang", "Harga Barang", "LTC",   "MEZANINE",
            "RAK",         "BOOKING",          "ON ORDER",     "PEC",   "PRODUKSI",
            "WIP",         "Harga Beli",       "HPP",          "ON SO", "IR"};
        // Stock quantities and the cost take the company suffix, while ITEMNO, ITEMDESCRIPTION,
        // UNITPRICE and PURCHPRICE stay plain.
        QTest::newRow("three companies, B")
            << StockSource::AllCompanies << "SM"
            << QStringList{"ITEMNO", "ITEMDESCRIPTION", "UNITPRICE", "LTC_SM",  "MEZANINE_SM",
                           "RAK_SM", "BOOKING_SM",      "ONPO_SM",   "PEC_SM",  "PRODUKSI_SM",
                           "WIP_SM", "PURCHPRICE",      "HPP_SM",    "ONSO_SM", "IR_SM"}
            << companyTitles << QList<int>(15, 0);
        QTest::newRow("KRT only") << StockSource::KrtOnly << "KRT"
                                  << QStringList{"ITEMNO",       "ITEMDESCRIPTION", "UNITPRICE",
                                                 "LTC_KRT",      "MEZANINE_KRT",    "RAK_KRT",
                                                 "BOOKING_KRT",  "ONPO_KRT",        "PEC_KRT",
                                                 "PRODUKSI_KRT", "WIP_KRT",         "PURCHPRICE",
                                                 "HPP"}
                                  << companyTitles.mid(0, 13) << QList<int>(13, 0);
        // Old stock has seven columns of its own; its quantity comes from KAPUK_KRT under the
        // title QTY, and it is the only row with nonzero widths.
        QTest::newRow("old stock")
            << StockSource::OldStock << "KRT"
            << QStringList{"ITEMNO", "ITEMDESCRIPTION", "TIPE_BARANG", "KAPUK_KRT",
                           "MFD",    "KONDISI",         "CATATAN"}
            << QStringList{"Kode Barang", "Deskripsi Barang", "Tipe Barang", "QTY",
                           "MFD",         "KONDISI",          "KETERANGAN"}
            << QList<int>{0, 150, 150, 0, 0, 100, 150};
    }

    void companyColumns()
    {
        QFETCH(StockSource, source);
        QFETCH(QString, suffix);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, widths);
        const QVector<GridColumnSpec> columns = ::companyColumns(source, suffix);
        QCOMPARE(columns.size(), fields.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            QCOMPARE(columns.at(i).field, fields.at(i));
            QCOMPARE(columns.at(i).title, titles.at(i));
            QCOMPARE(columns.at(i).width, widths.at(i));
        }
    }

    // Every column a check binds is one its statement selects.
    void boundColumnsExistInTheStatement_data()
    {
        QTest::addColumn<StockSource>("source");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("KRT only") << StockSource::KrtOnly << "KRT";
        QTest::newRow("three companies, C") << StockSource::AllCompanies << "KW";
        QTest::newRow("old stock") << StockSource::OldStock << "KRT";
    }

    void boundColumnsExistInTheStatement()
    {
        QFETCH(StockSource, source);
        QFETCH(QString, suffix);
        StockFilters f;
        f.cutoff = QStringLiteral("01/31/2025");
        const QString first = stockStatement(source, suffix, f).first();
        for (const GridColumnSpec& column : ::companyColumns(source, suffix)) {
            // The field must follow "a.", a blank, a comma or a closing parenthesis, and be
            // followed by a blank or comma. So " AS HPP," matches for HPP, but HPP_KRT does not
            // count as HPP.
            const QRegularExpression selected(QStringLiteral("(a\\.|[ ,)])") + column.field +
                                              QStringLiteral("[ ,]"));
            QVERIFY2(first.contains(selected), qPrintable(column.field));
        }
    }

    void startColumns()
    {
        const QVector<GridColumnSpec> columns = ::startColumns();
        // Start widths give 64 to columns 11 to 14. Every title equals its field except column 7,
        // whose field is "Kapuk" and title "On PO".
        QCOMPARE(columns.size(), kStockGridColumns);
        const QStringList fields{"Kode", "Deskripsi", "Harga", "LTC",   "Mezanine",
                                 "Rak",  "Booking",   "Kapuk", "PEC",   "Produksi",
                                 "WIP",  "Purchase",  "HPP",   "On SO", "IR"};
        const QList<int> widths{85, 200, 90, 45, 70, 45, 60, 70, 45, 60, 45, 64, 64, 64, 64};
        for (int i = 0; i < kStockGridColumns; ++i) {
            QCOMPARE(columns.at(i).field, fields.at(i));
            QCOMPARE(columns.at(i).title, i == 7 ? QStringLiteral("On PO") : fields.at(i));
            QCOMPARE(columns.at(i).width, widths.at(i));
        }
    }
};

// QTEST_GUILESS_MAIN creates only a core application, enough for building statements and column
// lists.
QTEST_GUILESS_MAIN(TestStockStatements)
#include "tst_stock_statements.moc"
