// T-SQL expressions evaluated on the embedded engine through the translator
// and the registered functions, against what SQL Server answers.
#include "core/db/TsqlBatch.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>

namespace {

// SQLite's fundamental type codes start at 1, so 0 cannot be mistaken for a real column type.
constexpr int Error = 0; // the expected "type" of a case that must fail

// For an Error case, expected is text that the SQLite error message must contain. For an
// SQLITE_NULL case, expected is not compared.
struct Case
{
    const char *tsql;   // an expression, or a whole SELECT when it starts with "SELECT"
    int type;           // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_NULL or Error
    const char *expected; // the value as text, or a part of the error message
};

// Holds one in-memory SQLite database with the T-SQL functions registered, shared by all the cases
// it checks. Each check translates, prepares and steps once, and reads only the first column of
// the first row.
class Evaluator
{
public:
    Evaluator()
    {
        sqlite3_open(":memory:", &m_db);
        // Registration happens once for this connection, and every case checked on this evaluator
        // sees the functions.
        tsql::registerFunctions(m_db);
    }
    ~Evaluator() { sqlite3_close(m_db); }

    // Runs one case; returns an empty text when it holds, else what differs.
    std::string check(const Case &c)
    {
        QString tsqlText = QString::fromUtf8(c.tsql);
        // A bare expression is wrapped: "1 + 2" becomes "SELECT 1 + 2". Text that already starts
        // with SELECT in capitals is used as it is.
        if (!tsqlText.startsWith(QLatin1String("SELECT")))
            tsqlText = QStringLiteral("SELECT ") + tsqlText;
        QString error;
        const auto batch = tsql::translate(tsqlText, &error);
        if (!batch)
            return "translation failed: " + error.toStdString();
        // Only the first step's SQL is run, so a translation that splits into several steps is
        // reported instead of being checked in part.
        if (batch->steps.size() != 1)
            return "expected one step";
        const QByteArray sql = batch->steps.first().sql.toUtf8();
        sqlite3_stmt *statement = nullptr;
        // An expected error must come from stepping. A failure at prepare is reported as a
        // mismatch even for an Error case.
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return "prepare failed: " + std::string(sqlite3_errmsg(m_db)) + " in " + sql.toStdString();
        const int rc = sqlite3_step(statement);
        std::string outcome;
        // Any result other than a row counts as a failure here, SQLITE_DONE included, and is
        // judged against the case's type.
        if (rc != SQLITE_ROW) {
            const std::string message = sqlite3_errmsg(m_db);
            if (c.type != Error)
                outcome = "failed: " + message + " in " + sql.toStdString();
            else if (message.find(c.expected) == std::string::npos)
                outcome = "wrong error: " + message;
        } else if (c.type == Error) {
            outcome = "succeeded, expected the error " + std::string(c.expected);
        } else {
            const int type = sqlite3_column_type(statement, 0);
            QString text;
            // Reals are printed with 15 significant digits. So 0.1 + 0.2 reads "0.3", and 1000.0
            // reads "1000".
            if (type == SQLITE_FLOAT)
                text = QString::number(sqlite3_column_double(statement, 0), 'g', 15);
            else if (type != SQLITE_NULL)
                text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            // The type must match exactly, so 2.5 returned as an integer or "3" returned as a real
            // both fail. For NULL only the type is compared.
            if (type != c.type || (type != SQLITE_NULL && text != QString::fromUtf8(c.expected)))
                outcome = "got type " + std::to_string(type) + " '" + text.toStdString() + "' from "
                          + sql.toStdString();
        }
        // Every path after a successful prepare reaches this line, so the statement is always
        // finalized.
        sqlite3_finalize(statement);
        return outcome;
    }

