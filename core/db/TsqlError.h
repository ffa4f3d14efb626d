#pragma once

#include <QString>

namespace tsql {

// A fault found while reading or rewriting a batch: what is wrong and where
// (an offset into the batch text, or -1 when no single place is to blame).
// Thrown inside the translator only; translate() turns it into its error text.
struct TsqlError
{
    QString message;
    int position = -1;
};

} // namespace tsql
