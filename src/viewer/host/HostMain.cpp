// planorax-host: shows a page with the viewer control laid over its object elements, or one
// control with a drawing (--data-file FILE).
#include "platform/PlatformTexts.h"
#include "support/GlobVars.h"
#include "viewer/host/HostTexts.h"
#include "viewer/host/HostUrls.h"
#include "viewer/host/HostWindow.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

using namespace planora;

int main(int argc, char** argv)
{
    // Both must precede the application object. Chromium's sandbox stays as it is.
    RegisterHostSchemes();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", HostChromiumFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    RegisterPlatformTexts();
    RegisterHostTexts();
    const THostArgs args = ParseHostArgs(app.arguments().mid(1), QDir::currentPath());
    if (!args.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", args.error.toLocal8Bit().constData());
        return 2;
    }
    THostWindow window(ViewerLibraryFor(ReadRegisteredViewerPath(), QCoreApplication::applicationDirPath()));
    window.resize(900, 700);
    window.show();
    if (args.dataFile.isEmpty())
        window.OpenPage(args.page);
    else
        window.OpenDataFile(args.dataFile);
    return app.exec();
}
