// The main window's macro commands: the macro menu and button, recording in three states,
// starting a run, editing, deleting, importing and exporting macros.
#include "mainwin/Hauptfenster.h"

#include "constructions/Makro.h"
#include "files/MakroFile.h"
#include "mainwin/MainWinTexts.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/CommandTable.h"
#include "model/GeoObjListe.h"
#include "platform/DebugLog.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/PopupMenu.h"
#include "platform/ResourceStrings.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace planora {

namespace {

// The ids run on from 24380, so MM_NotFound is 24391. An entry put in the middle shifts every id
// after it.
enum : int {
    MM_NoMacro = 24380,
    MM_NoMacroForItem,
    MM_NewName,
    MM_NoHelp,
    MM_EnterStarts,
    MM_EnterTargets,
    MM_Created,
    MM_Cancelled,
    MM_ButtonHint,
    MM_LoadTitle,
    MM_UnknownFormat,
    MM_NotFound,
};

// Rows are found by id, not by position. A %s is filled by Format at the point of use, so a text
// that loses or gains one must change together with its caller.
constexpr ResourceText kTexts[] = {
    {MM_NoMacro, u"Es ist überhaupt kein Makro aktiv !"},
    {MM_NoMacroForItem, u"Zu diesem Menüpunkt ist kein Makro registriert.\r\nBitte löschen Sie alle Makros, beenden "
                        u"Sie TARVIK Planora und\r\nstarten Sie das Programm dann neu."},
    {MM_NewName, u"Makro Nr. "},
    {MM_NoHelp, u"-- Keine Hilfe verfügbar! --"},
    {MM_EnterStarts, u"Alle Startobjekte eingeben..."},
    {MM_EnterTargets, u"Alle Zielobjekte eingeben..."},
    {MM_Created, u"Das Makro \"%s\" wurde erfolgreich erstellt;\r\ndem Makro-Menü wurde ein entsprechender Eintrag "
                 u"hinzugefügt."},
    {MM_Cancelled, u"Die Makro-Erstellung wurde abgebrochen."},
    {MM_ButtonHint, u"Makro : "},
    {MM_LoadTitle, u"Makro laden"},
    {MM_UnknownFormat, u"Die Makrodatei \"%s\"\r\nhat ein unbekanntes Format !"},
    {MM_NotFound, u"Die Makrodatei \"%s\"\r\nkonnte nicht gefunden werden !"},
};

constexpr int HelpNewMacro = 141;
constexpr int HelpImport = 143;
constexpr int HelpRun = 145;

// Registers the table on demand: the first id that is missing brings in all rows at once, and
// later calls find theirs already there.
QString Text(int id)
{
    if (!ResourceStrings::Has(id))
        ResourceStrings::RegisterDefaults(kTexts);
    return ResStr(id);
}

// The switch is tested only here; callers build their line even when the log is off.
void LogMenu(const QString& line)
{
    if (DebugLogOn())
        WriteLogLine(line);
}

} // namespace

// --------------------------------------------------------------------- menu and button

void THauptfenster::AppendMakroMenuItem(int index)
{
    QMenu* menu = m_menu.Menu(TMenuKey::Makro);
    if (menu == nullptr || !m_drawing)
        return;
    // Slot 0 of m_macroActions is the separator, so macro i has its item in slot i + 1. Renaming a
    // macro relies on this offset.
    if (m_macroActions.empty())
        m_macroActions.push_back(menu->addSeparator());
    QAction* item = menu->addAction(LiteralMenuCaption(MakroListOf(*m_drawing).Items(index)->Name));
    // The item at position 6 + i stands for macro i.
    const int position = static_cast<int>(m_macroActions.size()) - 1;
    // The position is taken from the number of items so far (the first macro gets 1 - 1 = 0), not
    // from index. Items must therefore be appended in list order without gaps. It is captured by
    // value, so deleting a macro from the middle needs the whole menu rebuilt.
    connect(item, &QAction::triggered, this, [this, position] { SB_RunMakroClick(position); });
    m_macroActions.push_back(item);
}

