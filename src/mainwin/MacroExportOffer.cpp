/*
 * Offers macros still marked as unsaved for export, one after another, and clears the mark of each
 * one that was written. OfferMacroExports asks the question, ExportMacroWithDialog obtains a file
 * name and calls the writer passed in, and MacroFileName settles the extension before a file is
 * written.
 */
#include "mainwin/MacroExportOffer.h"

#include "mainwin/MainWinTexts.h"
#include "platform/NumberText.h"
#include "platform/UiService.h"

#include <QFileInfo>

namespace planora {

namespace {
constexpr int MacroExportHelp = 144;
}

QString MacroFileName(const QString& chosen)
{
    const QFileInfo info(chosen);
    const QString suffix = info.suffix();
    if (suffix.compare(QStringLiteral("mak"), Qt::CaseInsensitive) == 0)
        return chosen;
    if (suffix.isEmpty() || info.fileName().startsWith(QLatin1Char('.')))
        return chosen + QStringLiteral(".mak");
    // Only the suffix is cut, so the dot stays: "plan.txt" keeps 5 of its 8 characters and becomes
    // "plan.mak".
    return chosen.left(chosen.size() - suffix.size()) + QStringLiteral("mak");
}

bool ExportMacroWithDialog(int index, const MacroFileWriter& write)
{
    FileDialogRequest dialog;
    dialog.title = MainWinText(MW_MacroSaveTitle);
    dialog.filter = MainWinText(MW_MacroFilter);
    dialog.options = FileDialogOption::OverwritePrompt;
    dialog.helpContext = MacroExportHelp;
    if (!Ui().SaveFileDialog(dialog))
        return false;
    const QString file = MacroFileName(dialog.fileName);
    // Asked for the final name, which can differ from the one the dialog checked for overwriting.
    if (!MayReplaceFile(file))
        return false;
    if (write && write(file, index))
        return true;
    Ui().ShowError(Format(MainWinText(MW_MacroWriteFailed), {file}));
    return false;
}

void OfferMacroExports(std::vector<TMacroExportEntry>& macros, const MacroFileWriter& write)
{
    for (int i = 0; i < int(macros.size()); ++i) {
        TMacroExportEntry& macro = macros[std::size_t(i)];
        if (!macro.NotYetSaved)
            continue;
        const QString question = Format(MainWinText(MW_MacroExportQuestion), {macro.Name});
        if (Ui().MessageDlg(question, MsgDlgType::Warning, MbYesNo) != ModalResult::Yes)
            continue;
        if (ExportMacroWithDialog(i, write))
            macro.NotYetSaved = false;
    }
}

} // namespace planora
