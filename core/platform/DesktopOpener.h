#pragma once

class QUrl;

// Hands a document to the desktop's own opener, the program the desktop has
// chosen for its kind (a web page archive goes to the desktop's browser). The
// program's opener asks the desktop services; a test installs one that
// records what it was given and answers as it is told.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    // True when the desktop took the document.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The opener in force; never null.
DesktopOpener *desktopOpener();
// Replaces the opener (not owned); nullptr restores the desktop's own.
void setDesktopOpener(DesktopOpener *opener);

// Opens the document through the opener in force.
bool openWithDesktop(const QUrl &url);
