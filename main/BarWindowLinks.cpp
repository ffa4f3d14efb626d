// The windows the main bar reaches, one entry per window that is built. A
// unit adds its entry here when its window exists.
#include "main/BarWindows.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "main/DayCounters.h"
#include "main/Unit_Config.h"
#include "panels/LabelPrint.h"
#include "panels/Unit_Main_Detail.h"
#include "panels/Unit_Main_List.h"
#include "panels/Unit_Orbisto.h"
#include "panels/Unit_Order.h"
#include "panels/Unit_SaleHistory.h"
#include "panels/frm_Button.h"
#include "panels/frm_FindCustomer.h"
#include "panels/frm_ImageView.h"
#include "panels/frm_Main_Sub.h"
#include "panels/frm_Manage.h"
#include "panels/frm_TakeMedi.h"
#include "payment/PaymentFlow.h"
#include "payment/Unit_Approval.h"
#include "payment/Unit_CardCash.h"
#include "payment/Unit_EasyAppr.h"

#include <QPointer>

#include <functional>

namespace {

// A unit's form global as the bar and the list ask for it: null while there
// is no instance.
template <typename Form> std::function<QWidget *()> windowOf(const QPointer<Form> &form)
{
    return [&form] { return static_cast<QWidget *>(form.data()); };
}

} // namespace

void LinkBarWindows()
{
    MainBarLinks.windows.insert(QStringLiteral("frm_Main_List"),
                                {FormOpen_Main_List, windowOf(frm_Main_List)});
    MainBarLinks.windows.insert(QStringLiteral("frm_SaleHistory"),
                                {FormOpen_SaleHistory, windowOf(frm_SaleHistory)});
    MainBarLinks.windows.insert(QStringLiteral("frm_Order"), {FormOpen_Order, windowOf(frm_Order)});
    MainBarLinks.windows.insert(QStringLiteral("frm_Manage"), {FormOpen_Manage, windowOf(frm_Manage)});
    MainBarLinks.RefreshList = [] {
        if (frm_Main_List)
            frm_Main_List->RefreshList(QString(), QString());
    };
    // The action bar: opened with the panels of screen modes 1 and 2; the
    // list enables its image button.
    MainBarLinks.windows.insert(QStringLiteral("frm_Button"), {FormOpen_Button, windowOf(frm_Button)});
    MainListLinks.ActionBarWindow = windowOf(frm_Button);
    // The scan image viewer, opened by the action bar's image button.
    ActionBarLinks.FormOpen_ImageView = FormOpen_ImageView;

    MainBarLinks.windows.insert(QStringLiteral("frm_Main_Detail"),
                                {FormOpen_Main_Detail, windowOf(frm_Main_Detail)});
    MainListLinks.DetailWindow = windowOf(frm_Main_Detail);
    MainListLinks.LoadDrugLines = [] {
        if (frm_Main_Detail)
            frm_Main_Detail->LoadDrugLines();
    };
    MainListLinks.LoadHistoryList = [] {
        if (frm_Main_Detail)
            frm_Main_Detail->LoadHistoryList();
    };
    MainListLinks.LoadTotals = [] {
        if (frm_Main_Detail)
            frm_Main_Detail->LoadTotals();
    };

    // The customer notes: reloaded by the list at every selection; the
    // list's customer button opens the customer search.
    MainBarLinks.windows.insert(QStringLiteral("frm_Main_Sub"), {FormOpen_Main_Sub, windowOf(frm_Main_Sub)});
    MainListLinks.NotesWindow = windowOf(frm_Main_Sub);
    MainListLinks.LoadCustomerNotes = [] {
        if (frm_Main_Sub)
            frm_Main_Sub->LoadCustomerNotes();
    };
    MainListLinks.FindCustomer = [](const QPoint &At, const QString &Name) {
        return FormOpen_FindCustomer(At.x(), At.y(), Name);
    };

    // The action bar's label print.
    ActionBarLinks.PrintLabels = PrintLabels;

    // The card and cash-receipt panel: the list loads it with the row's
    // payment state.
    MainBarLinks.windows.insert(QStringLiteral("frm_CardCash"), {FormOpen_CardCash, windowOf(frm_CardCash)});
    // Every approval stores the day's counters at once.
    StoreDayCountersNow = [] {
        AdoQuery query;
        query.setConnectionString(DbConnString);
        StoreDayCounters(&query);
    };
    MainListLinks.CardCashWindow = windowOf(frm_CardCash);
    MainListLinks.LoadPayment = [](const QString &Mode) {
        if (frm_CardCash)
            frm_CardCash->LoadPayment(Mode);
    };

    // The medication-guidance page: toggled by its button, built again by
    // the list at every selection while it is shown.
    MainBarLinks.windows.insert(QStringLiteral("frm_TakeMedi"), {FormOpen_TakeMedi, windowOf(frm_TakeMedi)});
    MainListLinks.GuidanceWindow = windowOf(frm_TakeMedi);
    MainListLinks.BuildGuidance = [] {
        if (frm_TakeMedi)
            frm_TakeMedi->BuildGuidance();
    };

    // The approval history.
    MainBarLinks.windows.insert(QStringLiteral("frm_Approval"), {FormOpen_Approval, windowOf(frm_Approval)});

    // The settings dialog.
    MainBarLinks.windows.insert(QStringLiteral("frm_Config"), {FormOpen_Config, windowOf(frm_Config)});

    // The web ordering portal, opened by its two buttons with its kind.
    MainBarLinks.windows.insert(QStringLiteral("frm_Orbisto"), {nullptr, windowOf(frm_Orbisto)});
    MainBarLinks.FormOpen_Orbisto = FormOpen_Orbisto;
    MainBarLinks.OrbistoKind = OrbistoKind;

    // The simple payment: opened by its button and by the copy-data command
    // "KWT" with card data.
    MainBarLinks.windows.insert(QStringLiteral("frm_EasyAppr"),
                                {[] { FormOpen_EasyAppr(QString()); }, windowOf(frm_EasyAppr)});
    MainBarLinks.FormOpen_EasyAppr = FormOpen_EasyAppr;
}
