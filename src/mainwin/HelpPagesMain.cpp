// Build tool: writes the editor's help pages into the folder given as its argument.
#include "mainwin/HelpPages.h"
#include "mainwin/shared/EngineStartup.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    planora::InitEngine();
    QString error;
    if (!planora::WriteHelpPages(QString::fromLocal8Bit(argv[1]), error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
