#pragma once

#include "core/host/CustomerNotes.h"
#include "panels/DockedPanel.h"

#include <QList>
#include <QPair>
#include <QPointer>

class AdoQuery;
class GlowButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The customer notes: for the prescription the list selected, the
// customer's special note and mobile number and the prescription's
// dispensing and claim notes, each with its own save button, and the
// customer's memo pad of dated memos with a title and a content, which can
// be added, changed (and so dated today) and deleted. The list reloads it at
// every selection (LoadCustomerNotes).
//
// What the user typed is never dropped by a save: a save or memo write that
// fails, or finds no row to write, says so and leaves the text where it is.
// Nor by a reload of the prescription the panel shows (the list's refresh
// selecting it again): a note typed and not saved keeps its text, a memo
// being added or changed stays as typed; only another prescription loads
// the panel anew.
class Tfrm_Main_Sub : public DockedPanel
{
    Q_OBJECT

public:
    Tfrm_Main_Sub();
    ~Tfrm_Main_Sub() override;

    // Fills the panel for the current selection (TSelectedInfo); empty,
    // with every button disabled, without a prescription and a customer.
    // The prescription and customer it shows already: the stored notes
    // replace only those the user has not typed in, and the memo pad, unless
    // a memo is being added or typed in, is listed again with its entry.
    void LoadCustomerNotes();
    // The customer's memos into the list, newest first, the newest shown;
    // back to browsing.
    void LoadMemoList();
    // Shows the memo of the list's selected entry (none: both memos empty).
    void ShowMemo();

    // The handlers, callable as the controls call them.
    void btn_CusSaveClick(CustomerNotes::Note Note);
    void btn_Cus5Click();
    void btn_Cus6Click();
    void btn_Cus7Click();

    // Whether the memo pad is adding a memo (else browsing).
    bool isAdding() const { return FAdding; }

    // The controls, by the names the other units know them by.
    QGroupBox *grp2 = nullptr;
    QLineEdit *edt_Cus1 = nullptr;
    QLineEdit *edt_Cus2 = nullptr;
    QLineEdit *edt_Cus3 = nullptr;
    QLineEdit *edt_Cus4 = nullptr;
    GlowButton *btn_Cus1 = nullptr;
    GlowButton *btn_Cus2 = nullptr;
    GlowButton *btn_Cus3 = nullptr;
    GlowButton *btn_Cus4 = nullptr;
    QGroupBox *grp1 = nullptr;
    QComboBox *cbb_CusMemo = nullptr;
    GlowButton *btn_Cus5 = nullptr;
    GlowButton *btn_Cus6 = nullptr;
    GlowButton *btn_Cus7 = nullptr;
    QPlainTextEdit *mmo_Cus1 = nullptr;
    QPlainTextEdit *mmo_Cus2 = nullptr;
    // Hidden: the pictures 등록, 취소, 수정 and 삭제 the memo buttons take.
    GlowButton *btn1 = nullptr;
    GlowButton *btn2 = nullptr;
    GlowButton *btn3 = nullptr;
    GlowButton *btn4 = nullptr;
    AdoQuery *qry1 = nullptr;

protected:
    void FormFirstShow() override;

private:
    void createControls();
    void clearMemos();
    // Whether the user typed in either memo since it was filled.
    bool memosTyped() const;
    // Reads the four notes, passing over the edits typed in.
    void readNotes();
    // LoadMemoList, showing the entry keep when it is still listed.
    void loadMemoList(const QString &keep);
    void setMemosReadOnly(bool readOnly);
    // Back to browsing: the add button on, the change and delete pictures.
    void endAdding();
    QLineEdit *editOf(CustomerNotes::Note note) const;
    // Fills the edits from the columns of the statement's row for the key;
    // false when the statement could not be read (no row is read).
    bool loadNotes(const QString &sql, const QString &parameter, const QString &key,
                   const QList<QPair<QLineEdit *, const char *>> &fields);
    static void takePictures(GlowButton *button, const GlowButton *from);
    // Binds the customer and the date and code of a memo pad entry, as the
    // statements of one memo take them.
    void bindMemoEntry(const QString &cuscode, const QString &entry);

    bool FAdding = false;
    // The prescription and customer the panel shows; its saves write there.
    QString m_preserial;
    QString m_cuscode;
};

// The notes panel of the program; null until it is first opened.
extern QPointer<Tfrm_Main_Sub> frm_Main_Sub;

// The open routine: replaces any instance by a new one and shows it.
void FormOpen_Main_Sub();
