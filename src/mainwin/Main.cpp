// Program entry of the editor: the engine starts, the main window is created (it reads the
// settings and makes the first empty drawing), and the message loop runs.
#include "dialogs/QtUiService.h"
#include "platform/QtTranslations.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/shared/EngineStartup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    planora::InstallQtGermanTranslations(app);
    planora::InitEngine();
    QApplication::setApplicationName(QStringLiteral("Planora"));
    planora::UseSystemDecimalSeparator();
    planora::QtUiService ui;
    planora::UiServiceGuard uiGuard(ui);

    planora::TMainWindowSetup setup;
    setup.Arguments = QApplication::arguments().mid(1);
    planora::THauptfenster window(setup);
    if (window.StartFailed())
        return 1;
    ui.SetParentWindow(&window);
    ui.SetSelectDialog(window.Windows().SelectDlg);
    window.show();
    const int result = QApplication::exec();
    ui.SetSelectDialog(nullptr);
    ui.SetParentWindow(nullptr);
    return result;
}
