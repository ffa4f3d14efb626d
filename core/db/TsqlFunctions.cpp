/*
 * Implements the SQLite functions that rewritten T-SQL statements call, so that the embedded
 * engine gives SQL Server's results and error messages. This covers arithmetic with T-SQL's
 * conversions of text operands, text functions, LIKE, CONVERT/CAST to each target type,
 * ROUND/FLOOR/CEILING/ABS, AVG, and a check that a scalar subquery gave one row. Values come in as
 * sqlite3_value and leave through sqlite3_result_*. A failure is set as the function's error with
 * SQL Server's wording, which fails the statement. registerFunctions installs each function on one
 * connection under a tsql_ name and argument count, every callback wrapped so no C++ exception
 * crosses SQLite's frames.
 */
#include "core/db/TsqlFunctions.h"

#include "core/db/TsqlBatch.h"

#include <QList>
#include <QString>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tsql {

namespace {

// --- values ---------------------------------------------------------------

// Whole numbers as integers, others in their shortest form of up to 15
// significant digits (3.0 reads "3", 0.1 + 0.2 reads "0.3").
QString formatReal(double d)
{
    // 0.0 and -0.0 both compare equal to 0, so either reads "0".
    if (d == 0)
        return QStringLiteral("0");
    // 15 significant digits hide binary noise: 0.30000000000000004 reads "0.3". A large or tiny
    // value takes the exponent form, as 1e20 reads "1e+20".
    return QString::number(d, 'g', 15);
}

// The text of any value: numbers are formatted here, and a NULL reads as the empty text, since
// SQLite gives a null pointer and zero bytes for it.
QString textOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return formatReal(sqlite3_value_double(v));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        // sqlite3_value_text is called before sqlite3_value_bytes, so the byte count is that of
        // the converted text; passing it keeps zero bytes and needs no scan for the terminator.
        return QString::fromUtf8(text, sqlite3_value_bytes(v));
    }
    }
}

// The engine's UTF-8 text of a TEXT value, without a copy.
QByteArrayView utf8Of(sqlite3_value *v)
{
    // The view points into SQLite's own memory and is valid only while the value is unchanged and
    // the function has not returned. On a non-text value, sqlite3_value_text converts it first.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QByteArrayView(text, sqlite3_value_bytes(v));
}

// Whether every character is ASCII, so that characters are bytes.
bool isAscii(QByteArrayView text)
{
    // When this holds, byte offsets are character positions, and LEFT, RIGHT, SUBSTRING and the
    // conversion to text can slice bytes instead of building a QString.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

void resultUtf8(sqlite3_context *ctx, QByteArrayView text)
{
    // An empty view may hold a null pointer, and a null pointer would make the result NULL, so ""
    // keeps it an empty text. SQLITE_TRANSIENT makes SQLite copy the bytes, so stack buffers may
    // be passed.
    sqlite3_result_text(ctx, text.data() ? text.data() : "", int(text.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    // The copy SQLITE_TRANSIENT asks for is needed because utf8 is destroyed when this returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    // SQLite copies the message; the statement then fails with this text.
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// A REAL that holds a whole number small enough to be exact goes back as an
// INTEGER, as the embedded schema's NUMERIC columns store whole values.
void resultWholeOrReal(sqlite3_context *ctx, double d)
{
    // 2^53 is the bound up to which every whole double is exact. So 3.0 goes back as 3, while 2.5,
    // infinities and NaN stay REAL.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
        sqlite3_result_int64(ctx, qint64(d));
    else
        sqlite3_result_double(ctx, d);
}

// Only the first argc arguments are checked; callers pass the count their function uses.
bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Case folding one UTF-16 unit at a time keeps positions, which CHARINDEX
// and REPLACE report and cut by. The default collation of the host's server
// compares texts without regard to case.
QString fold(const QString &s)
{
    // QChar::toCaseFolded maps one unit to one unit, so the folded text has the same length as the
    // original, and an index found in the folded text cuts the original at the same place.
    QString folded = s;
    for (QChar &c : folded)
        c = c.toCaseFolded();
    return folded;
}

QString trimTrailingBlanks(const QString &s)
{
    // Only U+0020 counts; tabs and other white space stay.
    int end = int(s.size());
    while (end > 0 && s.at(end - 1) == u' ')
        --end;
    return s.left(end);
}

QString trimLeadingBlanks(const QString &s)
{
    int start = 0;
    while (start < s.size() && s.at(start) == u' ')
        ++start;
    return s.mid(start);
}

// --- numbers in text ------------------------------------------------------

enum class Parse { Ok, Invalid, Overflow };

// sign? digits? ('.' digits?)? (e sign? digits)? with blanks around; at
// least one digit before the exponent.
struct NumericText
{
    // valid is set only when the whole trimmed text matched the pattern, and only then is
    // normalized filled.
    bool valid = false;
    bool negative = false;
    bool point = false;
    bool exponent = false;
    // Holds only the digits before the point, which parseInteger reads; fraction and exponent
    // digits are counted but not kept.
    QString digits; // the integer digits
    QString normalized;
};

NumericText scanNumeric(const QString &text)
{
    NumericText n;
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        n.negative = t.at(i) == u'-';
        ++i;
    }
    int mantissaDigits = 0;
    // QChar::isDigit accepts every Unicode decimal digit; the < 128 test keeps only ASCII 0 to 9.
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        n.digits += t.at(i++);
        ++mantissaDigits;
    }
    if (i < t.size() && t.at(i) == u'.') {
        n.point = true;
        ++i;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            ++i;
            ++mantissaDigits;
        }
    }
    // Needs a digit on one side of the point: "5." and ".5" go on, while "", "+" and "." are not
    // valid.
    if (mantissaDigits == 0)
        return n;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        n.exponent = true;
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
            ++i;
        int exponentDigits = 0;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            ++i;
            ++exponentDigits;
        }
        // An exponent needs at least one digit, so "1e" and "1e+" are not valid.
        if (exponentDigits == 0)
            return n;
    }
    // Any character left over, as in "12abc", makes the text invalid.
    n.valid = i == t.size();
    n.normalized = t;
    return n;
}

// The value is built as a negative number (value * 10 - digit) so that the smallest qint64 fits.
// Trace: "12" goes 0, -1, -12, then is negated to 12. "-9223372036854775808" fits exactly, while
// "9223372036854775808" reaches the minimum and gives Overflow when negated.
Parse parseInteger(const QString &text, qint64 *out)
{
    const NumericText n = scanNumeric(text);
    // A point or an exponent gives Invalid rather than Overflow; callers then try parseDecimal.
    if (!n.valid || n.point || n.exponent)
        return Parse::Invalid;
    qint64 value = 0;
    for (QChar c : n.digits) {
        const int digit = c.unicode() - '0';
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, digit, &value))
            return Parse::Overflow;
    }
    if (!n.negative) {
        if (value == std::numeric_limits<qint64>::min())
            return Parse::Overflow;
        value = -value;
    }
    *out = value;
    return Parse::Ok;
}

// A point is allowed but an exponent is not: "2.5" is taken, "2e3" is refused.
bool parseDecimal(const QString &text, double *out)
{
    const NumericText n = scanNumeric(text);
    if (!n.valid || n.exponent)
        return false;
    *out = n.normalized.toDouble();
    return true;
}

// An exponent is allowed; a value too large for a double, such as "1e999", is refused.
bool parseFloat(const QString &text, double *out)
{
    const NumericText n = scanNumeric(text);
    if (!n.valid)
        return false;
    *out = n.normalized.toDouble();
    return std::isfinite(*out);
}

