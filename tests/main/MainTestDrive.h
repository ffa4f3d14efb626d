#pragma once

#include "support/TempDrive.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

// A TempDrive with the host folder, its INI, the program folder and the
// embedded host databases (empty, or with the demo content), the login's
// connection string in DbConnString and the records of a previous test reset.
class MainDriveTest : public TempDriveTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Lays the host part of the drive out; called by SetUp unless a test
    // wants no host (then it calls nothing).
    bool layOutHost(bool withDemo, QString *error);
    // Runs SQLite text on RT_BASE directly, beside the code under test.
    bool execBase(const QString &sql);
    // OP_RESULT of one PHARM_OPTION row; "<none>" without one.
    QString option(const QString &name);
    int optionRows(const QString &name);

    virtual bool wantsHost() const { return true; }
    virtual bool wantsDemo() const { return false; }
};

// The payment stand-in of the build on a drive, with the card read's pause
// replaced while the object lives: onReadPause runs in it (none: nothing),
// so that a test can act while a card read's payment step runs.
class PaymentStandin
{
public:
    PaymentStandin();
    ~PaymentStandin();
    PaymentStandin(const PaymentStandin &) = delete;
    PaymentStandin &operator=(const PaymentStandin &) = delete;

    // Links the module into the drive's program folder.
    static bool linkModule(const TempDrive &drive);

    std::function<void()> onReadPause;

private:
    std::function<void(int)> m_previousPause;
};
