// The windows the main bar reaches, one entry per window that is built. A
// unit adds its entry here when its window exists.
#include "main/BarWindows.h"

#include "panels/Unit_Main_Detail.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "panels/frm_ImageView.h"
#include "panels/frm_TakeMedi.h"

void LinkBarWindows()
{
    MainBarLinks.windows.insert(QStringLiteral("frm_Main_List"),
                                {FormOpen_Main_List, [] { return static_cast<QWidget *>(frm_Main_List.data()); }});
    MainBarLinks.RefreshList = [] {
        if (frm_Main_List)
            frm_Main_List->RefreshList(QString(), QString());
    };
    // The action bar: opened with the panels of screen modes 1 and 2; the
    // list enables its image button.
    MainBarLinks.windows.insert(QStringLiteral("frm_Button"),
                                {FormOpen_Button, [] { return static_cast<QWidget *>(frm_Button.data()); }});
    MainListLinks.ActionBarWindow = [] { return static_cast<QWidget *>(frm_Button.data()); };
    // The scan image viewer, opened by the action bar's image button.
    ActionBarLinks.FormOpen_ImageView = FormOpen_ImageView;

    MainBarLinks.windows.insert(QStringLiteral("frm_Main_Detail"),
                                {FormOpen_Main_Detail, [] { return static_cast<QWidget *>(frm_Main_Detail.data()); }});
    MainListLinks.DetailWindow = [] { return static_cast<QWidget *>(frm_Main_Detail.data()); };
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

    // The medication-guidance page: toggled by its button, built again by
    // the list at every selection while it is shown.
    MainBarLinks.windows.insert(QStringLiteral("frm_TakeMedi"),
                                {FormOpen_TakeMedi, [] { return static_cast<QWidget *>(frm_TakeMedi.data()); }});
    MainListLinks.GuidanceWindow = [] { return static_cast<QWidget *>(frm_TakeMedi.data()); };
    MainListLinks.BuildGuidance = [] {
        if (frm_TakeMedi)
            frm_TakeMedi->BuildGuidance();
    };
}
