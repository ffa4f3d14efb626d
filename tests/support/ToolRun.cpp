/*
 * Runs a program to completion with a one-minute limit and gathers its exit code and both output
 * streams decoded as UTF-8.
 */
#include "support/ToolRun.h"

#include <QProcess>

ToolRun runTool(const QString &program, const QStringList &arguments, const QString &input)
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isEmpty())
        process.write(input.toUtf8());
    // Standard input is closed even when there is no input, so a program that reads it sees end of
    // file instead of waiting.
    process.closeWriteChannel();
    ToolRun run;
    // On timeout the process is killed and reaped, and the run keeps exit code -1 and empty
    // output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash gives -1 instead of whatever exit code Qt reports.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
