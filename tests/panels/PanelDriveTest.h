#pragma once

#include "support/HostDriveTest.h"

// A host drive with fresh embedded databases for the panels' tests: the
// program folder (where a panel keeps its place when it closes) and the
// login's connection string to the databases; the connections are closed
// after each test.
class PanelDriveTest : public HostDriveTest
{
protected:
    void SetUp() override;

    // Runs SQLite text on the test's own connection; a failure fails the test.
    void exec(const QString &sql);
};
