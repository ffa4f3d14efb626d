#pragma once

#include <QTranslator>

// The embedded browser's context menu in the language of its catalogue.
//
// The browser's library names the entries of its page context menu (Back,
// Reload, Copy link address, View page source, ...) in a context of their
// own, while the system's Korean catalogue of the browser (Debian's
// qtwebengine_ko.qm of qt6-translations-l10n 6.4) translates the same
// entries only under their earlier wording in the page's context
// ("Copy Link URL", "&View Page Source"). This translator answers each
// menu entry with the catalogue's translation of its earlier wording, and
// nothing else.
class WebEngineMenuTexts : public QTranslator
{
public:
    // catalogue: the browser's loaded catalogue, which this translator
    // belongs to and goes with.
    explicit WebEngineMenuTexts(QTranslator *catalogue);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    const QTranslator *const m_catalogue;
};
