/*
 * Collects every log line of the process into one static list while a LogCapture lives, each
 * stored as "category: message". The constructor clears the list, turns on tolvane.db debug output
 * and installs the recording handler. The destructor puts back the handler found at construction.
 */
#include "support/LogCapture.h"

#include <QLoggingCategory>

namespace {

QStringList &captured()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void record(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    captured().append(QString::fromLatin1(context.category ? context.category : "") + QLatin1String(": ") + message);
}

} // namespace

LogCapture::LogCapture()
{
    captured().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("tolvane.db.debug=true"));
    previousHandler() = qInstallMessageHandler(record);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler());
    // Clearing the rules rather than restoring them also drops any rules set through
    // setFilterRules before the capture began.
    QLoggingCategory::setFilterRules(QString());
}

QStringList LogCapture::lines() const
{
    return captured();
}

bool LogCapture::contains(const QString &text) const
{
    for (const QString &line : captured())
        if (line.contains(text))
            return true;
    return false;
}
