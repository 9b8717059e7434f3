/*
 * Lets the user choose layout, scale, margin and printer, and keeps the QPrinter in step with the
 * choice. Clicks and finished edits write straight into Settings; showEvent notes the earlier
 * values and done restores them when the dialog is rejected. The printer list and the QPrinter are
 * both made on first need, by EnsurePrinters and Printer. Until the QPrinter exists the choice
 * lives in m_printerIndex, m_pdfFile and m_landscape, and ApplySelection carries it over.
 */
#include "dialogs/PrinterCfgDlg.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/PrintPage.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/SmallDialogTexts.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace planora {

namespace {

// In the order of TPrintFormat: the index is also the button's id and the value stored in
// Settings.
const char16_t* const FormatCaptions[] = {u"Hochformat, obere halbe Seite", u"Hochformat, ganze Seite",
                                          u"Querformat, ganze Seite"};

// In the documents folder, or in the home folder on a system that has none (a fresh account).
QString DefaultPdfFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Planora.pdf"));
}

// The system's word on why path cannot be opened for writing; empty when it can. A file made by
// the probe is removed again.
QString WriteFailure(const QString& path)
{
    QFile probe(path);
    // Asked before the open, which creates a missing file; afterwards the two cases could not be
    // told apart.
    const bool existed = probe.exists();
    // Append keeps the content of an existing file, which WriteOnly alone would truncate.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        return probe.errorString();
    probe.close();
    if (!existed)
        probe.remove();
    return {};
}

// The width a line edit needs to show text whole: the text, the frame and the edit's margins.
int FieldWidthFor(const QLineEdit& field, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    // One average character is added as slack beyond the text itself.
    const int textWidth = field.fontMetrics().horizontalAdvance(text) + field.fontMetrics().averageCharWidth();
    const QMargins margins = field.textMargins();
    return field.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option,
                           QSize(textWidth + margins.left() + margins.right() + 4, field.fontMetrics().height()), &field)
        .width();
}

} // namespace