// Error messages quote at most the first 100 characters of the offending value.
QString quotedValue(const QString &text)
{
    return text.left(100);
}

// Decimal rounding of a REAL at `scale` digits after the point (a negative
// scale rounds to tens, hundreds ...), half away from zero as SQL Server's
// ROUND and NUMERIC conversions do, on the value's 15-digit decimal form so
// that 2.675 rounds to 2.68 as the decimal the user sees.
double roundDecimal(double v, int scale, bool truncate)
{
    // Rounds on the 15 significant digits of the decimal form. Trace 2.675 at scale 2: digits
    // "267500000000000", exponent 0, keep 3, mantissa 267; the next digit '5' makes 268, which
    // reads "2.68". Trace 1250 at scale -2: keep 2, 12 becomes 13, which reads "1300".
    if (!std::isfinite(v) || v == 0)
        return v;
    const QString e = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde+XX
    const QString digits = e.left(1) + e.mid(2, 14);
    const int exponent = e.mid(e.indexOf(u'e') + 1).toInt();
    const int keep = exponent + 1 + scale;
    // All 15 digits would be kept, so there is nothing to round and the value comes back
    // unchanged.
    if (keep >= 15)
        return v;
    // Every digit lies past the rounding place, so the value is below half a unit there: 0.004 at
    // scale 1 has keep -1 and gives 0.
    if (keep < 0)
        return 0;
    // keep 0 means only the first digit decides: 0.06 at scale 1 gives mantissa 0, which rounds up
    // to 1 and reads "0.1".
    qint64 mantissa = keep == 0 ? 0 : digits.left(keep).toLongLong();
    if (!truncate && digits.at(keep) >= u'5')
        ++mantissa;
    QString text = QString::number(mantissa);
    if (scale > 0) {
        // Leading zeros are added so there is a digit before the point: 1 at scale 2 becomes
        // "001", then "0.01". A carry such as 999 to 1000 only lengthens the text.
        while (text.size() <= scale)
            text.prepend(u'0');
        text.insert(text.size() - scale, u'.');
    } else if (scale < 0) {
        text += QString(-scale, u'0');
    }
    const double rounded = text.toDouble();
    // The sign is taken from v, since the digits were read from its absolute value.
    return v < 0 ? -rounded : rounded;
}

// --- arithmetic -----------------------------------------------------------

struct Number
{
    // Tells which field holds the value: i when integer is true, d when it is false.
    bool integer = true;
    qint64 i = 0;
    double d = 0;

    double real() const { return integer ? double(i) : d; }
};

// The value when it is a number.
bool readNumber(sqlite3_value *v, Number *out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out->integer = true;
        out->i = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT:
        out->integer = false;
        out->d = sqlite3_value_double(v);
        return true;
    default:
        return false;
    }
}

enum class Op { Add, Subtract, Multiply, Divide, Modulo };

// The operator's name as it appears in the error messages.
const char *opName(Op op)
{
    switch (op) {
    case Op::Add:
        return "add";
    case Op::Subtract:
        return "subtract";
    case Op::Multiply:
        return "multiply";
    case Op::Divide:
        return "divide";
    case Op::Modulo:
        return "modulo";
    }
    return "";
}

// Shared by integer arithmetic, ROUND and ABS whenever a result does not fit in 64 bits.
const QString overflowMessage = QStringLiteral("Arithmetic overflow error converting expression to data type bigint.");
const QString divideByZeroMessage = QStringLiteral("Divide by zero error encountered.");

// A text operand beside a number is converted to the number's type, as SQL
// Server does by type precedence; a text that is no number fails the
// statement. The embedded schema stores whole NUMERIC values as integers, so
// beside an integer a text with a decimal point is still taken as a number.
bool operand(sqlite3_context *ctx, sqlite3_value *v, int partnerType, Op op, Number *out)
{
    if (readNumber(v, out))
        return true;
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT: {
        const QString text = textOf(v);
        // Two texts reach this only for an operator other than '+', since arithmetic joins two
        // texts itself.
        if (partnerType == SQLITE_TEXT) {
            resultError(ctx, QStringLiteral("The data types varchar and varchar are incompatible in the %1 operator.")
                                 .arg(QLatin1String(opName(op))));
            return false;
        }
        if (partnerType == SQLITE_INTEGER) {
            if (text.trimmed().isEmpty()) {
                out->integer = true;
                out->i = 0;
                return true;
            }
            if (parseInteger(text, &out->i) == Parse::Ok) {
                out->integer = true;
                return true;
            }
            if (parseDecimal(text, &out->d)) {
                out->integer = false;
                return true;
            }
            resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                                 .arg(quotedValue(text)));
            return false;
        }
        if (parseDecimal(text, &out->d)) {
            out->integer = false;
            return true;
        }
        resultError(ctx, QStringLiteral("Error converting data type varchar to numeric (the value '%1').")
                             .arg(quotedValue(text)));
        return false;
    }
    default:
        // A BLOB operand, or a text beside a BLOB that parses as no decimal, ends here or in the
        // message above; NULL never gets here, because arithmetic returns NULL first.
        resultError(ctx, QStringLiteral("Operand type clash: varbinary is incompatible with the %1 operator.")
                             .arg(QLatin1String(opName(op))));
        return false;
    }
}

// Any NULL operand gives NULL. '+' of two texts joins them. Otherwise both operands become
// numbers: integer with integer is computed in checked 64 bits, and any other mix is computed in
// doubles.
void arithmetic(sqlite3_context *ctx, sqlite3_value **argv, Op op)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int typeA = sqlite3_value_type(argv[0]);
    const int typeB = sqlite3_value_type(argv[1]);
    if (op == Op::Add && typeA == SQLITE_TEXT && typeB == SQLITE_TEXT) {
        // Two texts join; the engine's UTF-8 texts join byte by byte (a
        // short join on the stack, the engine copies the result).
        const QByteArrayView a = utf8Of(argv[0]);
        const QByteArrayView b = utf8Of(argv[1]);
        const qsizetype size = a.size() + b.size();
        // Joins of up to 256 bytes use the stack; a longer one uses longJoin. Either way,
        // resultUtf8 has SQLite copy the bytes before they go.
        char shortJoin[256];
        QByteArray longJoin;
        char *joined = shortJoin;
        if (size > qsizetype(sizeof shortJoin)) {
            longJoin.resize(size);
            joined = longJoin.data();
        }
        // An empty text's view may hold a null pointer, and memcpy must not be given one, even for
        // zero bytes.
        if (!a.isEmpty())
            std::memcpy(joined, a.data(), size_t(a.size()));
        if (!b.isEmpty())
            std::memcpy(joined + a.size(), b.data(), size_t(b.size()));
        resultUtf8(ctx, QByteArrayView(joined, size));
        return;
    }
    Number a;
    Number b;
    // Each operand is converted by the original type of the other, so in '3' * 2.5 the text is
    // parsed as a decimal.
    if (!operand(ctx, argv[0], typeB, op, &a) || !operand(ctx, argv[1], typeA, op, &b))
        return;
    if (a.integer && b.integer) {
        qint64 r = 0;
        bool overflow = false;
        switch (op) {
        case Op::Add:
            overflow = __builtin_add_overflow(a.i, b.i, &r);
            break;
        case Op::Subtract:
            overflow = __builtin_sub_overflow(a.i, b.i, &r);
            break;
        case Op::Multiply:
            overflow = __builtin_mul_overflow(a.i, b.i, &r);
            break;
        case Op::Divide:
        case Op::Modulo:
            if (b.i == 0) {
                resultError(ctx, divideByZeroMessage);
                return;
            }
            // A divisor of -1 is handled apart: the minimum divided by -1 does not fit, and the
            // minimum % -1 is undefined in C++. So the quotient is the negation, with overflow
            // only for the minimum, and the remainder is 0.
            if (b.i == -1) {
                overflow = op == Op::Divide && a.i == std::numeric_limits<qint64>::min();
                r = op == Op::Divide ? -a.i : 0;
            } else {
                // C++ truncates toward zero and gives % the dividend's sign, as T-SQL does: -7 / 2
                // is -3, and -7 % 2 is -1.
                r = op == Op::Divide ? a.i / b.i : a.i % b.i;
            }
            break;
        }
        if (overflow)
            resultError(ctx, overflowMessage);
        else
            sqlite3_result_int64(ctx, r);
        return;
    }
    // Here at least one operand is a REAL: 7 / 2.0 gives 3.5, whereas 7 / 2 gave 3 above.
    const double x = a.real();
    const double y = b.real();
    double r = 0;
    switch (op) {
    case Op::Add:
        r = x + y;
        break;
    case Op::Subtract:
        r = x - y;
        break;
    case Op::Multiply:
        r = x * y;
        break;
    case Op::Divide:
    case Op::Modulo:
        if (y == 0) {
            resultError(ctx, divideByZeroMessage);
            return;
        }
        // std::fmod takes the sign of x: fmod(-7.5, 2) is -1.5.
        r = op == Op::Divide ? x / y : std::fmod(x, y);
        break;
    }
    // An infinite or NaN result, as from 1e308 * 10, fails the statement instead of being stored.
    if (!std::isfinite(r))
        resultError(ctx, QStringLiteral("Arithmetic overflow error for type float."));
    else
        sqlite3_result_double(ctx, r);
}