// Ties the button to macro index; -1 stands for no macro and hides and disables it. The tag is
// stored before the tool pages are checked, so it is right even without them, and before the hint
// is built, which reads it.
void THauptfenster::SetActionButton(int index)
{
    const bool present = index >= 0;
    m_actionTag = index;
    if (!m_toolPages)
        return;
    m_toolPages->SetButtonShown(TSpBtn::SB_Action, present);
    m_toolPages->SetButtonEnabled(TSpBtn::SB_Action, present);
    if (QToolButton* button = m_toolPages->Button(TSpBtn::SB_Action))
        button->setToolTip(present ? ActionButtonHint() : ToolButtonHint(TSpBtn::SB_Action));
}

// Empty when the tag points at no macro of the current list, so a tag left from a longer list is
// never used as an index.
QString THauptfenster::ActionButtonHint() const
{
    if (!m_drawing || m_actionTag < 0 || m_actionTag >= MakroListOf(*m_drawing).Count())
        return QString();
    return Text(MM_ButtonHint) + MakroListOf(*m_drawing).Items(m_actionTag)->Name;
}

// Rebuilds the macro items from the list and moves the button to the last macro. A caller that
// wants another macro on the button must set it afterwards.
void THauptfenster::RefreshMakroMenu()
{
    QMenu* menu = m_menu.Menu(TMenuKey::Makro);
    if (menu == nullptr || !m_drawing)
        return;
    // Counted while both lists still hold the old items: 10 entries in the menu with 3 macros and
    // their separator leave 10 - 4 = 6 fixed ones.
    const int fixed = static_cast<int>(menu->actions().size()) - static_cast<int>(m_macroActions.size());
    LogMenu(QStringLiteral("  Initial MakroMenu.Count = %1").arg(menu->actions().size()));
    for (QAction* a : m_macroActions) {
        menu->removeAction(a);
        a->deleteLater();
    }
    // The list must be empty before the loop: AppendMakroMenuItem adds the separator only then,
    // and counts its positions from it.
    m_macroActions.clear();
    LogMenu(QStringLiteral("    ... and after deleting: %1").arg(fixed));
    const TMakroList& macros = MakroListOf(*m_drawing);
    for (int i = 0; i < macros.Count(); ++i) {
        AppendMakroMenuItem(i);
        LogMenu(QStringLiteral("  After trying to add \"%1\" : MakroMenu.Count = %2")
                    .arg(macros.Items(i)->Name)
                    .arg(menu->actions().size()));
    }
    LogMenu(QStringLiteral("  Final MakroMenu.Count = %1").arg(menu->actions().size()));
    // With no macros left this passes -1, which hides the button.
    SetActionButton(macros.Count() - 1);
}

// Returns a valid list index or -1 for "do nothing". A single macro is taken without asking; an
// empty list gives a message, and a cancelled or out-of-range pick gives -1.
int THauptfenster::ChooseMakro()
{
    const TMakroList& macros = MakroListOf(*m_drawing);
    if (macros.Count() == 0) {
        Ui().ShowInfo(Text(MM_NoMacro));
        return -1;
    }
    if (macros.Count() == 1)
        return 0;
    PickListRequest request;
    request.kind = PickListKind::Macros;
    for (int i = 0; i < macros.Count(); ++i)
        request.items << macros.Items(i)->Name;
    const int picked = Ui().PickFromList(request);
    return picked >= 0 && picked < macros.Count() ? picked : -1;
}

void THauptfenster::ShowLastMakroSteps()
{
    const TMakro* M = m_drawing ? MakroListOf(*m_drawing).Last() : nullptr;
    if (M == nullptr)
        return;
    QStringList lines;
    M->GetCmdList(lines);
    m_drawing->DrawTempText(lines, 12, 20, 20);
}

// --------------------------------------------------------------------- run

void THauptfenster::SB_RunMakroClick(int index)
{
    // A menu item passes its own position; a negative index means the macro now on the button.
    if (index < 0)
        index = m_actionTag;
    TMakroList& macros = MakroListOf(*m_drawing);
    if (index < 0 || index >= macros.Count()) {
        Ui().ShowError(Text(MM_NoMacroForItem), HelpRun);
        return;
    }
    // Both are set before the mode changes, so anything SetNewModus triggers already sees the
    // chosen macro.
    MaCmdNum = 0;
    MakroNum = index;
    if (m_mode.SetNewModus(CMD_RUN_MACRO, TSpBtn::SB_Action, true, true)) {
        m_mode.MacroState = 1;
        macros.Items(index)->Reset(m_drawing.get());
        // The macro started last becomes the button's: running macro 0 from the menu while the
        // button held macro 2 makes the button repeat macro 0.
        SetActionButton(index);
    } else {
        m_mode.Reset2DragMode();
    }
}

