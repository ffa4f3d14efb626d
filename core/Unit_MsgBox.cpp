#include "core/Unit_MsgBox.h"

#include "core/platform/SystemInfo.h"
#include "core/ui/MainForm.h"
#include "core/ui/ModalWindowFrame.h"
#include "core/ui/ProgramClose.h"
#include "core/ui/UserWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <memory>

namespace {

const QStringList kFormFont = {QStringLiteral("굴림체"), QStringLiteral("GulimChe"),
                               QStringLiteral("NanumGothicCoding"), QStringLiteral("NanumGothic")};
const int kLineLeft = 64;
const int kLineHeight = 15;
const int kPanelHeight = 35;
const int kButtonCount = 5;
const int kMaxLines = 10;

QFont formFont(int pixelSize)
{
    QFont font;
    font.setFamilies(kFormFont);
    font.setPixelSize(pixelSize);
    return font;
}

QFont lineFont()
{
    QFont font;
    font.setFamilies(kFormFont);
    font.setPointSize(9);
    return font;
}

// Blanks and control characters at both ends count as blank.
bool isBlank(const QString &s)
{
    for (QChar c : s)
        if (c > QLatin1Char(' '))
            return false;
    return true;
}

// One line of the box: draws its text in coloured runs.
class ColoredLineStrip : public QWidget
{
public:
    explicit ColoredLineStrip(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    QString line() const { return m_line; }
    void setLine(const QString &line)
    {
        m_line = line;
        // What a screen reader reads: the words without their colours.
        setAccessibleName(TFrmUserMsg::StripColorCodes(line));
        update();
    }

protected:
    // DrawColoredLine: the runs left to right from x 0.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        const QFontMetrics metrics(font());
        int x = 0;
        const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        for (const auto &run : TFrmUserMsg::coloredRuns(m_line)) {
            painter.setPen(run.first);
            painter.drawText(x, baseline, run.second);
            x += metrics.horizontalAdvance(run.second);
        }
    }

private:
    QString m_line;
};

// The six pictures of the box, drawn in the roles the callers choose them
// by: question, stop, red i, exclamation, grey i, key.
QPixmap iconPicture(int kind)
{
    QPixmap picture(52, 52);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QFont letter;
    letter.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("NanumGothic")});
    letter.setPixelSize(34);
    letter.setBold(true);
    p.setFont(letter);
    const QRectF box(4, 4, 44, 44);
    auto circleWith = [&](const QColor &color, const QString &text) {
        p.setPen(QPen(color.darker(130), 2));
        p.setBrush(color);
        p.drawEllipse(box);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, text);
    };
    switch (kind) {
    case 1:
        circleWith(QColor(30, 100, 210), QStringLiteral("?"));
        break;
    case 2: {
        QPainterPath octagon;
        const qreal a = 13, b = 26;
        octagon.moveTo(4 + a, 4);
        octagon.lineTo(4 + a + b - 8, 4);
        octagon.lineTo(48, 4 + a);
        octagon.lineTo(48, 48 - a);
        octagon.lineTo(48 - a, 48);
        octagon.lineTo(4 + a, 48);
        octagon.lineTo(4, 48 - a);
        octagon.lineTo(4, 4 + a);
        octagon.closeSubpath();
        p.setPen(QPen(QColor(140, 0, 0), 2));
        p.setBrush(QColor(210, 20, 20));
        p.drawPath(octagon);
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 26), QPointF(36, 26));
        break;
    }
    case 3:
        circleWith(QColor(215, 25, 25), QStringLiteral("i"));
        break;
    case 4: {
        QPainterPath triangle;
        triangle.moveTo(26, 3);
        triangle.lineTo(50, 48);
        triangle.lineTo(2, 48);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(170, 120, 0), 2));
        p.setBrush(QColor(250, 200, 20));
        p.drawPath(triangle);
        p.setPen(Qt::black);
        p.drawText(QRectF(2, 12, 48, 36), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case 5:
        circleWith(QColor(130, 130, 130), QStringLiteral("i"));
        break;
    default: {
        const QColor gold(205, 160, 30);
        p.setPen(QPen(gold.darker(140), 2));
        p.setBrush(gold);
        p.drawEllipse(QRectF(4, 14, 22, 22));
        p.drawRect(QRectF(24, 22, 24, 6));
        p.drawRect(QRectF(36, 28, 4, 8));
        p.drawRect(QRectF(43, 28, 4, 6));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(10, 21, 8, 8));
        break;
    }
    }
    return picture;
}

} // namespace

