#include "core/host/HostIniSettings.h"

#include "core/VxPersonSet.h"
#include "core/VxPrtDrvINI.h"
#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"

#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcHostIniSettings, "tolvane.core.hostini")

namespace {

using namespace HostIniKeys;

constexpr QStringView kOcrSystem = u"OCR입력시스템";
constexpr QStringView kOcrImageFolder = u"OCR이미지저장위치";
const QString kOcrFolderWhenEmpty = QStringLiteral("C:\\ZORN_PREOCR\\Image\\");

// The host INI of the record's host folder; nullopt when there is none.
std::optional<IniFile> openHostIni()
{
    if (TVxPersonSet.HostDir.isEmpty())
        return std::nullopt;
    IniFile ini(HostIniFileName(TVxPersonSet.HostDir));
    if (!ini.exists()) {
        qCInfo(lcHostIniSettings) << "no host INI at" << ini.fileName();
        return std::nullopt;
    }
    return ini;
}

// The six printer names of a record, each missing key taking what
// `whenMissing` gives (nullopt: the field keeps its value).
template<typename Fallback>
void readPrinterNames(HostIniRecord &record, const IniFile &ini, Fallback whenMissing)
{
    for (QStringView name : kPrinterNames)
        record.read(ini, *record.find(name), TVxPersonSet.HostDir, whenMissing(name));
}

} // namespace

QString HostIniFileName(const QString &hostFolder)
{
    return HostPath::join(hostFolder, QStringLiteral("RT4400V6.INI"));
}

void LoadHostIniSettings()
{
    if (const std::optional<IniFile> ini = openHostIni()) {
        for (const HostIniKey &key : TVxPersonSet.keys()) {
            if (key.section == kPersonSection || key.section == kBackupSection)
                TVxPersonSet.read(*ini, key, TVxPersonSet.HostDir);
        }
        // The scan-image folder is used as a folder prefix when the OCR input
        // is on: it must end in a backslash.
        if (TVxPersonSet.text(kOcrSystem) >= QLatin1String("1")) {
            QString folder = TVxPersonSet.text(kOcrImageFolder);
            if (folder.isEmpty())
                folder = kOcrFolderWhenEmpty;
            else if (!folder.endsWith(QLatin1Char('\\')))
                folder += QLatin1Char('\\');
            TVxPersonSet.setValue(kOcrImageFolder, folder);
        }
    }
    if (const std::optional<IniFile> ini = openHostIni()) {
        readPrinterNames(TVxPersonSet, *ini, [](QStringView name) {
            return std::optional<QVariant>(TVxPrtDrvINI.text(name));
        });
    }
}

bool LoadHostPrinterSettings()
{
    const std::optional<IniFile> ini = openHostIni();
    if (!ini)
        return false;
    const QString &hostFolder = TVxPersonSet.HostDir;
    const auto keep = [](QStringView) { return std::optional<QVariant>(); };
    TVxPersonSet.read(*ini, *TVxPersonSet.find(u"영수증상하조절"), hostFolder);
    readPrinterNames(TVxPersonSet, *ini, keep);
    TVxPersonSet.read(*ini, *TVxPersonSet.find(u"일반문서용지종류"), hostFolder);
    readPrinterNames(TVxPrtDrvINI, *ini, keep);
    TVxPrtDrvINI.readSection(*ini, kLabelSection, hostFolder);
    return true;
}
