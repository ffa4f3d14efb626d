#pragma once

#include "HostDataFolder.h"
#include "support/TempDrive.h"

#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"

// A TempDrive with the five host databases in "C:\RT4400V6\DATA"; the site
// setting and the shared connections are reset after each test.
class DbTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(data.create(&error)) << error.toStdString();
    }

    void TearDown() override
    {
        DbConnectionPool::closeAll();
        DbSite::clearEmbedded();
        DbSite::setAttachedDatabases(DbSite::coreDatabases());
    }

    HostDataFolder data;
};
