/*
 * Runs a child process to its end under a time limit and collects its output; outputOf is
 * runProcess for the common case, and builtProgram finds this build's programs.
 */
#include "tests/support/ProcessRun.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>

ProcessRun runProcess(const QString& program, const QStringList& arguments, int timeoutMs,
                      const QProcessEnvironment& environment)
{
    QProcess process;
    // With no environment given, the child keeps the test's own.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessRun run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        // The killed process is waited for so that its output can still be read.
        process.kill();
        process.waitForFinished();
    }
    // exitCode stays -1 on a timeout or a crash, telling them apart from a real exit code.
    if (run.finished && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // A program that never started leaves no output, so its error text goes to err.
    if (process.error() == QProcess::FailedToStart)
        run.err += process.errorString().toUtf8();
    return run;
}

QString outputOf(const QString& program, const QStringList& arguments)
{
    const ProcessRun run = runProcess(program, arguments);
    if (run.exitCode != 0)
        qWarning() << program << run.err;
    return QString::fromUtf8(run.out);
}

QString builtProgram(const QString& relativePath)
{
    // Test executables live in <build>/tests.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../") + relativePath;
}
