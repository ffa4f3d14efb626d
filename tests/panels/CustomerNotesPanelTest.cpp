// The customer-notes panel and the customer search under the offscreen
// platform, on a small fixture of host rows: each note loaded and saved (and
// kept, with a message, when the save writes nothing), the memo pad's
// browsing and adding, the move of an older memo to today, and the modal
// search by part of a name through the scripted dialog presenter.
#include "PanelDriveTest.h"
#include "core/Unit_Const.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "panels/frm_FindCustomer.h"
#include "panels/frm_Main_Sub.h"
#include "support/AccessibleNames.h"
#include "support/FakeClock.h"
#include "support/PrescriptionRows.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogPresenter.h"
#include "support/ScriptedMessagePresenter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Sub = Tfrm_Main_Sub;

const QString kSerial = QStringLiteral("20260315000001");
const QString kNoSub = QStringLiteral("20260315000002");    // no note row
const QString kInactive = QStringLiteral("20260314000003"); // a customer no longer active

// A picture of the form, kept in the folder TOLVANE_PICTURE_DIR names (for
// a person to look at); none without it.
void keepPicture(QWidget *form, const char *name)
{
    const QString folder = qEnvironmentVariable("TOLVANE_PICTURE_DIR");
    if (!folder.isEmpty())
        form->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

class CustomerNotesPanelTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        TSelectedInfo = {};
        TFormSetting = {};
        rows().customers();
        prescription(kSerial, "C1");
        prescription(kNoSub, "C1");
        prescription(kInactive, "C9");
        exec("DELETE FROM RT_PRES.PS_SUB_BOJO WHERE PRESERIAL = '20260315000002'");
        exec("UPDATE RT_PRES.PS_SUB_BOJO SET CAN_MEMO = '가루약 분할', EDI_MEMO = '보호자 대리수령'"
             " WHERE PRESERIAL = '20260315000001'");
        exec("UPDATE RT_BASE.CD_PERSON SET CUSETC = '페니실린 알레르기가 있으며 위장이 약해 식후 복용을 권함'"
             " WHERE CUSCODE = 'C1'");
        FormOpen_Main_Sub();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Main_Sub));
    }
    void TearDown() override
    {
        delete frm_FindCustomer.data();
        delete frm_Main_Sub.data();
        TSelectedInfo = {};
        TFormSetting = {};
        PanelDriveTest::TearDown();
    }

    PrescriptionRows rows() { return PrescriptionRows(database()); }
    void exec(const char *sql) { rows().exec(QString::fromUtf8(sql)); }
    void prescription(const QString &serial, const char *cuscode)
    {
        PrescriptionRows::Prescription p;
        p.serial = serial;
        p.cuscode = QString::fromUtf8(cuscode);
        p.date = serial.left(8);
        rows().prescription(p);
    }
    void memo(const char *date, const char *code, const char *title, const char *item)
    {
        rows().exec(
            QStringLiteral("INSERT INTO RT_BASE.CD_PERSON_MEMO (CUSCODE, MEMO_DATE, MEMO_CODE, PHARMA_ID,"
                           " MEMO_TITLE, MEMO_ITEM) VALUES ('C1', ?, ?, '', ?, ?)"),
            {QString::fromLatin1(date), QString::fromLatin1(code), QString::fromUtf8(title),
             QString::fromUtf8(item)});
    }
    // The list's selection, then the panel's reload.
    void select(const QString &serial, const QString &cuscode)
    {
        TSelectedInfo.PRESERIAL = serial;
        TSelectedInfo.CUSCODE = cuscode;
        frm_Main_Sub->LoadCustomerNotes();
    }
    QString scalar(const QString &sql)
    {
        QSqlQuery q(database());
        q.exec(sql);
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // The customer's memos as "DATE_CODE title/content", newest first.
    QStringList storedMemos()
    {
        QStringList list;
        QSqlQuery q(database());
        q.exec(QStringLiteral("SELECT MEMO_DATE, MEMO_CODE, MEMO_TITLE, MEMO_ITEM FROM RT_BASE.CD_PERSON_MEMO"
                              " WHERE CUSCODE = 'C1' ORDER BY MEMO_DATE DESC, MEMO_CODE DESC"));
        while (q.next())
            list << q.value(0).toString() + u'_' + q.value(1).toString() + u' ' + q.value(2).toString() + u'/'
                    + q.value(3).toString();
        return list;
    }
    QStringList entries() const
    {
        QStringList list;
        for (int i = 0; i < frm_Main_Sub->cbb_CusMemo->count(); ++i)
            list << frm_Main_Sub->cbb_CusMemo->itemText(i);
        return list;
    }
    // The enabled ones of the seven buttons, by number.
    QString enabledButtons() const
    {
        const Sub *p = frm_Main_Sub;
        QString on;
        int n = 0;
        for (const GlowButton *b :
             {p->btn_Cus1, p->btn_Cus2, p->btn_Cus3, p->btn_Cus4, p->btn_Cus5, p->btn_Cus6, p->btn_Cus7}) {
            ++n;
            if (b->isEnabled())
                on += QString::number(n);
        }
        return on;
    }
    // Typed over what the control holds, as one key press carrying the
    // whole (Korean) text.
    template <class Edit> static void type(Edit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
    }
    static void click(GlowButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void chooseEntry(int index)
    {
        frm_Main_Sub->cbb_CusMemo->setCurrentIndex(index);
        emit frm_Main_Sub->cbb_CusMemo->activated(index);
    }

    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    ScriptedMessagePresenter messages;
    ScriptedDialogPresenter dialogs;
};

} // namespace

