#include "dialogs/FileProps.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/SmallDialogTexts.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace planora {

namespace {
// About ten seconds: a time stamp this close to the last write is that write.
constexpr qint64 SameMomentSecs = 10;

// The stamp is turned into local time first; the pattern comes from the dialog texts.
QString DateText(const QDateTime& t) { return t.toLocalTime().toString(SmallDialogText(SD_DateFormat)); }
} // namespace

TFileProps::TFileProps(QWidget* parent) : QDialog(parent)
{
    RegisterSmallDialogTexts();
    setWindowTitle(QStringLiteral("Copyright-Vermerk editieren"));
    auto* notice = new QGroupBox(QStringLiteral(" Copyright - Text "), this);
    ShowEditCaps = new QLabel(notice);
    Memo1 = new QPlainTextEdit(notice);
    auto* noticeLayout = new QVBoxLayout(notice);
    noticeLayout->addWidget(ShowEditCaps);
    noticeLayout->addWidget(Memo1);
    auto* file = new QGroupBox(QStringLiteral(" Aktuelle Datei - Attribute "), this);
    auto* fileLayout = new QFormLayout(file);
    // Each pair holds the address of a label member and its caption, so the loop creates the label
    // and stores it in the member in one go.
    for (auto [label, caption] : {std::pair{&DName, u"Name : "}, std::pair{&DCreateDat, u"Erstellt am : "},
                                  std::pair{&DChangeDat, u"Letzte Änderung am : "},
                                  std::pair{&DProgVersion, u"mit dem Programm : "}, std::pair{&DSize, u"Größe : "}}) {
        *label = new QLabel(file);
        fileLayout->addRow(QString::fromUtf16(caption), *label);
    }
    DSize->setToolTip(QStringLiteral("(Bytes)"));
    BtnOkay = new QPushButton(QStringLiteral("Okay"), this);
    BtnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOkay);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice, 1);
    layout->addWidget(file);
    layout->addLayout(buttons);
    resize(420, 360);
    // Called after resize(), so that a long title widens the 420 pixels instead of being undone by
    // them.
    KeepTitleVisible(*this);
    // Fires for setPlainText() as well as for typing, which is why FormShow() resets the flag
    // after filling the memo.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { CR_changed = true; });
    connect(BtnOkay, &QPushButton::clicked, this, [this] { BtnOkayClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFileProps::SetDrawing(TGeoObjListe* drawing, const QString& fileName)
{
    m_drawing = drawing;
    m_fileName = fileName;
}

void TFileProps::showEvent(QShowEvent* event)
{
    // Qt sends the event just before the dialog appears, so it comes up already filled.
    FormShow();
    QDialog::showEvent(event);
}

void TFileProps::ShowFileSystemAttributes()
{
    const QFileInfo info(m_fileName);
    // Emptied first, because the return for a missing file sets only the name and the program;
    // otherwise values of an earlier drawing would remain.
    for (QLabel* label : {DCreateDat, DChangeDat, DSize})
        label->clear();
    if (m_fileName.isEmpty() || !info.isFile()) {
        DName->setText(SmallDialogText(SD_NotSaved));
        DProgVersion->setText(Settings().DrawingProgVersion);
        return;
    }
    DName->setText(info.fileName());
    DProgVersion->setText(QStringLiteral("TARVIK Planora ") + Settings().DrawingProgVersion);
    const QDateTime stamp = info.lastModified();
    const QDateTime written = info.fileTime(QFileDevice::FileModificationTime);
    const QDateTime created = info.birthTime();   // invalid where the file system keeps none
    // A copied file can be younger than its content: created at 12:00 but last written at 9:00.
    // Such a creation time says nothing about the drawing, so the date is then shown as unknown.
    if (created.isValid() && std::abs(stamp.secsTo(written)) < SameMomentSecs && written >= created) {
        DChangeDat->setText(DateText(written));
        DCreateDat->setText(DateText(created));
    } else {
        DChangeDat->setText(DateText(stamp));
        DCreateDat->setText(SmallDialogText(SD_Unknown));
    }
    DSize->setText(QStringLiteral("%1 Bytes").arg(info.size()));
}

// Needs a drawing, which FormShow() has checked. Dates and program are the header's own texts,
// shown unconverted.
void TFileProps::ShowHeaderAttributes()
{
    const QFileInfo info(m_fileName);
    // Taken from the path alone, so the name appears even when the file is gone.
    DName->setText(info.fileName());
    DCreateDat->setText(m_drawing->CreationDate);
    DChangeDat->setText(m_drawing->LastEditDate);
    DProgVersion->setText(m_drawing->LastEditProg + QLatin1Char(' ') + m_drawing->LastEditVers);
    DSize->setText(info.isFile() ? QString::number(info.size()) : SmallDialogText(SD_Unknown));
}

void TFileProps::FormShow()
{
    if (!m_drawing)
        return;
    // A drawing carries header dates from its creation on; before it has a file they describe none.
    // A file deleted since it was read or written keeps the header's dates, its size unknown.
    if (m_drawing->LastEditDate.isEmpty() || m_fileName.isEmpty())
        ShowFileSystemAttributes();
    else
        ShowHeaderAttributes();
    Memo1->setPlainText(m_drawing->CRText.join(QLatin1Char('\n')));
    Memo1->setReadOnly(false);
    ShowEditCaps->setText(SmallDialogText(SD_Editable));
    // Must follow setPlainText(), which has just set the flag; otherwise OK would mark an
    // untouched drawing as changed.
    CR_changed = false;
    // Keeps the focus out of the memo, so a stray key does not alter the notice.
    BtnOkay->setFocus();
}

void TFileProps::BtnOkayClick()
{
    if (CR_changed && m_drawing) {
        const QString text = Memo1->toPlainText();
        // Splitting an empty text would give a list with one empty line, so an emptied notice
        // becomes an empty list. "a\nb" becomes the two lines "a" and "b".
        m_drawing->CRText = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        m_drawing->CRNr = EditorOwnerNumber;
        m_drawing->IsDirty = true;
    }
    accept();
}

} // namespace planora
