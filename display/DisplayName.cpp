#include "display/DisplayName.h"

QString displayName(const QString &paname, bool fullName)
{
    QString name = paname.trimmed();
    if (fullName)
        return name;
    if (!name.isEmpty()) {
        // A character beyond the basic plane is two code units.
        const bool pair =
            name.size() >= 2 && name.back().isLowSurrogate() && name.at(name.size() - 2).isHighSurrogate();
        name.chop(pair ? 2 : 1);
    }
    return name + QStringLiteral("□");
}
