// Program entry of the editor. Until the main window exists it reports what the engine holds.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << "Planora " << PLANORA_VERSION_STRING << ": the editor window is not built yet.\n"
        << "Built so far: the engine libraries and their tests (./dev test).\n";
    return 0;
}