// --------------------------------------------------------------------- recording

void THauptfenster::NeuesMakroerstellen1Click()
{
    if (m_mode.SetNewModus(CMD_NEW_MACRO, TSpBtn::None, true, true))
        SetNewMakroMode(1);
}

// Steps the recording on: 1 (start objects) to 2 (target objects) to 3, which falls to the default
// branch of SetNewMakroMode and finishes the macro.
void THauptfenster::OkayButtonClick() { SetNewMakroMode(m_mode.MacroState + 1); }

// Enters state NMM of the recording. States 1 and 2 only prepare input and return; any other value
// closes the recording and keeps or deletes the macro, and then goes back to drag mode.
void THauptfenster::SetNewMakroMode(int NMM)
{
    m_mode.MacroState = NMM;
    TMakroList& macros = MakroListOf(*m_drawing);
    switch (NMM) {
    case 1: {
        // Numbered by the count, so a name can come twice: after deleting the first of three
        // macros the next one is "Makro Nr. 3" again. Macros are addressed by index, not by name.
        const QString name = Text(MM_NewName) + QString::number(macros.Count() + 1);
        // The macro joins the end of the list while still being recorded, but gets no menu item
        // yet. Whoever gives it up has to delete only the last list entry.
        macros.Add(std::make_unique<TMakro>(m_drawing.get(), name, Text(MM_NoHelp)));
        MakroNum = macros.Count() - 1;
        m_mode.MacroUnfinished = true;
        ShowOkayButtonWith(Text(MM_EnterStarts));
        StartObjBlinking();
        return;
    }
    case 2:
        ShowOkayButtonWith(Text(MM_EnterTargets));
        return;
    default:
        break;
    }
    HideOkayButtonNow();
    ResetTimer();
    RestoreDefaultCursor();
    // The macro is decided on here: Reset2DragMode must not drop it again.
    m_mode.MacroUnfinished = false;
    TMakro* M = macros.Last();
    if (M == nullptr) {
        m_mode.Reset2DragMode();
        return;
    }
    if (!M->NewMakroIsOkay()) {
        // The message comes from the macro itself, so it must be shown before DeleteMakro; M is
        // not to be used after that.
        M->ShowErrorMsg(MaCmdNum);
        macros.DeleteMakro(macros.Count() - 1);
    } else {
        QString name = M->Name;
        QString help = M->HelpText;
        // The dialog edits copies. Without a dialog installed the default name and help are
        // accepted; cancelling here discards the whole macro, unlike cancelling a later edit.
        if (!RunMakHelpDialog || RunMakHelpDialog(name, help)) {
            M->Name = name;
            M->HelpText = help;
            AppendMakroMenuItem(macros.Count() - 1);
            SetActionButton(macros.Count() - 1);
            // A macro made is a change of the drawing: the file keeps its macro list.
            m_drawing->IsDirty = true;
            Ui().ShowInfo(Format(Text(MM_Created), {name}), HelpNewMacro);
        } else {
            macros.DeleteMakro(macros.Count() - 1);
            Ui().ShowInfo(Text(MM_Cancelled), HelpNewMacro);
        }
    }
    m_mode.Reset2DragMode();
}

// Relies on the unfinished macro being the last in the list. The menu needs no refresh, since its
// item is added only on success.
void THauptfenster::DropUnfinishedMacro()
{
    if (!m_drawing)
        return;
    TMakroList& macros = MakroListOf(*m_drawing);
    macros.DeleteMakro(macros.Count() - 1);
    HideOkayButtonNow();
}

// --------------------------------------------------------------------- edit, delete

void THauptfenster::Makrobeschreibungeditieren1Click()
{
    if (!m_mode.MayLeaveActCommand(146))
        return;
    const int index = ChooseMakro();
    if (index < 0)
        return;
    TMakro* M = MakroListOf(*m_drawing).Items(index);
    QString name = M->Name;
    QString help = M->HelpText;
    if (RunMakHelpDialog && !RunMakHelpDialog(name, help))
        return;
    M->Name = name;
    M->HelpText = help;
    // The offset of 1 skips the separator: macro 0 has its item in slot 1.
    if (index + 1 < static_cast<int>(m_macroActions.size()))
        m_macroActions[static_cast<size_t>(index + 1)]->setText(LiteralMenuCaption(name));
    // The button's hint contains the name, so it is built again after a rename.
    if (m_actionTag == index)
        SetActionButton(index);
    m_drawing->IsDirty = true;
}