// ---------------------------------------------------------------- the call

int ShowUserMsg(const QString &Caption, const QString &Text, const QString &Buttons, int Icon)
{
    MessageRequest request;
    request.kind = MessageRequest::Kind::User;
    request.caption = Caption.isEmpty() ? QStringLiteral("확인") : Caption;
    request.text = Text;
    // Split without losing anything: the box joins them again and reads the
    // text by its own rules (a trailing '|' included).
    request.buttons = (Buttons.isEmpty() ? QStringLiteral("확인") : Buttons).split(QLatin1Char('|'));
    request.icon = Icon;
    if (ProgramClose::begun())
        return 0;
    const UserWait wait;
    return messagePresenter()->present(request);
}

int presentUserMessageBox(const MessageRequest &request)
{
    // Owned by the application, freed when it closes (also when the modal
    // loop ends some other way).
    auto box = std::make_unique<TFrmUserMsg>();
    // Kept above the window it blocks, and never minimised.
    ModalWindowFrame::keep(box.get(), ModalWindowFrame::owner());
    box->setMessage(request.caption, request.text, request.buttons.join(QLatin1Char('|')),
                    request.icon);
    {
        TFrmUserMsg *shown = box.get();
        const UserWait closable([shown] { shown->closeUnanswered(); });
        box->exec();
    }
    const int result = box->userResult();
    QCoreApplication::processEvents();
    return result;
}

// ---------------------------------------------------------------- the form

TFrmUserMsg::TFrmUserMsg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmUserMsg"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFont(formFont(13));
    resize(517, 250);

    // FormCreate: result 0, the two lists, the icons in place.
    for (int i = 1; i <= 6; ++i) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i));
        image->setGeometry(10, 10, 52, 52);
        image->setScaledContents(true);
        image->setPixmap(iconPicture(i));
        image->hide();
        m_images.append(image);
    }
    for (int i = 1; i <= kMaxLines; ++i) {
        auto *strip = new ColoredLineStrip(this);
        strip->setObjectName(QStringLiteral("img%1").arg(i));
        strip->setGeometry(kLineLeft, 0, 0, kLineHeight);
        strip->hide();
        m_lineStrips.append(strip);
    }
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setAutoFillBackground(true);
    QPalette face = m_panel->palette();
    face.setColor(QPalette::Window, QColor(240, 240, 240));
    m_panel->setPalette(face);
    for (int i = 1; i <= kButtonCount; ++i) {
        auto *button = new QPushButton(m_panel);
        button->setObjectName(QStringLiteral("BitBtn%1").arg(i));
        button->setGeometry(0, 4, 89, 25);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(formFont(12));
        button->setVisible(i == 1);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, &TFrmUserMsg::ButtonClick);
        m_buttons.append(button);
    }
    m_result = 0;
}

void TFrmUserMsg::setMessage(const QString &caption, const QString &text, const QString &buttons,
                             int icon)
{
    m_caption = caption;
    m_text = text;
    m_buttonText = buttons;
    m_icon = icon;
}

QString TFrmUserMsg::StripColorCodes(const QString &line)
{
    QString result;
    for (QChar c : line)
        if (c.unicode() > 20)
            result.append(c);
    return result;
}

QColor TFrmUserMsg::controlCharColor(QChar code)
{
    switch (code.unicode()) {
    case 2: return QColor(128, 0, 0);      // maroon
    case 3: return QColor(0, 128, 0);      // green
    case 4: return QColor(128, 128, 0);    // olive
    case 5: return QColor(0, 0, 128);      // navy
    case 6: return QColor(128, 0, 128);    // purple
    case 7: return QColor(0, 128, 128);    // teal
    case 8: return QColor(128, 128, 128);  // grey
    case 9: return QColor(192, 192, 192);  // silver
    case 10: return QColor(255, 0, 0);     // red
    case 11: return QColor(0, 255, 0);     // lime
    case 12: return QColor(255, 255, 0);   // yellow
    case 14: return QColor(0, 0, 255);     // blue
    case 15: return QColor(255, 0, 255);   // fuchsia
    case 16: return QColor(0, 255, 255);   // aqua
    case 17: return QColor(255, 255, 255); // white
    default: return QColor(0, 0, 0);
    }
}

