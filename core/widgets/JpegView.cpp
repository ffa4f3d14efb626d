/*
 * Shows one JPEG fitted and centred in the widget: setJpeg reads only the picture's size, and fit
 * decodes it at the decoder's covering scale and smooth-scales that to the fitted rectangle. A
 * resize calls fit again, which reuses the last decode when the scale is unchanged and skips all
 * work when the shown image already has the fitted size; paintEvent only draws the shown image.
 */
#include "core/widgets/JpegView.h"

#include <QMouseEvent>
#include <QPainter>

JpegView::JpegView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
}

bool JpegView::setJpeg(const QByteArray &jpeg)
{
    // Clearing first means that any failure below leaves the control empty.
    clear();
    const QSize size = JpegDecoder::imageSize(jpeg);
    if (!size.isValid() || size.isEmpty())
        return false;
    m_jpeg = jpeg;
    m_imageSize = size;
    // A control without a size yet decodes when it gets one.
    if (fittedRect().isEmpty())
        return true;
    fit();
    return !isEmpty();
}

void JpegView::clear()
{
    m_jpeg.clear();
    m_imageSize = QSize();
    m_scale = {};
    m_decoded = QImage();
    m_shown = QImage();
    update();
}

QRect JpegView::fittedRect() const
{
    if (!m_imageSize.isValid() || m_imageSize.isEmpty() || width() <= 0 || height() <= 0)
        return QRect();
    // Example: a 4000x3000 picture in a 400x200 control fits at 266x200 and is placed at (67, 0);
    // at least 1x1 is always kept.
    const QSize fitted = m_imageSize.scaled(size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void JpegView::fit()
{
    const QRect place = fittedRect();
    if (m_jpeg.isEmpty() || place.isEmpty())
        return;
    if (!m_shown.isNull() && m_shown.size() == place.size())
        return;
    const JpegDecoder::Scale scale = JpegDecoder::coveringScale(m_imageSize, place.size());
    // Scales are compared as fractions by cross-multiplying, so 1/2 and 2/4 count as equal and
    // need no new decode.
    if (m_decoded.isNull() || scale.num * m_scale.denom != m_scale.num * scale.denom) {
        QImage decoded = JpegDecoder::decode(m_jpeg, scale);
        if (decoded.isNull()) {
            clear();
            return;
        }
        m_decoded = std::move(decoded);
        m_scale = scale;
    }
    m_shown = m_decoded.size() == place.size()
        ? m_decoded
        : m_decoded.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void JpegView::paintEvent(QPaintEvent *)
{
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(fittedRect().topLeft(), m_shown);
}

void JpegView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

void JpegView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}