// Each operator gets a callback of SQLite's shape; the argument count goes unused, since each is
// registered with exactly two arguments.
void addFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { arithmetic(ctx, argv, Op::Add); }
void subtractFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { arithmetic(ctx, argv, Op::Subtract); }
void multiplyFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { arithmetic(ctx, argv, Op::Multiply); }
void divideFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { arithmetic(ctx, argv, Op::Divide); }
void moduloFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { arithmetic(ctx, argv, Op::Modulo); }

// A number argument of a T-SQL function: a text is converted as SQL Server
// converts it to float.
bool numericArgument(sqlite3_context *ctx, sqlite3_value *v, const char *function, Number *out)
{
    if (readNumber(v, out))
        return true;
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT:
        out->integer = false;
        if (parseFloat(textOf(v), &out->d))
            return true;
        resultError(ctx, QStringLiteral("Error converting data type varchar to float (the value '%1' in %2).")
                             .arg(quotedValue(textOf(v)), QLatin1String(function)));
        return false;
    default:
        resultError(ctx, QStringLiteral("Operand type clash: varbinary is invalid for %1.").arg(QLatin1String(function)));
        return false;
    }
}

// Any NULL among the first two arguments gives NULL. The digits argument is read with SQLite's
// integer conversion. A third argument that is not 0 cuts instead of rounding.
void roundFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Number x;
    if (!numericArgument(ctx, argv[0], "ROUND", &x))
        return;
    const qint64 digits = sqlite3_value_int64(argv[1]);
    const bool truncate = argc == 3 && sqlite3_value_int64(argv[2]) != 0;
    if (!x.integer) {
        // Bounding to ±400 keeps the int cast in range and changes nothing: past ±400,
        // roundDecimal returns a finite double unchanged or gives 0 anyway.
        sqlite3_result_double(ctx, roundDecimal(x.d, int(qBound(qint64(-400), digits, qint64(400))), truncate));
        return;
    }
    // An integer already has no digits after the point, so rounding at 0 or more places keeps it.
    if (digits >= 0) {
        sqlite3_result_int64(ctx, x.i);
        return;
    }
    // The unit 10^19 would not fit in 64 bits, so the loop below is never run for it and 0 is
    // given.
    if (digits <= -19) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    qint64 unit = 1;
    for (qint64 k = 0; k < -digits; ++k)
        unit *= 10;
    // Trace 1250 at -2: unit 100, quotient 12, remainder 50; 50 * 2 >= 100 rounds to 13, giving
    // 1300. For -1250 the remainder is -50, the quotient goes to -13, giving -1300. Cutting gives
    // 1200.
    qint64 quotient = x.i / unit;
    const qint64 remainder = x.i % unit;
    if (!truncate && (remainder >= 0 ? remainder : -remainder) * 2 >= unit)
        quotient += x.i < 0 ? -1 : 1;
    qint64 r = 0;
    // A rounded value near the ends of the 64-bit range can leave it, as 9223372036854775807 at -1
    // rounds to 9223372036854775810.
    if (__builtin_mul_overflow(quotient, unit, &r))
        resultError(ctx, overflowMessage);
    else
        sqlite3_result_int64(ctx, r);
}

