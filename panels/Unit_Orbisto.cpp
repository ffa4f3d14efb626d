#include "panels/Unit_Orbisto.h"

#include "core/LOGIN_CLASS.h"
#include "core/Unit_Const.h"
#include "core/Unit_Module.h"
#include "core/Unit_MsgBox.h"
#include "core/VxPharmINI.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/KeySetting.h"
#include "core/host/SiteSetting.h"
#include "core/platform/Clock.h"
#include "core/platform/CodePage.h"
#include "core/platform/IniFile.h"
#include "core/platform/SystemInfo.h"
#include "core/ui/MessagePresenter.h"
#include "core/ui/SnapWindow.h"
#include "core/widgets/GlowButton.h"
#include "panels/DockedPanel.h"
#include "panels/DockedPanelPlacement.h"
#include "panels/PortalPages.h"
#include "panels/ScriptDialogs.h"

#include <QCloseEvent>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <functional>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcPortal, "tolvane.panels.portal")

QPointer<Tfrm_Orbisto> frm_Orbisto;

namespace {

const QString kFormName = QStringLiteral("frm_Orbisto");
const QSize kClientSize(886, 570);
const QString kAccepted = QStringLiteral("0000");
const QString kReceiveError = QStringLiteral("전표를 수신 완료중 오류가 발생했습니다. ");
const QString kCancelStockEntryInHost =
    QStringLiteral("거래명세서가 취소되었습니다.|입고내역(%1)은 RT4400 프로그램에서 직접 취소해 주십시오.");

QString captionOf(int kind)
{
    return kind == PortalPages::kTaxInvoices ? QStringLiteral("전자세금계산서")
                                             : QStringLiteral("전자거래명세서");
}

QString barButtonOf(int kind)
{
    return kind == PortalPages::kTaxInvoices ? QStringLiteral("btn_Tax") : QStringLiteral("btn_Orbisto");
}

PortalPages::Identity currentIdentity()
{
    PortalPages::Identity identity;
    if (VxPharmINI) {
        const TVxPharmINI &pharm = *VxPharmINI;
        identity.COMCODE = pharm.COMCODE;
        identity.NAME = pharm.NAME;
        identity.COMNAME = pharm.COMNAME;
        identity.POSTNO = pharm.POSTNO;
        identity.ADDR1 = pharm.ADDR1;
        identity.ADDR2 = pharm.ADDR2;
        identity.TEL = pharm.TEL;
        identity.E_MAIL = pharm.E_MAIL;
        identity.PHONE_NUM = pharm.PHONE_NUM;
        identity.JIBU_CODE = pharm.JIBU_CODE;
    }
    if (LOGIN_CLASS) {
        identity.UserID = LOGIN_CLASS->UserID;
        identity.UserName = LOGIN_CLASS->UserName;
    }
    return identity;
}

QString pharmacyBusinessNumber()
{
    return VxPharmINI ? VxPharmINI->COMCODE : QString();
}

// The browser refuses to start as the system's administrator unless its
// sandbox has been switched off for the process; it would then end the
// whole program.
bool browserCanStart()
{
    if (!SystemInfo::runsAsAdministrator())
        return true;
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

// The page of the portal's browser. The view reports the loads of the main
// frame only; every other frame reports the load of each of its documents
// through a script that runs in a world of its own, which the pages' own
// scripts cannot reach: it takes the document's address when the document
// is made, before any script of the page runs, and writes it to the console
// once the document's own load event has fired, after a mark drawn at random
// for this page. A page's script can write to the console too, but without
// the mark; nor can it change the address taken or raise that load event
// for the report (a load event it dispatches itself is not trusted). A frame
// whose load fails shows the browser's error page, whose address is none of
// the service's. Its scripts' dialogs are the program's own.
class PortalPage : public WithScriptDialogs<QWebEnginePage>
{
public:
    PortalPage(std::function<void(const QUrl &)> onFrameLoaded, QObject *parent)
        : WithScriptDialogs<QWebEnginePage>(parent), m_onFrameLoaded(std::move(onFrameLoaded)),
          m_mark(QString::fromLatin1(randomMark()))
    {
        QWebEngineScript script;
        script.setName(QStringLiteral("frame-loads"));
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setRunsOnSubFrames(true);
        script.setSourceCode(QStringLiteral(
                                 "(function () {"
                                 "  if (window === window.top) return;"
                                 "  var address = String(document.URL);"
                                 "  var reported = false;"
                                 "  window.addEventListener('load', function (event) {"
                                 "    if (reported || !event.isTrusted || event.target !== document) return;"
                                 "    reported = true;"
                                 "    console.log('%1 ' + address);"
                                 "  });"
                                 "})();")
                                 .arg(m_mark));
        scripts().insert(script);
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override
    {
        const QString prefix = m_mark + QLatin1Char(' ');
        if (message.startsWith(prefix)) {
            m_onFrameLoaded(QUrl(message.mid(prefix.size())));
            return;
        }
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
    }

private:
    static QByteArray randomMark()
    {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
    }

    std::function<void(const QUrl &)> m_onFrameLoaded;
    const QString m_mark;
};

} // namespace

Tfrm_Orbisto::Tfrm_Orbisto(int Kind) : QWidget(nullptr, Qt::Window), m_kind(Kind)
{
    setObjectName(kFormName);
    setWindowTitle(captionOf(m_kind));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(kClientSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    wb1 = new QWebEngineView(this);
    wb1->setObjectName(QStringLiteral("wb1"));
    wb1->setAccessibleName(captionOf(m_kind));
    // A statement page in a frame is acted on once it has loaded, outside
    // the browser's call.
    wb1->setPage(new PortalPage(
        [this](const QUrl &url) { QTimer::singleShot(0, this, [this, url] { wb1DocumentComplete(url); }); },
        wb1));
    connect(wb1, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok)
            wb1DocumentComplete(wb1->url());
    });
    layout->addWidget(wb1);
    for (AdoQuery **query : {&qry1, &qry2, &qry3})
        *query = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    qry2->setObjectName(QStringLiteral("qry2"));
    qry3->setObjectName(QStringLiteral("qry3"));
}

Tfrm_Orbisto::~Tfrm_Orbisto() = default;

void Tfrm_Orbisto::FormCreate()
{
    m_firstShow = true;
    const StoredFormPlace stored = readFormPlace(programSettings(), kFormName);
    const QPoint bar = mainBarTopLeft();
    QPoint place = pos();
    if (stored.left >= 0)
        place.setX(bar.x() + stored.left);
    if (stored.top >= 0)
        place.setY(bar.y() + stored.top);
    move(place);
    // A stored size of 0 would leave nothing to see.
    resize(stored.width > 0 ? stored.width : width(), stored.height > 0 ? stored.height : height());
}

void Tfrm_Orbisto::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || !m_firstShow)
        return;
    m_firstShow = false;
    if (CentreOnOwner && MainBarWindow) {
        // Centred on the bar, but not beyond the desktop's left or top edge.
        QRect place = frameGeometry();
        place.moveCenter(MainBarWindow->frameGeometry().center());
        QRect desktop;
        for (const ScreenInfo &screen : SystemInfo::screens())
            desktop |= screen.geometry;
        move(qMax(place.left(), desktop.left()), qMax(place.top(), desktop.top()));
    }
    move(x(), y() + 30);
    FormShow();
}