QList<QPair<QColor, QString>> TFrmUserMsg::coloredRuns(const QString &line)
{
    QList<QPair<QColor, QString>> runs;
    QColor color = Qt::black;
    QString run;
    for (QChar c : line) {
        if (c.unicode() < 20) {
            if (!run.isEmpty())
                runs.append({color, run});
            run.clear();
            color = controlCharColor(c);
        } else {
            run.append(c);
        }
    }
    if (!run.isEmpty())
        runs.append({color, run});
    return runs;
}

void TFrmUserMsg::closeUnanswered()
{
    m_unanswered = true;
    QDialog::done(0);
}

void TFrmUserMsg::showEvent(QShowEvent *event)
{
    if (!m_laidOut) {
        m_laidOut = true;
        FormShow();
        placeOverMainForm();
        FormActivate();
    }
    QDialog::showEvent(event);
}

void TFrmUserMsg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Every activation centres the box vertically again (after a move by
    // the user, or when it comes back to the front).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_laidOut)
        FormActivate();
}

void TFrmUserMsg::FormShow()
{
    // 1. Caption and icon.
    setWindowTitle(m_caption);
    const int icon = m_icon >= 1 && m_icon <= 5 ? m_icon : 6;
    for (int i = 0; i < m_images.size(); ++i)
        m_images[i]->setVisible(i == icon - 1);

    // 2. One button "확 인", the strips hidden, one line "!!!".
    m_buttonCount = 1;
    m_cancelButton = nullptr;
    for (QPushButton *button : m_buttons) {
        button->setDefault(false);
        button->setText(QString());
    }
    m_buttons[0]->setDefault(true);
    m_buttons[0]->setText(QStringLiteral("확 인"));
    for (QWidget *strip : m_lineStrips) {
        strip->setFont(lineFont());
        strip->hide();
    }
    for (QString &line : m_lineTexts)
        line.clear();
    m_lineCount = 1;
    m_lineTexts[0] = QStringLiteral("!!!");

    // 3. Button captions. Captions beyond the fifth are left out.
    int longest = 0;
    QString rest = m_buttonText;
    if (!isBlank(rest)) {
        qsizetype bar;
        while ((bar = rest.indexOf(QLatin1Char('|'))) >= 0 && m_buttonCount < kButtonCount) {
            const QString caption = rest.left(bar);
            m_buttons[m_buttonCount - 1]->setText(caption);
            longest = qMax(longest, static_cast<int>(caption.size()));
            rest = rest.mid(bar + 1);
            ++m_buttonCount;
        }
        if (m_buttonCount == kButtonCount && rest.contains(QLatin1Char('|')))
            rest = rest.left(rest.indexOf(QLatin1Char('|')));
        if (!isBlank(rest)) {
            QPushButton *last = m_buttons[m_buttonCount - 1];
            last->setText(rest);
            longest = qMax(longest, static_cast<int>(rest.size()));
            if (rest.startsWith(QStringLiteral("취")))
                m_cancelButton = last;
        }
    }

    // 4. One width for every shown button. Captions of 7 to 9 characters get
    // the width of 4 to 6 (not less), and no caption is ever cut.
    int buttonWidth = longest <= 3 ? 80 : longest <= 9 ? 90 : longest * 10;
    const QFontMetrics buttonMetrics(m_buttons[0]->font());
    for (int i = 0; i < m_buttonCount; ++i)
        buttonWidth = qMax(buttonWidth, buttonMetrics.horizontalAdvance(m_buttons[i]->text()) + 16);

    // 5. Lines: a carriage return is a line break; nine lines are split off,
    // a tenth takes the rest whole.
    QString text = m_text;
    text.replace(QLatin1Char('\r'), QLatin1Char('|'));
    if (!isBlank(text)) {
        qsizetype bar;
        while ((bar = text.indexOf(QLatin1Char('|'))) >= 0) {
            m_lineTexts[m_lineCount - 1] = text.left(bar);
            text = text.mid(bar + 1);
            ++m_lineCount;
            if (m_lineCount > 9)
                break;
        }
        if (!isBlank(text) && m_lineCount <= kMaxLines)
            m_lineTexts[m_lineCount - 1] = text;
    }

    // 6. The widest line, measured with the form's font.
    const QFontMetrics formMetrics(font());
    int widest = 0;
    for (int i = 0; i < m_lineCount; ++i)
        widest = qMax(widest, formMetrics.horizontalAdvance(StripColorCodes(m_lineTexts[i])));

    // 7, 8. The box's size.
    const int width = qMax(qMax(m_buttonCount * (buttonWidth + 10), widest + 62), 300);
    const int height = qMax(20 * m_lineCount + 20, 72) + kPanelHeight;
    setFixedSize(width, height);
    m_panel->setGeometry(0, height - kPanelHeight, width, kPanelHeight);

    // 9. The buttons, evenly spaced.
    const int gap = (width - buttonWidth * m_buttonCount) / (m_buttonCount + 1);
    for (int i = 1; i <= kButtonCount; ++i) {
        QPushButton *button = m_buttons[i - 1];
        if (i <= m_buttonCount) {
            button->setGeometry((i - 1) * buttonWidth + gap * i, 4, buttonWidth, 25);
            button->show();
        } else {
            button->hide();
        }
    }

    // 10. The lines, evenly spaced.
    const int spacing = (height - kPanelHeight - kLineHeight * m_lineCount - 20) / (m_lineCount + 1);
    const QFontMetrics lineMetrics(lineFont());
    for (int i = 1; i <= m_lineCount; ++i) {
        auto *strip = static_cast<ColoredLineStrip *>(m_lineStrips[i - 1]);
        strip->setLine(m_lineTexts[i - 1]);
        strip->setGeometry(kLineLeft, (i - 1) * kLineHeight + spacing * i + 10,
                           lineMetrics.horizontalAdvance(StripColorCodes(m_lineTexts[i - 1])),
                           kLineHeight);
        strip->show();
    }
    m_buttons[0]->setFocus();
    ButtonEnter(m_buttons[0]);
}

