// The loaders of the outside modules with the stand-in modules and with
// broken ones: the messages, nothing called after a failed load, the module
// freed after every call, the texts copied out of it.
#include "core/Unit_Const.h"
#include "core/Unit_Module.h"
#include "support/ScriptedMessagePresenter.h"
#include "support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral("RT4400V6/Contents/TolvanePlus/");
const QString kOrbisto = QStringLiteral("RT4400V6/Dll/Orbisto/");
const QString kPayFile = kProgram + QStringLiteral("Tessbar_TolvanePlus.so");
const QString kLabelFile = kProgram + QStringLiteral("Tessbar_Yorvik.so");
const QString kBridgeFile = kOrbisto + QStringLiteral("Orbisto32.so");

class ModuleLoadersTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        m_folder = QDir::currentPath();
        HostDir = QStringLiteral("C:\\RT4400V6");
        QDir().mkpath(drive.path(kProgram));
        QDir().mkpath(drive.path(kOrbisto));
    }
    void TearDown() override
    {
        QDir::setCurrent(m_folder);
        HostDir.clear();
    }

    // Puts a library of the build in place under a module's name (a copy, so
    // that the mapped file is the drive's).
    void place(const char *built, const QString &as)
    {
        const QString from = QStringLiteral(TOLVANE_BIN_DIR "/") + QString::fromLatin1(built);
        QFile::remove(drive.path(as));
        ASSERT_TRUE(QFile::copy(from, drive.path(as))) << built;
    }
    void placeStandins()
    {
        place("Tessbar_TolvanePlus.so", kPayFile);
        place("Tessbar_Yorvik.so", kLabelFile);
        place("Orbisto32.so", kBridgeFile);
    }

    // Whether a file of the drive is mapped into this process.
    bool mapped(const QString &relative) const
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return false;
        return maps.readAll().contains(QFileInfo(drive.path(relative)).canonicalFilePath().toUtf8());
    }
    // The lines of a stand-in's record, without their times.
    QStringList record(const QString &name) const
    {
        QStringList lines;
        const QByteArray text = drive.readFile(QStringLiteral("standins/") + name + QStringLiteral(".log"));
        for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.section(QLatin1Char('\t'), 1);
        return lines;
    }
    void control(const QString &module, const QByteArray &text)
    {
        ASSERT_TRUE(drive.writeFile(module.chopped(3) + QStringLiteral(".standin.ini"), text));
    }

    ScriptedMessagePresenter messages;
    QString m_folder;
};

const QString kPayFailed = QStringLiteral("결제모듈 로드에 실패했습니다.");
const QString kLabelFailed = QStringLiteral("라벨출력 모듈 로드에 실패했습니다.");

} // namespace

TEST_F(ModuleLoadersTest, MissingModulesGiveTheirMessagesAndNothingIsCalled)
{
    EXPECT_FALSE(callCardWork(1, QStringLiteral("x‡")).has_value());
    EXPECT_FALSE(callCardRead().has_value());
    EXPECT_FALSE(callPresPrint(66, QStringLiteral("1"), QStringLiteral("t")));
    EXPECT_FALSE(callLabelPrt(QStringLiteral("x‡")).has_value());
    ASSERT_EQ(messages.requests().size(), 4);
    for (int i = 0; i < 3; ++i) {
        const MessageRequest &r = messages.requests().at(i);
        EXPECT_EQ(r.kind, MessageRequest::Kind::User);
        EXPECT_EQ(r.caption, "확인");
        EXPECT_EQ(r.text, kPayFailed);
        EXPECT_EQ(r.buttons, QStringList{"확인"});
        EXPECT_EQ(r.icon, 3);
    }
    EXPECT_EQ(messages.requests().at(3).text, kLabelFailed);

    // The exchange module's file missing: no message, the current folder is
    // the host folder all the same.
    messages.clear();
    QDir::setCurrent(QDir::tempPath());
    EXPECT_FALSE(callTessbartransaction(QStringLiteral("a"), QStringLiteral("18002"), QStringLiteral("r|")));
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(),
              QFileInfo(drive.path(QStringLiteral("RT4400V6"))).canonicalFilePath());
}

TEST_F(ModuleLoadersTest, AModuleWithoutOneEntryPointIsRefusedWholly)
{
    // The payment module without Func_KiccCashWork: no card operation either.
    place("Fixture_PayWithoutCash.so", kPayFile);
    EXPECT_FALSE(LoadPayModule());
    EXPECT_EQ(PayModule.Func_KiccCardWork, nullptr);
    EXPECT_FALSE(PayModule.Handle.isLoaded());
    EXPECT_FALSE(callCardWork(1, QStringLiteral("x‡")).has_value());
    EXPECT_FALSE(callPresPrint(66, QStringLiteral("1"), QStringLiteral("t")));
    EXPECT_EQ(messages.texts(), (QStringList{kPayFailed, kPayFailed, kPayFailed}));
    EXPECT_TRUE(record(QStringLiteral("payment")).isEmpty());
    EXPECT_FALSE(mapped(kPayFile));

    // A library that is no label module, and a file that is no library.
    messages.clear();
    place("Orbisto32.so", kLabelFile);
    EXPECT_FALSE(callLabelPrt(QStringLiteral("x‡")).has_value());
    ASSERT_TRUE(drive.writeFile(kPayFile, "not a library"));
    EXPECT_FALSE(LoadPayModule());
    EXPECT_EQ(messages.texts(), (QStringList{kLabelFailed, kPayFailed}));

    // An exchange module that is there but lacks its entry point: the
    // platform's message box.
    messages.clear();
    place("Tessbar_Yorvik.so", kBridgeFile);
    EXPECT_FALSE(LoadBridgeModule());
    ASSERT_EQ(messages.requests().size(), 1);
    const MessageRequest &r = messages.requests().first();
    EXPECT_EQ(r.kind, MessageRequest::Kind::Plain);
    EXPECT_EQ(r.text, "Orbisto 시스템 Load중 오류가 났습니다.");
    EXPECT_EQ(r.caption, "확인");
    EXPECT_EQ(r.icon, int(MessageRequest::Icon::Error));
    EXPECT_FALSE(mapped(kBridgeFile));
}

