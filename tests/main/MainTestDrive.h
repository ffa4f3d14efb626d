#pragma once

#include "support/TempDrive.h"

#include <QString>

#include <gtest/gtest.h>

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
