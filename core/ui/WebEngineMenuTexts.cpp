/*
 * Maps the browser menu's entry names onto the catalogue's translations of their earlier wording.
 * Only texts asked for in the menu's context and listed in the table get an answer, looked up in
 * the page's context of the catalogue given at construction. Any other text gets an empty string,
 * so Qt goes on to its other translators.
 */
#include "core/ui/WebEngineMenuTexts.h"

#include <cstring>

namespace {

// The context the browser's library names its menu entries in.
const char *const kMenuContext = "RenderViewContextMenuQt";
// The context of the same entries' earlier wording in the catalogue.
const char *const kPageContext = "QWebEnginePage";

struct Entry
{
    const char *menu;    // as the menu names it
    const char *earlier; // as the catalogue translates it
};

// Matching is exact and case-sensitive: e.g. "Select all" is looked up as "Select All" in the
// page's context.
const Entry kEntries[] = {
    {"Back", "Back"},
    {"Forward", "Forward"},
    {"Reload", "Reload"},
    {"Cut", "Cut"},
    {"Copy", "Copy"},
    {"Paste", "Paste"},
    {"Undo", "Undo"},
    {"Redo", "Redo"},
    {"Select all", "Select All"},
    {"Paste and match style", "Paste and Match Style"},
    {"Open link in new window", "Open Link in New Window"},
    {"Open link in new tab", "Open Link in New Tab"},
    {"Copy link address", "Copy Link URL"},
    {"Save link", "Save Link"},
    {"Copy image", "Copy Image"},
    {"Copy image address", "Copy Image URL"},
    {"Save image", "Save Image"},
    {"Copy media address", "Copy Media URL"},
    {"Show controls", "Toggle Media Controls"},
    {"Loop", "Toggle Looping"},
    {"Save media", "Save Media"},
    {"Inspect", "Inspect Element"},
    {"Exit full screen", "Exit Full Screen Mode"},
    {"Save page", "Save &Page"},
    {"View page source", "&View Page Source"},
};

} // namespace

WebEngineMenuTexts::WebEngineMenuTexts(QTranslator *catalogue)
    : QTranslator(catalogue), m_catalogue(catalogue)
{ }

// Disambiguation and plural count are ignored; the catalogue is asked with neither.
QString WebEngineMenuTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText || std::strcmp(context, kMenuContext) != 0)
        return QString();
    for (const Entry &entry : kEntries) {
        if (std::strcmp(sourceText, entry.menu) == 0)
            return m_catalogue->translate(kPageContext, entry.earlier);
    }
    return QString();
}

bool WebEngineMenuTexts::isEmpty() const
{
    // Every answer comes from the catalogue, so this translator is empty exactly when the
    // catalogue is.
    return m_catalogue->isEmpty();
}
