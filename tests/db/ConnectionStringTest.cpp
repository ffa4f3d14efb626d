/*
 * Table-driven tests of connection-string parsing, provider-to-engine resolution, secret masking
 * and ODBC value quoting. ParseTest gives each ParseCase text to ConnectionString and checks the
 * keyword's value, or that a text with a null expected value fails without echoing it.
 * ProviderTest and the ConnectionTargetTest cases go through ConnectionTarget::resolve, which
 * reads both the parsed string and DbSite's settings. Tests that change DbSite's ODBC driver,
 * options or embedded switch resolve their targets first and restore the settings before
 * asserting, so a failed expectation cannot leave a changed setting for later tests.
 */
#include "core/db/ConnectionString.h"
#include "core/db/ConnectionTarget.h"
#include "core/db/DbSite.h"

#include <gtest/gtest.h>

namespace {

// One parse case, where key is looked up without regard to case. A null expected marks text that
// must be rejected, and then key is null as well.
struct ParseCase
{
    const char *text;
    const char *key;
    const char *expected; // nullptr: the string is not valid
};

class ParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTest, GivesTheValueOfTheKeyword)
{
    const ParseCase c = GetParam();
    const ConnectionString cs(QString::fromUtf8(c.text));
    // Every rejected case puts 'Secret' inside the password value, so finding that word in the
    // error would mean the message echoed part of the value.
    if (!c.expected) {
        EXPECT_FALSE(cs.isValid());
        // The error never quotes a value: it may be a piece of a password.
        EXPECT_FALSE(cs.error().contains(QLatin1String("Secret"))) << cs.error().toStdString();
        return;
    }
    ASSERT_TRUE(cs.isValid()) << cs.error().toStdString();
    // A keyword absent from the string reads as an empty value rather than an error, as the
    // Password lookup on a bare Provider string shows.
    EXPECT_EQ(cs.value(QString::fromUtf8(c.key)).toStdString(), c.expected);
}