// An integer is kept. A REAL is floored or raised and goes back as an INTEGER when whole and
// exact, so FLOOR(2.7) and FLOOR('2.7') both give 2.
void floorOrCeiling(sqlite3_context *ctx, sqlite3_value **argv, bool ceiling)
{
    if (anyNull(1, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Number x;
    if (!numericArgument(ctx, argv[0], ceiling ? "CEILING" : "FLOOR", &x))
        return;
    if (x.integer)
        sqlite3_result_int64(ctx, x.i);
    else
        resultWholeOrReal(ctx, ceiling ? std::ceil(x.d) : std::floor(x.d));
}

void floorFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { floorOrCeiling(ctx, argv, false); }
void ceilingFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { floorOrCeiling(ctx, argv, true); }

void absFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(1, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Number x;
    if (!numericArgument(ctx, argv[0], "ABS", &x))
        return;
    // The smallest qint64 has no positive counterpart, so its ABS is an overflow error rather than
    // a wrapped value.
    if (!x.integer)
        sqlite3_result_double(ctx, std::fabs(x.d));
    else if (x.i == std::numeric_limits<qint64>::min())
        resultError(ctx, overflowMessage);
    else
        sqlite3_result_int64(ctx, x.i < 0 ? -x.i : x.i);
}

// AVG of whole numbers is a whole number in T-SQL (the sum divided by the
// count, truncated); of others the exact mean.
// The whole-number sum is kept as the bytes of an __int128: the memory of
// sqlite3_aggregate_context is aligned for 8 bytes only, not the 16 the type
// asks for.
struct AverageState
{
    // Sums INTEGER values exactly: count is at most 2^63 and each value is at most 2^63 in size,
    // so the total stays under 2^127.
    unsigned char integerSum[sizeof(__int128)];
    double realSum;
    qint64 count;
    // Set once any REAL row is seen. From then on the mean is taken in doubles over both sums.
    bool real;

    __int128 sum() const
    {
        __int128 value;
        std::memcpy(&value, integerSum, sizeof value);
        return value;
    }
    void add(qint64 value)
    {
        const __int128 total = sum() + value;
        std::memcpy(integerSum, &total, sizeof total);
    }
};

void averageStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // SQLite zero-fills this memory on the first call, so the sums, count and real start at zero.
    // It is null only when SQLite cannot allocate.
    auto *state = static_cast<AverageState *>(sqlite3_aggregate_context(ctx, sizeof(AverageState)));
    if (!state)
        return;
    switch (sqlite3_value_type(argv[0])) {
    // NULL rows are skipped and not counted, so AVG of 1, NULL, 3 is 2.
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER: state->add(sqlite3_value_int64(argv[0])); break;
    case SQLITE_FLOAT:
        state->realSum += sqlite3_value_double(argv[0]);
        state->real = true;
        break;
    default:
        // A text or BLOB row fails the aggregate with SQL Server's message.
        resultError(ctx, QStringLiteral("Operand data type varchar is invalid for avg operator."));
        return;
    }
    ++state->count;
}

void averageFinal(sqlite3_context *ctx)
{
    // Size 0 asks for the memory without creating it: null means no row reached the step, and a
    // group whose every row was NULL has count 0. Both give NULL.
    auto *state = static_cast<AverageState *>(sqlite3_aggregate_context(ctx, 0));
    if (!state || state->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (state->real)
        sqlite3_result_double(ctx, (double(state->sum()) + state->realSum) / double(state->count));
    else
        sqlite3_result_int64(ctx, qint64(state->sum() / state->count));
}

void singleFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The first argument is taken as a count of rows: above 1 fails with SQL Server's message,
    // while 0 or 1 passes the second argument through unchanged, a NULL included.
    if (sqlite3_value_int64(argv[0]) > 1) {
        resultError(ctx, QStringLiteral("Subquery returned more than 1 value. This is not permitted when the "
                                        "subquery follows =, !=, <, <= , >, >= or when the subquery is used as an "
                                        "expression."));
        return;
    }
    sqlite3_result_value(ctx, argv[1]);
}

// --- texts ----------------------------------------------------------------

bool lengthArgument(sqlite3_context *ctx, sqlite3_value *v, const char *function, qint64 *out)
{
    *out = sqlite3_value_int64(v);
    // 0 is allowed and gives the empty text; only a negative length is an error.
    if (*out >= 0)
        return true;
    resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.").arg(QLatin1String(function)));
    return false;
}

// A NULL text or length gives NULL, and a non-text value is cut from its text: LEFT(12345, 2)
// gives '12'. A count beyond the end takes the whole text.
void leftOrRight(sqlite3_context *ctx, sqlite3_value **argv, bool right)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 n = 0;
    if (!lengthArgument(ctx, argv[1], right ? "right" : "left", &n))
        return;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QByteArrayView text = utf8Of(argv[0]);
        // ASCII texts are cut as bytes with no conversion; otherwise counting is in UTF-16 units
        // of the QString.
        if (isAscii(text)) {
            const qsizetype count = qsizetype(qMin<qint64>(n, text.size()));
            resultUtf8(ctx, right ? text.last(count) : text.first(count));
            return;
        }
    }
    const QString s = textOf(argv[0]);
    const int count = int(qMin<qint64>(n, s.size()));
    resultText(ctx, right ? s.right(count) : s.left(count));
}

void leftFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { leftOrRight(ctx, argv, false); }
void rightFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { leftOrRight(ctx, argv, true); }

// SUBSTRING(s, start, length): the characters at positions start ..
// start + length - 1 that exist; a start before 1 still counts its length
// from there.
void substringFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 length = 0;
    if (!lengthArgument(ctx, argv[2], "substring", &length))
        return;
    const qint64 start = sqlite3_value_int64(argv[1]);
    // start + length could pass the top of qint64 for a huge length; end is then held at the
    // maximum.
    const qint64 end = start > std::numeric_limits<qint64>::max() - length ? std::numeric_limits<qint64>::max()
                                                                           : start + length;
    const qint64 from = qMax<qint64>(start, 1);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QByteArrayView text = utf8Of(argv[0]);
        if (isAscii(text)) {
            // to is held at one past the last character, so the slice never runs past the end, and
            // a start past the end makes to <= from, giving the empty text.
            const qint64 to = qMin<qint64>(end, qint64(text.size()) + 1);
            resultUtf8(ctx, to > from ? text.sliced(qsizetype(from - 1), qsizetype(to - from)) : QByteArrayView());
            return;
        }
    }
    const QString s = textOf(argv[0]);
    const qint64 to = qMin<qint64>(end, qint64(s.size()) + 1);
    resultText(ctx, to > from ? s.mid(int(from - 1), int(to - from)) : QString());
}

void lenFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Trailing blanks do not count, as in T-SQL: LEN('ab  ') is 2 and LEN(123) is 3. The count is
    // in UTF-16 units.
    if (anyNull(1, argv))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, trimTrailingBlanks(textOf(argv[0])).size());
}

// Finds the needle in the haystack without regard to case, giving a 1-based position, or 0 when it
// is not found: CHARINDEX('B', 'abc') is 2.
void charindexFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString needle = fold(textOf(argv[0]));
    const QString haystack = fold(textOf(argv[1]));
    qint64 start = argc == 3 ? sqlite3_value_int64(argv[2]) : 1;
    // A start before 1 searches from the beginning.
    if (start < 1)
        start = 1;
    // An empty needle, or a start past the end, gives 0 without searching.
    if (needle.isEmpty() || start > haystack.size()) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    // indexOf gives -1 when nothing is found, which becomes 0.
    sqlite3_result_int64(ctx, haystack.indexOf(needle, int(start - 1)) + 1);
}

// Matches are found in folded copies and cut from the original, so untouched parts keep their
// case. Matches do not overlap: 'aaa' with 'aa' replaced by 'x' gives 'xa'. An empty search text
// leaves the text as it was.
void replaceFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textOf(argv[0]);
    const QString find = textOf(argv[1]);
    if (find.isEmpty()) {
        resultText(ctx, s);
        return;
    }
    const QString replacement = textOf(argv[2]);
    const QString foldedText = fold(s);
    const QString foldedFind = fold(find);
    QString result;
    int from = 0;
    for (int at = foldedText.indexOf(foldedFind); at >= 0; at = foldedText.indexOf(foldedFind, from)) {
        result += QStringView(s).mid(from, at - from);
        result += replacement;
        // The original and folded texts have the same length (see fold), so an index in one is an
        // index in the other.
        from = at + int(find.size());
    }
    result += QStringView(s).mid(from);
    resultText(ctx, result);
}

// Numbers are upper-cased through their text, so UPPER(12) gives '12'.
void upperFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(1, argv))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textOf(argv[0]).toUpper());
}

void lowerFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(1, argv))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textOf(argv[0]).toLower());
}

// Only U+0020 blanks are removed, as in trimTrailingBlanks.
void rtrimFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(1, argv))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, trimTrailingBlanks(textOf(argv[0])));
}

void ltrimFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(1, argv))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, trimLeadingBlanks(textOf(argv[0])));
}

// --- LIKE -----------------------------------------------------------------

// SQL Server's LIKE: % any run, _ one character, [abc] [a-f] [^...] sets,
// an optional escape character; without regard to case; trailing blanks of
// the compared value do not count.
struct LikeElement
{
    enum class Type { Char, One, Any, Set };
    // Char is one literal character, One is '_', Any is a run of '%' signs, and Set is a bracket
    // set.
    Type type = Type::Char;
    QChar c;
    bool negated = false;
    QList<QPair<QChar, QChar>> ranges;

    bool matches(QChar x) const
    {
        switch (type) {
        case Type::Char:
            return x == c;
        case Type::One:
            return true;
        // An Any element never matches a single character here; matchLike handles it by
        // backtracking.
        case Type::Any:
            return false;
        case Type::Set:
            break;
        }
        bool inSet = false;
        for (const auto &range : ranges)
            inSet = inSet || (x >= range.first && x <= range.second);
        // A negated set matches a character that lies in none of its ranges.
        return inSet != negated;
    }
};

