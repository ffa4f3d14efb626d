/*
 * Routes document opening through one replaceable opener; with none installed, a function-local
 * instance forwards each URL to QDesktopServices.
 */
#include "core/platform/DesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class SystemDesktopOpener : public DesktopOpener
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

DesktopOpener *g_opener = nullptr;

} // namespace

DesktopOpener *desktopOpener()
{
    static SystemDesktopOpener system;
    // A null override falls back here, so the result is never null.
    return g_opener ? g_opener : &system;
}

void setDesktopOpener(DesktopOpener *opener)
{
    g_opener = opener;
}

bool openWithDesktop(const QUrl &url)
{
    return desktopOpener()->openUrl(url);
}