// The cases pin the quoting rules. Keywords ignore case and surrounding spaces, and empty segments
// are skipped. A value in double or single quotes may hold ';' and doubles its quote character
// inside. A braced value doubles '}', so {a;b}}c} gives a;b}c. A doubled '=' in a keyword stands
// for one '=', so a==b=c gives key a=b. A repeated keyword keeps its last value, except Provider,
// which keeps its first. Rejected texts are a segment without '=', an unterminated quote, text
// after a closing quote, and an empty keyword.
const ParseCase kParseCases[] = {
    // The login's string, the provider value carrying its own ';'.
    {"Provider=SQLNCLI.1;User ID=sa;Password=p@ss;Persist Security Info=True;Initial Catalog=master;"
     "Packet Size=4096;Data Source=HOST\\RT4405",
     "Data Source", "HOST\\RT4405"},
    {"Provider=SQLNCLI.1;User ID=sa;Password=p@ss;Initial Catalog=master", "Password", "p@ss"},
    {"Provider=SQLNCLI.1;Integrated Security=SSPI;Persist Security Info=False;", "integrated security", "SSPI"},
    {"user id=Sa", "USER ID", "Sa"},
    {" Data Source = HOST ; ", "data source", "HOST"},
    {"Password=\"a;b\"\"c\";User ID=sa", "Password", "a;b\"c"},
    {"Password='it''s';User ID=sa", "Password", "it's"},
    {"Password=\" padded \"", "Password", " padded "},
    {"Password={a;b}}c};User ID=sa", "Password", "a;b}c"},
    {"a==b=c", "a=b", "c"},
    {"User ID=first;User ID=second", "User ID", "second"},
    {"Provider=SQLite;Provider=SQLOLEDB.1", "Provider", "SQLite"},
    {";;Provider=SQLOLEDB;;", "Provider", "SQLOLEDB"},
    {"Provider=SQLOLEDB", "Password", ""},
    {"Provider=SQLOLEDB;Password=Sec;ret", nullptr, nullptr},
    {"Provider=SQLOLEDB;Password=\"Secret", nullptr, nullptr},
    {"Provider=SQLOLEDB;Password=\"Secret\"x", nullptr, nullptr},
    {"Provider=SQLOLEDB;=Secret", nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(ConnectionString, ParseTest, ::testing::ValuesIn(kParseCases));

struct ProviderCase
{
    const char *provider;
    ConnectionTarget::Engine engine;
};

class ProviderTest : public ::testing::TestWithParam<ProviderCase>
{
};

// The provider is spliced into an otherwise complete login string, so only the Provider value
// decides the engine. An unrecognised provider gives Engine::None and must come with an error
// text.
TEST_P(ProviderTest, ChoosesTheEngine)
{
    const ProviderCase c = GetParam();
    const ConnectionTarget t = ConnectionTarget::resolve(QStringLiteral("Provider=%1;User ID=sa;Data Source=H\\RT4405")
                                                             .arg(QString::fromLatin1(c.provider)));
    EXPECT_EQ(t.engine(), c.engine) << c.provider;
    if (c.engine == ConnectionTarget::Engine::None) {
        EXPECT_FALSE(t.error().isEmpty());
    }
}

// Names are matched without regard to case, with or without a '.1' suffix. Numbered driver names
// are listed one by one.
const ProviderCase kProviderCases[] = {
    {"SQLOLEDB", ConnectionTarget::Engine::SqlServer},    {"SQLOLEDB.1", ConnectionTarget::Engine::SqlServer},
    {"sqloledb.1", ConnectionTarget::Engine::SqlServer},  {"SQLNCLI", ConnectionTarget::Engine::SqlServer},
    {"SQLNCLI.1", ConnectionTarget::Engine::SqlServer},   {"SQLNCLI10", ConnectionTarget::Engine::SqlServer},
    {"SQLNCLI10.1", ConnectionTarget::Engine::SqlServer}, {"SQLNCLI11", ConnectionTarget::Engine::SqlServer},
    {"MSOLEDBSQL", ConnectionTarget::Engine::SqlServer},  {"MSOLEDBSQL19", ConnectionTarget::Engine::SqlServer},
    {"SQLite", ConnectionTarget::Engine::Embedded},       {"sqlite.1", ConnectionTarget::Engine::Embedded},
    {"Microsoft.Jet.OLEDB.4.0", ConnectionTarget::Engine::None},
    {"MSDASQL", ConnectionTarget::Engine::None},
};

INSTANTIATE_TEST_SUITE_P(ConnectionString, ProviderTest, ::testing::ValuesIn(kProviderCases));

// A target is invalid with no text at all, with no Provider keyword, and when the string itself
// fails to parse.
TEST(ConnectionTargetTest, MissingPartsAreErrors)
{
    EXPECT_FALSE(ConnectionTarget::resolve(QString()).isValid());
    EXPECT_FALSE(ConnectionTarget::resolve(QStringLiteral("User ID=sa;Data Source=H")).isValid());
    EXPECT_FALSE(ConnectionTarget::resolve(QStringLiteral("Provider=SQLOLEDB;Password=\"x")).isValid());
}

TEST(ConnectionTargetTest, BuildsTheOdbcStringWithBraceQuoting)
{
    const ConnectionTarget login = ConnectionTarget::resolve(QStringLiteral(
        "Provider=SQLOLEDB.1;Password=\"pa;ss}x\";Persist Security Info=True;User ID=sa;Data Source=HOST\\RT4405"));
    ASSERT_EQ(login.engine(), ConnectionTarget::Engine::SqlServer);
    // The parser unquotes "pa;ss}x" to pa;ss}x, and the ODBC string brace-quotes it again because
    // it holds ';' and '}'. The '}' is doubled, giving {pa;ss}}x}. UID comes before PWD even
    // though the input gives Password first, and Persist Security Info is dropped.
    EXPECT_EQ(login.odbcConnectionString().toStdString(),
              "DRIVER=FreeTDS;SERVER=HOST\\RT4405;UID=sa;PWD={pa;ss}}x};");
    EXPECT_EQ(login.user().toStdString(), "sa");
    // The description is shown to users and must not carry the password.
    EXPECT_FALSE(login.description().contains(QLatin1String("pa;ss")));

    const ConnectionTarget integrated = ConnectionTarget::resolve(QStringLiteral(
        "Provider=SQLNCLI.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=RT_BASE;"
        "Data Source=HOST\\RT4405;Initial File Name=C:\\RT4400V6\\DATA\\RT_BASE.MDF;"));
    // Integrated Security=SSPI becomes Trusted_Connection=Yes with no UID or PWD. Initial Catalog
    // becomes DATABASE, and Initial File Name becomes AttachDBFileName after SERVER and DATABASE.
    EXPECT_EQ(integrated.odbcConnectionString().toStdString(),
              "DRIVER=FreeTDS;SERVER=HOST\\RT4405;DATABASE=RT_BASE;Trusted_Connection=Yes;"
              "AttachDBFileName=C:\\RT4400V6\\DATA\\RT_BASE.MDF;");
    EXPECT_TRUE(integrated.user().isEmpty());
}

TEST(ConnectionTargetTest, OdbcDriverAndOptionsAreSettings)
{
    // The settings are restored before odbcConnectionString is called, so the expected text shows
    // that the target captured the driver and options when it was resolved. The ODBC-style UID,
    // PWD and Server keywords are read like User ID, Password and Data Source, and the options are
    // appended after PWD.
    DbSite::setOdbcDriver(QStringLiteral("ODBC Driver 18 for SQL Server"));
    DbSite::setOdbcOptions(QStringLiteral("TrustServerCertificate=yes"));
    const ConnectionTarget t = ConnectionTarget::resolve(QStringLiteral("Provider=MSOLEDBSQL;UID=u;PWD=p;Server=S"));
    DbSite::setOdbcDriver(QStringLiteral("FreeTDS"));
    DbSite::setOdbcOptions(QString());
    EXPECT_EQ(t.odbcConnectionString().toStdString(),
              "DRIVER=ODBC Driver 18 for SQL Server;SERVER=S;UID=u;PWD=p;TrustServerCertificate=yes;");
}

TEST(ConnectionTargetTest, EmbeddedDataFolderAndTheSiteSwitch)
{
    // Without a Data Folder an embedded target uses the default host folder and attaches DbSite's
    // core database list.
    EXPECT_EQ(ConnectionTarget::resolve(QStringLiteral("Provider=SQLite")).dataFolder().toStdString(),
              "C:\\RT4400V6\\DATA");
    EXPECT_EQ(ConnectionTarget::resolve(QStringLiteral("Provider=SQLite;Data Folder=D:\\HOST DATA")).dataFolder().toStdString(),
              "D:\\HOST DATA");
    EXPECT_EQ(ConnectionTarget::resolve(QStringLiteral("Provider=SQLite")).databases(), DbSite::coreDatabases());

    // While the site switch is on, a SQL Server login, an embedded string with its own folder and
    // an unknown provider all resolve to the embedded engine in the site folder. Two such targets
    // share one key. After clearEmbedded, a SQL Server provider resolves normally again.
    DbSite::setEmbedded(QStringLiteral("C:\\SITE\\DATA"));
    const ConnectionTarget display = ConnectionTarget::resolve(
        QStringLiteral("Provider=SQLOLEDB.1;Password=x;Persist Security Info=True;User ID=sa;Data Source=PC\\RT4405"));
    const ConnectionTarget own = ConnectionTarget::resolve(QStringLiteral("Provider=SQLite;Data Folder=D:\\X"));
    const ConnectionTarget unknown = ConnectionTarget::resolve(QStringLiteral("Provider=Other;Data Source=x"));
    DbSite::clearEmbedded();

    EXPECT_EQ(display.engine(), ConnectionTarget::Engine::Embedded);
    EXPECT_EQ(display.dataFolder().toStdString(), "C:\\SITE\\DATA");
    EXPECT_EQ(own.dataFolder().toStdString(), "C:\\SITE\\DATA");
    EXPECT_EQ(unknown.engine(), ConnectionTarget::Engine::Embedded);
    EXPECT_EQ(display.key(), own.key());
    EXPECT_EQ(ConnectionTarget::resolve(QStringLiteral("Provider=SQLOLEDB.1;Data Source=PC")).engine(),
              ConnectionTarget::Engine::SqlServer);
}

TEST(DbSiteTest, ProviderTextsOfTheHostIni)
{
    // providerIsEmbedded ignores case, surrounding spaces and a trailing ';'. providerIsSqlServer
    // rejects a name that only begins with a known provider, such as SQLNCLIX.
    EXPECT_TRUE(DbSite::providerIsEmbedded(QStringLiteral("SQLite;")));
    EXPECT_TRUE(DbSite::providerIsEmbedded(QStringLiteral(" sqlite ")));
    EXPECT_FALSE(DbSite::providerIsEmbedded(QStringLiteral("SQLNCLI.1;")));
    EXPECT_TRUE(DbSite::providerIsSqlServer(QStringLiteral("SQLNCLI.1;")));
    EXPECT_FALSE(DbSite::providerIsSqlServer(QStringLiteral("SQLNCLIX")));
}

struct MaskCase
{
    const char *text;
    const char *masked;
};

class MaskTest : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(MaskTest, HidesEveryPassword)
{
    EXPECT_EQ(ConnectionString::maskSecrets(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().masked);
}

// Masking replaces the whole value of a Password or Pwd keyword, in any case and whether quoted or
// braced, with five stars whatever its length. It drops the spaces around '=' and keeps what
// follows the value. An unquoted value runs to the next ';' or the end, so in the error-message
// case the message's closing quote is masked with it. An unterminated quote masks to the end, and
// an empty value is masked too. Longer keywords such as PasswordHint and MyPassword are left
// alone.
const MaskCase kMaskCases[] = {
    {"Provider=SQLOLEDB.1;Password=abc;User ID=sa", "Provider=SQLOLEDB.1;Password=*****;User ID=sa"},
    {"PWD={a;b}};c};UID=sa", "PWD=*****;UID=sa"},
    {"password = \"a;'b\" ;x=1", "password=***** ;x=1"},
    {"cannot open 'Provider=X;Password=Secret1'", "cannot open 'Provider=X;Password=*****"},
    {"Password=\"Secret1", "Password=*****"},
    {"Password=", "Password=*****"},
    {"Password=a;Pwd=b", "Password=*****;Pwd=*****"},
    {"PasswordHint=x;MyPassword=x", "PasswordHint=x;MyPassword=x"},
    {"no secret here", "no secret here"},
};

INSTANTIATE_TEST_SUITE_P(ConnectionString, MaskTest, ::testing::ValuesIn(kMaskCases));

// A value stays bare unless it holds ';' or '}', or starts with '{' or a space. In those cases it
// is wrapped in braces and each '}' is doubled, so a}b gives {a}}b}, while a leading '{' is kept
// as it is.
TEST(ConnectionStringTest, OdbcValueQuoting)
{
    EXPECT_EQ(ConnectionString::odbcValue(QStringLiteral("plain")).toStdString(), "plain");
    EXPECT_EQ(ConnectionString::odbcValue(QStringLiteral("a;b")).toStdString(), "{a;b}");
    EXPECT_EQ(ConnectionString::odbcValue(QStringLiteral("a}b")).toStdString(), "{a}}b}");
    EXPECT_EQ(ConnectionString::odbcValue(QStringLiteral("{x")).toStdString(), "{{x}");
    EXPECT_EQ(ConnectionString::odbcValue(QStringLiteral(" x")).toStdString(), "{ x}");
}

} // namespace
