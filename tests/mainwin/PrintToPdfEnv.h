#pragma once
// A main window without a printer, so that a print goes into a PDF file, for tests of outputs.
#include "MainWinTestEnv.h"

namespace mainwintest {

class PrintToPdfTest : public MainWinTest {
protected:
    // The window's setup without a printer: a print goes into the PDF file pdf.
    [[nodiscard]] TMainWindowSetup PrintToPdfSetup(const QString& pdf) const
    {
        TMainWindowSetup setup;
        setup.Places = m_places;
        setup.Printers = QStringList{};
        setup.PrintFile = pdf;
        return setup;
    }
    // The window so, shown at 640 x 480.
    THauptfenster& StartPrintingTo(const QString& pdf)
    {
        window = std::make_unique<THauptfenster>(PrintToPdfSetup(pdf));
        window->OnTerminate = [] {};
        window->resize(640, 480);
        window->show();
        QApplication::processEvents();
        return *window;
    }
};

} // namespace mainwintest
