/*
 * Builds and drives a docked panel with two groups. The first holds four one-line notes, each
 * saved by its own button. The second is a memo pad whose combo box lists a customer's dated
 * memos. LoadCustomerNotes is the entry point: it takes the prescription serial and customer code
 * from TSelectedInfo, reads the notes through loadNotes and lists the memos through loadMemoList,
 * which selects an entry and calls ShowMemo. The one query qry1 is rebound and reused by every
 * read and write. FAdding holds the pad's mode: while browsing, btn_Cus6 and btn_Cus7 change and
 * delete the shown memo; while adding, they carry the pictures copied from the hidden btn1 and
 * btn2 and register or cancel the new memo.
 */
#include "panels/frm_Main_Sub.h"

#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Clock.h"
#include "core/platform/Tag.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/NamedComboBox.h"
#include "core/widgets/WordingPicture.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

// A guarded pointer, so it reads null once the panel object is destroyed.
QPointer<Tfrm_Main_Sub> frm_Main_Sub;

namespace {

using Note = CustomerNotes::Note;

const QString kNotesTitle = QStringLiteral(" 특이사항 ");
const QString kMemoTitle = QStringLiteral(" 고객메모장");
const QColor kSpecialNoteColor(255, 0, 0);
const QColor kMemoColor(0, 0, 255);
// The tag every picture button gets through setComponentTag; the notes group box is given 9
// instead.
constexpr int kButtonTag = 110;
constexpr int kWordingSize = 12;

// The texts a save or memo write shows when it did not write.
const char *const kSaveFailed = "저장하지 못했습니다. 입력한 내용은 그대로 있습니다.";
const char *const kNoCustomer = "사용 중인 고객 정보가 없어 저장하지 못했습니다.";
const char *const kNoPrescription = "처방의 참고사항 정보가 없어 저장하지 못했습니다.";
const char *const kMemoSaveFailed = "메모를 저장하지 못했습니다. 입력한 내용은 그대로 있습니다.";
const char *const kMemoGone = "수정할 메모가 없습니다. 입력한 내용은 그대로 있습니다.";
const char *const kMemoDeleteFailed = "메모를 삭제하지 못했습니다.";

// Shows the UTF-8 text with no title or further text; every failed write the panel reports goes
// through here.
void tell(const char *text)
{
    ShowUserMsg(QString(), QString::fromUtf8(text), QString(), 3);
}

// The platform's Yes/No question: true for Yes.
bool confirmed(const char *text, MessageRequest::Icon icon)
{
    return showPlainMessage(QString::fromUtf8(text), QStringLiteral("확인"), icon,
                            {QStringLiteral("예"), QStringLiteral("아니요")})
        == 1;
}

// Today's date from Clock as eight digits (year, month, day), the form passed as the memo date to
// addMemo and changeMemo.
QString today()
{
    return Clock::today().toString(QStringLiteral("yyyyMMdd"));
}

QLabel *caption(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

// Every picture button starts disabled; LoadCustomerNotes, readNotes and loadMemoList decide when
// each one becomes usable.
GlowButton *pictureButton(QWidget *parent, const char *name, const QString &wording, const QSize &size)
{
    auto *button = new GlowButton(parent);
    button->setObjectName(QLatin1String(name));
    setComponentTag(button, kButtonTag);
    button->setFixedSize(size);
    setWordingPictures(button, wording, kWordingSize);
    button->setEnabled(false);
    return button;
}

// Both memos get blue text. Tab moves the focus on instead of typing a tab, so the keyboard can go
// from the title to the content.
QPlainTextEdit *memoEdit(QWidget *parent, const char *name, const QString &readName)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setAccessibleName(readName);
    QPalette ink = memo->palette();
    ink.setColor(QPalette::Text, kMemoColor);
    memo->setPalette(ink);
    memo->setTabChangesFocus(true);
    return memo;
}

} // namespace

Tfrm_Main_Sub::Tfrm_Main_Sub() : DockedPanel(QStringLiteral("frm_Main_Sub"))
{
    createControls();
}

Tfrm_Main_Sub::~Tfrm_Main_Sub() = default;

