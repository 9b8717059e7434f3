// Program entry of the editor. Until the main window exists it starts the engine and reports what
// the engine holds.
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObj.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    planora::InitEngine();
    QTextStream out(stdout);
    out << "Planora " << PLANORA_VERSION_STRING << ": the editor window is not built yet.\n"
        << "The engine starts and knows " << planora::GeoClassRegistry().Count()
        << " drawing classes; ./dev test runs every test.\n";
    return 0;
}
