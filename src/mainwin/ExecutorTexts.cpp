// German texts of the command executor and its point commands (resource ids 23100-23109).
#include "mainwin/CommandExecutor.h"
#include "mainwin/ConstructionCommands.h"
#include "mainwin/MainWinTexts.h"
#include "mainwin/shared/ConstructionRoutines.h"
#include "mainwin/shared/InsertResultTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// Callers fill the placeholders in order. EX_ReleaseTangentPoint needs the same point name twice;
// EX_MergeCircular takes first the point that should take over the objects, then the point they
// depend on now.
constexpr ResourceText executorTexts[] = {
    {EX_NotAvailable, u"Dieser Befehl ist leider noch nicht verfügbar."},
    {EX_ManyLinesCross,
     u"An dieser Stelle kreuzen sich %d Linien.\r\n\nWenn Sie einen Schnittpunkt erzeugen wollen, verwenden "
     u"Sie bitte den\r\nBefehl \"Schnittpunkt erzeugen\" und geben Sie die beiden Linien an,\r\ndie geschnitten "
     u"werden sollen.\r\n\nWenn Sie einen freien Basispunkt erzeugen wollen, dann wiederholen\r\nSie bitte den "
     u"aktuellen Befehl. Klicken Sie dabei jedoch an eine noch\r\nfreie Stelle der Zeichnung! Danach können Sie "
     u"den neu erzeugten\r\nBasispunkt an jede gewünschte andere Stelle ziehen."},
    {EX_ReleaseTangentPoint,
     u"Der Punkt %s ist Berührpunkt einer Tangente an eine Kurve.\r\nWenn Sie die Bindung von %s an diese "
     u"Kurve aufheben, dann muss\r\ndie Tangente gelöscht werden (und alle eventuell von ihr\r\nabhängigen "
     u"Objekte ebenfalls).\r\n\nWollen Sie das wirklich?"},
    {EX_MergeCircular,
     u"Der Punkt %s kann nicht die vom Punkt %s abhängenden\r\nObjekte übernehmen, weil er selbst zu diesen "
     u"Objekten gehört.\r\nEine zirkuläre Verwandtschaftsbeziehung wäre die Folge!\r\nWeitere Details dazu "
     u"finden Sie in der Hilfe-Datei.\r\n\nDie Ausführung des Befehls wird abgebrochen."},
    {EX_UnfixLoop,
     u"Dieser Punkt kann nicht in einen freien Basispunkt\r\nverwandelt werden, weil dabei eine "
     u"zirkuläre\r\nVerwandtschaftsbeziehung entstehen würde."},
};

// The insertion reports live with the viewer's executor, under these ids.
static_assert(int(EX_ObjectExists) == int(IR_ObjectExists) && int(EX_HiddenObjectShown) == int(IR_HiddenObjectShown) &&
              int(EX_WrongObjectType) == int(IR_WrongObjectType));
// So do the binding texts.
static_assert(int(EX_BindTooClose) == int(CR_BindTooClose) && int(EX_BindFixedSegment) == int(CR_BindFixedSegment));

} // namespace

// One call makes the executor's own texts and those of the modules it works with available. The
// window's constructor calls it before any command can run.
void RegisterCommandExecutorTexts()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the other registrations, so a call that came back here from one of them would
    // return at once.
    registered = true;
    ResourceStrings::RegisterDefaults(executorTexts);
    RegisterInsertResultTexts();
    RegisterCommandRoutineTexts();
    // The file results share the window's save texts.
    RegisterMainWinTexts();
    RegisterLineCircleCommandTexts();
    RegisterObjCommandTexts();
    RegisterEditCommandTexts();
    RegisterTermObjectTexts();
}

// Looks the text up without registering anything, so RegisterCommandExecutorTexts must have run
// before. Ids missing from the table above, such as EX_WrongObjectType, are found because they
// equal the ids of the shared texts, which the asserts guarantee at compile time.
QString ExecutorText(TExecutorText id)
{
    return ResStr(int(id));
}

} // namespace planora
