#pragma once
// Qt's own texts in the program's language: the buttons and labels of the print, print preview, file and colour
// dialogs, the text boxes' context menus and the web pages' menus come from the catalogues that Debian installs
// in Qt's translations folder (package qt6-translations-l10n); without them Qt speaks English.
//
// The catalogues loaded are "qt_<locale>" (which names the catalogues of Qt's modules, qtbase among them) and
// "qtwebengine_<locale>". They are children of Qt's application object and end with it; a later call replaces
// them.
//
// UI thread, once the GUI application exists.

#include "platform/core/String.h"

namespace platform {

// Installs Qt's catalogues of the locale (L"zh_CN", L"zh_TW"); an empty locale removes them, and Qt's own English
// shows again. FALSE when the base catalogue of a non-empty locale could not be loaded (the package is missing),
// and then nothing of that locale is installed.
bool InstallQtTranslations(const CString& locale);

// The folder Qt reads its catalogues from.
CString QtTranslationsFolder();

}  // namespace platform
