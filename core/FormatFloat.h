#pragma once

#include <QString>

// A number as text by a picture of the forms: '0' a digit always shown, '#'
// a digit shown only when it counts, ',' anywhere before the point groups
// the whole part by thousands, '.' the decimal point. "#,##0.##" gives
// "1,234.5" for 1234.5 and "0" for 0; "#,###" gives "" for 0. The value is
// rounded half away from zero to the picture's decimals; a negative value
// keeps its sign unless it rounds to nothing.
QString FormatFloat(const QString &Format, double Value);