TEST_F(CustomerNotesPanelTest, TheNotesOfTheSelectionAreShownWithTheirWholeTextAsHint)
{
    Sub *p = frm_Main_Sub;
    EXPECT_EQ(enabledButtons(), "");
    select(kSerial, QStringLiteral("C1"));
    EXPECT_EQ(p->edt_Cus1->text(), "페니실린 알레르기가 있으며 위장이 약해 식후 복용을 권함");
    EXPECT_EQ(p->edt_Cus1->toolTip(), p->edt_Cus1->text());
    EXPECT_EQ(p->edt_Cus2->text(), "010-1234-5678");
    EXPECT_EQ(p->edt_Cus3->text(), "가루약 분할");
    EXPECT_EQ(p->edt_Cus4->text(), "보호자 대리수령");
    // Without memos only adding is offered, and the memos are read-only.
    EXPECT_EQ(enabledButtons(), "12345");
    EXPECT_TRUE(p->mmo_Cus1->isReadOnly());
    EXPECT_TRUE(p->mmo_Cus2->isReadOnly());
    EXPECT_FALSE(p->isAdding());
    EXPECT_TRUE(p->edt_Cus1->font().bold());
    EXPECT_EQ(p->edt_Cus1->palette().color(QPalette::Text), QColor(255, 0, 0));

    // A selection without a customer code leaves the whole panel empty.
    select(kSerial, QString());
    for (const QLineEdit *edit : {p->edt_Cus1, p->edt_Cus2, p->edt_Cus3, p->edt_Cus4}) {
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_TRUE(edit->toolTip().isEmpty());
    }
    EXPECT_EQ(enabledButtons(), "");
    EXPECT_EQ(p->cbb_CusMemo->count(), 0);

    // A customer no longer active shows no special note or phone; a
    // prescription without its note row no notes.
    select(kInactive, QStringLiteral("C9"));
    EXPECT_TRUE(p->edt_Cus1->text().isEmpty());
    select(kNoSub, QStringLiteral("C1"));
    EXPECT_TRUE(p->edt_Cus3->text().isEmpty());
    EXPECT_FALSE(p->edt_Cus1->text().isEmpty());

    // A note that could not be read is not offered for saving.
    exec("ALTER TABLE RT_BASE.CD_PERSON RENAME TO CD_PERSON_AWAY");
    select(kSerial, QStringLiteral("C1"));
    EXPECT_EQ(enabledButtons(), "345");
    exec("ALTER TABLE RT_BASE.CD_PERSON_AWAY RENAME TO CD_PERSON");

    EXPECT_TRUE(namedForScreenReaders(p));
    EXPECT_EQ(p->windowTitle(), "특이사항");
    EXPECT_EQ(p->frameGeometry(), QRect(657, 459, 367, 290));
}

