#pragma once

#include <QString>

// A card or identity number as the payment forms and the stand-ins' records
// may show it: of 16 digits or more the first six and the last four, the
// others '*', in groups of four ("9410-12**-****-1234"); of fewer digits only
// the last four, the others '*'. Characters other than digits are left out;
// no digits give the empty text.
QString maskedCardNumber(const QString &number);