void Tfrm_Main_Sub::createControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    // The notes, each with its save button.
    grp2 = new QGroupBox(kNotesTitle, this);
    grp2->setObjectName(QStringLiteral("grp2"));
    setComponentTag(grp2, 9);
    outer->addWidget(grp2);
    auto *notes = new QGridLayout(grp2);
    notes->setContentsMargins(4, 4, 4, 4);
    notes->setHorizontalSpacing(4);
    notes->setVerticalSpacing(3);
    notes->setColumnStretch(1, 1);
    // One row per note. The addresses of the member pointers let the loop build each edit and
    // button and store it, so edt_Cus1 to edt_Cus4 and btn_Cus1 to btn_Cus4 are set once the loop
    // ends.
    const struct
    {
        QLineEdit **edit;
        GlowButton **button;
        const char *editName;
        const char *buttonName;
        const char *labelName;
        const char *caption;
        Note note;
    } rows[] = {
        {&edt_Cus1, &btn_Cus1, "edt_Cus1", "btn_Cus1", "lbl1", "고객특이사항", Note::Special},
        {&edt_Cus2, &btn_Cus2, "edt_Cus2", "btn_Cus2", "lbl2", "휴대전화번호", Note::Phone},
        {&edt_Cus3, &btn_Cus3, "edt_Cus3", "btn_Cus3", "lbl3", "조제참고사항", Note::Dispensing},
        {&edt_Cus4, &btn_Cus4, "edt_Cus4", "btn_Cus4", "lbl4", "청구참고사항", Note::Claim},
    };
    int row = 0;
    for (const auto &entry : rows) {
        const QString text = QString::fromUtf8(entry.caption);
        auto *edit = new QLineEdit(grp2);
        edit->setObjectName(QLatin1String(entry.editName));
        edit->setAccessibleName(text);
        auto *button = pictureButton(grp2, entry.buttonName, QStringLiteral("저장"), QSize(44, 22));
        button->setAccessibleDescription(text + QStringLiteral(" 저장"));
        notes->addWidget(caption(grp2, entry.labelName, text, edit), row, 0);
        notes->addWidget(edit, row, 1);
        notes->addWidget(button, row, 2);
        // The note is copied into the lambda, so each button saves the note of its own row.
        const Note note = entry.note;
        connect(button, &QAbstractButton::clicked, this, [this, note] { btn_CusSaveClick(note); });
        *entry.edit = edit;
        *entry.button = button;
        ++row;
    }
    // This runs after the loop because edt_Cus1 is assigned only inside it.
    QPalette red = edt_Cus1->palette();
    red.setColor(QPalette::Text, kSpecialNoteColor);
    edt_Cus1->setPalette(red);
    QFont bold = edt_Cus1->font();
    bold.setBold(true);
    edt_Cus1->setFont(bold);

    // The memo pad.
    grp1 = new QGroupBox(kMemoTitle, this);
    grp1->setObjectName(QStringLiteral("grp1"));
    outer->addWidget(grp1, 1);
    auto *pad = new QGridLayout(grp1);
    pad->setContentsMargins(4, 4, 4, 4);
    pad->setHorizontalSpacing(4);
    pad->setVerticalSpacing(3);
    pad->setColumnStretch(1, 1);
    // Row 2 holds the content memo, so it takes the height the group box leaves over; grp1 itself
    // has stretch 1 in the outer layout.
    pad->setRowStretch(2, 1);

    cbb_CusMemo = new NamedComboBox(grp1);
    cbb_CusMemo->setObjectName(QStringLiteral("cbb_CusMemo"));
    cbb_CusMemo->setAccessibleName(QStringLiteral("날짜"));
    const QSize memoButton(49, 26);
    btn_Cus5 = pictureButton(grp1, "btn_Cus5", QStringLiteral("추가"), memoButton);
    btn_Cus6 = pictureButton(grp1, "btn_Cus6", QStringLiteral("수정"), memoButton);
    btn_Cus7 = pictureButton(grp1, "btn_Cus7", QStringLiteral("삭제"), memoButton);
    btn1 = pictureButton(grp1, "btn1", QStringLiteral("등록"), memoButton);
    btn2 = pictureButton(grp1, "btn2", QStringLiteral("취소"), memoButton);
    btn3 = pictureButton(grp1, "btn3", QStringLiteral("수정"), memoButton);
    btn4 = pictureButton(grp1, "btn4", QStringLiteral("삭제"), memoButton);
    // These four never show; they only hold the pictures that takePictures copies onto btn_Cus6
    // and btn_Cus7 when the mode changes.
    for (GlowButton *holder : {btn1, btn2, btn3, btn4})
        holder->hide();
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(2);
    for (GlowButton *button : {btn_Cus5, btn_Cus6, btn_Cus7})
        buttons->addWidget(button);
    pad->addWidget(caption(grp1, "lbl5", QStringLiteral("날  짜"), cbb_CusMemo), 0, 0);
    pad->addWidget(cbb_CusMemo, 0, 1);
    pad->addLayout(buttons, 0, 2);

    mmo_Cus1 = memoEdit(grp1, "mmo_Cus1", QStringLiteral("제목"));
    mmo_Cus1->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmo_Cus1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmo_Cus1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmo_Cus1->setFixedHeight(24);
    pad->addWidget(caption(grp1, "lbl6", QStringLiteral("제  목"), mmo_Cus1), 1, 0);
    pad->addWidget(mmo_Cus1, 1, 1, 1, 2);

    mmo_Cus2 = memoEdit(grp1, "mmo_Cus2", QStringLiteral("내용"));
    // It takes whatever height the panel leaves it.
    mmo_Cus2->setMinimumHeight(24);
    QLabel *content = caption(grp1, "lbl7", QStringLiteral("내  용"), mmo_Cus2);
    pad->addWidget(content, 2, 0, Qt::AlignTop);
    pad->addWidget(mmo_Cus2, 2, 1, 1, 2);

    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));

    // activated fires only for a choice the user makes, not for setCurrentIndex, which is why
    // loadMemoList calls ShowMemo itself.
    connect(cbb_CusMemo, &QComboBox::activated, this, [this] { ShowMemo(); });
    connect(btn_Cus5, &QAbstractButton::clicked, this, &Tfrm_Main_Sub::btn_Cus5Click);
    connect(btn_Cus6, &QAbstractButton::clicked, this, &Tfrm_Main_Sub::btn_Cus6Click);
    connect(btn_Cus7, &QAbstractButton::clicked, this, &Tfrm_Main_Sub::btn_Cus7Click);
    // The memos stay read-only until a list with entries, or an add, makes them editable.
    setMemosReadOnly(true);
}