TEST_F(CustomerNotesPanelTest, EachSaveWritesItsNoteAndSaysSoWhenItWroteNothing)
{
    Sub *p = frm_Main_Sub;
    select(kSerial, QStringLiteral("C1"));
    type(p->edt_Cus1, QStringLiteral("아스피린 주의 'O'"));
    click(p->btn_Cus1);
    type(p->edt_Cus2, QStringLiteral("010-9999-0000"));
    click(p->btn_Cus2);
    type(p->edt_Cus3, QStringLiteral("시럽 따로"));
    click(p->btn_Cus3);
    p->edt_Cus4->clear();
    click(p->btn_Cus4);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(scalar("SELECT CUSETC || '|' || PHONE FROM RT_BASE.CD_PERSON WHERE CUSCODE = 'C1'"),
              "아스피린 주의 'O'|010-9999-0000");
    EXPECT_EQ(scalar("SELECT CAN_MEMO || '|' || typeof(EDI_MEMO) || EDI_MEMO FROM RT_PRES.PS_SUB_BOJO"
                     " WHERE PRESERIAL = '20260315000001'"),
              "시럽 따로|text");
    EXPECT_EQ(p->edt_Cus1->toolTip(), "아스피린 주의 'O'");

    // Nothing to write to: said so, and the typed text stays.
    select(kNoSub, QStringLiteral("C1"));
    type(p->edt_Cus3, QStringLiteral("이 처방의 메모"));
    click(p->btn_Cus3);
    EXPECT_EQ(messages.texts(), QStringList{"처방의 참고사항 정보가 없어 저장하지 못했습니다."});
    EXPECT_EQ(p->edt_Cus3->text(), "이 처방의 메모");
    messages.clear();
    select(kInactive, QStringLiteral("C9"));
    type(p->edt_Cus2, QStringLiteral("010-1111-2222"));
    click(p->btn_Cus2);
    EXPECT_EQ(messages.texts(), QStringList{"사용 중인 고객 정보가 없어 저장하지 못했습니다."});
    EXPECT_EQ(p->edt_Cus2->text(), "010-1111-2222");
    messages.clear();

    // A save that fails says so.
    select(kSerial, QStringLiteral("C1"));
    exec("ALTER TABLE RT_PRES.PS_SUB_BOJO RENAME TO PS_SUB_BOJO_AWAY");
    type(p->edt_Cus4, QStringLiteral("청구 메모"));
    click(p->btn_Cus4);
    EXPECT_EQ(messages.texts(), QStringList{"저장하지 못했습니다. 입력한 내용은 그대로 있습니다."});
    EXPECT_EQ(p->edt_Cus4->text(), "청구 메모");
}

