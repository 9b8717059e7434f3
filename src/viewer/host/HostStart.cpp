#include "viewer/host/HostStart.h"

#include "platform/QtTranslations.h"
#include "viewer/host/HostTexts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <unistd.h>

namespace planora {

void PrepareHostApplication(QCoreApplication& app)
{
    InstallQtGermanTranslations(app);
    InstallQtGermanTranslations(app, QStringLiteral("qtwebengine_de"));
    RegisterHostTexts();
    // The windows the viewer opens without a caption of their own (its progress window, its
    // plain message boxes) bear the viewer's name, not the program file's.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("PlanoraX"));
}

QString HostStartProblem(bool runsAsRoot, bool disableSandboxSet, const QByteArray& chromiumFlags)
{
    // The web engine turns its sandbox off for the variable set to any value.
    if (!runsAsRoot || disableSandboxSet)
        return {};
    for (const QByteArray& flag : chromiumFlags.split(' '))
        if (flag.trimmed() == "--no-sandbox")
            return {};
    return HostText(HX_RootSandbox);
}

QString HostStartProblem()
{
    return HostStartProblem(geteuid() == 0, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                            qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}

} // namespace planora