void Tfrm_Main_Sub::FormFirstShow()
{
    // The common look gives the edits the configured plain font; the
    // special note stays bold.
    QFont bold = edt_Cus1->font();
    bold.setBold(true);
    edt_Cus1->setFont(bold);
}

QLineEdit *Tfrm_Main_Sub::editOf(Note note) const
{
    switch (note) {
    case Note::Special: return edt_Cus1;
    case Note::Phone: return edt_Cus2;
    case Note::Dispensing: return edt_Cus3;
    case Note::Claim: return edt_Cus4;
    }
    return nullptr;
}

// Copies the normal, hot and disabled pictures and the accessible name, so the name read out
// matches what the button now does.
void Tfrm_Main_Sub::takePictures(GlowButton *button, const GlowButton *from)
{
    button->setPicture(from->picture());
    button->setHotPicture(from->hotPicture());
    button->setDisabledPicture(from->disabledPicture());
    button->setAccessibleName(from->accessibleName());
}

// The modified flag is reset after clear, so memosTyped stays false for text the program put
// there.
void Tfrm_Main_Sub::clearMemos()
{
    for (QPlainTextEdit *memo : {mmo_Cus1, mmo_Cus2}) {
        memo->clear();
        memo->document()->setModified(false);
    }
}

bool Tfrm_Main_Sub::memosTyped() const
{
    return mmo_Cus1->document()->isModified() || mmo_Cus2->document()->isModified();
}

void Tfrm_Main_Sub::setMemosReadOnly(bool readOnly)
{
    mmo_Cus1->setReadOnly(readOnly);
    mmo_Cus2->setReadOnly(readOnly);
}

// Restores only the enabled add button and the change and delete pictures from btn3 and btn4.
// Whether btn_Cus6 and btn_Cus7 stay enabled is left to the caller.
void Tfrm_Main_Sub::endAdding()
{
    FAdding = false;
    btn_Cus5->setEnabled(true);
    takePictures(btn_Cus6, btn3);
    takePictures(btn_Cus7, btn4);
}

