// vid_test: links presentation
// The database layers on their own: this test links the driver, the records and the
// presentation libraries and Qt Test only, so it stops building as soon as one of them reaches
// into a folder above it, and it fails when a display, print or workbook library comes along.
#include "firebird/DbError.h"
#include "firebird/Decimal.h"
#include "firebird/FbQuery.h"
#include "presentation/QueryTableModel.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTest>

class TestDatabaseLayersStandalone : public QObject
{
    Q_OBJECT
private slots:
    void loadsNoDisplayLibrary()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray loaded = maps.readAll();
        QVERIFY(loaded.contains("libQt6Core"));
        for (const char* library :
             {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libxlsxwriter"})
            QVERIFY2(!loaded.contains(library), library);
    }

    void queryAndGridTextWithoutServer()
    {
        FbQuery query;
        query.setSql(QStringLiteral("select NAME from ITEMS where CODE = :CODE"));
        QCOMPARE(query.paramNames(), QStringList{QStringLiteral("CODE")});
        QVERIFY_THROWS_EXCEPTION(DbError, query.open());

        QueryTableModel grid;
        grid.setQuery(&query);
        QCOMPARE(grid.rowCount(), 0);
        const QLocale locale;
        QLocale::setDefault(QLocale::c());
        QCOMPARE(QueryTableModel::displayText(QVariant::fromValue(Decimal{150000, 2}),
                                              QStringLiteral("#,#0.00;(#,#0.00);#,#0.00 ")),
                 QStringLiteral("1,500.00"));
        QCOMPARE(QueryTableModel::displayText(QDate(2025, 3, 30)), QStringLiteral("30/03/2025"));
        QLocale::setDefault(locale);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseLayersStandalone)
#include "tst_database_layers_standalone.moc"
