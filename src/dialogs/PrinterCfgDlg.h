#pragma once
// TPrinterCfgDlg: the printer settings (layout, scale factor, relative margin, printer). It holds
// the program's one QPrinter: a CUPS printer where there is one, else output to a PDF file. Closing
// with "Drucken" answers Yes; Cancel (also Esc) puts every setting back as it was when shown.
#include "model/CommandNumbers.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace planora {

class TGeoObjListe;

class TPrinterCfgDlg : public QDialog {
public:
    static constexpr int HelpContext = CMD_PRINTER_OPTIONS;

    // printers: the printers to offer; the default is every CUPS printer of the system. With none,
    // the output goes to pdfFile.
    explicit TPrinterCfgDlg(QWidget* parent = nullptr, std::optional<QStringList> printers = std::nullopt,
                            QString pdfFile = {});
    ~TPrinterCfgDlg() override;

    // The drawing the preview shows.
    void SetDrawing(TGeoObjListe* drawing) noexcept { m_drawing = drawing; }
    // Made on first use with the printer chosen here: setting up the print system costs about as
    // much as the whole main window, and a start that does not print need not pay it.
    [[nodiscard]] QPrinter& Printer() const;
    // The printers are asked of the print system on first use as well.
    [[nodiscard]] int PrinterIndex() const;
    [[nodiscard]] const QStringList& Printers() const;
    [[nodiscard]] bool Landscape() const;
    // The name shown in "Aktiver Drucker".
    [[nodiscard]] QString PrinterName() const;
    // Before a job: the folder of the PDF file is made when it is missing.
    void PrepareOutput() const;
    // After a job that did not begin: why, naming the file or the printer.
    [[nodiscard]] QString WhyNotBegun() const;

    [[nodiscard]] QRadioButton* PaperOutFormat(int index) const;
    [[nodiscard]] QLineEdit* SkalFaktor() const noexcept { return m_scale; }
    [[nodiscard]] QLineEdit* RandBreite() const noexcept { return m_border; }
    [[nodiscard]] QLineEdit* ActPrinter() const;
    [[nodiscard]] QPushButton* BtnEditPrinter() const noexcept { return m_editPrinter; }
    [[nodiscard]] QPushButton* BtnPreview() const noexcept { return m_preview; }
    [[nodiscard]] QPushButton* BtnPrint() const noexcept { return m_print; }
    [[nodiscard]] QPushButton* BtnClose() const noexcept { return m_close; }
    [[nodiscard]] QPushButton* BtnCancel() const noexcept { return m_cancel; }

    // What leaving each edit does (also run by the focus leaving it).
    void SkalFaktorExit();
    void RandBreiteExit();
    void BtnEditPrinterClick();
    void BtnPreviewClick();
    // Runs the preview modally (tests may replace it).
    std::function<void(QDialog&)> RunPreview;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PaperOutFormatClick(int index);
    void SelectPrinter(int index);
    void SetLandscape(bool landscape);
    // Asks for the printers once and selects the system's standard printer (else the first).
    void EnsurePrinters() const;
    // The chosen printer (or the PDF file) and the orientation onto the printer object.
    void ApplySelection() const;
    // Reads a number of the edit into value when it lies in [lo, hi]; otherwise reports the
    // range message (or the conversion error) and shows the value again.
    void ExitNumberEdit(QLineEdit& edit, double& value, TRealRange range, int decimals, int rangeText);

    mutable std::unique_ptr<QPrinter> m_printer;
    bool m_landscape = false;   // the orientation while there is no printer object yet
    std::optional<QStringList> m_givenPrinters;
    mutable QStringList m_printers;
    mutable bool m_printersKnown = false;
    QString m_pdfFile;
    mutable int m_printerIndex = -1;
    TGeoObjListe* m_drawing = nullptr;
    QButtonGroup* m_formats = nullptr;
    QLineEdit* m_scale = nullptr;
    QLineEdit* m_border = nullptr;
    QLineEdit* m_actPrinter = nullptr;
    QPushButton* m_editPrinter = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_cancel = nullptr;
    double old_UserScaleF = 1.0;
    double old_UserBorder = 0.0;
    int old_PrinterIndex = -1;
    int old_PaperFormat = 0;
    bool old_Landscape = false;
    QString old_PdfFile;
};

} // namespace planora
