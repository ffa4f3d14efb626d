// The windows the main bar reaches, one entry per window that is built. A
// unit adds its entry here when its window exists.
#include "main/BarWindows.h"

#include "panels/Unit_Main_Detail.h"
#include "panels/Unit_Main_List.h"

void LinkBarWindows()
{
    MainBarLinks.windows.insert(QStringLiteral("frm_Main_List"),
                                {FormOpen_Main_List, [] { return static_cast<QWidget *>(frm_Main_List.data()); }});
    MainBarLinks.RefreshList = [] {
        if (frm_Main_List)
            frm_Main_List->RefreshList(QString(), QString());
    };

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
}