// ---------------------------------------------------------------- notes

bool Tfrm_Main_Sub::loadNotes(const QString &sql, const QString &parameter, const QString &key,
                              const QList<QPair<QLineEdit *, const char *>> &fields)
{
    // The bindings are cleared first, so no parameter left by the previous statement on the shared
    // qry1 is carried into this one.
    qry1->clearBindings();
    qry1->bindValue(parameter, key);
    // When QueryOpen fails, the edits are left untouched. The result is still true if the query is
    // active, which the code counts as a read with no row, so the save buttons still become
    // usable.
    if (!QueryOpen(qry1, sql))
        return qry1->isActive(); // read, without a row
    for (const auto &[edit, column] : fields) {
        // Typed and not saved yet: the user's text stays.
        if (edit->isModified())
            continue;
        edit->setText(qry1->fieldByName(QLatin1String(column)).asString());
        // The tooltip shows the whole note, which a one-line edit may cut off.
        edit->setToolTip(edit->text());
        // A long note is shown from its beginning.
        edit->setCursorPosition(0);
    }
    return true;
}

void Tfrm_Main_Sub::LoadCustomerNotes()
{
    // The prescription it shows, selected again by a refresh of the list:
    // nothing the user typed and has not saved is replaced, and a memo being
    // added stays in the making.
    if (!m_preserial.isEmpty() && m_preserial == TSelectedInfo.PRESERIAL
        && m_cuscode == TSelectedInfo.CUSCODE) {
        readNotes();
        if (!FAdding && !memosTyped())
            loadMemoList(cbb_CusMemo->currentIndex() >= 0 ? cbb_CusMemo->currentText() : QString());
        return;
    }
    // A different selection: every note, button and memo is reset before anything is read, so no
    // button stays usable for the previous customer.
    for (QLineEdit *edit : {edt_Cus1, edt_Cus2, edt_Cus3, edt_Cus4}) {
        edit->clear();
        edit->setModified(false);
        edit->setToolTip(QString());
    }
    for (GlowButton *button : {btn_Cus1, btn_Cus2, btn_Cus3, btn_Cus4, btn_Cus5, btn_Cus6, btn_Cus7})
        button->setEnabled(false);
    FAdding = false;
    takePictures(btn_Cus6, btn3);
    takePictures(btn_Cus7, btn4);
    clearMemos();
    setMemosReadOnly(true);
    cbb_CusMemo->setCurrentIndex(-1);
    cbb_CusMemo->clear();
    // Both keys are cleared before the check, so a selection lacking either leaves them empty; the
    // save and memo handlers then return at once.
    m_preserial.clear();
    m_cuscode.clear();
    if (TSelectedInfo.PRESERIAL.isEmpty() || TSelectedInfo.CUSCODE.isEmpty())
        return;
    m_preserial = TSelectedInfo.PRESERIAL;
    m_cuscode = TSelectedInfo.CUSCODE;
    readNotes();
    LoadMemoList();
}

void Tfrm_Main_Sub::readNotes()
{
    // A note that could not be read is not offered for saving: a save
    // would overwrite what the host holds with the empty edit. A read that
    // fails again leaves what an earlier read offered.
    const bool prescriptionRead =
        loadNotes(CustomerNotes::prescriptionNotes(), CustomerNotes::serialParameter(), m_preserial,
                  {{edt_Cus3, "CAN_MEMO"}, {edt_Cus4, "EDI_MEMO"}});
    const bool customerRead = loadNotes(CustomerNotes::customerNotes(), CustomerNotes::customerParameter(),
                                        m_cuscode, {{edt_Cus1, "CUSETC"}, {edt_Cus2, "PHONE"}});
    // btn_Cus1 and btn_Cus2 follow the customer statement, and btn_Cus3 and btn_Cus4 follow the
    // prescription statement.
    for (GlowButton *button : {btn_Cus1, btn_Cus2})
        button->setEnabled(button->isEnabled() || customerRead);
    for (GlowButton *button : {btn_Cus3, btn_Cus4})
        button->setEnabled(button->isEnabled() || prescriptionRead);
}

