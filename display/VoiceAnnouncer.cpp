/*
 * Finds the outside announcer through a registry folder, starts it with one announcement, and
 * builds the completion wording; find returns the path that announce takes as voicePath.
 */
#include "display/VoiceAnnouncer.h"

#include "core/Unit_Common.h"
#include "core/platform/HostPath.h"
#include "core/platform/Processes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVoice, "tolvane.display.voice")

QString VoiceAnnouncer::find()
{
    const QString folder =
        ReadRegistryValue(Registry::RootKey::HKEY_CURRENT_USER,
                          QStringLiteral("SOFTWARE\\Quellmark\\Update\\"), QStringLiteral("path"), 1)
            .trimmed();
    // A blank value counts as no folder once trimmed, so nothing on disk is looked up.
    if (folder.isEmpty())
        return {};
    const QString path = HostPath::join(folder, QStringLiteral("Tessbar_gChime.exe"));
    // An empty answer from localProgram means no program at that path, and find returns empty.
    if (Processes::localProgram(path).isEmpty()) {
        qCInfo(lcVoice).noquote() << "no voice announcer at" << path;
        return {};
    }
    return path;
}

int VoiceAnnouncer::announce(const QString &voicePath, const QString &text)
{
    // Show mode 1: the announcer opens whatever window it has itself.
    const int error = RunProgram(voicePath, {text}, 1, false);
    // A failed start is only logged, and the caller gets the code.
    if (error != 0)
        qCWarning(lcVoice).noquote() << "the voice announcer" << voicePath << "did not start, system error"
                                     << error;
    return error;
}

QString VoiceAnnouncer::completionText(const QString &name, const QString &honorific, const QString &message)
{
    // For example, name "A", honorific "B" and message "ready" give "A B, ready".
    return name + QLatin1Char(' ') + honorific + QStringLiteral(", ") + message;
}
