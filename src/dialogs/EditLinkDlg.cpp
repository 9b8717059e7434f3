/*
 * Builds a small form with two line edits and guards the way out of it. OK runs the overridden
 * accept(), which asks FormCloseQuery() and passes on to QDialog only when that agrees; Cancel
 * goes straight to reject() and skips the check. The entered texts stay in Edit1 and Edit2, where
 * the caller reads them.
 */
#include "dialogs/EditLinkDlg.h"

#include "dialogs/FormatControls.h"

#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"
#include "support/FileHelpers.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace planora {

namespace {

// The numbers count up from the first, so TxtShownText is 24261 and TxtIncomplete 24266; a new
// entry belongs at the end.
enum : int {
    TxtCaption = 24260,
    TxtShownText,
    TxtTarget,
    TxtOK,
    TxtCancel,
    TxtTargetMissing,
    TxtIncomplete,
};

constexpr ResourceText linkTexts[] = {
    {TxtCaption, u"Link editieren"},
    {TxtShownText, u"Angezeigter Text :  "},
    {TxtTarget, u"Ziel-Adresse : "},
    {TxtOK, u"OK"},
    {TxtCancel, u"Abbrechen"},
    {TxtTargetMissing, u"Der angegebene Pfad zur Zieldatei\r\n   \"%s\"\r\nist (noch) nicht gültig.\r\n\nWollen Sie "
                       u"ihn trotzdem beibehalten?"},
    {TxtIncomplete, u"Sie müssen sowohl einen anzuzeigenden Text als auch einen\r\ngültigen (relativen) Pfad zur "
                    u"Zieldatei eingeben.\r\n\nBitte vervollständigen Sie Ihre Eingabe!"},
};

void RegisterTexts()
{
    // The flag limits the registration to the first dialog of the program run.
    static bool registered = false;
    if (!registered)
        ResourceStrings::RegisterDefaults(linkTexts);
    registered = true;
}

} // namespace

TEditLinkDlg::TEditLinkDlg(QWidget* Owner, TFormatEdit* iFEdit, const QString& iGeoFilePath)
    : QDialog(Owner), GeoFilePath(iGeoFilePath), FEdit(iFEdit)
{
    RegisterTexts();
    setWindowTitle(ResStr(TxtCaption));
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    auto* fields = new QFormLayout;
    fields->addRow(ResStr(TxtShownText), Edit1);
    fields->addRow(ResStr(TxtTarget), Edit2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(OkCancelRow(*this, ResStr(TxtOK), ResStr(TxtCancel), [this] { accept(); }));
    resize(420, sizeHint().height());
}

bool TEditLinkDlg::FormCloseQuery()
{
    const QString text = Edit1->text();
    const QString target = Edit2->text();
    if (text.isEmpty() || target.isEmpty()) {
        Ui().ShowWarning(ResStr(TxtIncomplete));
        return false;
    }
    // The folder part only: for "/a/b/x.geo" this is "/a/b", from which a relative target is
    // resolved.
    const QString folder = QFileInfo(GeoFilePath).absolutePath();
    if (QFileInfo::exists(ExpandRelativePath(folder, target)))
        return true;
    // Any answer but Yes returns false and leaves the dialog open with its texts.
    return Ui().MessageDlg(Format(ResStr(TxtTargetMissing), {target}), MsgDlgType::Information, MbYesNo) ==
           ModalResult::Yes;
}

void TEditLinkDlg::accept()
{
    if (FormCloseQuery())
        QDialog::accept();
}

} // namespace planora