void Tfrm_Orbisto::FormShow()
{
    m_replyList.clear();
    for (AdoQuery *query : {qry1, qry2, qry3})
        query->setConnectionString(DbConnString);
    setWindowTitle(captionOf(m_kind));
    OpenPortalLogin();
}

void Tfrm_Orbisto::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void Tfrm_Orbisto::FormActivate()
{
    CentreOnOwner = false;
    // Centred on the monitor's own height, from that monitor's top (one
    // above or below the first has a top of its own).
    if (const std::optional<int> top = SystemInfo::centredTopOnMonitorAt(x(), height()))
        move(x(), *top);
}

void Tfrm_Orbisto::closeEvent(QCloseEvent *event)
{
    if (isVisible()) {
        IniFile settings = programSettings();
        if (!writeFormPlace(settings, kFormName, QRect(pos(), size()), mainBarTopLeft()))
            qCWarning(lcPortal) << "cannot store the place of the portal in" << settings.fileName();
    }
    setBarButtonLit(false);
    event->accept();
}

void Tfrm_Orbisto::setBarButtonLit(bool lit)
{
    if (!MainBarWindow)
        return;
    if (auto *button = MainBarWindow->findChild<GlowButton *>(barButtonOf(m_kind)))
        button->setPicture(lit ? button->hotPicture() : button->disabledPicture());
}

