#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class AdoQuery;
class QWebEngineView;

// The web ordering portal: the maker's web ordering service in an embedded
// browser, logged in with the pharmacy's identity, as electronic tax
// invoices (kind 1, "전자세금계산서") or electronic trade statements (kind 2,
// "전자거래명세서"). An ordinary window, not docked; closing hides it.
//
// When the service shows that a trade statement was sent to the pharmacy,
// the window fetches it through the statement-exchange module and checks
// the reply; when it shows that one was cancelled and the statement has a
// stock entry, it confirms the cancellation to the service. Statements are
// not stored in the stock tables yet, so an accepted statement is not
// confirmed to the service.
//
// A statement page is acted on once, when its document has loaded, in the
// main frame or in a frame of the service's page; a page whose load fails is
// not acted on.
class Tfrm_Orbisto : public QWidget
{
    Q_OBJECT

public:
    explicit Tfrm_Orbisto(int Kind);
    ~Tfrm_Orbisto() override;

    int kind() const { return m_kind; }

    // The creation steps: the place and size from Setting.ini.
    void FormCreate();
    // The first show's steps: the queries, the caption, the login.
    void FormShow();
    // Every activation: the window's top centred on its monitor's height.
    void FormActivate();

    // Opens the login page with the identity of the window's kind.
    void OpenPortalLogin();
    // Reacts to a page of the service: a sent or a cancelled statement.
    void wb1DocumentComplete(const QUrl &URL);

    // The import of an accepted statement: its supplier must be registered
    // once. It stores nothing yet and answers false, so the statement is not
    // confirmed to the service.
    bool PrepareStatementImport(const QString &StatementNo);

    // The fields of the last exchange reply.
    const QStringList &replyList() const { return m_replyList; }

    // Points the kind's main-bar button at the open or closed picture.
    void setBarButtonLit(bool lit);

    QWebEngineView *wb1 = nullptr;
    AdoQuery *qry1 = nullptr;
    AdoQuery *qry2 = nullptr;
    AdoQuery *qry3 = nullptr;

    // Set by the open routine: the first show centres the window on the
    // main bar.
    bool CentreOnOwner = false;

signals:
    // Every address the window hands to its browser.
    void navigated(const QUrl &url);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void navigate(const QUrl &url);
    void receiveStatement(const QString &statementNo);
    // A statement the service cancelled: when it has a stock entry, the
    // pharmacist is told to cancel that entry in the host program.
    void cancelledStatement(const QString &statementNo);
    void showReceiveError(const QString &text);

    const int m_kind;
    bool m_firstShow = true;
    QStringList m_replyList;
};

// The portal of the program; null while there is none.
extern QPointer<Tfrm_Orbisto> frm_Orbisto;

// Replaces any portal by a new one of the kind (1 tax invoices, 2 trade
// statements), lights the kind's main-bar button and shows it. Refused with
// a message when the browser cannot run (as the system's administrator
// without its sandbox switched off).
void FormOpen_Orbisto(int Kind);
// The kind of the portal that exists; 0 when there is none.
int OrbistoKind();
