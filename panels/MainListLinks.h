#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

// The other panels' operations that the prescription list calls when it
// selects a prescription, and the customer search it opens. Each unit links
// its own entries when its window is built into the program (the main
// program's link step, a test's stand-ins); the list passes over an entry
// that is not linked, as it passes over a panel that does not exist.
//
// Each `...Window` gives the unit's form global: null while there is no
// instance.
struct TMainListLinks
{
    // The detail panel: its drug lines, then its history, then its totals.
    std::function<QWidget *()> DetailWindow;
    std::function<void()> LoadDrugLines;
    std::function<void()> LoadHistoryList;
    std::function<void()> LoadTotals;

    // The customer-notes panel.
    std::function<QWidget *()> NotesWindow;
    std::function<void()> LoadCustomerNotes;

    // The card and cash-receipt panel, with the row's payment state.
    std::function<QWidget *()> CardCashWindow;
    std::function<void(const QString &Mode)> LoadPayment;

    // The action bar: the list enables its scan-image button "btn5" for a
    // prescription entered by the scanner.
    std::function<QWidget *()> ActionBarWindow;

    // The medication-guidance page.
    std::function<QWidget *()> GuidanceWindow;
    std::function<void()> BuildGuidance;

    // The customer search, opened at a point of the screen with a name to
    // search; the chosen customer's code, empty when none was chosen. The
    // list's customer button stays disabled while it is not linked.
    std::function<QString(const QPoint &At, const QString &Name)> FindCustomer;
};

extern TMainListLinks MainListLinks;