void Tfrm_Main_Sub::btn_CusSaveClick(Note Note)
{
    // Without both keys no selection is loaded, and the click does nothing.
    if (m_preserial.isEmpty() || m_cuscode.isEmpty())
        return;
    QLineEdit *edit = editOf(Note);
    // Customer notes are keyed by the customer code and the others by the prescription serial;
    // saveNote(Note) picks the statement for the note.
    const bool customer = CustomerNotes::isCustomerNote(Note);
    qry1->clearBindings();
    // An emptied edit stores the empty text, not NULL.
    qry1->bindValue(CustomerNotes::textParameter(),
                    edit->text().isNull() ? QStringLiteral("") : edit->text());
    if (customer)
        qry1->bindValue(CustomerNotes::customerParameter(), m_cuscode);
    else
        qry1->bindValue(CustomerNotes::serialParameter(), m_preserial);
    if (!QueryExec(qry1, CustomerNotes::saveNote(Note))) {
        tell(kSaveFailed);
        return;
    }
    // A statement that ran but matched no row means the customer or prescription row is gone. The
    // edit keeps its text and modified flag, so the user can try again.
    if (qry1->rowsAffected() == 0) {
        tell(customer ? kNoCustomer : kNoPrescription);
        return;
    }
    // Only a write that changed a row clears the modified flag, which lets a later reload of the
    // same selection replace this edit again.
    edit->setModified(false);
    edit->setToolTip(edit->text());
}

// ---------------------------------------------------------------- memo pad

void Tfrm_Main_Sub::LoadMemoList()
{
    loadMemoList(QString());
}

void Tfrm_Main_Sub::loadMemoList(const QString &keep)
{
    // Without both keys the pad is left as it is.
    if (m_preserial.isEmpty() || m_cuscode.isEmpty())
        return;
    clearMemos();
    setMemosReadOnly(true);
    cbb_CusMemo->setCurrentIndex(-1);
    cbb_CusMemo->clear();
    // Any add in progress ends here, so loading the list always returns to browsing. btn_Cus6 and
    // btn_Cus7 stay off until an entry exists.
    endAdding();
    btn_Cus6->setEnabled(false);
    btn_Cus7->setEnabled(false);

    qry1->clearBindings();
    qry1->bindValue(CustomerNotes::customerParameter(), m_cuscode);
    if (QueryOpen(qry1, CustomerNotes::memoList())) {
        for (int r = 0; r < qry1->recordCount(); ++r) {
            // Values are read by row index and column position; the nameless AdoField serves to
            // convert each value with asString.
            const AdoField date(QString(), qry1->value(r, qry1->columnIndex(QStringLiteral("MEMO_DATE"))));
            const AdoField code(QString(), qry1->value(r, qry1->columnIndex(QStringLiteral("MEMO_CODE"))));
            cbb_CusMemo->addItem(CustomerNotes::memoEntry(date.asString(), code.asString()));
        }
    }
    // An empty list leaves the memos read-only and the change and delete buttons off, with only
    // the add button usable.
    if (cbb_CusMemo->count() == 0)
        return;
    btn_Cus6->setEnabled(true);
    btn_Cus7->setEnabled(true);
    setMemosReadOnly(false);
    // findText returns -1 for an entry no longer listed, and std::max turns that into 0. For
    // example, keeping an entry that was deleted meanwhile shows the first entry instead.
    cbb_CusMemo->setCurrentIndex(std::max(0, keep.isEmpty() ? 0 : cbb_CusMemo->findText(keep)));
    ShowMemo();
}

void Tfrm_Main_Sub::bindMemoEntry(const QString &cuscode, const QString &entry)
{
    qry1->clearBindings();
    qry1->bindValue(CustomerNotes::customerParameter(), cuscode);
    qry1->bindValue(CustomerNotes::dateParameter(), CustomerNotes::entryDate(entry));
    qry1->bindValue(CustomerNotes::codeParameter(), CustomerNotes::entryCode(entry));
}

