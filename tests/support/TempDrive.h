#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A temporary drive for one test: TOLVANE_DRIVE_C points at a fresh "C:\"
// folder (with the "unc" folder for share paths beside it) and
// TOLVANE_RUNTIME_DIR at a fresh folder for the window-message endpoints.
// Both variables get their former values back when the drive goes.
class TempDrive
{
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive &) = delete;
    TempDrive &operator=(const TempDrive &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // Local path of the drive root "C:\".
    QString root() const;
    // Local path of a path below the drive root, given with '/' separators.
    QString path(const QString &relative) const;
    // Writes a file below the drive root (folders made as needed).
    bool writeFile(const QString &relative, const QByteArray &bytes) const;
    // The same, then gives the file exactly these permissions (a file of
    // secrets: QFileDevice::ReadOwner | QFileDevice::WriteOwner).
    bool writeFile(const QString &relative, const QByteArray &bytes, QFileDevice::Permissions permissions) const;
    QByteArray readFile(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldDrive;
    QByteArray m_oldRuntime;
    bool m_hadDrive = false;
    bool m_hadRuntime = false;
};

// A test fixture with a TempDrive.
class TempDriveTest : public ::testing::Test
{
protected:
    TempDrive drive;
};