// The pattern and escape texts are kept beside the compiled elements, so that a cached entry is
// used only for the same texts.
struct LikePattern
{
    QString pattern;
    QString escape;
    QList<LikeElement> elements;
};

// The pattern is folded here, and the compared value by the caller, so every element compares
// folded characters. Trace 'a%%[^x-z]_' gives Char a, Any, a negated Set x..z, and One.
QList<LikeElement> compileLike(const QString &rawPattern, const QString &escape)
{
    const QString pattern = fold(rawPattern);
    const QChar escapeChar = escape.isEmpty() ? QChar() : fold(escape).at(0);
    QList<LikeElement> elements;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        LikeElement element;
        // The character after the escape is taken literally; an escape character at the very end
        // is not an escape and goes through the other branches.
        if (!escape.isEmpty() && c == escapeChar && i + 1 < pattern.size()) {
            element.c = pattern.at(++i);
        } else if (c == u'%') {
            // Runs of '%' merge into one Any, which matches the same texts and saves backtracking
            // steps.
            if (!elements.isEmpty() && elements.last().type == LikeElement::Type::Any)
                continue;
            element.type = LikeElement::Type::Any;
        } else if (c == u'_') {
            element.type = LikeElement::Type::One;
        } else if (c == u'[') {
            int j = i + 1;
            const bool negated = j < pattern.size() && pattern.at(j) == u'^';
            if (negated)
                ++j;
            // The search for ']' starts right after '[' or '^', so '[]' makes an empty set that
            // matches nothing, and '[^]' one that matches any character.
            const int close = int(pattern.indexOf(u']', j));
            if (close < 0) {
                element.c = c; // an unclosed '[' stands for itself
            } else {
                element.type = LikeElement::Type::Set;
                element.negated = negated;
                for (int k = j; k < close; ++k) {
                    // A range needs a character on each side of '-' before ']': '[a-cx]' gives
                    // a..c and x..x, while '[a-]' gives 'a' and '-' as single characters.
                    if (k + 2 < close && pattern.at(k + 1) == u'-') {
                        element.ranges.append({pattern.at(k), pattern.at(k + 2)});
                        k += 2;
                    } else {
                        element.ranges.append({pattern.at(k), pattern.at(k)});
                    }
                }
                // The loop's ++i then steps past the ']'.
                i = close;
            }
        } else {
            element.c = c;
        }
        elements.append(element);
    }
    return elements;
}

// Matches by backtracking to the last Any only, since a later '%' can take whatever an earlier one
// could. Trace 'a%c' on "abc": 'a' matches, '%' is noted at si 1, 'c' fails on 'b', then the retry
// from si 2 matches 'c'.
bool matchLike(const QList<LikeElement> &p, const QString &s)
{
    int si = 0;
    int pi = 0;
    int anyAt = -1;
    int resumeAt = 0;
    while (si < s.size()) {
        if (pi < p.size() && p.at(pi).type == LikeElement::Type::Any) {
            anyAt = pi++;
            resumeAt = si;
        } else if (pi < p.size() && p.at(pi).matches(s.at(si))) {
            ++si;
            ++pi;
        } else if (anyAt >= 0) {
            pi = anyAt + 1;
            si = ++resumeAt;
        } else {
            return false;
        }
    }
    // Leftover Any elements match the empty run, so 'ab%' matches "ab".
    while (pi < p.size() && p.at(pi).type == LikeElement::Type::Any)
        ++pi;
    return pi == p.size();
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pattern = textOf(argv[1]);
    const QString escape = argc == 3 ? textOf(argv[2]) : QString();
    // The escape must be exactly one character; the empty text is refused as well.
    if (argc == 3 && escape.size() != 1) {
        resultError(ctx, QStringLiteral("The invalid escape character \"%1\" was specified in a LIKE predicate.")
                             .arg(escape));
        return;
    }
    // A constant pattern is compiled once per statement.
    auto *compiled = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 1));
    // The cached entry is used only when its pattern and escape equal this row's, so a pattern
    // that changes per row is compiled again.
    if (!compiled || compiled->pattern != pattern || compiled->escape != escape) {
        compiled = new LikePattern{pattern, escape, compileLike(pattern, escape)};
        // Slot 1 is the pattern argument. SQLite keeps data set there only while that argument is
        // a constant, and frees it through the deleter.
        sqlite3_set_auxdata(ctx, 1, compiled, [](void *p) { delete static_cast<LikePattern *>(p); });
        // set_auxdata may already have freed it; read it back.
        compiled = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 1));
    }
    // When SQLite kept nothing, the pattern is compiled for this row alone.
    const QList<LikeElement> elements = compiled ? compiled->elements : compileLike(pattern, escape);
    const QString value = fold(textOf(argv[0]));
    // Trailing blanks of the value do not count: 'abc  ' LIKE 'abc' holds through the trimmed try.
    sqlite3_result_int(ctx, matchLike(elements, value) || matchLike(elements, trimTrailingBlanks(value)));
}

// --- dates ----------------------------------------------------------------

