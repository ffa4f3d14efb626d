// The free heap is handed back once after windows close, not for popups or
// a minimise.
#include "core/ui/ClosedWindowHeap.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Waits past the hand-back's delay; the hand-backs that happened meanwhile.
int trimsAfterTheDelay(int before)
{
    QTest::qWait(ClosedWindowHeap::DelayMs * 3);
    return ClosedWindowHeap::trims() - before;
}

} // namespace

TEST(ClosedWindowHeap, ABurstOfClosedWindowsHandsTheHeapBackOnceAndPopupsNot)
{
    ClosedWindowHeap::install();
    ClosedWindowHeap::install();

    QWidget panel;
    QDialog dialog;
    panel.show();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    int before = ClosedWindowHeap::trims();
    EXPECT_EQ(trimsAfterTheDelay(before), 0) << "showing hands nothing back";

    before = ClosedWindowHeap::trims();
    panel.close();
    dialog.close();
    EXPECT_EQ(trimsAfterTheDelay(before), 1);

    QMenu menu;
    menu.addAction(QStringLiteral("라벨출력"));
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    before = ClosedWindowHeap::trims();
    menu.hide();
    EXPECT_EQ(trimsAfterTheDelay(before), 0) << "a popup's close";

    // A window deleted while shown counts as closed too.
    auto *viewer = new QWidget;
    viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    before = ClosedWindowHeap::trims();
    delete viewer;
    EXPECT_EQ(trimsAfterTheDelay(before), 1);
}