TEST_F(CustomerNotesPanelTest, TheMemoPadBrowsesChangesAddsAndDeletes)
{
    Sub *p = frm_Main_Sub;
    memo("20260301", "00001", "지난달", "혈압약 상담");
    memo("20260315", "00001", "오늘", "첫 줄\n둘째 줄");
    select(kSerial, QStringLiteral("C1"));
    EXPECT_EQ(entries(), (QStringList{"20260315_00001", "20260301_00001"}));
    EXPECT_EQ(p->cbb_CusMemo->currentIndex(), 0);
    EXPECT_EQ(p->mmo_Cus1->toPlainText(), "오늘");
    EXPECT_EQ(p->mmo_Cus2->toPlainText(), "첫 줄\n둘째 줄");
    EXPECT_EQ(enabledButtons(), "1234567");
    EXPECT_FALSE(p->mmo_Cus2->isReadOnly());
    EXPECT_EQ(p->btn_Cus6->accessibleName(), "수정");
    chooseEntry(1);
    EXPECT_EQ(p->mmo_Cus1->toPlainText(), "지난달");

    // Changing the older memo: asked first; No changes nothing and keeps
    // what was typed.
    type(p->mmo_Cus2, QStringLiteral("혈압약 아침 복용"));
    messages.queueAnswers({2});
    click(p->btn_Cus6);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().text, "메모장을 수정하시겠습니까?");
    EXPECT_EQ(messages.requests().first().caption, "확인");
    EXPECT_EQ(messages.requests().first().buttons, (QStringList{"예", "아니요"}));
    EXPECT_EQ(p->mmo_Cus2->toPlainText(), "혈압약 아침 복용");
    // Yes: it moves to today under the next free code, and shows first.
    messages.queueAnswers({1});
    click(p->btn_Cus6);
    EXPECT_EQ(storedMemos(),
              (QStringList{"20260315_00002 지난달/혈압약 아침 복용", "20260315_00001 오늘/첫 줄\n둘째 줄"}));
    EXPECT_EQ(entries(), (QStringList{"20260315_00002", "20260315_00001"}));
    EXPECT_EQ(p->mmo_Cus1->toPlainText(), "지난달");
    messages.clear();

    // Adding: the change and delete buttons become register and cancel.
    click(p->btn_Cus5);
    EXPECT_TRUE(p->isAdding());
    EXPECT_EQ(enabledButtons(), "123467");
    EXPECT_EQ(p->btn_Cus6->accessibleName(), "등록");
    EXPECT_EQ(p->btn_Cus7->accessibleName(), "취소");
    EXPECT_TRUE(p->mmo_Cus1->toPlainText().isEmpty());
    EXPECT_EQ(p->cbb_CusMemo->currentIndex(), -1);
    type(p->mmo_Cus1, QStringLiteral("버릴 메모"));
    click(p->btn_Cus7); // cancel discards it
    EXPECT_FALSE(p->isAdding());
    EXPECT_EQ(p->btn_Cus6->accessibleName(), "수정");
    EXPECT_EQ(storedMemos().size(), 2);

    click(p->btn_Cus5);
    type(p->mmo_Cus1, QStringLiteral("셋째"));
    type(p->mmo_Cus2, QStringLiteral("내용"));
    click(p->btn_Cus6);
    EXPECT_FALSE(p->isAdding());
    EXPECT_EQ(entries().first(), "20260315_00003");
    EXPECT_EQ(p->mmo_Cus1->toPlainText(), "셋째");

    // A register that fails says so and stays, with what was typed.
    click(p->btn_Cus5);
    type(p->mmo_Cus1, QStringLiteral("남길 메모"));
    exec("ALTER TABLE RT_BASE.CD_PERSON_MEMO RENAME TO CD_PERSON_MEMO_AWAY");
    click(p->btn_Cus6);
    EXPECT_EQ(messages.texts(), QStringList{"메모를 저장하지 못했습니다. 입력한 내용은 그대로 있습니다."});
    EXPECT_TRUE(p->isAdding());
    EXPECT_EQ(p->mmo_Cus1->toPlainText(), "남길 메모");
    exec("ALTER TABLE RT_BASE.CD_PERSON_MEMO_AWAY RENAME TO CD_PERSON_MEMO");
    click(p->btn_Cus6);
    EXPECT_EQ(entries().first(), "20260315_00004");
    messages.clear();

    // Deleting: asked with the question icon; No keeps it, Yes deletes.
    messages.queueAnswers({2, 1});
    click(p->btn_Cus7);
    EXPECT_EQ(entries().size(), 4);
    click(p->btn_Cus7);
    ASSERT_EQ(messages.requests().size(), 2);
    EXPECT_EQ(messages.requests().at(1).text, "고객메모를 삭제하시겠습니까?");
    EXPECT_EQ(messages.requests().at(1).icon, int(MessageRequest::Icon::Question));
    EXPECT_EQ(entries(), (QStringList{"20260315_00003", "20260315_00002", "20260315_00001"}));

    // The panel as a user sees it.
    keepPicture(p, "frm_Main_Sub.png");
    EXPECT_TRUE(namedForScreenReaders(p));
}

