#pragma once

#include <QString>

#include <ostream>

// Readable QString values (and so QStringList ones) in GoogleTest's messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
