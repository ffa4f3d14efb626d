#pragma once

#include <QHash>
#include <QList>
#include <QPalette>
#include <QProxyStyle>

// The platform's own style, drawing every control with a palette that is
// shared by every control of the same colours.
//
// The style keeps what it draws of headers, combo boxes, spin and date
// boxes and the like in the application's pixmap cache, under a key text
// that holds the palette's cache key; and every widget made gets palettes
// with cache keys of their own, so every window opened anew draws under new
// keys. This Qt's pixmap cache keeps every key text it was ever given, even
// once its pixmap is gone and through a clear: a program that opens and
// closes its windows all day grew by the keys of every window it drew
// (about 30 KB a round of the main program's windows). Drawn with a palette
// of the same colours met before, the keys repeat and the cache holds what
// the screens show.
class PaletteSharingStyle : public QProxyStyle
{
public:
    // Over the given style (which it owns), else the platform's own.
    explicit PaletteSharingStyle(QStyle *base = nullptr);

    // Installs the style for the whole application (which owns it); the
    // programs call it once their application object exists.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // How many palettes of different colours are shared.
    qsizetype sharedPalettes() const { return m_palettes.size(); }

    // Past this many palettes of different colours, further ones are drawn
    // as they are.
    static constexpr qsizetype MaxSharedPalettes = 256;

private:
    // Gives the option, for the life of the object, the shared palette of
    // its palette's colours, keeping the colour group it draws with.
    class SharedPalette
    {
    public:
        SharedPalette(const PaletteSharingStyle &style, const QStyleOption *option);
        ~SharedPalette();
        SharedPalette(const SharedPalette &) = delete;
        SharedPalette &operator=(const SharedPalette &) = delete;

    private:
        QStyleOption *m_option = nullptr;
        QPalette m_own;
    };

    // The shared palette of these colours; null when there is none and no
    // more may be added.
    const QPalette *shared(const QPalette &palette) const;

    mutable QList<QPalette> m_palettes;
    // A palette's cache key to its shared palette's index (-1: none).
    mutable QHash<qint64, qsizetype> m_byCacheKey;
};