// The list's refresh loads the prescription the panel shows again: what was
// typed and not saved stays, the rest is read anew; a memo being added, or
// typed in, stays as it is. Another prescription loads everything anew.
TEST_F(CustomerNotesPanelTest, ALoadOfTheShownPrescriptionKeepsWhatWasTypedAndTheMemoInTheMaking)
{
    Sub *p = frm_Main_Sub;
    memo("20260301", "00001", "지난달", "혈압약 상담");
    memo("20260315", "00001", "오늘", "첫 줄");
    select(kSerial, QStringLiteral("C1"));
    type(p->edt_Cus1, QStringLiteral("새 특이사항"));
    type(p->edt_Cus3, QStringLiteral("물약 따로"));
    chooseEntry(1);
    // Meanwhile another PC stores the phone number and the claim note.
    exec("UPDATE RT_BASE.CD_PERSON SET PHONE = '010-9999-0000' WHERE CUSCODE = 'C1'");
    exec("UPDATE RT_PRES.PS_SUB_BOJO SET EDI_MEMO = '다른 PC' WHERE PRESERIAL = '20260315000001'");

    select(kSerial, QStringLiteral("C1"));
    EXPECT_EQ(p->edt_Cus1->text(), "새 특이사항");
    EXPECT_EQ(p->edt_Cus3->text(), "물약 따로");
    EXPECT_EQ(p->edt_Cus2->text(), "010-9999-0000");
    EXPECT_EQ(p->edt_Cus4->text(), "다른 PC");
    EXPECT_EQ(p->edt_Cus4->toolTip(), "다른 PC");
    EXPECT_EQ(p->cbb_CusMemo->currentIndex(), 1) << "the memo chosen stays chosen";
    EXPECT_EQ(p->mmo_Cus1->toPlainText(), "지난달");
    EXPECT_EQ(enabledButtons(), "1234567");

    // Saved, the note takes the stored text again at the next load.
    click(p->btn_Cus1);
    EXPECT_EQ(scalar("SELECT CUSETC FROM RT_BASE.CD_PERSON WHERE CUSCODE = 'C1'"), "새 특이사항");
    exec("UPDATE RT_BASE.CD_PERSON SET CUSETC = '다른 PC 특이사항' WHERE CUSCODE = 'C1'");
    select(kSerial, QStringLiteral("C1"));
    EXPECT_EQ(p->edt_Cus1->text(), "다른 PC 특이사항");

    // A memo typed in while browsing, and one being added, stay as typed.
    type(p->mmo_Cus2, QStringLiteral("혈압약 저녁 복용"));
    memo("20260315", "00002", "다른 PC 메모", "");
    select(kSerial, QStringLiteral("C1"));
    EXPECT_EQ(p->mmo_Cus2->toPlainText(), "혈압약 저녁 복용");
    EXPECT_EQ(entries().size(), 2);
    click(p->btn_Cus5);
    type(p->mmo_Cus1, QStringLiteral("추가 중"));
    select(kSerial, QStringLiteral("C1"));
    EXPECT_TRUE(p->isAdding());
    EXPECT_EQ(p->mmo_Cus1->toPlainText(), "추가 중");
    EXPECT_EQ(p->btn_Cus6->accessibleName(), "등록");
    click(p->btn_Cus6);
    EXPECT_EQ(entries(),
              (QStringList{"20260315_00003", "20260315_00002", "20260315_00001", "20260301_00001"}));
    EXPECT_EQ(p->mmo_Cus1->toPlainText(), "추가 중");

    // Another prescription loads the panel anew.
    type(p->edt_Cus1, QStringLiteral("버릴 글"));
    click(p->btn_Cus5);
    select(kNoSub, QStringLiteral("C1"));
    EXPECT_EQ(p->edt_Cus1->text(), "다른 PC 특이사항");
    EXPECT_FALSE(p->isAdding());
    EXPECT_EQ(p->cbb_CusMemo->currentIndex(), 0);
}

// A memo's change and delete take the memo and customer of the button's
// press: whatever the panel loads while the question waits (here the memo
// pad listed anew, which shows the newest), "Yes" acts on the memo chosen.
TEST_F(CustomerNotesPanelTest, AMemoChangeOrDeleteActsOnTheMemoChosenAtThePress)
{
    Sub *p = frm_Main_Sub;
    memo("20260301", "00001", "지난달", "혈압약 상담");
    memo("20260310", "00001", "지난주", "위장약");
    memo("20260315", "00001", "오늘", "첫 줄");
    select(kSerial, QStringLiteral("C1"));
    messages.setOnPresent([p](const MessageRequest &) { p->LoadMemoList(); });

    chooseEntry(2);
    type(p->mmo_Cus2, QStringLiteral("혈압약 아침 복용"));
    messages.queueAnswers({1});
    click(p->btn_Cus6);
    EXPECT_EQ(storedMemos(),
              (QStringList{"20260315_00002 지난달/혈압약 아침 복용", "20260315_00001 오늘/첫 줄",
                           "20260310_00001 지난주/위장약"}));

    const int last = int(entries().indexOf(QStringLiteral("20260310_00001")));
    ASSERT_GE(last, 0);
    chooseEntry(last);
    messages.queueAnswers({1});
    click(p->btn_Cus7);
    EXPECT_EQ(storedMemos(),
              (QStringList{"20260315_00002 지난달/혈압약 아침 복용", "20260315_00001 오늘/첫 줄"}));
    messages.setOnPresent({});
}

