/*
 * Loads Qt's Korean catalogues from Qt's translations folder and installs each in the running
 * application. A process-wide list remembers what has been installed, so later calls skip a
 * catalogue already in place. A catalogue that fails to load or install is logged, its translator
 * deleted, and the rest go on. For the browser catalogue a WebEngineMenuTexts translator is
 * installed over it, owned by the catalogue's translator.
 */
#include "core/ui/QtTranslations.h"

#include "core/ui/WebEngineMenuTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslations, "tolvane.ui.translations")

const QString QtTranslations::Base = QStringLiteral("qtbase");
const QString QtTranslations::WebEngine = QStringLiteral("qtwebengine");

namespace {

// The translators installed, by catalogue; a translator belongs to the
// application and goes with it.
QList<QPair<QString, QPointer<QTranslator>>> &installed()
{
    // QPointer entries turn null once their translator is destroyed with the application, so a
    // stale entry stops counting as installed.
    static QList<QPair<QString, QPointer<QTranslator>>> translators;
    return translators;
}

bool isInstalled(const QString &catalogue)
{
    for (const auto &entry : installed()) {
        // Only a live translator counts, so a catalogue whose application is gone is loaded and
        // installed again for a new one.
        if (entry.first == catalogue && entry.second)
            return true;
    }
    return false;
}

} // namespace

QString QtTranslations::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QStringList QtTranslations::install(const QStringList &catalogues)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return {};
    // load tries the locale's names in turn under the "_" prefix, e.g. qtbase_ko_KR.qm and then
    // qtbase_ko.qm.
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    const QString path = folder();
    QStringList files;
    for (const QString &catalogue : catalogues) {
        if (isInstalled(catalogue))
            continue;
        // Parented to the application so it goes with it; deleted at once on either failure below.
        auto *translator = new QTranslator(application);
        if (!translator->load(korean, catalogue, QStringLiteral("_"), path)) {
            qCWarning(lcTranslations).noquote()
                << "Qt's Korean texts" << catalogue + QStringLiteral("_ko.qm") << "are not in" << path
                << "(package qt6-translations-l10n): those texts stay in English";
            delete translator;
            continue;
        }
        if (!QCoreApplication::installTranslator(translator)) {
            qCWarning(lcTranslations).noquote()
                << "cannot install Qt's Korean texts" << translator->filePath();
            delete translator;
            continue;
        }
        // The browser's page menu names its entries anew; the catalogue
        // translates them under their earlier wording.
        if (catalogue == WebEngine)
            QCoreApplication::installTranslator(new WebEngineMenuTexts(translator));
        installed().append({catalogue, translator});
        files << translator->filePath();
        qCInfo(lcTranslations).noquote() << "Qt's own texts in Korean from" << translator->filePath();
    }
    // Lists only the files installed by this call; skipped or failed catalogues add nothing.
    return files;
}