void Tfrm_Orbisto::navigate(const QUrl &url)
{
    emit navigated(url);
    wb1->setUrl(url);
}

void Tfrm_Orbisto::OpenPortalLogin()
{
    const QString host = SiteSetting::serviceHost();
    const QString key = KeySetting::numberEncodingKey();
    if (host.isEmpty()) {
        qCWarning(lcPortal) << "no web ordering service is set ([SiteSetting] ServiceHost)";
        showPlainMessage(QStringLiteral("웹 주문 서비스의 주소가 설정되지 않았습니다."),
                         QStringLiteral("확인"), MessageRequest::Icon::Error);
        return;
    }
    if (key.isEmpty()) {
        qCWarning(lcPortal) << "no number-encoding key is set (Keys.ini [NumberEncoding] Key)";
        showPlainMessage(QStringLiteral("번호 암호화 키가 설정되지 않았습니다."), QStringLiteral("확인"),
                         MessageRequest::Icon::Error);
        return;
    }
    navigate(PortalPages::loginUrl(host, m_kind, currentIdentity(), key));
}

void Tfrm_Orbisto::wb1DocumentComplete(const QUrl &URL)
{
    const PortalPages::StatementPage page = PortalPages::statementPage(SiteSetting::serviceHost(), URL);
    if (page.kind == PortalPages::StatementPage::Sent)
        receiveStatement(page.statementNo);
    else if (page.kind == PortalPages::StatementPage::Cancelled)
        cancelledStatement(page.statementNo);
}

void Tfrm_Orbisto::receiveStatement(const QString &statementNo)
{
    if (PortalPages::statementNumber(statementNo) <= 0)
        return;
    const QString server = SiteSetting::exchangeServer();
    if (server.isEmpty())
        qCWarning(lcPortal) << "no statement-exchange server is set ([SiteSetting] ExchangeServer)";
    const QByteArray request = BridgeRequestText(pharmacyBusinessNumber(), statementNo, Clock::now());
    const std::optional<TBridgeReply> reply =
        callTessbartransaction(server, SiteSetting::exchangePort(), CodePage::fromWindows949(request));
    if (!reply)
        return; // the module is not there or did not load
    if (reply->Result != 1) {
        showReceiveError(kReceiveError);
        return;
    }
    m_replyList.clear();
    SplitReply(m_replyList, reply->Text);
    // A reply too short to hold its result code is not an acceptance.
    const QString code = ReplyField(m_replyList, 5);
    if (code != kAccepted) {
        showReceiveError(code + QLatin1Char('|') + kReceiveError);
        return;
    }
    if (PrepareStatementImport(statementNo))
        navigate(PortalPages::confirmUrl(SiteSetting::serviceHost(), pharmacyBusinessNumber(), statementNo,
                                         KeySetting::numberEncodingKey()));
}

