/*
 * Shows the scanned prescription of TSelectedInfo in a separate window. FormOpen_ImageView closes
 * and deletes any viewer, then makes a new one; its FormCreate restores the size and offset from
 * the program settings, and the new viewer is shown. On the first show the viewer is centred when
 * no offset is stored, and the scan is loaded: scanFiles builds the date-folder paths, and the
 * JPEG comes from the packed archive when that exists and unpacks, or else from the plain file.
 * Closing a visible viewer stores its place relative to the main bar.
 */
#include "panels/frm_ImageView.h"

#include "core/Unit_Archive.h"
#include "core/Unit_Const.h"
#include "core/host/KeySetting.h"
#include "core/platform/CodePage.h"
#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"
#include "core/platform/Tag.h"
#include "core/ui/MessagePresenter.h"
#include "core/widgets/JpegView.h"
#include "panels/DockedPanel.h"
#include "panels/DockedPanelPlacement.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcImageView, "tolvane.panels.imageview")

QPointer<Tfrm_ImageView> frm_ImageView;

namespace {

const QString kFormName = QStringLiteral("frm_ImageView");
const QString kCaption = QStringLiteral("처방전 이미지 뷰어");
const QString kHint = QStringLiteral("더블 클릭 하면 화면이 닫힙니다.");
const QString kNoImage = QStringLiteral("처방전 이미지를 찾을 수 없습니다");
constexpr int kTag = 1102;
const QSize kDefaultSize(480, 674);
// No scan comes near this; a larger file is not read.
constexpr qint64 kMaxScanBytes = 64ll << 20;

// An empty text is not all digits, so an empty date or serial makes scanFiles return empty; only
// ASCII 0 to 9 pass.
bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The local path of an existing regular file of the Windows path; empty when
// there is none.
QString existingFile(const QString &windowsPath)
{
    const QString local = HostPath::findExisting(windowsPath);
    // A directory of that name, or a path HostPath finds nothing for, gives an empty result.
    return !local.isEmpty() && QFileInfo(local).isFile() ? local : QString();
}

QByteArray readScan(const QString &local)
{
    QFile file(local);
    // size() of a QFile that is not open takes the size from the path, so the limit is checked
    // before anything is opened.
    if (file.size() > kMaxScanBytes) {
        qCWarning(lcImageView) << "the scan" << local << "is larger than" << kMaxScanBytes << "bytes";
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcImageView) << "cannot read the scan" << local << ":" << file.errorString();
        return {};
    }
    // Read as big as it is: a read of the largest size would reserve that much.
    return file.read(file.size());
}

} // namespace

Tfrm_ImageView::Tfrm_ImageView() : QWidget(nullptr, Qt::Window)
{
    setObjectName(kFormName);
    setComponentTag(this, kTag);
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    imgView = new JpegView(this);
    imgView->setObjectName(QStringLiteral("imgView"));
    imgView->setToolTip(kHint);
    imgView->setAccessibleName(QStringLiteral("처방전 이미지"));
    imgView->setAccessibleDescription(kHint);
    layout->addWidget(imgView);
    connect(imgView, &JpegView::doubleClicked, this, &QWidget::close);
}

Tfrm_ImageView::~Tfrm_ImageView() = default;

void Tfrm_ImageView::FormCreate()
{
    const StoredFormPlace stored = readFormPlace(programSettings(), kFormName, 0);
    // A size that is not stored (or not above 0) is the default one.
    resize(stored.width > 0 && stored.height > 0 ? QSize(stored.width, stored.height) : kDefaultSize);
    const QPoint bar = mainBarTopLeft();
    // Stored offsets are relative to the main bar's top-left: a bar at (100, 50) and a stored (20,
    // 30) put the viewer at (120, 80).
    move(bar.x() + stored.left, bar.y() + stored.top);
    // Both offsets 0 (or not stored): centred on the screen when shown.
    m_centred = stored.top == 0 && stored.left == 0;
}

Tfrm_ImageView::ScanFiles Tfrm_ImageView::scanFiles(const QString &imageRoot, const QString &date,
                                                    const QString &serial)
{
    // The root is joined as it stands, with no separator added before the date; for an eight-digit
    // date D and serial 123, the folder is root+D+"\", the packed file is that folder plus
    // "123.Jp_", and the entry is "123.Jpg".
    if (date.size() != 8 || !allDigits(date) || !allDigits(serial))
        return {};
    ScanFiles files;
    files.folder = imageRoot + date + QLatin1Char('\\');
    files.entry = serial + QStringLiteral(".Jpg");
    files.packed = files.folder + serial + QStringLiteral(".Jp_");
    files.plain = files.folder + files.entry;
    return files;
}

void Tfrm_ImageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows from the window system and every show after the first do nothing, so each viewer loads
    // its scan once.
    if (event->spontaneous() || !m_firstShow)
        return;
    m_firstShow = false;
    if (m_centred) {
        // The frame geometry is centred, so the title bar counts; without a primary screen the
        // viewer keeps its stored place.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect place = frameGeometry();
            place.moveCenter(screen->availableGeometry().center());
            move(place.topLeft());
        }
    }
    loadScan();
}

void Tfrm_ImageView::loadScan()
{
    const ScanFiles files = scanFiles(TOptionSetting.Option1, TSelectedInfo.INDATE, TSelectedInfo.PRESERIAL);
    // The warning is logged only when a serial exists but its paths were refused; with no
    // selection, only the message shows.
    if (!files.isValid() && !TSelectedInfo.PRESERIAL.isEmpty())
        qCWarning(lcImageView) << "no scan path for the prescription" << TSelectedInfo.PRESERIAL << "of"
                               << TSelectedInfo.INDATE;
    const QString packed = files.isValid() ? existingFile(files.packed) : QString();
    const QString plain = files.isValid() ? existingFile(files.plain) : QString();
    if (packed.isEmpty() && plain.isEmpty()) {
        showPlainMessage(kNoImage, QStringLiteral("확인"), MessageRequest::Icon::Error);
        return;
    }
    QByteArray jpeg;
    if (!packed.isEmpty()) {
        // The packed scan when it unpacks (it shows its own message when it
        // does not); the plain one of the same name otherwise.
        ExtractArchiveEntry(files.packed, files.entry,
                            CodePage::toWindows949(KeySetting::scanArchivePassword()), jpeg);
    }
    if (jpeg.isEmpty() && !plain.isEmpty())
        jpeg = readScan(plain);
    // Bytes that JpegView cannot decode, including the empty bytes of a failed read, leave the
    // view cleared.
    if (!imgView->setJpeg(jpeg))
        imgView->clear();
    // The viewer comes to the front after every load attempt, even one that failed.
    raise();
    activateWindow();
}

void Tfrm_ImageView::closeEvent(QCloseEvent *event)
{
    // A hidden viewer stores nothing; a visible one writes its frame's top-left and its size
    // relative to the main bar, the reverse of what FormCreate reads.
    if (isVisible()) {
        IniFile settings = programSettings();
        if (!writeFormPlace(settings, kFormName, QRect(frameGeometry().topLeft(), size()), mainBarTopLeft()))
            qCWarning(lcImageView) << "cannot store the place of the viewer in" << settings.fileName();
    }
    event->accept();
}

void FormOpen_ImageView()
{
    // The old viewer is closed before it is deleted, so its place is stored before the new viewer
    // reads it back in FormCreate.
    if (frm_ImageView) {
        frm_ImageView->close();
        delete frm_ImageView.data();
        frm_ImageView.clear();
    }
    frm_ImageView = new Tfrm_ImageView();
    frm_ImageView->FormCreate();
    frm_ImageView->show();
}
