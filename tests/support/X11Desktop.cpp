/*
 * Reads the window manager's view of the X display by running xprop and xwininfo and parsing their
 * text, and drives the display with xdotool. stacking takes the ids from the root's
 * _NET_CLIENT_LIST_STACKING and describes each with two more tool runs. windowsOf and mappedCount
 * filter that list by pid. Every call starts fresh processes, so each result is a snapshot of the
 * moment.
 */
#include "support/X11Desktop.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace X11Desktop {

namespace {

// The tools print window names as UTF-8 only in a UTF-8 locale.
QString run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    // A tool still running after ten seconds is killed and gives empty output, which the parsers
    // read as no windows and zero fields.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<quint64> windowIds(const QString &text)
{
    QList<quint64> ids;
    const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    // Only text after the first '#' is searched, so "X(WINDOW): window id # 0x1a, 0x2b" gives 26
    // and 43; a line with no '#' gives no ids.
    for (auto it = id.globalMatch(text.section(QLatin1Char('#'), 1)); it.hasNext();)
        ids.append(it.next().captured().toULongLong(nullptr, 16));
    return ids;
}

QString hex(quint64 id)
{
    // Id 26 gives "0x1a", the form the tools accept.
    return QStringLiteral("0x") + QString::number(id, 16);
}

int field(const QString &text, const QString &label)
{
    // The label must be followed by a colon and a possibly signed integer: "Width: 640" gives 640,
    // and a missing label gives 0.
    const QRegularExpression line(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"));
    return line.match(text).captured(1).toInt();
}

Window describe(quint64 id)
{
    Window w;
    w.id = id;
    const QString props = run(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), hex(id), QStringLiteral("_NET_WM_NAME"),
                               QStringLiteral("_NET_WM_PID"), QStringLiteral("WM_TRANSIENT_FOR"),
                               QStringLiteral("_NET_WM_STATE"), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    for (const QString &line : props.split(QLatin1Char('\n'))) {
        // The name is the text between the first and the last double quote of the line.
        if (line.startsWith(QLatin1String("_NET_WM_NAME(")))
            w.name = line.section(QLatin1Char('"'), 1, -2);
        else if (line.startsWith(QLatin1String("_NET_WM_PID(")))
            w.pid = line.section(QLatin1Char('='), 1).trimmed().toLongLong();
        else if (line.startsWith(QLatin1String("WM_TRANSIENT_FOR(")))
            w.transientFor = windowIds(line).value(0);
        else if (line.startsWith(QLatin1String("_NET_WM_STATE(")))
            w.state = line.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (line.startsWith(QLatin1String("_NET_WM_ALLOWED_ACTIONS(")))
            w.allowedActions = line.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    for (QString &atom : w.state)
        atom = atom.trimmed();
    for (QString &atom : w.allowedActions)
        atom = atom.trimmed();
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex(id)});
    // Only IsViewable counts as mapped, so a window that is mapped but inside an unmapped parent
    // gives false.
    w.mapped = info.contains(QLatin1String("Map State: IsViewable"));
    // A field missing from xwininfo's output becomes 0 in the rectangle.
    w.geometry = QRect(field(info, QStringLiteral("Absolute upper-left X")),
                       field(info, QStringLiteral("Absolute upper-left Y")),
                       field(info, QStringLiteral("Width")), field(info, QStringLiteral("Height")));
    return w;
}

} // namespace

bool Window::titled(const QString &title) const
{
    // The comparison is exact and case-sensitive.
    return name == title;
}

QString windowManager()
{
    return qEnvironmentVariable("TOLVANE_WINDOW_MANAGER");
}

QString missingTool()
{
    // The tools are checked in this order and the first one not found on PATH is returned; all
    // found gives an empty string.
    for (const char *tool : {"xprop", "xwininfo", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QLatin1String(tool);
    }
    return {};
}

QList<Window> stacking()
{
    QList<Window> windows;
    const QString list =
        run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    // The order of the root property is kept, which gives bottom to top.
    for (quint64 id : windowIds(list))
        windows.append(describe(id));
    return windows;
}

QList<Window> windowsOf(qint64 pid)
{
    QList<Window> own;
    for (const Window &w : stacking()) {
        if (w.pid == pid)
            own.append(w);
    }
    return own;
}

int mappedCount(qint64 pid)
{
    int count = 0;
    // Every managed window is described before the pid filter, so each call runs the tools once
    // per window on the display.
    for (const Window &w : windowsOf(pid))
        count += w.mapped ? 1 : 0;
    return count;
}

void click(const QPoint &at)
{
    // The pointer moves to the screen point and button 1 is clicked; the tool's output is ignored,
    // so a failed run goes unnoticed.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QStringLiteral("1")});
}

void key(const QString &keys)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

void activate(quint64 window)
{
    // The window id is passed in the hex form produced by hex.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), hex(window)});
}

} // namespace X11Desktop