void Tfrm_Orbisto::showReceiveError(const QString &text)
{
    ShowUserMsg(QStringLiteral("확인"), text, QStringLiteral("확인"), 2);
}

bool Tfrm_Orbisto::PrepareStatementImport(const QString &StatementNo)
{
    Q_UNUSED(StatementNo);
    // The supplier is the one of the business number in the reply.
    QString business = ReplyField(m_replyList, 27);
    business.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    qry1->close();
    qry1->setSql(QStringLiteral("SELECT * FROM RT_BASE..CD_CUSTOM WHERE RTRIM(CD_NO_BUSINESS) = :business"));
    qry1->bindValue(QStringLiteral("business"), business);
    if (!qry1->open()) {
        qCWarning(lcPortal).noquote() << "cannot look the statement's supplier up:" << qry1->lastError();
        return false;
    }
    if (qry1->recordCount() >= 2) {
        ShowUserMsg(QStringLiteral("거래처 확인"),
                    QStringLiteral("같은 사업자번호로 2개이상 거래처가 등록 되었습니다.") + business,
                    QStringLiteral("확인"), 2);
    } else if (qry1->recordCount() == 0) {
        ShowUserMsg(QStringLiteral("확인"), QStringLiteral("거래처 등록에 실패 했습니다."),
                    QStringLiteral("확인"), 2);
    }
    // Storing the statement's lines as a stock entry is not built: nothing
    // was imported, and the service is not told that it was.
    qCInfo(lcPortal).noquote() << "the statement" << StatementNo << "was received but is not imported";
    return false;
}

void Tfrm_Orbisto::cancelledStatement(const QString &statementNo)
{
    // As for a sent statement: a page without a statement number names no
    // stock entry either.
    const int number = PortalPages::statementNumber(statementNo);
    if (number <= 0)
        return;
    const QString sql =
        QStringLiteral("SELECT WH_NO_STOCK, WH_NO_ORDER FROM RT_DRUG..WH_MAIN  WHERE WH_CD_SEQ = ")
        + QString::number(number);
    if (!QueryOpen(qry1, sql))
        return;
    const QString stockEntry = qry1->fieldByName(QStringLiteral("WH_NO_STOCK")).asString().trimmed();
    if (stockEntry.isEmpty())
        return;
    // Cancelling a stock entry is not built: the entry stays as the host
    // program holds it, so the service is not told that the cancellation was
    // taken up, and the pharmacist is told to cancel it there.
    qCInfo(lcPortal).noquote() << "the statement" << statementNo << "was cancelled; its stock entry"
                               << stockEntry << "is left to the host program";
    ShowUserMsg(QStringLiteral("확인"), kCancelStockEntryInHost.arg(stockEntry), QStringLiteral("확인"), 2);
}

void FormOpen_Orbisto(int Kind)
{
    if (!browserCanStart()) {
        qCWarning(lcPortal) << "the portal's browser does not start as root while its sandbox is on";
        showPlainMessage(QStringLiteral("관리자(root) 계정으로는 웹 브라우저를 열 수 없습니다."),
                         QStringLiteral("확인"), MessageRequest::Icon::Error);
        return;
    }
    if (frm_Orbisto) {
        frm_Orbisto->close();
        delete frm_Orbisto.data();
        frm_Orbisto.clear();
    }
    frm_Orbisto = new Tfrm_Orbisto(Kind);
    // Freed once closed: a browser view kept hidden until the next window is
    // made keeps the engine's memory of it for the rest of the day.
    frm_Orbisto->setAttribute(Qt::WA_DeleteOnClose);
    frm_Orbisto->FormCreate();
    frm_Orbisto->CentreOnOwner = true;
    frm_Orbisto->setBarButtonLit(true);
    frm_Orbisto->show();
    frm_Orbisto->raise();
    frm_Orbisto->activateWindow();
}

int OrbistoKind()
{
    return frm_Orbisto ? frm_Orbisto->kind() : 0;
}
