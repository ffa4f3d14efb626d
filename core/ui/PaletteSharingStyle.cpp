/*
 * Proxies the platform style and, around each draw call, swaps the option's palette for a shared
 * one of the same colours, so cache keys built from it repeat. shared() maps cache keys to indexes
 * in a bounded list of distinct palettes, comparing colours only for unseen keys; SharedPalette
 * restores the caller's palette afterwards.
 */
#include "core/ui/PaletteSharingStyle.h"

#include <QApplication>
#include <QStyleOption>

namespace {

// The cache keys looked up are remembered up to this many, then forgotten
// together: a day's windows meet new keys without end.
constexpr qsizetype kMaxRememberedKeys = 4096;

} // namespace

PaletteSharingStyle::PaletteSharingStyle(QStyle *base)
    : QProxyStyle(base)
{
}

void PaletteSharingStyle::install()
{
    // Only a style that is not already a PaletteSharingStyle is replaced, so a second call does
    // not wrap it again.
    if (!dynamic_cast<PaletteSharingStyle *>(QApplication::style()))
        QApplication::setStyle(new PaletteSharingStyle());
}

const QPalette *PaletteSharingStyle::shared(const QPalette &palette) const
{
    const qint64 key = palette.cacheKey();
    // A remembered key answers without comparing colours; a stored -1 means those colours found no
    // room.
    if (const auto found = m_byCacheKey.constFind(key); found != m_byCacheKey.constEnd())
        return *found < 0 ? nullptr : &m_palettes[*found];
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_palettes.size(); ++i) {
        if (m_palettes[i] == palette) {
            index = i;
            break;
        }
    }
    // Once MaxSharedPalettes distinct palettes are held, new colours stay at index -1 and draw
    // with their own palette.
    if (index < 0 && m_palettes.size() < MaxSharedPalettes) {
        index = m_palettes.size();
        m_palettes.append(palette);
    }
    // Forgetting all keys at once costs later lookups only a colour comparison; the shared
    // palettes themselves are kept.
    if (m_byCacheKey.size() >= kMaxRememberedKeys)
        m_byCacheKey.clear();
    m_byCacheKey.insert(key, index);
    // The shared palettes' own keys answer at once.
    if (index >= 0)
        m_byCacheKey.insert(m_palettes[index].cacheKey(), index);
    return index < 0 ? nullptr : &m_palettes[index];
}

PaletteSharingStyle::SharedPalette::SharedPalette(const PaletteSharingStyle &style, const QStyleOption *option)
{
    if (!option)
        return;
    const QPalette *palette = style.shared(option->palette);
    // Nothing is swapped when the colours have no shared slot, or when the option already carries
    // the shared palette.
    if (!palette || palette->cacheKey() == option->palette.cacheKey())
        return;
    // The option is the caller's, made for this draw; it gets its own
    // palette back before the call returns.
    m_option = const_cast<QStyleOption *>(option);
    m_own = m_option->palette;
    // The shared copy may hold another current group, so the option's group (a disabled control's
    // Disabled, say) is put back onto it.
    const QPalette::ColorGroup group = m_own.currentColorGroup();
    m_option->palette = *palette;
    m_option->palette.setCurrentColorGroup(group);
}

PaletteSharingStyle::SharedPalette::~SharedPalette()
{
    if (m_option)
        m_option->palette = m_own;
}

void PaletteSharingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                        const QWidget *widget) const
{
    const SharedPalette palette(*this, option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void PaletteSharingStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    const SharedPalette palette(*this, option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PaletteSharingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                             QPainter *painter, const QWidget *widget) const
{
    const SharedPalette palette(*this, option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}
