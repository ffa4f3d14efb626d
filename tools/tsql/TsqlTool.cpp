// tsql DATA_FOLDER
//
// Reads one T-SQL batch (UTF-8) on standard input and runs it through the
// query layer on the embedded engine, with the five core databases of
// DATA_FOLDER attached (RT_BASE.sqlite, RT_PRES.sqlite, ...). DATA_FOLDER is
// a local folder or a Windows path of the host ("C:\RT4400V6\DATA").
//
// Prints the rows of the batch's last result set as tab-separated lines, the
// first line holding the column names. A NULL is an empty field; inside a
// value a backslash, tab, line feed and carriage return are written \\, \t,
// \n and \r; a binary value is written 0x followed by its bytes in hex. A
// batch without a result set prints nothing.
//
// Exit code 0 on success, 1 with the error on standard error, 2 for a wrong
// command line.
#include "core/db/AdoQuery.h"
#include "core/db/DbSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>

namespace {

bool isWindowsPath(const QString &path)
{
    return path.startsWith(QLatin1String("\\\\"))
           || (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter());
}

QString escaped(const AdoField &field)
{
    if (field.isNull())
        return {};
    if (field.value().typeId() == QMetaType::QByteArray)
        return QStringLiteral("0x") + QString::fromLatin1(field.asBytes().toHex());
    QString text;
    const QString value = field.asString();
    text.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            text += QLatin1String("\\\\");
            break;
        case '\t':
            text += QLatin1String("\\t");
            break;
        case '\n':
            text += QLatin1String("\\n");
            break;
        case '\r':
            text += QLatin1String("\\r");
            break;
        default:
            text += c;
        }
    }
    return text;
}

void writeLine(const QStringList &fields)
{
    const QByteArray line = fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args.at(1).isEmpty()) {
        std::fprintf(stderr, "usage: tsql DATA_FOLDER < batch.sql\n");
        return 2;
    }
    // The tool reports failures itself.
    QLoggingCategory::setFilterRules(QStringLiteral("tolvane.db.warning=false\ntolvane.db.info=false"));

    QString folder = args.at(1);
    if (!isWindowsPath(folder))
        folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    DbSite::setEmbedded(folder);

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tsql: cannot read standard input\n");
        return 1;
    }
    const QString batch = QString::fromUtf8(input.readAll());

    AdoQuery query;
    query.setConnectionString(QStringLiteral("Provider=") + DbSite::embeddedProvider());
    query.setSql(batch);
    if (!query.run()) {
        std::fprintf(stderr, "tsql: %s\n", query.lastError().toUtf8().constData());
        return 1;
    }
    if (!query.isActive())
        return 0;

    writeLine(query.fieldNames());
    for (query.first(); !query.eof(); query.next()) {
        QStringList fields;
        for (int i = 0; i < query.fieldCount(); ++i)
            fields.append(escaped(query.field(i)));
        writeLine(fields);
    }
    std::fflush(stdout);
    return 0;
}
