/*
 * Loads a Qt catalog and installs its translator, which is a child of the application; a failed
 * load deletes it at once and installs nothing.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace planora {

QTranslator* InstallQtGermanTranslations(QCoreApplication& app, const QString& catalog)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(catalog, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace planora
