#pragma once
// Qt's own German texts: the catalogs that ship with Qt (qt6-translations-l10n), installed into the
// application, which owns their translators.
#include <QString>

class QCoreApplication;
class QTranslator;

namespace planora {

// One of Qt's catalogs: "qtbase_de" for the standard dialogs ("Suchen in:", "Farbe auswählen"),
// "qtwebengine_de" for the web view's own texts. Null when the catalog is not installed.
QTranslator* InstallQtGermanTranslations(QCoreApplication& app, const QString& catalog = QStringLiteral("qtbase_de"));

} // namespace planora
