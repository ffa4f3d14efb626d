#pragma once

#include <QString>

// A customer's name as the displays show it: without leading and trailing
// blanks and, unless names are shown in full, with its last character
// replaced by "□" (a three-letter name keeps its first two letters; a
// one-letter name and an empty name show as "□").
QString displayName(const QString &paname, bool fullName);
