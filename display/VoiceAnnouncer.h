#pragma once

#include <QString>

// The voice announcer "Tessbar_gChime.exe", an outside program that speaks a
// completion announcement. It lies in the folder the registry names:
// HKEY_CURRENT_USER "SOFTWARE\Quellmark\Update\", string value "path".
class VoiceAnnouncer
{
public:
    // The announcer's full path (Windows text: the folder + "\Tessbar_gChime.exe")
    // when that program exists; empty when the key, the value or the
    // program is missing (the announcer is not installed).
    static QString find();

    // Starts the announcer with the announcement, without waiting for it.
    // The text reaches it as one argument, exactly as given, never through
    // a shell. Returns 0 or the system error code of a failed start.
    static int announce(const QString &voicePath, const QString &text);

    // The announcement of a completion: the name, " 님, " and the message.
    static QString completionText(const QString &name, const QString &honorific, const QString &message);
};
