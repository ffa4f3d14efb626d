#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// The wall clock in local time, as the programs stamp dates and times
// (opening time, default dates). Tests install a source of their own.
class Clock
{
public:
    using Source = std::function<QDateTime()>;

    static QDateTime now();
    static QDate today() { return now().date(); }

    // Installs a source and returns the one installed before; an empty
    // source puts the system clock back.
    static Source setSource(Source source);
};