struct DateTimeParts
{
    // 1900-01-01 00:00:00.000 is what an empty text converts to, since dateTimeFunction formats
    // these parts unchanged.
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Years 1753 to 9999 only. A leap year is divisible by 4 but not by 100, unless divisible by 400,
// so 1900-02-29 is refused and 2000-02-29 is allowed.
bool validDate(int y, int m, int d)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1753 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

class DateReader
{
public:
    explicit DateReader(const QString &text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    bool accept(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    // Reads from minDigits to maxDigits digits.
    bool number(int minDigits, int maxDigits, int *out)
    {
        int value = 0;
        int count = 0;
        while (count < maxDigits && !atEnd() && peek() >= u'0' && peek() <= u'9') {
            value = value * 10 + (peek().unicode() - '0');
            ++m_pos;
            ++count;
        }
        *out = value;
        return count >= minDigits;
    }
    // Digits of a fraction of a second, as milliseconds.
    int fraction()
    {
        int value = 0;
        int count = 0;
        while (!atEnd() && peek() >= u'0' && peek() <= u'9') {
            if (count < 3)
                value = value * 10 + (peek().unicode() - '0');
            ++count;
            ++m_pos;
        }
        for (int k = count; k < 3; ++k)
            value *= 10;
        return value;
    }

private:
    // A reference only: the text must outlive the reader, as the callers' local texts do.
    const QString &m_text;
    int m_pos = 0;
};

// The time after the date: HH:MM[:SS[.fff]].
bool readTime(DateReader &r, DateTimeParts *p)
{
    // The hour has one or two digits and the minute exactly two: "9:05" is read, "9:5" is not.
    if (!r.number(1, 2, &p->hour) || !r.accept(u':') || !r.number(2, 2, &p->minute))
        return false;
    if (r.accept(u':')) {
        if (!r.number(2, 2, &p->second))
            return false;
        if (r.accept(u'.'))
            p->millisecond = r.fraction();
    }
    // Ranges are checked only after reading, so "24:00" is read and then refused.
    return p->hour < 24 && p->minute < 60 && p->second < 60;
}

// The engine's own form of a date and time, which GETDATE and CONVERT to
// DATETIME give and the embedded schema stores: YYYY-MM-DD, optionally
// followed by a blank or 'T' and the time.
bool parseEngineDateTime(const QString &text, DateTimeParts *p)
{
    DateReader r(text);
    if (!r.number(4, 4, &p->year) || !r.accept(u'-') || !r.number(2, 2, &p->month) || !r.accept(u'-')
        || !r.number(2, 2, &p->day))
        return false;
    if (!r.atEnd() && !((r.accept(u' ') || r.accept(u'T')) && readTime(r, p)))
        return false;
    return r.atEnd() && validDate(p->year, p->month, p->day);
}

// What CONVERT(DATETIME, text) accepts: YYYYMMDD or YYYY-MM-DD (also with '/'
// or '.'), optionally followed by the time; blanks around.
bool parseDateTimeText(const QString &raw, DateTimeParts *p)
{
    const QString text = raw.trimmed();
    DateReader r(text);
    if (!r.number(4, 4, &p->year))
        return false;
    const QChar separator = r.peek();
    if (separator == u'-' || separator == u'/' || separator == u'.') {
        r.accept(separator);
        if (!r.number(1, 2, &p->month) || !r.accept(separator) || !r.number(1, 2, &p->day))
            return false;
    } else if (!r.number(2, 2, &p->month) || !r.number(2, 2, &p->day)) {
        return false;
    }
    if (!r.atEnd()) {
        if (!(r.accept(u' ') || r.accept(u'T')))
            return false;
        // Blanks after the first one are skipped, but only when the first separator was a blank;
        // after 'T' the time must follow at once.
        while (r.accept(u' ')) {
        }
        if (!readTime(r, p))
            return false;
    }
    return r.atEnd() && validDate(p->year, p->month, p->day);
}

// n (0 to 99) as two digits; n (0 to 999) as three.
QString two(int n)
{
    // Only the last two digits are written: two(2024 % 100) gives "24", and two(123) gives "23".
    const QChar digits[] = {QChar(u'0' + n / 10 % 10), QChar(u'0' + n % 10)};
    return QString(digits, 2);
}

QString three(int n)
{
    const QChar digits[] = {QChar(u'0' + n / 100 % 10), QChar(u'0' + n / 10 % 10), QChar(u'0' + n % 10)};
    return QString(digits, 3);
}

QString monthName(int month)
{
    static const char *const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // month must be 1 to 12, as validated parts hold it.
    return QLatin1String(names[month - 1]);
}

// The ISO styles (20 and 120, 21 and 121, 23, 126), which lists convert on
// every row, written into the text at once; false for another style.
bool formatIsoDateTime(const DateTimeParts &p, int style, QString *out)
{
    if (style != 20 && style != 120 && style != 21 && style != 121 && style != 23 && style != 126)
        return false;
    char text[40];
    int n = 0;
    // The last digits of value, as two() and three() write them.
    const auto digits = [&](int value, int count) {
        for (int k = count - 1; k >= 0; --k) {
            text[n + k] = char('0' + value % 10);
            value /= 10;
        }
        n += count;
    };
    // The year with all its digits, as QString::number writes it.
    int yearDigits = 1;
    // Counts the year's digits: 2024 gives 4, so the year is written in full rather than padded.
    for (int y = p.year; y >= 10; y /= 10)
        ++yearDigits;
    digits(p.year, yearDigits);
    text[n++] = '-';
    digits(p.month, 2);
    text[n++] = '-';
    digits(p.day, 2);
    if (style != 23) {
        text[n++] = style == 126 ? 'T' : ' ';
        digits(p.hour, 2);
        text[n++] = ':';
        digits(p.minute, 2);
        text[n++] = ':';
        digits(p.second, 2);
        // Milliseconds of 0 are left out in style 126.
        if (style == 21 || style == 121 || (style == 126 && p.millisecond)) {
            text[n++] = '.';
            digits(p.millisecond, 3);
        }
    }
    *out = QString::fromLatin1(text, n);
    return true;
}

// CONVERT(VARCHAR, datetime, style) for the styles of SQL Server that the
// engine knows; false for another style.
bool formatDateTime(const DateTimeParts &p, int style, QString *out)
{
    if (formatIsoDateTime(p, style, out))
        return true;
    // These styles write the year with its century; the others write two digits: style 1 gives
    // "01/05/24", and 101 gives "01/05/2024".
    const bool century = style >= 100 || style == 0 || style == 9 || style == 13 || style == 20 || style == 21
                         || style == 23;
    const QString year = century ? QString::number(p.year) : two(p.year % 100);
    const QString mm = two(p.month);
    const QString dd = two(p.day);
    const QString time = two(p.hour) + u':' + two(p.minute) + u':' + two(p.second);
    // 0 o'clock reads 12 AM, and 13 o'clock reads 1 PM.
    const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    const QString ampm = p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    const auto monthDay = [&] {
        // The day is padded with a blank to two places: "Jan  5".
        return QStringLiteral("%1 %2").arg(monthName(p.month)).arg(p.day, 2, 10, QLatin1Char(' '));
    };
    switch (style) {
    case 0:
    case 100:
        *out = QStringLiteral("%1 %2 %3:%4%5").arg(monthDay(), year).arg(hour12, 2, 10, QLatin1Char(' ')).arg(two(p.minute), ampm);
        return true;
    case 9:
    case 109:
        *out = QStringLiteral("%1 %2 %3:%4:%5:%6%7")
                   .arg(monthDay(), year)
                   .arg(hour12, 2, 10, QLatin1Char(' '))
                   .arg(two(p.minute), two(p.second), three(p.millisecond), ampm);
        return true;
    case 1:
    case 101:
        *out = mm + u'/' + dd + u'/' + year;
        return true;
    case 2:
    case 102:
        *out = year + u'.' + mm + u'.' + dd;
        return true;
    case 3:
    case 103:
        *out = dd + u'/' + mm + u'/' + year;
        return true;
    case 4:
    case 104:
        *out = dd + u'.' + mm + u'.' + year;
        return true;
    case 5:
    case 105:
        *out = dd + u'-' + mm + u'-' + year;
        return true;
    case 6:
    case 106:
        *out = dd + u' ' + monthName(p.month) + u' ' + year;
        return true;
    case 7:
    case 107:
        *out = monthName(p.month) + u' ' + dd + QStringLiteral(", ") + year;
        return true;
    case 8:
    case 108:
        *out = time;
        return true;
    case 10:
    case 110:
        *out = mm + u'-' + dd + u'-' + year;
        return true;
    case 11:
    case 111:
        *out = year + u'/' + mm + u'/' + dd;
        return true;
    case 12:
    case 112:
        *out = year + mm + dd;
        return true;
    case 13:
    case 113:
        *out = dd + u' ' + monthName(p.month) + u' ' + year + u' ' + time + u':' + three(p.millisecond);
        return true;
    case 14:
    case 114:
        *out = time + u':' + three(p.millisecond);
        return true;
    default:
        return false;
    }
}

// Always writes milliseconds, "2024-01-05 10:30:00.000", which parseEngineDateTime reads back.
QString engineDateTime(const DateTimeParts &p, bool dateOnly)
{
    const QString date = QString::number(p.year) + u'-' + two(p.month) + u'-' + two(p.day);
    if (dateOnly)
        return date;
    return date + u' ' + two(p.hour) + u':' + two(p.minute) + u':' + two(p.second) + u'.' + three(p.millisecond);
}

// --- conversions ----------------------------------------------------------

// The bytes a text takes in the host's single-byte code page (Korean
// Windows): one for ASCII, two for others.
int codePageBytes(QChar c)
{
    return c.unicode() < 0x80 ? 1 : 2;
}

// tsql_text(value, length, kind, style, fromDateTime): CONVERT/CAST to
// VARCHAR (0), NVARCHAR (1), CHAR (2) or NCHAR (3) of the length (-1 for
// MAX). A date style formats a value in the engine's date-time form (or any
// value when fromDateTime says the source is a date-time, which then has
// style 0 by default); a number refuses any style but 0; otherwise the style
// has no effect, as for a varchar.
void textFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int length = sqlite3_value_int(argv[1]);
    const int kind = sqlite3_value_int(argv[2]);
    const bool hasStyle = sqlite3_value_type(argv[3]) != SQLITE_NULL;
    const bool fromDateTime = sqlite3_value_int(argv[4]) != 0;
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_BLOB) {
        resultError(ctx, QStringLiteral("Conversion of binary data to text is not supported on the embedded engine."));
        return;
    }
    // The styles of money and float (thousands commas, digits) are not
    // written here, and a whole money value cannot be told from an int.
    if (hasStyle && (type == SQLITE_INTEGER || type == SQLITE_FLOAT) && sqlite3_value_int(argv[3]) != 0) {
        resultError(ctx, QStringLiteral("The style %1 in CONVERT of a number is not supported on the embedded engine.")
                             .arg(sqlite3_value_int(argv[3])));
        return;
    }
    // Integers and plain texts may stay exactly as SQLite holds them: CONVERT(VARCHAR(5), 123)
    // gives '123'. CHAR and NCHAR take this path only when no padding is needed.
    if (type == SQLITE_INTEGER || (type == SQLITE_TEXT && !hasStyle && !fromDateTime)) {
        // An ASCII text (a whole number's digits) that fits and needs no
        // padding stays as the engine holds it: a character is a byte.
        const QByteArrayView bytes = utf8Of(argv[0]);
        if (isAscii(bytes) && (length < 0 || bytes.size() <= length) && (kind < 2 || bytes.size() == length)) {
            resultUtf8(ctx, bytes);
            return;
        }
    }
    QString s = textOf(argv[0]);
    DateTimeParts parts;
    // Only a text in the engine's own date-time form is formatted. Any other text passes through
    // unchanged, even when a style is given.
    if (type == SQLITE_TEXT && (hasStyle || fromDateTime) && parseEngineDateTime(s, &parts)) {
        const int style = hasStyle ? sqlite3_value_int(argv[3]) : 0;
        if (!formatDateTime(parts, style, &s)) {
            resultError(ctx, QStringLiteral("The date style %1 is not supported on the embedded engine.").arg(style));
            return;
        }
    }

