#pragma once

#include "panels/DockedPanel.h"

#include <QLabel>

class QGroupBox;
class QTableWidget;

// A bar like the main bar: a title picture that drags it even while the
// window lock is set, registered with the snapping without a parent at every
// show with the distance 15, and the main bar of the process while it lives.
// Its panel buttons have a grey normal, a red hot and a blue disabled picture.
class TestBar : public SnapWindow
{
    Q_OBJECT

public:
    TestBar();
    ~TestBar() override;

    QLabel *title() const { return m_title; }
    static QPixmap picture(Qt::GlobalColor color);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_title = nullptr;
};

// A panel on the frame with the controls its table entry names: each drag
// group box stacked in the panel, each kept grid (four columns) and the pane
// inside the first group box.
class TestPanel : public DockedPanel
{
    Q_OBJECT

public:
    explicit TestPanel(const QString &formName);

    QGroupBox *box(int index = 0) const;
    QTableWidget *grid(int index = 0) const;
    int firstShows() const { return m_firstShows; }

protected:
    void FormFirstShow() override { ++m_firstShows; }

private:
    int m_firstShows = 0;
};

// Kinds for the open routine, one per table entry used.
class TestListPanel : public TestPanel
{
    Q_OBJECT
public:
    TestListPanel() : TestPanel(QStringLiteral("frm_Main_List")) {}
};

class TestDetailPanel : public TestPanel
{
    Q_OBJECT
public:
    TestDetailPanel() : TestPanel(QStringLiteral("frm_Main_Detail")) {}
};

class TestSalesPanel : public TestPanel
{
    Q_OBJECT
public:
    TestSalesPanel() : TestPanel(QStringLiteral("frm_SaleHistory")) {}
};
