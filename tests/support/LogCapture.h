#pragma once

#include <QString>
#include <QStringList>

// Records every log line of the process (debug lines of tolvane.db
// included) while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    bool contains(const QString &text) const;
};