// Builds and connects the widgets only; values and printer name are filled in later. Without a
// printers argument the system is asked, whereas an empty list given here means PDF output.
TPrinterCfgDlg::TPrinterCfgDlg(QWidget* parent, std::optional<QStringList> printers, QString pdfFile)
    : QDialog(parent), m_givenPrinters(std::move(printers)),
      m_pdfFile(pdfFile.isEmpty() ? DefaultPdfFile() : std::move(pdfFile))
{
    RegisterSmallDialogTexts();
    setProperty("helpContext", HelpContext);   // F1
    setWindowTitle(QStringLiteral("Drucker-Einstellungen"));

    auto* formatBox = new QGroupBox(QStringLiteral(" Ausgabe-Format : "), this);
    auto* formatLayout = new QVBoxLayout(formatBox);
    m_formats = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(QString::fromUtf16(FormatCaptions[i]), formatBox);
        m_formats->addButton(item, i);
        formatLayout->addWidget(item);
    }
    auto* windowBox = new QGroupBox(QStringLiteral(" Ausgabe-Fenster : "), this);
    auto* windowLayout = new QFormLayout(windowBox);
    m_scale = new QLineEdit(windowBox);
    m_border = new QLineEdit(windowBox);
    // Wide enough for the widest value either field takes, so that no digit scrolls out of sight.
    for (QLineEdit* field : {m_scale, m_border})
        field->setMinimumWidth(FieldWidthFor(*field, FloatToStrF(10.0, FloatFormat::Fixed, 15, 3)));
    windowLayout->addRow(QStringLiteral("Skalierungsfaktor : "), m_scale);
    windowLayout->addRow(QStringLiteral("rel. Randbreite (%) : "), m_border);
    auto* printerBox = new QGroupBox(QStringLiteral(" Aktiver Drucker : "), this);
    auto* printerLayout = new QVBoxLayout(printerBox);
    m_actPrinter = new QLineEdit(printerBox);
    m_actPrinter->setReadOnly(true);
    m_editPrinter = new QPushButton(QStringLiteral("Drucker ändern / einrichten ..."), printerBox);
    printerLayout->addWidget(m_actPrinter);
    printerLayout->addWidget(m_editPrinter);

    m_preview = new QPushButton(QStringLiteral("Vorschau..."), this);
    m_print = new QPushButton(QStringLiteral("Drucken"), this);
    m_close = new QPushButton(QStringLiteral("Schließen"), this);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    // Enter in an edit takes its number; it presses no button.
    for (QPushButton* b : {m_editPrinter, m_preview, m_print, m_close, m_cancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_preview, m_print, m_close, m_cancel})
        buttons->addWidget(b);
    auto* top = new QHBoxLayout;
    top->addWidget(formatBox);
    top->addWidget(windowBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(printerBox);
    layout->addLayout(buttons);
    KeepTitleVisible(*this);

    // idClicked comes from clicks alone, so the setChecked calls in showEvent and
    // BtnEditPrinterClick do not run PaperOutFormatClick.
    connect(m_formats, &QButtonGroup::idClicked, this, [this](int id) { PaperOutFormatClick(id); });
    connect(m_scale, &QLineEdit::editingFinished, this, [this] { SkalFaktorExit(); });
    connect(m_border, &QLineEdit::editingFinished, this, [this] { RandBreiteExit(); });
    connect(m_editPrinter, &QPushButton::clicked, this, [this] { BtnEditPrinterClick(); });
    connect(m_preview, &QPushButton::clicked, this, [this] { BtnPreviewClick(); });
    // All three ways out end in done, which undoes the settings for Rejected only. Nothing is
    // printed here: Yes tells the caller to do it.
    connect(m_print, &QPushButton::clicked, this, [this] { done(int(ModalResult::Yes)); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

}

void TPrinterCfgDlg::EnsurePrinters() const
{
    if (m_printersKnown)
        return;
    // Set before the work, because PrinterName below calls this method again and would otherwise
    // recurse without end.
    m_printersKnown = true;
    m_printers = m_givenPrinters ? *m_givenPrinters : QPrinterInfo::availablePrinterNames();
    // An index of -1 stands for the PDF file throughout the class.
    m_printerIndex = m_printers.isEmpty() ? -1 : 0;
    if (!m_printers.isEmpty()) {
        const QString standard = QPrinterInfo::defaultPrinterName();
        // With printers A and B and B as the standard, the index becomes 1; a standard that is not
        // in the list leaves it at 0.
        if (const int index = static_cast<int>(m_printers.indexOf(standard)); index >= 0)
            m_printerIndex = index;
    }
    if (m_printer)
        ApplySelection();
    m_actPrinter->setText(PrinterName());
}

int TPrinterCfgDlg::PrinterIndex() const
{
    EnsurePrinters();
    return m_printerIndex;
}

const QStringList& TPrinterCfgDlg::Printers() const
{
    EnsurePrinters();
    return m_printers;
}

// The field gets its text from EnsurePrinters, so the name is there even before the dialog was
// shown.
QLineEdit* TPrinterCfgDlg::ActPrinter() const
{
    EnsurePrinters();
    return m_actPrinter;
}

TPrinterCfgDlg::~TPrinterCfgDlg() = default;

// Null for an id without a button; showEvent relies on this when the stored format is out of
// range.
QRadioButton* TPrinterCfgDlg::PaperOutFormat(int index) const
{
    return static_cast<QRadioButton*>(m_formats->button(index));
}

QPrinter& TPrinterCfgDlg::Printer() const
{
    if (!m_printer) {
        // The index must be settled before the printer object is made, since ApplySelection reads
        // it.
        EnsurePrinters();
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        ApplySelection();
    }
    return *m_printer;
}

// Once the printer object exists its page layout decides; m_landscape answers only before that.
bool TPrinterCfgDlg::Landscape() const
{
    return m_printer ? m_printer->pageLayout().orientation() == QPageLayout::Landscape : m_landscape;
}

QString TPrinterCfgDlg::PrinterName() const
{
    EnsurePrinters();
    if (m_printerIndex >= 0)
        return m_printers[m_printerIndex];
    return Format(SmallDialogText(SD_PdfPrinter), {m_pdfFile});
}

void TPrinterCfgDlg::PrepareOutput() const
{
    // mkpath also makes missing parent folders. Its failure is not reported here; WhyNotBegun
    // finds the folder missing afterwards.
    if (Printer().outputFormat() == QPrinter::PdfFormat)
        QDir().mkpath(QFileInfo(Printer().outputFileName()).absolutePath());
}

// Looks for the cause from the outside in: a real printer, then the folder, then the file.
QString TPrinterCfgDlg::WhyNotBegun() const
{
    if (Printer().outputFormat() != QPrinter::PdfFormat)
        return Format(SmallDialogText(SD_PrinterRefused), {Printer().printerName()});
    const QString file = Printer().outputFileName();
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo(folder).isDir())
        return Format(SmallDialogText(SD_PrintFolderMissing), {QDir::toNativeSeparators(folder)});
    QString why = WriteFailure(file);
    // The probe may succeed now although the job failed, and then there is no system text to
    // quote.
    if (why.isEmpty())
        why = SmallDialogText(SD_Unknown).trimmed();
    return Format(SmallDialogText(SD_PdfNotWritable), {QDir::toNativeSeparators(file), why});
}

void TPrinterCfgDlg::SelectPrinter(int index)
{
    EnsurePrinters();
    // Saved from the printer object first, because ApplySelection sets the orientation from
    // m_landscape.
    m_landscape = Landscape();
    // Anything outside the list selects the PDF file: with three printers, 3 becomes -1.
    m_printerIndex = index >= 0 && index < m_printers.size() ? index : -1;
    if (m_printer)
        ApplySelection();
    m_actPrinter->setText(PrinterName());
}

// Needs an existing m_printer, which callers check or create first, and a current m_landscape and
// m_pdfFile.
void TPrinterCfgDlg::ApplySelection() const
{
    // A name from outside that the system does not know is output to the PDF file too.
    if (m_printerIndex >= 0 && !QPrinterInfo::printerInfo(m_printers[m_printerIndex]).isNull()) {
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setPrinterName(m_printers[m_printerIndex]);
    } else {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(m_pdfFile);
    }
    m_printer->setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Stored in the member too, so that a printer object made later starts with the same orientation.
void TPrinterCfgDlg::SetLandscape(bool landscape)
{
    m_landscape = landscape;
    if (m_printer)
        m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrinterCfgDlg::showEvent(QShowEvent* event)
{
    // The index noted below for Cancel must be the real one, not the -1 from before the first
    // query.
    EnsurePrinters();
    GlobalSettings& set = Settings();
    old_UserScaleF = set.PrinterScale;
    old_UserBorder = set.PrinterBorderWidth;
    old_PrinterIndex = m_printerIndex;
    // Noted before SetLandscape below fits the orientation to the stored format, so Cancel returns
    // to the state before showing.
    old_Landscape = Landscape();
    old_PdfFile = m_pdfFile;
    old_PaperFormat = set.PrintFormat;
    if (QRadioButton* item = PaperOutFormat(set.PrintFormat))
        item->setChecked(true);
    SetLandscape(set.PrintFormat == PrintLandscape);
    m_scale->setText(FloatToStrF(set.PrinterScale, FloatFormat::Fixed, 15, 3));
    m_border->setText(FloatToStrF(set.PrinterBorderWidth, FloatFormat::Fixed, 6, 0));
    m_actPrinter->setText(PrinterName());
    m_close->setFocus();
    QDialog::showEvent(event);
}

void TPrinterCfgDlg::PaperOutFormatClick(int index)
{
    Settings().PrintFormat = index;
    // Only id 2 is landscape; both half and full upright pages print in portrait.
    SetLandscape(index == PrintLandscape);
}

// The value is a reference into Settings and changes only after the text has been converted and
// found in range. A failed conversion and a number out of range end in the same handler, leaving
// the old value in force.
void TPrinterCfgDlg::ExitNumberEdit(QLineEdit& edit, double& value, TRealRange range, int decimals, int rangeText)
{
    try {
        const double v = StrToFloat(edit.text());
        if (!range.Holds(v))
            throw EConvertError(Format(ResStr(rangeText), {v}));
        value = v;
    } catch (const PlanoraError& e) {
        // The text is put back before the message appears, so if the box takes the focus and the
        // edit finishes again, it holds the old number and not the rejected one.
        edit.setText(FloatToStrF(value, FloatFormat::Fixed, 15, decimals));
        Ui().ShowError(e.message());
    }
}

void TPrinterCfgDlg::SkalFaktorExit()
{
    ExitNumberEdit(*m_scale, Settings().PrinterScale, OptionRanges.PrinterScale, 3, SD_ScaleRange);
}

void TPrinterCfgDlg::RandBreiteExit()
{
    ExitNumberEdit(*m_border, Settings().PrinterBorderWidth, OptionRanges.PrinterBorderWidth, 0, SD_BorderRange);
}

void TPrinterCfgDlg::BtnEditPrinterClick()
{
    EnsurePrinters();
    // Filled with the present state, so the setup starts from it and returns its changes in the
    // same object. A false answer leaves everything here untouched.
    PrinterSetupRequest request{m_printers, m_printerIndex, Landscape(), m_pdfFile};
    const bool wasLandscape = request.landscape;
    if (!Ui().PrinterSetup(request))
        return;
    // An output file chosen there is the one the PDF output goes to from now on.
    if (request.printerIndex < 0 && !request.outputFile.isEmpty())
        m_pdfFile = request.outputFile;
    // Comes after the new file name, which ApplySelection and PrinterName read, and before
    // SetLandscape, as it carries the former orientation over.
    SelectPrinter(request.printerIndex);
    SetLandscape(request.landscape);
    // The format follows only a real change of orientation. A full portrait page that stays
    // portrait keeps format 1, while going from landscape to portrait gives format 0, the upper
    // half.
    if (request.landscape != wasLandscape) {
        Settings().PrintFormat = request.landscape ? PrintLandscape : PrintUpperHalf;
        PaperOutFormat(Settings().PrintFormat)->setChecked(true);
    }
}

void TPrinterCfgDlg::BtnPreviewClick()
{
    if (!m_drawing)
        return;
    // Margin and scale are copied into the preview, but the printer is the dialog's own, made now
    // if there was none.
    TPrintPreview preview(this, Settings().PrinterBorderWidth, Settings().PrinterScale, m_drawing, Printer());
    if (RunPreview)
        RunPreview(preview);
    else
        preview.exec();
}

// Cancel and Esc arrive as Rejected through reject; any other result keeps what was already
// written to Settings.
void TPrinterCfgDlg::done(int result)
{
    if (result == QDialog::Rejected) {
        GlobalSettings& set = Settings();
        set.PrinterScale = old_UserScaleF;
        set.PrinterBorderWidth = old_UserBorder;
        set.PrintFormat = old_PaperFormat;
        if (m_printerIndex != old_PrinterIndex || m_pdfFile != old_PdfFile) {
            // The file name goes back first, since SelectPrinter puts it on the printer and into
            // the name field.
            m_pdfFile = old_PdfFile;
            SelectPrinter(old_PrinterIndex);
        }
        // Checked last, because SelectPrinter keeps whatever orientation is current, not the one
        // noted at showing.
        if (Landscape() != old_Landscape)
            SetLandscape(old_Landscape);
    }
    QDialog::done(result);
}

} // namespace planora
