// The three-company stock check, from Enter to the grids bound and laid out, beside isql-fb
// running the same three statements and fetching as many rows as the grids fetched.
//
//   bench_stock [HOST [PORT [RUNS]]] [--rtt 0,10,50] [--relay-host 127.0.0.9]
//                                        default 127.0.0.5 3051 3
//
// Every case runs through a latency relay at each round-trip time (bench/README.md, "Latency
// relay"); the command line's figure is a fresh process per run.
//
// Needs a server with the large demo databases (bench/README.md, "Stock check").

#include "bench/BenchDatabases.h"
#include "bench/relay/LinkRun.h"
#include "firebird/FbQuery.h"
#include "platform/Messages.h"
#include "platform/WindowScaler.h"
#include "records/ConnectionSet.h"
#include "records/ControlRecords.h"
#include "records/LoginState.h"
#include "stock/StockView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace
{

const QString kNik = QStringLiteral("100001"); // a demo user with every right

class CountingMessages : public Messages
{
public:
    bool show(Kind kind, const QString& text, const QString&) override
    {
        if (kind == Kind::Error)
            std::fprintf(stderr, "error: %s\n", qPrintable(text));
        ++shown;
        return true;
    }
    int shown = 0;
};

struct Filter {
    const char* label;
    const char* field; // vidarera or cekkode
    QString text;
};

// isql-fb with the same statements, each fetching `rows[i]` rows; seconds.
double isqlSeconds(const ConnectionSet& set, const QStringList& statements, const QList<int>& rows,
                   const QTemporaryDir& dir)
{
    IsqlScript script;
    const FbConnection* connections[3] = {&set.krt, &set.soka, &set.kw};
    for (int i = 0; i < 3; ++i) {
        script.connect(*connections[i]);
        script.line(QStringLiteral("SET ROWCOUNT %1;").arg(rows[i]));
        script.statement(statements[i]);
    }
    return script.run(dir.path(), set.krt.params().charset);
}

// isql-fb doing what one `vidarera-stock --source all` does: the application record and the
// user from the control database, then the three statements, each on an attachment of its own.
double isqlLookupSeconds(const ConnectionSet& set, const QStringList& statements,
                         const QTemporaryDir& dir)
{
    IsqlScript script;
    script.connect(set.control);
    script.statement(ControlRecords::applicationRecordSql());
    script.statement(ControlRecords::userByNikSql().replace(QStringLiteral(":NIK"),
                                                            QStringLiteral("'%1'").arg(kNik)));
    const FbConnection* companies[3] = {&set.krt, &set.soka, &set.kw};
    for (int i = 0; i < 3; ++i) {
        script.connect(*companies[i]);
        script.statement(statements[i]);
    }
    return script.run(dir.path(), set.krt.params().charset);
}

// One `vidarera-stock` process, from its start to its exit; seconds.
double lookupSeconds(const LoopbackEndpoint& server, const QString& code)
{
    QProcess lookup;
    lookup.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    lookup.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../cli/vidarera-stock"),
                 {QStringLiteral("--code"), code, QStringLiteral("--source"), QStringLiteral("all"),
                  QStringLiteral("--nik"), kNik, QStringLiteral("--format"), QStringLiteral("csv"),
                  QStringLiteral("--server"),
                  QStringLiteral("%1/%2").arg(server.host).arg(server.port)});
    if (!lookup.waitForFinished(600000) || lookup.exitCode() != 0)
        qFatal("vidarera-stock failed: %s", lookup.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const LoopbackEndpoint server{args.value(1, QStringLiteral("127.0.0.5")),
                                  quint16(args.value(2, QStringLiteral("3051")).toInt())};
    LinkBench link(takeLinkOptions(args, server));
    const int runs = std::max(1, args.value(3, QStringLiteral("3")).toInt());

    ConnectionSet connections;
    QWidget window;
    window.resize(943, 698);
    WindowScaler scaler(&window, QSize(943, 698));
    CountingMessages messages;
    LoginState session; // a user with every right, as the benchmark's checks need
    session.loggedIn = true;
    session.rights.oldStock = true;
    StockView view(&window, scaler, connections, session, messages);
    view.applyStartSql();
    view.prepareGrids();
    view.setCutoff(QDate(2025, 12, 30));
    view.showCompanyPanels();
    window.show();
    QCoreApplication::processEvents();

    QTemporaryDir dir;
    const Filter filters[] = {
        {"code 3-0987", "cekkode", QStringLiteral("3-0987")},
        {"Palu Kambing 16", "vidarera", QStringLiteral("Palu Kambing 16")},
        {"ing", "vidarera", QStringLiteral("ing")},
        {"code 9-0", "cekkode", QStringLiteral("9-0")},
    };
    FbQuery* queries[3] = {&view.krt(), &view.soka(), &view.kw()};

    // The window's check: from Enter until the grids are bound, laid out and have fetched the
    // rows they show. isql-fb runs the same three statements for as many rows.
    std::printf("Three-company check in the window (medians of %d runs)\n\n%s\n", runs,
                qPrintable(linkTableHeader(QStringLiteral("filter"))));
    QStringList lastStatements;
    for (const Filter& f : filters) {
        auto* edit = window.findChild<QLineEdit*>(QLatin1String(f.field));
        link.measure(QString::fromLatin1(f.label), [&](const LoopbackEndpoint& through) {
            pointAt(connections, through);
            QList<int> shown;
            const double viewSeconds = medianOf(runs, [&] {
                edit->setText(f.text);
                QElapsedTimer timer;
                timer.start();
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(edit, &enter);
                for (int i = 0; i < 3; ++i)
                    QCoreApplication::processEvents();
                const double seconds = timer.nsecsElapsed() / 1e9;
                shown.clear();
                lastStatements.clear();
                for (FbQuery* q : queries) {
                    shown << q->fetchedRows();
                    lastStatements << q->sqlText();
                }
                return seconds;
            });
            const double isql = medianOf(
                runs, [&] { return isqlSeconds(connections, lastStatements, shown, dir); });
            return LinkTiming{0, viewSeconds, isql};
        });
    }

    // A fresh `vidarera-stock` process for the code filter: server choice skipped (named),
    // control attach, application record, user, three companies at the same time.
    std::printf("\n`vidarera-stock --code 3-0987 --source all --nik %s`, a process per run "
                "(medians of %d runs)\n\n%s\n",
                qPrintable(kNik), runs, qPrintable(linkTableHeader(QStringLiteral("case"))));
    auto* codeEdit = window.findChild<QLineEdit*>(QStringLiteral("cekkode"));
    link.measure(QStringLiteral("command line"), [&](const LoopbackEndpoint& through) {
        pointAt(connections, through);
        // The isql statements are the window's for the same filter.
        codeEdit->setText(QStringLiteral("3-0987"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(codeEdit, &enter);
        QStringList statements;
        for (FbQuery* q : queries)
            statements << q->sqlText();
        const double lookup =
            medianOf(runs, [&] { return lookupSeconds(through, QStringLiteral("3-0987")); });
        const double isql =
            medianOf(runs, [&] { return isqlLookupSeconds(connections, statements, dir); });
        return LinkTiming{0, lookup, isql};
    });
    return messages.shown == 0 ? 0 : 1;
}
