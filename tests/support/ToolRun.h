#pragma once

#include <QString>
#include <QStringList>

// One run of a program of the build, as a user runs it from a shell: its
// exit code (-1 when it crashed or did not end within a minute) and what it
// printed.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with its arguments, writing `input` (UTF-8) to its
// standard input and then closing it.
ToolRun runTool(const QString &program, const QStringList &arguments, const QString &input = QString());
