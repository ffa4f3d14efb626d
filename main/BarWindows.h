#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

// The windows of the other units that the main bar opens, toggles and
// closes, and the few routines of theirs it calls. Each unit that builds one
// of these windows links it in LinkBarWindows (BarWindowLinks.cpp), keyed by
// its form name. A window without a link keeps its toggle button disabled,
// and the first-show layout and the close pass over it.
struct TBarWindowLink
{
    // The open routine (FormOpen_...).
    std::function<void()> open;
    // The unit's form global; null while there is no instance.
    std::function<QWidget *()> instance;
};

struct TMainBarLinks
{
    // By form name: "frm_Main_List", "frm_Main_Sub", "frm_Main_Detail",
    // "frm_CardCash", "frm_Approval", "frm_TakeMedi", "frm_SaleHistory",
    // "frm_Order", "frm_EasyAppr", "frm_Config", "frm_Manage", "frm_Orbisto",
    // "frm_Button" (the action bar, which has no toggle button).
    QHash<QString, TBarWindowLink> windows;

    // The simple-payment opener with a command text ("KWT" + card data) or an
    // empty text (its button). The bar opens frm_EasyAppr through it, not
    // through the link's `open`.
    std::function<void(const QString &Text)> FormOpen_EasyAppr;
    // The portal opener with its kind (1 e-tax invoice, 2 e-trade statement)
    // and the kind of the portal window that exists. The bar opens
    // frm_Orbisto through it, not through the link's `open`.
    std::function<void(int Kind)> FormOpen_Orbisto;
    std::function<int()> OrbistoKind;
    // The list panel's RefreshList with an empty order and no customer; called
    // only while the list panel exists.
    std::function<void()> RefreshList;

    const TBarWindowLink *find(const QString &formName) const;
    // The instance of a linked window; null when it is not linked or has none.
    QWidget *instance(const QString &formName) const;
    // Whether the window exists and is visible.
    bool isShown(const QString &formName) const;
};

extern TMainBarLinks MainBarLinks;

// Links every window of the program that is built; the entry runs it before
// it creates the main bar.
void LinkBarWindows();