TEST_F(ModuleLoadersTest, EachCallReachesTheStandInAndFreesTheModule)
{
    placeStandins();
    ASSERT_TRUE(LoadPayModule());
    EXPECT_TRUE(mapped(kPayFile));
    FreePayModule();
    EXPECT_FALSE(mapped(kPayFile));

    const QString card = QStringLiteral("C1‡20260315‡20260315000001‡0‡3000‡3000‡0‡9410-1234-5678-1234‡=2912‡00‡"
                                        "1234567890‡‡‡0‡");
    EXPECT_EQ(callCardWork(1, card), std::optional<bool>(false));
    EXPECT_FALSE(mapped(kPayFile));
    EXPECT_EQ(callCashWork(0, QStringLiteral("C1‡")), std::optional<bool>(false));
    EXPECT_TRUE(callPresPrint(66, QStringLiteral("20260315000001"), QStringLiteral("김하나님(36세/여)")));
    EXPECT_FALSE(mapped(kPayFile));

    // The card read's text outlives the module that held it.
    const std::optional<QString> read = callCardRead();
    EXPECT_FALSE(mapped(kPayFile));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, "9410123456781234=2912101123456789");
    control(kPayFile, "[Standin]\r\nCardRead=\r\n");
    EXPECT_EQ(callCardRead(), std::optional<QString>(QString()));

    // Without a host INI there is no embedded site to record an approval in.
    EXPECT_EQ(record(QStringLiteral("payment")),
              (QStringList{"Func_KiccCardWork\t1\trefused\tC1\t20260315\t20260315000001\t0\t3000\t3000\t0\t"
                           "9410-12**-****-1234\t(track)\t00\t1234567890\t\t\t0",
                           "Func_KiccCashWork\t0\tmalformed\tC1",
                           "Func_KiccPresPrint\t66\t20260315000001\t김하나님(36세/여)",
                           "Func_KiccCardRead\t9410-12**-****-1234", "Func_KiccCardRead\t"}));
    EXPECT_TRUE(messages.requests().isEmpty());

    // The label module: each text's fields; the second call of a run fails.
    control(kLabelFile, "[Standin]\r\nFail=2\r\n");
    EXPECT_EQ(callLabelPrt(QStringLiteral("김하나‡1일3회‡")), std::optional<bool>(true));
    EXPECT_EQ(callLabelPrt(QStringLiteral("오영수‡")), std::optional<bool>(false));
    EXPECT_EQ(callLabelPrt(QStringLiteral("오영수‡")), std::optional<bool>(true));
    EXPECT_FALSE(mapped(kLabelFile));
    EXPECT_EQ(record(QStringLiteral("label")),
              (QStringList{"Func_LabelPrt\tprinted\t김하나\t1일3회", "Func_LabelPrt\tfailed\t오영수",
                           "Func_LabelPrt\tprinted\t오영수"}));

    // The exchange module: its reply, and the result the control file asks.
    const std::optional<TBridgeReply> reply =
        callTessbartransaction(QStringLiteral("127.0.0.1"), QStringLiteral("18002"), QStringLiteral("1234|약국|"));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->Result, 1);
    // The request's first fields come back, the result code is the sixth.
    const QStringList fields = reply->Text.split(QLatin1Char('|'));
    EXPECT_EQ(fields.mid(0, 2), (QStringList{"1234", "약국"}));
    EXPECT_EQ(fields.value(5), "0000");
    EXPECT_EQ(fields.size(), 29); // 28 fields, each closed by '|'
    EXPECT_FALSE(mapped(kBridgeFile));
    control(kBridgeFile, "[Standin]\r\nResult=0\r\n");
    EXPECT_EQ(callTessbartransaction(QStringLiteral("h"), QStringLiteral("18002"), QString())->Result, 0);
    EXPECT_EQ(record(QStringLiteral("exchange")),
              (QStringList{"fnTessbartransaction\t1\t127.0.0.1\t18002\t1234\t약국",
                           "fnTessbartransaction\t0\th\t18002"}));

    // Every record is its user's only.
    for (const char *name : {"payment", "label", "exchange"})
        EXPECT_EQ(QFile::permissions(drive.path(QStringLiteral("standins/%1.log").arg(QLatin1String(name)))),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
            << name;
}

TEST_F(ModuleLoadersTest, AnswersAtTheContractsEdges)
{
    // A null card read is the empty text; a reply that fills the buffer is
    // read to the buffer's end and no further.
    place("Fixture_OddModule.so", kPayFile);
    place("Fixture_OddModule.so", kBridgeFile);
    EXPECT_EQ(callCardRead(), std::optional<QString>(QString()));
    const std::optional<TBridgeReply> reply = callTessbartransaction(QStringLiteral("h"), QStringLiteral("p"), {});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->Text, QString(BridgeReplySize, QLatin1Char('A')));
    EXPECT_FALSE(mapped(kPayFile));
    EXPECT_FALSE(mapped(kBridgeFile));
}