void Tfrm_Main_Sub::ShowMemo()
{
    clearMemos();
    // The memos are cleared first, so with no selection or a failed read both stay empty.
    if (cbb_CusMemo->currentIndex() < 0 || m_cuscode.isEmpty())
        return;
    bindMemoEntry(m_cuscode, cbb_CusMemo->currentText());
    if (QueryOpen(qry1, CustomerNotes::memo())) {
        mmo_Cus1->setPlainText(qry1->fieldByName(QStringLiteral("MEMO_TITLE")).asString());
        mmo_Cus2->setPlainText(qry1->fieldByName(QStringLiteral("MEMO_ITEM")).asString());
        for (QPlainTextEdit *memo : {mmo_Cus1, mmo_Cus2})
            memo->document()->setModified(false);
    }
    // From the first memo shown on, the content memo keeps its vertical scroll bar; nothing in the
    // panel sets the policy back.
    mmo_Cus2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void Tfrm_Main_Sub::btn_Cus5Click()
{
    // Entering add mode: btn_Cus6 and btn_Cus7 become register and cancel by taking the pictures
    // of btn1 and btn2. The list's selection is dropped while the new memo is typed.
    FAdding = true;
    btn_Cus5->setEnabled(false);
    btn_Cus6->setEnabled(true);
    btn_Cus7->setEnabled(true);
    takePictures(btn_Cus6, btn1);
    takePictures(btn_Cus7, btn2);
    clearMemos();
    setMemosReadOnly(false);
    mmo_Cus1->setFocus();
    cbb_CusMemo->setCurrentIndex(-1);
}

void Tfrm_Main_Sub::btn_Cus6Click()
{
    if (m_cuscode.isEmpty())
        return;
    // The text is read before any question is asked, so it is what was typed at the press.
    const QString title = mmo_Cus1->toPlainText();
    const QString item = mmo_Cus2->toPlainText();
    // While adding, btn_Cus6 registers a new memo dated today. On success the list is reloaded;
    // otherwise the mode and the typed text remain.
    if (FAdding) {
        if (CustomerNotes::addMemo(qry1, m_cuscode, today(), title, item) != CustomerNotes::Write::Done) {
            // Still adding, with what was typed.
            tell(kMemoSaveFailed);
            return;
        }
        clearMemos();
        endAdding();
        LoadMemoList();
        return;
    }
    // The memo and customer of the press: the question waits on the user,
    // and what the panel shows may be loaded again meanwhile.
    const QString cuscode = m_cuscode;
    const QString entry = cbb_CusMemo->currentIndex() >= 0 ? cbb_CusMemo->currentText() : QString();
    if (!confirmed("메모장을 수정하시겠습니까?", MessageRequest::Icon::None))
        return;
    const CustomerNotes::Write written =
        CustomerNotes::changeMemo(qry1, cuscode, CustomerNotes::entryDate(entry),
                                  CustomerNotes::entryCode(entry), today(), title, item);
    // NoMemo means the entry no longer matched a memo; any other result that is not Done is
    // reported as a failed save. In both cases the typed text stays.
    if (written == CustomerNotes::Write::NoMemo) {
        tell(kMemoGone);
        return;
    }
    if (written != CustomerNotes::Write::Done) {
        tell(kMemoSaveFailed);
        return;
    }
    // Reloading without a kept entry shows the first entry of the list.
    LoadMemoList();
}

void Tfrm_Main_Sub::btn_Cus7Click()
{
    if (m_cuscode.isEmpty())
        return;
    // While adding, btn_Cus7 is the cancel button: the typed memo is dropped and the list is
    // reloaded.
    if (FAdding) {
        clearMemos();
        endAdding();
        LoadMemoList();
        return;
    }
    if (cbb_CusMemo->currentIndex() < 0)
        return;
    // As for a change: the memo and customer of the press.
    const QString cuscode = m_cuscode;
    const QString entry = cbb_CusMemo->currentText();
    if (!confirmed("고객메모를 삭제하시겠습니까?", MessageRequest::Icon::Question))
        return;
    bindMemoEntry(cuscode, entry);
    // Whether or not the delete ran, the memos are cleared and the list is reloaded.
    if (!QueryExec(qry1, CustomerNotes::deleteMemo()))
        tell(kMemoDeleteFailed);
    clearMemos();
    LoadMemoList();
}

void FormOpen_Main_Sub()
{
    openDockedPanel(frm_Main_Sub);
}
