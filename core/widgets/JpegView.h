#pragma once

#include "core/platform/JpegDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

// The picture control of the scan image viewer: one JPEG picture fitted to
// the control (its whole picture, its proportions kept, centred on a white
// ground). The picture is decoded at the smallest scale of the decoder that
// still covers the fitted size and then smoothly scaled down to it, so a
// large scan shown small costs only the decode of that fraction; a change of
// the control's size fits it again. A double click is passed on as
// doubleClicked.
class JpegView : public QWidget
{
    Q_OBJECT

public:
    explicit JpegView(QWidget *parent = nullptr);

    // Shows the picture; false (and the control empty) when the bytes are no
    // picture that can be decoded. A control without a size yet decodes the
    // picture once it has one (and is empty then if that fails).
    bool setJpeg(const QByteArray &jpeg);
    void clear();
    bool isEmpty() const { return m_jpeg.isEmpty(); }

    // The picture's full size; invalid while empty.
    QSize imageSize() const { return m_imageSize; }
    // The size and place the picture is shown at within the control.
    QRect fittedRect() const;
    // What is shown: the picture at its fitted size (null while empty).
    QImage shownImage() const { return m_shown; }
    // The scale the picture was last decoded at.
    JpegDecoder::Scale decodedScale() const { return m_scale; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void fit();

    QByteArray m_jpeg;
    QSize m_imageSize;
    JpegDecoder::Scale m_scale;
    QImage m_decoded;
    QImage m_shown;
};
