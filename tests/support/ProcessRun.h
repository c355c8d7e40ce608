#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A program run to its end, as a test runs the built programs and the tools that read
// their files back.
struct ProcessRun {
    bool finished = false; // ended by itself in the time allowed; otherwise it was killed
    int exitCode = -1;     // -1 when it did not end normally
    QByteArray out;
    QByteArray err;
};

// Runs the program with the arguments, in the test's environment or the one given.
ProcessRun runProcess(const QString& program, const QStringList& arguments, int timeoutMs = 60000,
                      const QProcessEnvironment& environment = QProcessEnvironment());

// What the program wrote to its standard output; a failure is logged with its standard error.
QString outputOf(const QString& program, const QStringList& arguments);

// A program of this build, by its path below the build folder ("cli/vidarera-stock").
QString builtProgram(const QString& relativePath);