TEST_F(CustomerNotesPanelTest, TheSearchListsCustomersByPartOfTheirNameAndReturnsTheChosenCode)
{
    rows().exec(QStringLiteral(
        "INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, PANAME, PANUM, INSNAME) VALUES"
        " ('C2', '1', '김%수', '7505051234567', '김%수'), ('C3', '1', '박하나', '0102034123456', '')"));
    // Enter in the grid chooses the current row.
    QStringList shownRows;
    dialogs.queue([&](QDialog *dialog) {
        auto *search = qobject_cast<Tfrm_FindCustomer *>(dialog);
        ASSERT_TRUE(search);
        EXPECT_EQ(search->windowTitle(), "고객검색");
        EXPECT_EQ(search->size(), QSize(420, 213));
        EXPECT_EQ(search->pos(), QPoint(100, 200));
        EXPECT_EQ(search->edt1->text(), "하나");
        DataGrid *grid = search->rldbgrd1;
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"성명", "주민등록번호", "피보험자", "최근내방일"}));
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << grid->model()->index(r, c).data().toString();
            shownRows << cells.join(u'|');
        }
        EXPECT_TRUE(grid->hasFocus());
        EXPECT_TRUE(namedForScreenReaders(search));
        keepPicture(search, "frm_FindCustomer.png");
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_EQ(FormOpen_FindCustomer(100, 200, QStringLiteral("하나")), "C1");
    EXPECT_EQ(shownRows, (QStringList{"박하나|010203-41****6||", "김하나|900101-23****8|김하나|2026/03/15"}));

    // Typed "%" is a character of the name, not everyone.
    dialogs.queue([](QDialog *dialog) {
        auto *search = qobject_cast<Tfrm_FindCustomer *>(dialog);
        EXPECT_TRUE(search->edt1->text().isEmpty());
        EXPECT_EQ(search->rldbgrd1->model()->rowCount(), 0);
        QTest::keyClicks(search->edt1, QStringLiteral("%"));
        QTest::keyClick(search->edt1, Qt::Key_Return);
        EXPECT_EQ(search->rldbgrd1->model()->rowCount(), 1);
        QTest::mouseDClick(search->rldbgrd1->viewport(), Qt::LeftButton, {},
                           search->rldbgrd1->visualRect(search->rldbgrd1->model()->index(0, 0)).center());
    });
    EXPECT_EQ(FormOpen_FindCustomer(0, 0, QString()), "C2");

    // Nobody found: a double click cancels, as Escape does.
    dialogs.queue([](QDialog *dialog) {
        auto *search = qobject_cast<Tfrm_FindCustomer *>(dialog);
        EXPECT_EQ(search->rldbgrd1->model()->rowCount(), 0);
        QTest::keyClick(search->rldbgrd1, Qt::Key_Return); // no rows: nothing chosen
        EXPECT_TRUE(search->isVisible());
        QTest::mouseDClick(search->rldbgrd1->viewport(), Qt::LeftButton);
    });
    EXPECT_EQ(FormOpen_FindCustomer(0, 0, QStringLiteral("없는이름")), "");
    dialogs.queue([](QDialog *dialog) {
        QTest::keyClick(qobject_cast<Tfrm_FindCustomer *>(dialog)->edt1, Qt::Key_Escape);
    });
    EXPECT_EQ(FormOpen_FindCustomer(0, 0, QStringLiteral("김")), "");
    EXPECT_EQ(dialogs.shown(),
              (QStringList{"frm_FindCustomer", "frm_FindCustomer", "frm_FindCustomer", "frm_FindCustomer"}));
}