void TFrmUserMsg::placeOverMainForm()
{
    // Centred over the main form once it is on the screen. During the
    // start-up load the main form exists but is not shown yet: the box is
    // then centred on the primary monitor, as it is when there is no main
    // form at all.
    const QWidget *owner = applicationMainForm();
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                                                   : SystemInfo::primaryScreen().geometry;
    const QSize frame = frameGeometry().size();
    if (area.isValid())
        move(area.left() + (area.width() - frame.width()) / 2,
             area.top() + (area.height() - frame.height()) / 2);
}

void TFrmUserMsg::FormActivate()
{
    // Vertically centred on its monitor, the left edge kept: the monitor
    // that holds the box's left edge at the height of its middle, so that
    // monitors one above the other count as well as side by side. When none
    // holds that point, the last monitor that begins at or left of the box;
    // when there is none of those either, the top stays.
    const QSize frame = frameGeometry().size();
    const int left = x();
    int top = y();
    const QList<ScreenInfo> screens = SystemInfo::screens();
    const QPoint anchor(left, top + frame.height() / 2);
    const ScreenInfo *monitor = nullptr;
    for (qsizetype i = screens.size() - 1; i >= 0 && !monitor; --i)
        if (screens[i].geometry.contains(anchor))
            monitor = &screens[i];
    for (qsizetype i = screens.size() - 1; i >= 0 && !monitor; --i)
        if (screens[i].geometry.left() <= left)
            monitor = &screens[i];
    if (monitor)
        top = monitor->geometry.top() + (monitor->geometry.height() - frame.height()) / 2;
    move(left, top);
}

void TFrmUserMsg::ButtonClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // "BitBtn3" is button 3.
    const int number = button->objectName().mid(6, 1).toInt();
    if (number < 1)
        return;
    m_result = number;
    done(number);
}

void TFrmUserMsg::ButtonEnter(QPushButton *focused)
{
    for (QPushButton *button : m_buttons) {
        if (button != focused && !button->isVisibleTo(this))
            continue;
        QPalette colors = button->palette();
        colors.setColor(QPalette::ButtonText, button == focused ? Qt::blue : Qt::black);
        button->setPalette(colors);
    }
}

bool TFrmUserMsg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto *button = qobject_cast<QPushButton *>(watched))
            ButtonEnter(button);
    return QDialog::eventFilter(watched, event);
}

void TFrmUserMsg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_cancelButton && m_cancelButton->isVisible())
            m_cancelButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmUserMsg::closeEvent(QCloseEvent *event)
{
    // FormCloseQuery: no closing before a button is pressed, unless the
    // program's close closes the box unanswered.
    if (m_result == 0 && !m_unanswered)
        event->ignore();
    else
        event->accept();
}

void TFrmUserMsg::reject()
{
    if (m_result != 0)
        QDialog::done(m_result);
}
