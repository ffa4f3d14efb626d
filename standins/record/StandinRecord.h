#pragma once

#include <QString>
#include <QStringList>

// The record every stand-in keeps of the calls it receives: one file per
// stand-in, "<name>.log" in the demo drive's folder "standins"
// ($TOLVANE_DRIVE_C/standins/), readable by its user only (mode 0600).
//
// One line per call, UTF-8: the local time of the call (ISO 8601 to the
// second), then the call's fields, each after a tab. Inside a field a
// backslash, tab, line feed and carriage return are written "\\", "\t",
// "\n" and "\r", so that a line is always one call.
//
// A record never holds a card number or card track in the clear: callers
// pass such fields through maskedCardNumber (and never pass a track).
namespace StandinRecord {

// The folder of the records; made (mode 0700) when missing.
QString folder();
// The file of a stand-in's record.
QString fileName(const QString &name);

// Appends one line; false when the record cannot be written or is a link
// (the call goes on all the same).
bool append(const QString &name, const QStringList &fields);

// The line a call gives, without its time and line end.
QString line(const QStringList &fields);

} // namespace StandinRecord