void THauptfenster::VorhandenesMakrolschen1Click()
{
    if (!m_mode.MayLeaveActCommand(142))
        return;
    TMakroList& macros = MakroListOf(*m_drawing);
    const int index = ChooseMakro();
    // Saved now because RefreshMakroMenu puts the last macro on the button and overwrites
    // m_actionTag.
    int tag = m_actionTag;
    if (index >= 0) {
        macros.DeleteMakro(index);
        m_drawing->IsDirty = true;
        RefreshMakroMenu();
        // The button keeps its macro; when that one went, it runs the last.
        tag = tag == index ? -1 : tag > index ? tag - 1 : tag;
    }
    // With four macros and the button on 2, deleting 0 gives 1, deleting 3 leaves 2, and deleting
    // 2 gives -1 and so the last one left, again index 2. If nothing was chosen, the button stays
    // as it was.
    SetActionButton(tag >= 0 && tag < macros.Count() ? tag : macros.Count() - 1);
}

// --------------------------------------------------------------------- import, export

void THauptfenster::Makroladen1Click()
{
    if (!m_mode.MayLeaveActCommand(143))
        return;
    FileDialogRequest dialog;
    dialog.title = Text(MM_LoadTitle);
    dialog.filter = MainWinText(MW_MacroFilter);
    dialog.options = FileDialogOption::FileMustExist | FileDialogOption::AllowMultiSelect;
    dialog.helpContext = HelpImport;
    if (!Ui().OpenFileDialog(dialog))
        return;
    TMakroList& macros = MakroListOf(*m_drawing);
    // Several chosen files come one a line.
    const QStringList files = dialog.fileName.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& file : files) {
        // The mark for undoing this file alone. With 2 macros and a first file adding one, it is 3
        // for the second file, and a failure there cuts the list back to 3.
        const int before = macros.Count();
        QString error;
        try {
            const int code = LoadMakroFile(file, *m_drawing);
            if (code == mfNotAMacro)
                error = Format(Text(MM_UnknownFormat), {file});
            else if (code == mfNotFound)
                error = Format(Text(MM_NotFound), {file});
        } catch (const PlanoraError& e) {
            error = e.message();
        }
        if (!error.isEmpty()) {
            Ui().ShowError(error, HelpImport);
            // Only what the failing file appended goes.
            while (macros.Count() > before)
                macros.DeleteMakro(macros.Count() - 1);
            RefreshMakroMenu();
            // The first error ends the import: macros from earlier files stay, and the remaining
            // files are not tried.
            return;
        }
        AppendMakroMenuItem(macros.Count() - 1);
        m_drawing->IsDirty = true;
        SetActionButton(macros.Count() - 1);
    }
}

void THauptfenster::Makrospeichern1Click()
{
    if (!m_mode.MayLeaveActCommand(144))
        return;
    const int index = ChooseMakro();
    if (index < 0)
        return;
    // The macro counts as saved only if the export reports success; otherwise the flag stays and
    // it is offered again on closing.
    if (ExportMacroWithDialog(index, WriteMacroFile))
        MakroListOf(*m_drawing).Items(index)->NotYetSaved = false;
}

} // namespace planora

namespace planora {

void THauptfenster::OfferMacroExportsOnClose()
{
    if (!m_drawing)
        return;
    TMakroList& macros = MakroListOf(*m_drawing);
    std::vector<TMacroExportEntry> entries;
    // Entry i belongs to macro i. The flags are copied back by index below, so the entries must
    // keep their order and number.
    for (int i = 0; i < macros.Count(); ++i)
        entries.push_back({macros.Items(i)->Name, macros.Items(i)->NotYetSaved});
    OfferMacroExports(entries, WriteMacroFile);
    for (int i = 0; i < macros.Count(); ++i)
        macros.Items(i)->NotYetSaved = entries[static_cast<size_t>(i)].NotYetSaved;
}

// True only for a file really written; without a drawing, or with any other result of the save, it
// is false.
bool THauptfenster::WriteMakroToFile(const QString& fileName, int index)
{
    return m_drawing && SaveMakroFile(fileName, *m_drawing, index) == TMakroSave::Written;
}

} // namespace planora
