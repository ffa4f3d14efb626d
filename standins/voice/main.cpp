// Tessbar_gChime: the voice announcer the customer displays start with one
// announcement ("홍길동 님, 조제가 완료되었습니다"). Its arguments are joined with
// one blank into the text, which it speaks with espeak-ng's Korean voice
// (`espeak-ng -v ko -- TEXT`, started without a shell). When
// TOLVANE_VOICE_DIR names a folder (made when missing) it writes the speech
// there as a WAV file instead of playing it; with TOLVANE_VOICE=off, or
// without espeak-ng, it only records. It always exits 0.
//
// Record: the demo drive's standins/voice.log (StandinRecord), one line per
// call:
//   TIME  <text>  <outcome>
// with the outcome one of
//   played                       spoken on the sound device
//   wav <local path>             written to that WAV file
//   recorded only (<reason>)     "TOLVANE_VOICE=off" or "no espeak-ng"
//   failed (<reason>)            espeak-ng did not start, failed or took
//                                longer than a minute
#include "standins/record/StandinRecord.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

constexpr int kSpeechLimitMs = 60000;

// espeak-ng with the arguments; empty on success, else why not.
QString runEspeak(const QString &program, const QStringList &arguments)
{
    QProcess espeak;
    espeak.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    espeak.setStandardOutputFile(QProcess::nullDevice());
    espeak.start(program, arguments);
    if (!espeak.waitForStarted())
        return QStringLiteral("espeak-ng did not start");
    if (!espeak.waitForFinished(kSpeechLimitMs)) {
        espeak.kill();
        espeak.waitForFinished();
        return QStringLiteral("espeak-ng took longer than a minute");
    }
    if (espeak.exitStatus() != QProcess::NormalExit || espeak.exitCode() != 0)
        return QStringLiteral("espeak-ng exit %1").arg(espeak.exitCode());
    return {};
}

QString speak(const QString &text)
{
    if (qEnvironmentVariable("TOLVANE_VOICE").compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("recorded only (TOLVANE_VOICE=off)");
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (espeak.isEmpty())
        return QStringLiteral("recorded only (no espeak-ng)");

    // "--" ends the options: a text that starts with '-' is still text.
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("ko")};
    const QString folder = qEnvironmentVariable("TOLVANE_VOICE_DIR");
    QString wav;
    if (!folder.isEmpty()) {
        if (!QDir().mkpath(folder))
            return QStringLiteral("failed (cannot make %1)").arg(folder);
        wav = QDir(folder).absoluteFilePath(
            QStringLiteral("announcement-%1-%2.wav")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                .arg(QCoreApplication::applicationPid()));
        arguments << QStringLiteral("-w") << wav;
    }
    arguments << QStringLiteral("--") << text;
    const QString failure = runEspeak(espeak, arguments);
    if (!failure.isEmpty())
        return QStringLiteral("failed (%1)").arg(failure);
    return wav.isEmpty() ? QStringLiteral("played") : QStringLiteral("wav ") + wav;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString text = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    StandinRecord::append(QStringLiteral("voice"), {text, speak(text)});
    return 0;
}
