// The windows the main bar reaches, one entry per window that is built. A
// unit adds its entry here when its window exists.
#include "main/BarWindows.h"

#include "panels/Unit_Main_List.h"
#include "panels/Unit_Order.h"
#include "panels/Unit_SaleHistory.h"
#include "panels/frm_Manage.h"

void LinkBarWindows()
{
    MainBarLinks.windows.insert(QStringLiteral("frm_Main_List"),
                                {FormOpen_Main_List, [] { return static_cast<QWidget *>(frm_Main_List.data()); }});
    MainBarLinks.windows.insert(QStringLiteral("frm_SaleHistory"),
                                {FormOpen_SaleHistory, [] { return static_cast<QWidget *>(frm_SaleHistory.data()); }});
    MainBarLinks.windows.insert(QStringLiteral("frm_Order"),
                                {FormOpen_Order, [] { return static_cast<QWidget *>(frm_Order.data()); }});
    MainBarLinks.windows.insert(QStringLiteral("frm_Manage"),
                                {FormOpen_Manage, [] { return static_cast<QWidget *>(frm_Manage.data()); }});
    MainBarLinks.RefreshList = [] {
        if (frm_Main_List)
            frm_Main_List->RefreshList(QString(), QString());
    };
}
