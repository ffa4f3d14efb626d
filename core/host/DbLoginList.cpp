/*
 * Reads the numbered login sections of the site's login file as user and password pairs, in slot
 * order.
 */
#include "core/host/DbLoginList.h"

#include "core/Unit_Const.h"
#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"
#include "core/platform/PrivateFile.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDbLoginList, "tolvane.core.login")

QString DbLoginList::defaultFileName()
{
    return HostPath::join(ProgramDir, QStringLiteral("Login.ini"));
}

QList<DbLogin> DbLoginList::read(const QString &fileName)
{
    const QString local = PrivateFile::findPrivate(fileName, lcDbLoginList(), "login list");
    // An empty path means there is no file to use, and so no logins.
    if (local.isEmpty())
        return {};

    const IniFile ini(local);
    // Section names such as "Login3" or " login12 " match after trimming, in any case, with one to
    // four digits; any other section is ignored.
    static const QRegularExpression slotName(QStringLiteral("^login([0-9]{1,4})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<QPair<int, QString>> numbered;
    for (const QString &section : ini.sections()) {
        const QRegularExpressionMatch match = slotName.match(section.trimmed());
        if (match.hasMatch())
            numbered.append({match.captured(1).toInt(), section});
    }
    // A stable sort keeps file order between sections of equal number, such as "Login1" and
    // "LOGIN01".
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    QList<DbLogin> logins;
    for (const auto &entry : numbered) {
        DbLogin login{ini.readString(entry.second, QStringLiteral("User")),
                      ini.readString(entry.second, QStringLiteral("Password"))};
        // A slot with an empty user is skipped, and later slots still count.
        if (!login.user.isEmpty())
            logins.append(login);
    }
    return logins;
}