    // Each case runs even after an earlier one fails, and a failure message carries that case's
    // T-SQL text.
    void checkAll(const std::initializer_list<Case> &cases)
    {
        for (const Case &c : cases)
            EXPECT_EQ(check(c), "") << c.tsql;
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace

TEST(TsqlExpression, PlusJoinsTextsAddsNumbersAndConvertsTextBesideANumber)
{
    // Two texts are joined and two numbers are added. A text beside a number is converted to a
    // number: ' 7 ' + 1 is 8, and '' + 1 is 1. Evaluation goes left to right, so 'a' + 'b' + 1
    // first joins to 'ab' and then fails to convert. NULL on either side gives NULL. Adding 1 to
    // the largest 64-bit integer raises an overflow instead of wrapping.
    Evaluator().checkAll({
        {"'ab' + 'cd'", SQLITE_TEXT, "abcd"},
        {"N'홍' + N'길동'", SQLITE_TEXT, "홍길동"},
        {"1 + 2", SQLITE_INTEGER, "3"},
        {"1.5 + 1", SQLITE_FLOAT, "2.5"},
        {"0.1 + 0.2", SQLITE_FLOAT, "0.3"},
        {"NULL + 'a'", SQLITE_NULL, ""},
        {"'a' + NULL", SQLITE_NULL, ""},
        {"NULL + 1", SQLITE_NULL, ""},
        {"'12' + 3", SQLITE_INTEGER, "15"},
        {"' 7 ' + 1", SQLITE_INTEGER, "8"},
        {"'' + 1", SQLITE_INTEGER, "1"},
        {"'1.5' + 1", SQLITE_FLOAT, "2.5"},
        {"'abc' + 1", Error, "Conversion failed when converting the varchar value 'abc' to data type int."},
        {"1 + '2x'", Error, "the varchar value '2x' to data type int"},
        {"'x' + 1.5", Error, "Error converting data type varchar to numeric"},
        {"'a' + 1 + 'b'", Error, "Conversion failed"},
        {"1 + 2 + 'b'", Error, "Conversion failed"},
        {"'a' + 'b' + 1", Error, "Conversion failed"},
        // Texts of the text functions and conversions join as literals do.
        {"LEFT('20260315', 4) + '/' + SUBSTRING('20260315', 5, 2) + '/' + RIGHT('20260315', 2)", SQLITE_TEXT,
         "2026/03/15"},
        {"LEFT(NULL, 4) + '/'", SQLITE_NULL, ""},
        {"'(' + SUBSTRING(N'홍길동', 2, 2) + ')'", SQLITE_TEXT, "(길동)"},
        {"CONVERT(VARCHAR, 12) + N'건'", SQLITE_TEXT, "12건"},
        {"LEFT('12', 2) + 3", SQLITE_INTEGER, "15"},
        {"RIGHT('ab', 1) + 1", Error, "Conversion failed"},
        {"9223372036854775807 + 1", Error, "Arithmetic overflow"},
    });
}

TEST(TsqlExpression, OtherArithmeticFollowsSqlServer)
{
    // Integer division and % truncate toward zero: -7 / 2 is -3, and -7 % 3 is -1. One decimal
    // operand gives a real, so 10 / 4.0 is 2.5. A zero divisor is an error for /, for % and for
    // decimals. '-' converts a text beside a number, but two texts are refused.
    Evaluator().checkAll({
        {"10 - 4", SQLITE_INTEGER, "6"},
        {"'10' - 4", SQLITE_INTEGER, "6"},
        {"'a' - 'b'", Error, "varchar and varchar are incompatible in the subtract operator"},
        {"3 * 4", SQLITE_INTEGER, "12"},
        {"2 + 3 * 4", SQLITE_INTEGER, "14"},
        {"(2 + 3) * 4", SQLITE_INTEGER, "20"},
        {"10 / 4", SQLITE_INTEGER, "2"},
        {"-7 / 2", SQLITE_INTEGER, "-3"},
        {"10 / 4.0", SQLITE_FLOAT, "2.5"},
        {"1 / 0", Error, "Divide by zero error encountered."},
        {"1.5 / 0", Error, "Divide by zero"},
        {"7 % 3", SQLITE_INTEGER, "1"},
        {"-7 % 3", SQLITE_INTEGER, "-1"},
        {"5 % 0", Error, "Divide by zero"},
        {"-(2 + 3)", SQLITE_INTEGER, "-5"},
        {"- -4", SQLITE_INTEGER, "4"},
        {"10 - -4", SQLITE_INTEGER, "14"},
    });
}

TEST(TsqlExpression, TextFunctions)
{
    // Positions count from 1, and CHARINDEX ignores case: 'b' in 'ABC' is 2, and an empty search
    // gives 0. LEN counts characters and ignores trailing blanks but not leading ones. SUBSTRING
    // from 0 with length 2 gives one character, because the window covers positions 0 and 1.
    // REPLACE matches 'MG' in '10mg' regardless of case. Negative lengths are errors that name the
    // function.
    Evaluator().checkAll({
        {"CHARINDEX('(', 'AB(C)')", SQLITE_INTEGER, "3"},
        {"CHARINDEX('x', 'abc')", SQLITE_INTEGER, "0"},
        {"CHARINDEX('b', 'ABC')", SQLITE_INTEGER, "2"},
        {"CHARINDEX('a', 'aXa', 2)", SQLITE_INTEGER, "3"},
        {"CHARINDEX('', 'abc')", SQLITE_INTEGER, "0"},
        {"CHARINDEX(NULL, 'abc')", SQLITE_NULL, ""},
        {"LEFT('abcdef', 3)", SQLITE_TEXT, "abc"},
        {"LEFT('ab', 5)", SQLITE_TEXT, "ab"},
        {"LEFT('ab', 0)", SQLITE_TEXT, ""},
        {"LEFT('ab', -1)", Error, "Invalid length parameter passed to the left function."},
        {"LEFT(NULL, 2)", SQLITE_NULL, ""},
        {"RIGHT('20240105', 2)", SQLITE_TEXT, "05"},
        {"RIGHT(12345, 2)", SQLITE_TEXT, "45"},
        {"RIGHT('ab', -2)", Error, "right function"},
        {"SUBSTRING('20240105', 5, 2)", SQLITE_TEXT, "01"},
        {"SUBSTRING('abc', 0, 2)", SQLITE_TEXT, "a"},
        {"SUBSTRING('abc', 3, 10)", SQLITE_TEXT, "c"},
        {"SUBSTRING('abc', 5, 1)", SQLITE_TEXT, ""},
        {"SUBSTRING('abc', 1, -1)", Error, "substring function"},
        {"SUBSTRING(N'홍길동', 2, 1)", SQLITE_TEXT, "길"},
        {"LEN('ab  ')", SQLITE_INTEGER, "2"},
        {"LEN('  a')", SQLITE_INTEGER, "3"},
        {"LEN('')", SQLITE_INTEGER, "0"},
        {"LEN(N'홍길동')", SQLITE_INTEGER, "3"},
        {"LEN(12345)", SQLITE_INTEGER, "5"},
        {"LEN(NULL)", SQLITE_NULL, ""},
        {"REPLACE('10mg', 'MG', '')", SQLITE_TEXT, "10"},
        {"REPLACE('a-b-c', '-', '')", SQLITE_TEXT, "abc"},
        {"REPLACE('abc', '', 'x')", SQLITE_TEXT, "abc"},
        {"REPLACE('aaa', 'a', 'aa')", SQLITE_TEXT, "aaaaaa"},
        {"RTRIM('a  ')", SQLITE_TEXT, "a"},
        {"LTRIM('  a ')", SQLITE_TEXT, "a "},
        {"UPPER('abc')", SQLITE_TEXT, "ABC"},
        {"LOWER('ÀB')", SQLITE_TEXT, "àb"},
        {"ISNULL(NULL, 'x')", SQLITE_TEXT, "x"},
        {"ISNULL('y', 'x')", SQLITE_TEXT, "y"},
        {"COALESCE(NULL, NULL, 3)", SQLITE_INTEGER, "3"},
        {"NULLIF('a', 'a')", SQLITE_NULL, ""},
    });
}

TEST(TsqlExpression, TextConversionsAndDateStyles)
{
    // CHAR pads with blanks, and VARCHAR(n) cuts a text short. An integer too wide for VARCHAR(2)
    // becomes "*", while 12.5 raises an overflow. Date styles change only how the value is
    // written: style 112 gives yyyymmdd, and style 0 gives the month-name form with a 12-hour
    // clock. A date that does not exist, an unknown style or a word like 'today' raises an error.
    Evaluator().checkAll({
        {"CAST(12 AS NVARCHAR)", SQLITE_TEXT, "12"},
        {"CONVERT(VARCHAR, 2.5)", SQLITE_TEXT, "2.5"},
        {"CONVERT(CHAR(5), 'ab')", SQLITE_TEXT, "ab   "},
        {"CONVERT(VARCHAR(3), 'abcdef')", SQLITE_TEXT, "abc"},
        {"CONVERT(VARCHAR(2), 123)", SQLITE_TEXT, "*"},
        {"CONVERT(CHAR(2), 12)", SQLITE_TEXT, "12"},
        {"CONVERT(NCHAR(3), 7)", SQLITE_TEXT, "7  "},
        {"CONVERT(VARCHAR(3), '')", SQLITE_TEXT, ""},
        {"CONVERT(VARCHAR(2), 12.5)", Error, "Arithmetic overflow"},
        // VARCHAR counts bytes of the Korean code page, NVARCHAR characters.
        {"CONVERT(VARCHAR(4), N'홍길동')", SQLITE_TEXT, "홍길"},
        {"CONVERT(NVARCHAR(2), N'홍길동')", SQLITE_TEXT, "홍길"},
        {"CAST('x' AS VARCHAR(MAX))", SQLITE_TEXT, "x"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03.120', 112)", SQLITE_TEXT, "20240307"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03.120', 108)", SQLITE_TEXT, "09:05:03"},
        {"CONVERT(VARCHAR, '2024-03-07 19:05:03.120', 120)", SQLITE_TEXT, "2024-03-07 19:05:03"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03.120', 121)", SQLITE_TEXT, "2024-03-07 09:05:03.120"},
        {"CONVERT(VARCHAR, '2024-03-07T09:05:03.120', 126)", SQLITE_TEXT, "2024-03-07T09:05:03.120"},
        {"CONVERT(VARCHAR, '2024-03-07T09:05:03.000', 126)", SQLITE_TEXT, "2024-03-07T09:05:03"},
        {"CONVERT(VARCHAR, '2024-03-07', 23)", SQLITE_TEXT, "2024-03-07"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03.120', 20)", SQLITE_TEXT, "2024-03-07 09:05:03"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03', 21)", SQLITE_TEXT, "2024-03-07 09:05:03.000"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03', 102)", SQLITE_TEXT, "2024.03.07"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03', 111)", SQLITE_TEXT, "2024/03/07"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03', 101)", SQLITE_TEXT, "03/07/2024"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03', 12)", SQLITE_TEXT, "240307"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03', 0)", SQLITE_TEXT, "Mar  7 2024  9:05AM"},
        {"CONVERT(VARCHAR, '2024-03-07 13:05:03', 100)", SQLITE_TEXT, "Mar  7 2024  1:05PM"},
        {"CONVERT(VARCHAR(10), '2024-03-07 09:05:03', 120)", SQLITE_TEXT, "2024-03-07"},
        {"CONVERT(VARCHAR, CONVERT(DATETIME, '20240307'), 111)", SQLITE_TEXT, "2024/03/07"},
        {"CONVERT(VARCHAR, CONVERT(DATETIME, '2024-03-07 08:00'))", SQLITE_TEXT, "Mar  7 2024  8:00AM"},
        // A text that is no date and time keeps its value, as a varchar does.
        {"CONVERT(VARCHAR, '20240307', 111)", SQLITE_TEXT, "20240307"},
        {"CONVERT(VARCHAR, '2024-03-07 09:05:03', 130)", Error, "date style 130"},
        {"CONVERT(DATETIME, '20240307')", SQLITE_TEXT, "2024-03-07 00:00:00.000"},
        {"CONVERT(DATETIME, '2024/3/7 9:05:03.5')", SQLITE_TEXT, "2024-03-07 09:05:03.500"},
        {"CONVERT(DATE, '2024-03-07 09:05:03')", SQLITE_TEXT, "2024-03-07"},
        {"CONVERT(DATETIME, '20240230')", Error, "Conversion failed when converting date and/or time"},
        {"CONVERT(DATETIME, 'today')", Error, "Conversion failed when converting date and/or time"},
    });
}

TEST(TsqlExpression, NumberConversionsTruncateAndRoundAsSqlServer)
{
    // INT truncates toward zero: 3.9 gives 3, and -3.9 gives -3. NUMERIC rounds half away from
    // zero: 2.5 gives 3, and 2.675 at scale 2 gives 2.68. The text '4.2' fails as INT. An empty
    // text is 0 for INT and FLOAT but an error for NUMERIC. MONEY takes thousands separators and a
    // currency sign, and keeps four decimals. ROUND keeps the input's type: ROUND(1250, -2) is the
    // integer 1300. A non-zero third argument truncates, so 2.678 gives 2.67.
    Evaluator().checkAll({
        {"CONVERT(INT, '42')", SQLITE_INTEGER, "42"},
        {"CONVERT(INT, ' -42 ')", SQLITE_INTEGER, "-42"},
        {"CONVERT(INT, '')", SQLITE_INTEGER, "0"},
        {"CONVERT(INT, 3.9)", SQLITE_INTEGER, "3"},
        {"CONVERT(INT, -3.9)", SQLITE_INTEGER, "-3"},
        {"CONVERT(INT, '4.2')", Error, "Conversion failed when converting the varchar value '4.2' to data type int."},
        {"CONVERT(INT, 'x')", Error, "Conversion failed"},
        {"CONVERT(INT, 3000000000)", Error, "Arithmetic overflow error converting expression to data type int."},
        {"CONVERT(INT, '3000000000')", Error, "overflowed an int column"},
        {"CONVERT(BIGINT, 3000000000)", SQLITE_INTEGER, "3000000000"},
        {"CONVERT(TINYINT, 256)", Error, "tinyint"},
        {"CONVERT(SMALLINT, -32768)", SQLITE_INTEGER, "-32768"},
        {"CAST(NULL AS INT)", SQLITE_NULL, ""},
        {"CONVERT(NUMERIC(10,2), 2.675)", SQLITE_FLOAT, "2.68"},
        {"CONVERT(NUMERIC(10,2), 2.5)", SQLITE_FLOAT, "2.5"},
        {"CONVERT(NUMERIC(10,0), 2.5)", SQLITE_INTEGER, "3"},
        {"CONVERT(NUMERIC, -2.5)", SQLITE_INTEGER, "-3"},
        {"CONVERT(DECIMAL(5,2), '123.456')", SQLITE_FLOAT, "123.46"},
        {"CONVERT(NUMERIC(3,1), 123)", Error, "Arithmetic overflow"},
        {"CONVERT(NUMERIC(4,1), '999.99')", Error, "converting varchar to data type numeric"},
        {"CONVERT(NUMERIC, '')", Error, "Error converting data type varchar to numeric"},
        {"CONVERT(NUMERIC(10,2), '1e3')", Error, "Error converting data type varchar to numeric"},
        {"CONVERT(FLOAT, '1e3')", SQLITE_FLOAT, "1000"},
        {"CONVERT(FLOAT, '')", SQLITE_FLOAT, "0"},
        {"CONVERT(FLOAT, 'x')", Error, "varchar to float"},
        {"CONVERT(MONEY, '1,234.56789')", SQLITE_FLOAT, "1234.5679"},
        {"CONVERT(MONEY, '$12')", SQLITE_INTEGER, "12"},
        {"ROUND(2.675, 2)", SQLITE_FLOAT, "2.68"},
        {"ROUND(1234.5678, 2)", SQLITE_FLOAT, "1234.57"},
        {"ROUND(1234.5678, -2)", SQLITE_FLOAT, "1200"},
        {"ROUND(1250, -2)", SQLITE_INTEGER, "1300"},
        {"ROUND(-1250, -2)", SQLITE_INTEGER, "-1300"},
        {"ROUND(1234, 2)", SQLITE_INTEGER, "1234"},
        {"ROUND(-2.5, 0)", SQLITE_FLOAT, "-3"},
        {"ROUND(0.04, 1)", SQLITE_FLOAT, "0"},
        {"ROUND(2.678, 2, 1)", SQLITE_FLOAT, "2.67"},
        {"ROUND('2.5', 0)", SQLITE_FLOAT, "3"},
        {"FLOOR(2.7)", SQLITE_INTEGER, "2"},
        {"FLOOR(-2.5)", SQLITE_INTEGER, "-3"},
        {"FLOOR(7)", SQLITE_INTEGER, "7"},
        {"CEILING(2.1)", SQLITE_INTEGER, "3"},
        {"ABS(-5)", SQLITE_INTEGER, "5"},
        {"ABS(-2.5)", SQLITE_FLOAT, "2.5"},
        {"ABS('x')", Error, "varchar to float"},
    });
}

// A literal of a memo or a name may hold "%1" and the like: it reaches every
// conversion as it was typed.
TEST(TsqlExpression, LiteralsWithPercentDigitsPassEveryConversionUnchanged)
{
    // The cases cover each target type: the character types, every integer and decimal type,
    // FLOAT, REAL, both money types and the date types. The percent signs are removed by REPLACE
    // before each number or date is read, for example '%1%2' becomes '12' and then 12.
    Evaluator().checkAll({
        {"CAST('50%1 off' AS VARCHAR(12))", SQLITE_TEXT, "50%1 off"},
        {"CONVERT(VARCHAR(10), CASE WHEN 'x2y' LIKE '%2%' THEN 'yes' ELSE 'no' END)", SQLITE_TEXT, "yes"},
        {"CONVERT(VARCHAR, '%3%4', 112)", SQLITE_TEXT, "%3%4"},
        {"CONVERT(NVARCHAR(9), N'%1 홍%2')", SQLITE_TEXT, "%1 홍%2"},
        {"CAST('%1%2' AS CHAR(6))", SQLITE_TEXT, "%1%2  "},
        {"CAST(N'%9' AS NCHAR(3))", SQLITE_TEXT, "%9 "},
        {"CAST(REPLACE('%1%2', '%', '') AS INT)", SQLITE_INTEGER, "12"},
        {"CAST(REPLACE('%2%1', '%', '') AS INTEGER)", SQLITE_INTEGER, "21"},
        {"CONVERT(BIGINT, REPLACE('%9%8%7', '%', ''))", SQLITE_INTEGER, "987"},
        {"CONVERT(SMALLINT, REPLACE('-%1', '%', ''))", SQLITE_INTEGER, "-1"},
        {"CAST(REPLACE('%2%5%5', '%', '') AS TINYINT)", SQLITE_INTEGER, "255"},
        {"CAST(REPLACE('%1.%2%5', '%', '') AS NUMERIC(5,2))", SQLITE_FLOAT, "1.25"},
        {"CONVERT(DECIMAL(4,1), REPLACE('%1%2.%3', '%', ''))", SQLITE_FLOAT, "12.3"},
        {"CAST(REPLACE('%1%7', '%', '') AS DEC)", SQLITE_INTEGER, "17"},
        {"CAST(REPLACE('%1.%5', '%', '') AS FLOAT)", SQLITE_FLOAT, "1.5"},
        {"CONVERT(REAL, REPLACE('%2.%5', '%', ''))", SQLITE_FLOAT, "2.5"},
        {"CAST(REPLACE('%1,%2%3%4.5', '%', '') AS MONEY)", SQLITE_FLOAT, "1234.5"},
        {"CONVERT(SMALLMONEY, REPLACE('%1%9', '%', ''))", SQLITE_INTEGER, "19"},
        {"CAST(REPLACE('2024-03-07 09:05%1', '%1', '') AS DATETIME)", SQLITE_TEXT, "2024-03-07 09:05:00.000"},
        {"CONVERT(VARCHAR(8), CONVERT(SMALLDATETIME, REPLACE('%12024-03-07', '%1', '')), 112)", SQLITE_TEXT, "20240307"},
        {"CAST(REPLACE('2024-03-07%1', '%1', '') AS DATE)", SQLITE_TEXT, "2024-03-07"},
    });
}

// The styles of money and float are not written on the embedded engine: a
// number with a style other than 0 (the form without one) is refused rather
// than shown in another form. Here the value is a number only when it is
// read; the translator refuses one it sees (TsqlTranslate).
TEST(TsqlExpression, AStyleOnANumberIsRefused)
{
    // The number here comes from a derived table's column, so the refusal happens at run time and
    // the message names the style. Style 0 passes, a text value passes with any style, and a NULL
    // stays NULL.
    Evaluator().checkAll({
        {"SELECT CONVERT(VARCHAR, x, 1) FROM (SELECT 1234.5 AS x) AS t", Error,
         "The style 1 in CONVERT of a number is not supported on the embedded engine."},
        {"SELECT CONVERT(VARCHAR, x, 2) FROM (SELECT 1234 AS x) AS t", Error, "The style 2 in CONVERT of a number"},
        {"CONVERT(VARCHAR, ROUND(2.5, 0), 126)", Error, "The style 126 in CONVERT of a number"},
        {"SELECT CONVERT(VARCHAR, x, 0) FROM (SELECT 1234.5 AS x) AS t", SQLITE_TEXT, "1234.5"},
        {"SELECT CONVERT(VARCHAR, x, 1) FROM (SELECT '1234.5' AS x) AS t", SQLITE_TEXT, "1234.5"},
        {"SELECT CONVERT(VARCHAR, x, 1) FROM (SELECT NULL AS x) AS t", SQLITE_NULL, ""},
    });
}

TEST(TsqlExpression, LikeIsCaseInsensitiveWithRangesAndIgnoresTrailingBlanksOfTheValue)
{
    // Wraps a predicate in CASE so that each case yields the integer 1 or 0. A NULL predicate
    // falls through to 0.
    const auto like = [](const char *predicate) {
        return QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(QString::fromUtf8(predicate)).toUtf8();
    };
    // The array owns the bytes, so the pointers placed into each Case stay valid while it is
    // checked. Trailing blanks of the value are ignored, but a trailing blank in the pattern
    // counts: 'abc' LIKE 'abc ' gives 0. Ranges ignore case. An unclosed '[' matches itself.
    const QByteArray cases[][2] = {
        {like("'Abc' LIKE 'a%'"), "1"},
        {like("'abc' LIKE 'A_C'"), "1"},
        {like("'abc  ' LIKE 'abc'"), "1"},
        {like("'abc' LIKE 'abc '"), "0"},
        {like("'b' LIKE '[a-c]'"), "1"},
        {like("'B' LIKE '[a-c]'"), "1"},
        {like("'d' LIKE '[a-c]'"), "0"},
        {like("'d' LIKE '[^a-c]'"), "1"},
        {like("'x5' LIKE 'x[0-9]'"), "1"},
        {like("'[x' LIKE '[x'"), "1"},
        {like("'50%' LIKE '50!%' ESCAPE '!'"), "1"},
        {like("'500' LIKE '50!%' ESCAPE '!'"), "0"},
        {like("N'홍길동' LIKE N'%길%'"), "1"},
        {like("'abc' NOT LIKE '_b_'"), "0"},
        {like("'aXbXc' LIKE '%b%c'"), "1"},
        {like("'abcab' LIKE '%ab'"), "1"},
        {like("'abcac' LIKE '%ab'"), "0"},
        {like("NULL LIKE 'a'"), "0"},
    };
    Evaluator evaluator;
    for (const auto &c : cases) {
        // Every LIKE case expects an integer result.
        const Case test{c[0].constData(), SQLITE_INTEGER, c[1].constData()};
        EXPECT_EQ(evaluator.check(test), "") << c[0].constData();
    }
}

TEST(TsqlExpression, ComparisonsOfTextsIgnoreTrailingBlanks)
{
    // Trailing blanks are ignored by =, <>, <, IN, BETWEEN and the simple CASE form, while a
    // leading blank still makes ' a' differ from 'a'. The last case, 10 > 9, checks that number
    // comparison still works.
    Evaluator().checkAll({
        {"CASE WHEN 'a ' = 'a' THEN 1 ELSE 0 END", SQLITE_INTEGER, "1"},
        {"CASE WHEN 'a' <> 'a   ' THEN 1 ELSE 0 END", SQLITE_INTEGER, "0"},
        {"CASE WHEN 'a' < 'a ' THEN 1 ELSE 0 END", SQLITE_INTEGER, "0"},
        {"CASE WHEN ' a' = 'a' THEN 1 ELSE 0 END", SQLITE_INTEGER, "0"},
        {"CASE WHEN LEFT('ab  ', 3) = 'ab' THEN 1 ELSE 0 END", SQLITE_INTEGER, "1"},
        {"CASE WHEN 'x ' IN ('y', 'x') THEN 1 ELSE 0 END", SQLITE_INTEGER, "1"},
        {"CASE WHEN 'b ' BETWEEN 'a' AND 'b' THEN 1 ELSE 0 END", SQLITE_INTEGER, "1"},
        {"CASE 'x  ' WHEN 'x' THEN 1 ELSE 0 END", SQLITE_INTEGER, "1"},
        {"CASE WHEN 10 > 9 THEN 1 ELSE 0 END", SQLITE_INTEGER, "1"},
    });
}

TEST(TsqlExpression, SubSelectUsedAsAValueMustGiveOneRow)
{
    // A sub-select used as a value must give at most one row. Two rows raise an error, and none
    // gives NULL. AVG of integers stays an integer, so the average of 1 and 2 is 1. One decimal
    // makes it 1.5.
    Evaluator().checkAll({
        {"(SELECT 1 UNION ALL SELECT 2)", Error, "Subquery returned more than 1 value."},
        {"(SELECT 5 WHERE 1 = 0)", SQLITE_NULL, ""},
        {"(SELECT 'one')", SQLITE_TEXT, "one"},
        {"(SELECT TOP 1 x FROM (SELECT 1 AS x UNION ALL SELECT 2) AS t ORDER BY x DESC)", SQLITE_INTEGER, "2"},
        {"(SELECT COUNT(*) FROM (SELECT 1 AS x UNION ALL SELECT 2) AS t)", SQLITE_INTEGER, "2"},
        {"SELECT AVG(x) FROM (SELECT 1 AS x UNION ALL SELECT 2) AS t", SQLITE_INTEGER, "1"},
        {"SELECT AVG(x) FROM (SELECT 1.0 AS x UNION ALL SELECT 2) AS t", SQLITE_FLOAT, "1.5"},
        {"SELECT AVG(x) FROM (SELECT NULL AS x) AS t", SQLITE_NULL, ""},
    });
}

// GETDATE is the local time of the machine, where SQLite's 'now' is UTC.
TEST(TsqlExpression, GetdateIsLocalTime)
{
    // The previous TZ value is kept and restored at the end. Setting Asia/Seoul and calling tzset
    // makes the C library's local time follow that zone.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Asia/Seoul");
    tzset();
    QString error;
    const auto batch = tsql::translate(QStringLiteral("SELECT CONVERT(VARCHAR, GETDATE(), 120), "
                                                      "CONVERT(VARCHAR, GETDATE(), 112)"),
                                       &error);
    ASSERT_TRUE(batch) << error.toStdString();
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    ASSERT_TRUE(tsql::registerFunctions(db));
    sqlite3_stmt *statement = nullptr;
    // Both columns come from one row, so they read the same moment.
    ASSERT_EQ(sqlite3_prepare_v2(db, batch->steps.first().sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const QString stamp = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    const QString day = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
    sqlite3_finalize(statement);
    sqlite3_close(db);

    // The reference time is computed separately with Qt: the current UTC time converted to Seoul.
    const QDateTime seoul = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Seoul"));
    const QDateTime read = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(read.isValid()) << stamp.toStdString();
    // The style-120 text has no zone, so it is compared with Seoul's clock time as a plain date
    // and time. Up to 5 seconds of difference is allowed.
    EXPECT_LE(qAbs(read.secsTo(QDateTime(seoul.date(), seoul.time()))), 5) << stamp.toStdString();
    EXPECT_EQ(day.size(), 8);
    // Style 112 must equal the date part of the style-120 text with its dashes removed: 10
    // characters become 8 digits.
    EXPECT_EQ(day, stamp.left(10).remove(u'-'));

    // TZ is removed if it was unset before, otherwise it is put back. tzset then applies the
    // restored zone.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}
