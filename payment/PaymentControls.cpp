#include "payment/PaymentControls.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridLabel.h"
#include "core/widgets/WordingPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace PaymentControls {

void setInk(QLineEdit *box, const QColor &color)
{
    QPalette look = box->palette();
    look.setColor(QPalette::Text, color);
    box->setPalette(look);
}

void setBoldPoints(QWidget *widget, int points)
{
    QFont font = widget->font();
    font.setPointSize(points);
    font.setBold(true);
    widget->setFont(font);
}

namespace {

void setBold(QLineEdit *box)
{
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
}

struct ButtonLook
{
    QColor ground;
    QColor mirror;
};

ButtonLook lookOf(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::Approve: return {QColor(178, 214, 245), QColor(150, 195, 238)};
    case ButtonKind::Cancel: return {QColor(246, 190, 190), QColor(238, 160, 160)};
    case ButtonKind::Read: return {QColor(239, 233, 148), QColor(233, 223, 103)};
    case ButtonKind::Plain: break;
    }
    return {QColor(232, 236, 240), QColor(214, 220, 228)};
}

} // namespace

void showReadPrompt(QLineEdit *box)
{
    box->setText(ReadPrompt);
    setInk(box, Red);
    setBold(box);
}

void setReadLook(QLineEdit *box)
{
    setInk(box, Blue);
    setBold(box);
}

void formatAmountBox(QLineEdit *box)
{
    box->setText(FormatFloat(QStringLiteral("#,###"), NumberStrToFloat(box->text())));
}

GridLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const QColor &ground,
                     const QColor &ink)
{
    auto *label = new GridLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette look = label->palette();
    look.setColor(QPalette::Window, ground);
    look.setColor(QPalette::WindowText, ink);
    label->setPalette(look);
    return label;
}

QLineEdit *makeBox(QWidget *parent, const char *name, const QString &readAs)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignCenter);
    box->setAccessibleName(readAs);
    return box;
}

QLineEdit *makeTrackBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::NoEcho);
    box->hide();
    return box;
}

QGroupBox *makeGroupBox(QWidget *parent, const char *name, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

GlowButton *makeButton(QWidget *parent, const char *name, const QString &wording, const QRect &place,
                       int pixelSize, ButtonKind kind)
{
    const ButtonLook look = lookOf(kind);
    auto *button = new GlowButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setPicture(wordingPicture(wording, place.size(), pixelSize, WordingInk::Normal));
    button->setHotPicture(wordingPicture(wording, place.size(), pixelSize, WordingInk::Hot));
    button->setDisabledPicture(wordingPicture(wording, place.size(), pixelSize, WordingInk::Disabled));
    button->setAccessibleName(QString(wording).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    button->setColors(GlowButton::State::Normal, {look.ground, look.ground, look.mirror, look.mirror});
    button->setColors(
        GlowButton::State::Disabled,
        {QColor(238, 238, 238), QColor(238, 238, 238), QColor(226, 226, 226), QColor(226, 226, 226)});
    return button;
}

void makeAmountRows(QWidget *group, std::initializer_list<AmountRow> rows)
{
    int y = 19;
    for (const AmountRow &row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        *row.label = makeLabel(group, row.labelName, caption, LabelGround, row.ink);
        (*row.label)->setGeometry(8, y, 79, 22);
        *row.box = makeBox(group, row.boxName, caption);
        (*row.box)->setGeometry(89, y, 152, 22);
        y += 23;
    }
}

CardGroup makeCardGroup(QWidget *parent, const char *name, const QRect &place)
{
    CardGroup g;
    g.group = makeGroupBox(parent, name, QStringLiteral(" 카드승인 "));
    g.group->setGeometry(place);
    g.wlbl1 = makeLabel(g.group, "wlbl1", QStringLiteral("카 드 번 호"), NumberGround, Qt::white);
    g.wlbl1->setGeometry(8, 22, 180, 24);
    g.edt_CardNum = makeBox(g.group, "edt_CardNum", QStringLiteral("카드번호"));
    g.edt_CardNum->setGeometry(8, 47, 180, 24);
    g.wlbl5 = makeLabel(g.group, "wlbl5", QStringLiteral("할부기간"), LabelGround, Qt::black);
    g.wlbl5->setGeometry(8, 72, 73, 24);
    g.cbb1 = new QComboBox(g.group);
    g.cbb1->setObjectName(QStringLiteral("cbb1"));
    g.cbb1->setAccessibleName(QStringLiteral("할부기간"));
    g.wlbl5->setBuddy(g.cbb1);
    g.cbb1->setGeometry(83, 72, 106, 25);
    g.cbb1->setMaxVisibleItems(13);
    g.cbb1->addItem(AtOnce);
    for (int months = 2; months <= 12; ++months)
        g.cbb1->addItem(QStringLiteral("%1개월").arg(months));
    g.btn_read2 =
        makeButton(g.group, "btn_read2", QStringLiteral("카드읽기"), {191, 67, 100, 30}, 13, ButtonKind::Read);
    g.btn_Card =
        makeButton(g.group, "btn_Card", QStringLiteral("카드승인"), {191, 11, 100, 54}, 16, ButtonKind::Approve);
    g.edt_Card_Track_2 = makeTrackBox(g.group, "edt_Card_Track_2");
    return g;
}

CashGroup makeCashGroup(QWidget *parent, const char *name, const QRect &place)
{
    CashGroup g;
    g.group = makeGroupBox(parent, name, QStringLiteral(" 현금영수증 "));
    g.group->setGeometry(place);
    g.wlbl11 = makeLabel(g.group, "wlbl11", QStringLiteral("개 인 인 식 번 호"), NumberGround, Qt::white);
    g.wlbl11->setGeometry(8, 22, 180, 24);
    g.edt_CashNum = makeBox(g.group, "edt_CashNum", QStringLiteral("개인인식번호"));
    g.edt_CashNum->setGeometry(8, 47, 180, 24);
    g.chk1 = new QCheckBox(QStringLiteral("지출증빙"), g.group);
    g.chk1->setObjectName(QStringLiteral("chk1"));
    g.chk1->setGeometry(9, 74, 84, 17);
    g.chk2 = new QCheckBox(QStringLiteral("영수증"), g.group);
    g.chk2->setObjectName(QStringLiteral("chk2"));
    g.chk2->setGeometry(103, 74, 74, 17);
    g.btn_read1 =
        makeButton(g.group, "btn_read1", QStringLiteral("번호읽기"), {191, 67, 100, 30}, 13, ButtonKind::Read);
    g.btn_Cash =
        makeButton(g.group, "btn_Cash", QStringLiteral("현금승인"), {191, 11, 100, 54}, 16, ButtonKind::Approve);
    g.edt_Cash_Track_2 = makeTrackBox(g.group, "edt_Cash_Track_2");
    return g;
}

} // namespace PaymentControls