    // VARCHAR and CHAR lengths count code-page bytes, while NVARCHAR and NCHAR lengths count
    // characters. Trace VARCHAR(3) of "äbc": ä takes 2 and b makes 3, so c no longer fits and the
    // result is "äb". A length of -1 (MAX) cuts nothing.
    if (length >= 0) {
        const bool bytes = kind == 0 || kind == 2;
        int used = 0;
        int fit = 0;
        for (; fit < s.size(); ++fit) {
            const int size = bytes ? codePageBytes(s.at(fit)) : 1;
            if (used + size > length)
                break;
            used += size;
        }
        if (fit < s.size()) {
            // An integer too long for its length becomes '*', a REAL fails, and a text is cut to
            // the characters that fit.
            if (type == SQLITE_INTEGER) {
                s = QStringLiteral("*");
                used = 1;
            } else if (type == SQLITE_FLOAT) {
                resultError(ctx, QStringLiteral("Arithmetic overflow error converting numeric to data type varchar."));
                return;
            } else {
                s.truncate(fit);
            }
        }
        // CHAR and NCHAR are padded with blanks: CHAR(5) of 'ab' gives 'ab   '. The '*' counts as
        // 1, so it is padded too.
        if (kind >= 2 && used < length)
            s += QString(length - used, u' ');
    }
    resultText(ctx, s);
}

// Names the target type in messages; any bit count other than 8, 16 or 64 is named int.
const char *integerTypeName(int bits)
{
    switch (bits) {
    case 8:
        return "tinyint";
    case 16:
        return "smallint";
    case 64:
        return "bigint";
    default:
        return "int";
    }
}

// TINYINT has no negative values. A bit count not listed here admits every qint64.
bool fitsIntegerType(qint64 v, int bits)
{
    switch (bits) {
    case 8:
        return v >= 0 && v <= 255;
    case 16:
        return v >= -32768 && v <= 32767;
    case 32:
        return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    default:
        return true;
    }
}

// tsql_int(value, bits): CONVERT/CAST to TINYINT, SMALLINT, INT or BIGINT.
// Fractions are cut off; a text must be a whole number (blanks around and
// the empty text, which gives 0, allowed).
void intFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int bits = sqlite3_value_int(argv[1]);
    const QString typeName = QLatin1String(integerTypeName(bits));
    const QString overflow = QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(typeName);
    qint64 v = 0;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        v = sqlite3_value_int64(argv[0]);
        break;
    case SQLITE_FLOAT: {
        const double d = std::trunc(sqlite3_value_double(argv[0]));
        // Written as a negated range test, so a NaN fails too. 9223372036854775808.0 is 2^63, the
        // first value past qint64.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
            resultError(ctx, overflow);
            return;
        }
        v = qint64(d);
        break;
    }
    case SQLITE_TEXT: {
        const QString text = textOf(argv[0]);
        if (text.trimmed().isEmpty())
            break;
        const Parse parsed = parseInteger(text, &v);
        if (parsed == Parse::Invalid) {
            resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                                 .arg(quotedValue(text), typeName));
            return;
        }
        if (parsed == Parse::Overflow || !fitsIntegerType(v, bits)) {
            resultError(ctx, QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column.")
                                 .arg(quotedValue(text), typeName));
            return;
        }
        break;
    }
    default:
        resultError(ctx, QStringLiteral("Conversion of binary data to %1 is not supported on the embedded engine.").arg(typeName));
        return;
    }
    // Integer and REAL sources are checked here; a text's range was already checked above with its
    // own message.
    if (!fitsIntegerType(v, bits))
        resultError(ctx, overflow);
    else
        sqlite3_result_int64(ctx, v);
}

// A decimal of `precision` digits, `scale` of them after the point.
bool fitsDecimal(double v, int precision, int scale)
{
    return std::fabs(v) < std::pow(10.0, precision - scale);
}

// tsql_decimal(value, precision, scale): CONVERT/CAST to NUMERIC/DECIMAL,
// rounded half away from zero at the scale.
void decimalFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    double v = 0;
    QString source;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    // An integer needs no rounding at any scale 0 or above, so it is only range-checked and
    // returned unchanged.
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(argv[0]);
        if (!fitsDecimal(double(i), precision, scale)) {
            resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type numeric."));
            return;
        }
        sqlite3_result_int64(ctx, i);
        return;
    }
    case SQLITE_FLOAT:
        v = sqlite3_value_double(argv[0]);
        source = QStringLiteral("float");
        break;
    case SQLITE_TEXT:
        if (!parseDecimal(textOf(argv[0]), &v)) {
            resultError(ctx, QStringLiteral("Error converting data type varchar to numeric (the value '%1').")
                                 .arg(quotedValue(textOf(argv[0]))));
            return;
        }
        source = QStringLiteral("varchar");
        break;
    default:
        resultError(ctx, QStringLiteral("Conversion of binary data to numeric is not supported on the embedded engine."));
        return;
    }
    // Rounding comes before the range check, so 999.995 at (5, 2) rounds to 1000 and is refused. A
    // whole result goes back as an INTEGER: 3.00 gives 3.
    v = roundDecimal(v, scale, false);
    if (!fitsDecimal(v, precision, scale)) {
        resultError(ctx, QStringLiteral("Arithmetic overflow error converting %1 to data type numeric.").arg(source));
        return;
    }
    resultWholeOrReal(ctx, v);
}

