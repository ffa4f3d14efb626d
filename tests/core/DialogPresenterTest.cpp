#include "core/ui/DialogPresenter.h"
#include "support/ScriptedDialogPresenter.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The scripted presenter drives a dialog through its own controls and
// answers what the dialog decided; the presenter before it comes back after.
TEST(DialogPresenter, ScriptedRunAnswersWhatTheDialogDecided)
{
    DialogPresenter *before = dialogPresenter();
    {
        ScriptedDialogPresenter scripted;
        EXPECT_EQ(dialogPresenter(), &scripted);

        QDialog dialog;
        dialog.setObjectName(QStringLiteral("frm_Probe"));
        auto *ok = new QPushButton(QStringLiteral("확인"), &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

        scripted.queue([](QDialog *shown) {
            EXPECT_TRUE(shown->isVisible());
            QTest::mouseClick(shown->findChild<QPushButton *>(), Qt::LeftButton);
        });
        EXPECT_EQ(execDialog(&dialog), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        // Nothing queued: the dialog is cancelled, as by Esc.
        EXPECT_EQ(execDialog(&dialog), QDialog::Rejected);
        EXPECT_EQ(scripted.shown(), QStringList({"frm_Probe", "frm_Probe"}));

        EXPECT_FALSE(choosePrinter(nullptr, nullptr));
        scripted.setPrinterHandler([](QPrinter *) { return true; });
        EXPECT_TRUE(choosePrinter(nullptr, nullptr));
        EXPECT_EQ(scripted.printerRequests(), 2);
    }
    EXPECT_EQ(dialogPresenter(), before);
}
