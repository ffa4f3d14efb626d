#pragma once

#include <QString>
#include <QStringList>

// Qt's own texts in Korean: the wording of Qt's dialogs (the print dialog
// and its questions, file choosers, input dialogs), their standard buttons
// and the standard context menus (text fields, the guidance page's viewer,
// the embedded browser's pages). The program's own texts are set as they
// stand and are not touched.
//
// The catalogues are Qt's Korean translations as the system installs them
// (Debian's qt6-translations-l10n) in Qt's translations folder; a missing
// one is logged and leaves those texts as Qt's built-in English.
class QtTranslations
{
public:
    // The catalogue of Qt's widgets, dialogs and printing, for every program.
    static const QString Base;
    // The catalogue of the embedded browser (its context menu), for a
    // program that shows web pages; with it the menu's entries that the
    // catalogue knows only under their earlier wording (WebEngineMenuTexts).
    static const QString WebEngine;

    // Loads each catalogue in Korean and installs it in the running
    // application, once per catalogue however often it is called. Returns
    // the files installed by this call; nothing without an application.
    static QStringList install(const QStringList &catalogues = {Base});

    // The folder Qt's translations are installed in.
    static QString folder();
};