// tsql_float(value): CONVERT/CAST to FLOAT or REAL; the empty text gives 0.
void floatFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // An integer is converted to a double, so CAST(3 AS FLOAT) gives 3.0 as a REAL.
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    case SQLITE_TEXT: {
        const QString text = textOf(argv[0]);
        double d = 0;
        // A blank text leaves d at 0. An exponent is accepted: '1e3' gives 1000.
        if (text.trimmed().isEmpty() || parseFloat(text, &d))
            sqlite3_result_double(ctx, d);
        else
            resultError(ctx, QStringLiteral("Error converting data type varchar to float (the value '%1').").arg(quotedValue(text)));
        return;
    }
    default:
        resultError(ctx, QStringLiteral("Conversion of binary data to float is not supported on the embedded engine."));
    }
}

// tsql_money(value): CONVERT/CAST to MONEY, four decimals; a text may carry
// a currency sign and thousands separators; the empty text gives 0.
void moneyFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double v = 0;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        // An integer is returned unchanged, without rounding or a range check.
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        v = sqlite3_value_double(argv[0]);
        break;
    case SQLITE_TEXT: {
        const QString raw = textOf(argv[0]);
        QString text = raw.trimmed();
        text.remove(u',');
        bool negative = false;
        if (text.startsWith(u'-') || text.startsWith(u'+')) {
            negative = text.startsWith(u'-');
            text.remove(0, 1);
        }
        if (text.startsWith(u'$') || text.startsWith(QChar(0x20A9)) || text.startsWith(QChar(0xFFE6))
            || text.startsWith(u'\\'))
            text.remove(0, 1);
        if (!text.trimmed().isEmpty() && !parseDecimal(text, &v)) {
            resultError(ctx, QStringLiteral("Cannot convert a char value to money. The char value '%1' has incorrect syntax.")
                                 .arg(quotedValue(raw)));
            return;
        }
        if (negative)
            v = -v;
        break;
    }
    default:
        resultError(ctx, QStringLiteral("Conversion of binary data to money is not supported on the embedded engine."));
        return;
    }
    v = roundDecimal(v, 4, false);
    // The bound is the largest qint64 over 10,000, since money holds four decimals.
    if (std::fabs(v) > 922337203685477.5807)
        resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type money."));
    else
        resultWholeOrReal(ctx, v);
}

// tsql_datetime(value, dateOnly): CONVERT/CAST of a text to DATETIME or DATE,
// giving the engine's form 'YYYY-MM-DD HH:MM:SS.mmm' ('YYYY-MM-DD' for DATE).
void dateTimeFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const bool dateOnly = sqlite3_value_int(argv[1]) != 0;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_TEXT: {
        const QString text = textOf(argv[0]);
        DateTimeParts parts;
        if (text.trimmed().isEmpty() || parseDateTimeText(text, &parts))
            resultText(ctx, engineDateTime(parts, dateOnly));
        else
            resultError(ctx, QStringLiteral("Conversion failed when converting date and/or time from character string '%1'.")
                                 .arg(quotedValue(text)));
        return;
    }
    default:
        resultError(ctx, QStringLiteral("Conversion of a number to a date and time is not supported on the embedded engine."));
    }
}

// No exception may unwind through SQLite's C frames: a failed allocation
// inside a function becomes SQLite's out-of-memory error.
template <void (*Function)(sqlite3_context *, int, sqlite3_value **)>
void guarded(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        Function(ctx, argc, argv);
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
}

// The final step of an aggregate has another signature, so it is wrapped by hand.
void guardedAverageFinal(sqlite3_context *ctx)
{
    try {
        averageFinal(ctx);
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
}

// argumentCount is the exact number of arguments, so one name with two counts (tsql_like with 2
// and 3) is two entries.
struct FunctionEntry
{
    const char *name;
    int argumentCount;
    void (*function)(sqlite3_context *, int, sqlite3_value **);
};

} // namespace

// A style is a date style exactly when formatDateTime can write it, so the list of known styles
// lives in one place.
bool isDateStyle(int style)
{
    DateTimeParts parts;
    QString ignored;
    return formatDateTime(parts, style, &ignored);
}

// A null connection gives false. Registration stops at the first function SQLite refuses; the ones
// registered before it stay.
bool registerFunctions(sqlite3 *db)
{
    if (!db)
        return false;
    static const FunctionEntry functions[] = {
        {"tsql_add", 2, guarded<addFunction>},
        {"tsql_subtract", 2, guarded<subtractFunction>},
        {"tsql_multiply", 2, guarded<multiplyFunction>},
        {"tsql_divide", 2, guarded<divideFunction>},
        {"tsql_modulo", 2, guarded<moduloFunction>},
        {"tsql_like", 2, guarded<likeFunction>},
        {"tsql_like", 3, guarded<likeFunction>},
        {"tsql_charindex", 2, guarded<charindexFunction>},
        {"tsql_charindex", 3, guarded<charindexFunction>},
        {"tsql_left", 2, guarded<leftFunction>},
        {"tsql_right", 2, guarded<rightFunction>},
        {"tsql_substring", 3, guarded<substringFunction>},
        {"tsql_len", 1, guarded<lenFunction>},
        {"tsql_replace", 3, guarded<replaceFunction>},
        {"tsql_upper", 1, guarded<upperFunction>},
        {"tsql_lower", 1, guarded<lowerFunction>},
        {"tsql_rtrim", 1, guarded<rtrimFunction>},
        {"tsql_ltrim", 1, guarded<ltrimFunction>},
        {"tsql_text", 5, guarded<textFunction>},
        {"tsql_int", 2, guarded<intFunction>},
        {"tsql_decimal", 3, guarded<decimalFunction>},
        {"tsql_float", 1, guarded<floatFunction>},
        {"tsql_money", 1, guarded<moneyFunction>},
        {"tsql_datetime", 2, guarded<dateTimeFunction>},
        {"tsql_round", 2, guarded<roundFunction>},
        {"tsql_round", 3, guarded<roundFunction>},
        {"tsql_floor", 1, guarded<floorFunction>},
        {"tsql_ceiling", 1, guarded<ceilingFunction>},
        {"tsql_abs", 1, guarded<absFunction>},
        {"tsql_single", 2, guarded<singleFunction>},
    };
    // SQLITE_UTF8 makes texts arrive as UTF-8, which utf8Of relies on. SQLITE_DETERMINISTIC lets
    // SQLite compute a call with constant arguments once. SQLITE_INNOCUOUS allows the functions
    // where SQLite admits only functions without side effects.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const FunctionEntry &entry : functions) {
        if (sqlite3_create_function_v2(db, entry.name, entry.argumentCount, flags, nullptr, entry.function, nullptr,
                                       nullptr, nullptr)
            != SQLITE_OK)
            return false;
    }
    // tsql_avg is an aggregate: a step and a final function, with no scalar function.
    return sqlite3_create_function_v2(db, "tsql_avg", 1, flags, nullptr, nullptr, guarded<averageStep>, guardedAverageFinal,
                                      nullptr)
           == SQLITE_OK;
}

} // namespace tsql
