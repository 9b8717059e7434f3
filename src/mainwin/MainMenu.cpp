/*
 * Builds the editor's menu bar from two constant tables, one of menus and one of items, and
 * answers lookups from command number to table row, kind of action or QAction. BuildMainMenu
 * creates the menus first, then walks the item rows, so table order decides the order on screen. A
 * row's index links everything: it is the position in Actions and the value passed to the callback
 * when the item is chosen. Lookups by command number work only for positive numbers, so rows with
 * Id 0 are reached through their index alone.
 */
#include "mainwin/MainMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <array>

namespace planora {

namespace {

using K = TMenuKey;
using A = TMenuAction;

// The second value is the parent's index in this same array, -1 for a menu on the bar:
// Kegelschnitte has 8, the position of Kurven. Inserting or moving a row therefore means adjusting
// the parent numbers that point behind it. The static_assert below catches a parent that does not
// come earlier, but not an earlier one that is the wrong menu. The last value is the enabled state
// at the start; Matrix and AbbildenMit begin disabled.
constexpr std::array<TMenuDef, 15> menuDefs = {{
    {K::Datei, -1, u"&Datei", 1281, true},
    {K::Bearbeiten, -1, u"&Bearbeiten", 1282, true},
    {K::Ansicht, -1, u"&Ansicht", 0, true},
    {K::Gruppen, 2, u"Objekte gruppieren...", 262, true},
    {K::Konstruieren, -1, u"&Konstruieren", 1284, true},
    {K::Abbilden, -1, u"Abb&ilden", 1285, true},
    {K::Matrix, 5, u"Abbildungs-Matri&x anschauen / editieren...", 96, false},
    {K::AbbildenMit, 5, u"Objekt abbilden &mit...", 58, false},
    {K::Kurven, -1, u"K&urven", 0, true},
    {K::Kegelschnitte, 8, u"&Kegelschnitte...", 1290, true},
    {K::Messen, -1, u"&Messen", 1286, true},
    {K::Makro, -1, u"Makr&o", 1287, true},
    {K::Verschiedenes, -1, u"&Verschiedenes", 1288, true},
    {K::Autoren, 12, u"Autoren-Werkzeuge", 0, true},
    {K::Hilfe, -1, u"&Hilfe", 1289, true},
}};

constexpr bool Sep = true;

// Rows of one menu appear in the order given here, even when rows of another menu stand between
// them. The first row of a submenu also fixes where that submenu hangs in its parent: the Gruppen
// row puts its menu between "Alle verborgenen Objekte anzeigen" and "Basisobjekte blinken". Moving
// a row changes its index, so code should not store indices as fixed numbers.
constexpr TMenuItemDef menuItems[] = {
    {K::Datei, u"&Neu", 101, u"", A::FileNew},
    {K::Datei, u"Ö&ffnen...", 102, u"Ctrl+O", A::FileOpen},
    {K::Datei, u"&Speichern", 103, u"Ctrl+S", A::FileSave},
    {K::Datei, u"Speichern &unter...", 104, u"", A::FileSaveAs},
    {K::Datei, u"Als Planora&X-HTML-Seite speichern...", 39, u"", A::HtmlPage, Sep},
    {K::Datei, u"Als Planora&J-HTML-Seite speichern...", 38, u"", A::HtmlPage},
    {K::Datei, u"Drucker-&Optionen...", 105, u"", A::SmallDialog, Sep},
    {K::Datei, u"Druckbild-&Vorschau", 205, u"", A::SmallDialog},
    {K::Datei, u"&Drucken", 106, u"Ctrl+P", A::Print},
    {K::Datei, u"&Ende", 107, u"", A::Exit, Sep},

    {K::Bearbeiten, u"Einen Konstruktionsschritt &zurück", 203, u"Ctrl+Z", A::Undo},
    {K::Bearbeiten, u"Letzte Löschung &widerrufen", 204, u"Ctrl+Shift+Z", A::Redo},
    {K::Bearbeiten, u"&Kopieren", 201, u"Ctrl+Ins", A::Copy, Sep},
    {K::Bearbeiten, u"Objekt be&nennen", 113, u"", A::Mode, Sep},
    {K::Bearbeiten, u"Objekt&darstellung bearbeiten", 119, u"", A::EditStyle},
    {K::Bearbeiten, u"Objekt &löschen", 114, u"", A::Mode},
    {K::Bearbeiten, u"Punkt an Linie &binden", 152, u"", A::Mode, Sep},
    {K::Bearbeiten, u"Bindung eines Punktes &auflösen", 153, u"", A::Mode},
    {K::Bearbeiten, u"Punkt &fixieren", 242, u"", A::Mode},
    {K::Bearbeiten, u"Punkt auf &Gitterpunkt schieben", 244, u"", A::Mode},
    {K::Bearbeiten, u"Punktfi&xierung aufheben", 243, u"", A::Mode},
    {K::Bearbeiten, u"Punkt in freien Ba&sispunkt verwandeln", 237, u"", A::Mode},
    {K::Bearbeiten, u"Zwei Punkte zusa&mmenführen", 238, u"", A::Mode},
    {K::Bearbeiten, u"Neue &Textbox erstellen", 90, u"", A::TextBox, Sep},
    {K::Bearbeiten, u"Textbox &editieren", 88, u"", A::Mode},
    {K::Bearbeiten, u"Textbox an &Objekt binden", 245, u"", A::Mode},
    {K::Bearbeiten, u"Bind&ung einer Textbox lösen", 246, u"", A::Mode},
    {K::Bearbeiten, u"&Hintergrund-Bild laden...", 91, u"", A::Window, Sep},
    {K::Bearbeiten, u"Fläche in den &Vordergrund holen", 81, u"", A::Mode},

    {K::Ansicht, u"Objekt &verbergen / anzeigen", 112, u"", A::HideShow},
    {K::Ansicht, u"Alle verborgenen Objekte anzeigen", 118, u"", A::ShowAllHidden},
    {K::Gruppen, u"Neue Gruppe einrichten", 94, u"", A::Window, Sep},
    {K::Ansicht, u"Basisobjekte &blinken", 3, u"Ctrl+B", A::BlinkBaseObjects, Sep},
    {K::Ansicht, u"Koor&dinatensystem...", 241, u"", A::SmallDialog},
    {K::Ansicht, u"Geodreieck anzeigen / verbergen", 1353, u"", A::Setsquare},
    {K::Ansicht, u"Konstruktions&text zeigen...", 92, u"", A::ToolWindow},
    {K::Ansicht, u"Zeichnung ver&größern", 115, u"Ctrl+G", A::ZoomIn, Sep},
    {K::Ansicht, u"Zeichnung auf &Originalgröße zurücksetzen", 111, u"", A::ZoomReset},
    {K::Ansicht, u"Zeichnung ver&kleinern", 116, u"Ctrl+K", A::ZoomOut},
    {K::Ansicht, u"Zeichnung ver&schieben", 117, u"", A::MoveDrawing},
    {K::Ansicht, u"Ansicht &aktualisieren", 0, u"Ctrl+U", A::Refresh, Sep},

    {K::Konstruieren, u"&Punkt", 121, u"", A::Mode},
    {K::Konstruieren, u"Punkt auf einer &Linie", 109, u"", A::Mode},
    {K::Konstruieren, u"Punkt mit Koordinaten (&x|y)", 42, u"", A::Mode},
    {K::Konstruieren, u"Schni&ttpunkt(e) zweier Linien", 132, u"", A::Mode},
    {K::Konstruieren, u"Mittelp&unkt", 133, u"", A::Mode},
    {K::Konstruieren, u"Gitterpunkt", 98, u"", A::Mode},
    {K::Konstruieren, u"&Strecke zwischen 2 Punkten", 122, u"", A::Mode, Sep},
    {K::Konstruieren, u"Strecke &fester Länge", 128, u"", A::Mode},
    {K::Konstruieren, u"&Vektor", 45, u"", A::Mode},
    {K::Konstruieren, u"&Halbgerade", 43, u"", A::Mode},
    {K::Konstruieren, u"&Gerade durch 2 Punkte", 123, u"", A::Mode},
    {K::Konstruieren, u"&Mittelsenkrechte", 135, u"", A::Mode},
    {K::Konstruieren, u"&Winkelhalbierende", 136, u"", A::Mode},
    {K::Konstruieren, u"P&arallele", 137, u"", A::Mode},
    {K::Konstruieren, u"&Orthogonale", 138, u"", A::Mode},
    {K::Konstruieren, u"Gerade in bestimmtem Winkel", 139, u"", A::Mode},
    {K::Konstruieren, u"Gerade aufziehen", 126, u"", A::Mode},
    {K::Konstruieren, u"&Kreis um Mittelpunkt durch Kreispunkt", 124, u"", A::Mode, Sep},
    {K::Konstruieren, u"Kreis mit bestimmtem Radius", 129, u"", A::Mode},
    {K::Konstruieren, u"Kreis&bogen", 44, u"", A::Mode},
    {K::Konstruieren, u"Kreislinie aufziehen", 127, u"", A::Mode},
    {K::Konstruieren, u"&Dreieck", 125, u"", A::Mode, Sep},
    {K::Konstruieren, u"&N-Eck", 131, u"", A::Mode},
    {K::Konstruieren, u"&Reguläres N-Eck", 33, u"", A::Construction},
    {K::Konstruieren, u"Strecke &einschieben", 41, u"", A::Mode},

    {K::Abbilden, u"Objekt an einer &Achse spiegeln", 47, u"", A::Mode},
    {K::Abbilden, u"Objekt an einem &Punkt spiegeln", 49, u"", A::Mode},
    {K::Abbilden, u"Objekt &verschieben", 51, u"", A::Mode},
    {K::Abbilden, u"Objekt &drehen", 53, u"", A::Mode},
    {K::Abbilden, u"Objekt &zentrisch strecken", 55, u"", A::Mode},
    {K::Abbilden, u"Objekt an einem &Kreis spiegeln", 56, u"", A::Mode},
    {K::Abbilden, u"A&ffine Abbildung festlegen...", 57, u"", A::Construction, Sep},

    {K::Kurven, u"&Ortslinie eines Punktes aufzeichnen", 158, u"", A::Construction},
    {K::Kurven, u"&Einhüllende einer Geraden aufzeichnen", 235, u"", A::Construction},
    {K::Kurven, u"Funktions-&Schaubild", 230, u"", A::Mode, Sep},
    {K::Kurven, u"&Tangente an eine Kurve", 231, u"", A::Mode},
    {K::Kurven, u"&Fläche unter einer Kurve", 233, u"", A::AreaUnderCurve},
    {K::Kurven, u"&Riemann-Summen", 234, u"", A::RiemannSums},
    {K::Kegelschnitte, u"&Ellipse aus 2 Brennpunkten und 1 Kurvenpunkt", 222, u"", A::Mode},
    {K::Kegelschnitte, u"E&llipse aus Mittelpunkt, Hauptscheitel und Nebenkreis", 223, u"", A::Mode},
    {K::Kegelschnitte, u"Ell&ipse aus Mittelpunkt und 2 konjugierten Punkten", 224, u"", A::Mode},
    {K::Kegelschnitte, u"&Parabel aus Brennpunkt und Leitgerade", 225, u"", A::Mode},
    {K::Kegelschnitte, u"Pa&rabel aus zwei Kurvenpunkten und deren Tangentenrichtungen", 226, u"", A::Mode},
    {K::Kegelschnitte, u"&Hyperbel aus 2 Brennpunkten und 1 Kurvenpunkt", 228, u"", A::Mode},
    {K::Kegelschnitte, u"H&yperbel aus 2 Asymptoten und 1 Kurvenpunkt", 227, u"", A::Mode},
    {K::Kegelschnitte, u"Allgemeiner &Kegelschnitt durch 5 Punkte", 221, u"", A::Mode},
    {K::Kegelschnitte, u"Pol&are zu gegebenem Pol", 34, u"", A::Mode, Sep},
    {K::Kegelschnitte, u"P&ol zu gegebener Polaren", 35, u"", A::Mode},

    {K::Messen, u"&Abstände messen", 156, u"", A::Mode},
    {K::Messen, u"&Winkelweite messen", 155, u"", A::Mode},
    {K::Messen, u"&Flächeninhalt messen", 159, u"", A::Mode},
    {K::Messen, u"&Zahlobjekt erstellen", 78, u"", A::Construction, Sep},
    {K::Messen, u"&Termobjekt erstellen...", 79, u"", A::Mode},
    {K::Messen, u"Winkel &markieren", 154, u"", A::Mode, Sep},

    {K::Makro, u"&Neues Makro erstellen", 141, u"", A::MacroNew},
    {K::Makro, u"Makro-Beschreibung &editieren", 146, u"", A::MacroEdit},
    {K::Makro, u"Vorhandenes Makro &löschen", 142, u"", A::MacroDelete},
    {K::Makro, u"Makro &importieren...", 143, u"", A::MacroImport},
    {K::Makro, u"Makro e&xportieren...", 144, u"", A::MacroExport},

    {K::Verschiedenes, u"&Rückblende", 151, u"", A::Window},
    {K::Verschiedenes, u"&Animations-Parameter...", 212, u"", A::ToolWindow},
    {K::Verschiedenes, u"&Korrektheit prüfen", 30, u"", A::Window},
    {K::Autoren, u"&Copyright-Vermerk editieren", 108, u"", A::SmallDialog},
    {K::Autoren, u"&Dynamisches Hilfefenster erstellen", 95, u"", A::TextBox},
    {K::Autoren, u"&Korrektheits-Prüfung konfigurieren", 1351, u"", A::ToolWindow},
    {K::Autoren, u"&Viewer-Befehle auswählen", 1352, u"", A::Window},
    {K::Verschiedenes, u"&Einstellungen...", 20, u"", A::Settings, Sep},

    {K::Hilfe, u"&Inhaltsverzeichnis", 1220, u"", A::HelpContents},
    {K::Hilfe, u"Hilfe zum aktuellen &Befehl", 0, u"F1", A::HelpCurrent},
    {K::Hilfe, u"&Grundlagen", 164, u"", A::HelpTopic, Sep},
    {K::Hilfe, u"Das Tarvik Planora - &Fenster", 165, u"", A::HelpTopic},
    {K::Hilfe, u"&Tastatur und Maus", 166, u"", A::HelpTopic},
    {K::Hilfe, u"Über Tarvik &Planora...", 169, u"", A::SmallDialog, Sep},
};

// Returns the first match, or -1 for a key without a menu. It is constexpr because MenusAreSound
// calls it at compile time.
constexpr int IndexOfMenu(TMenuKey key)
{
    for (std::size_t i = 0; i < menuDefs.size(); ++i)
        if (menuDefs[i].Key == key)
            return int(i);
    return -1;
}

// Menus stand in key order and every parent comes before its children.
constexpr bool MenusAreSound()
{
    // Since IndexOfMenu finds the first match, the first test fails when a key occurs twice. The
    // second requires a parent to stand earlier: Autoren at 13 with parent 12 passes, while a
    // parent of 13 or more would stop the build.
    for (std::size_t i = 0; i < menuDefs.size(); ++i)
        if (IndexOfMenu(menuDefs[i].Key) != int(i) || menuDefs[i].Parent >= int(i))
            return false;
    return true;
}
// BuildMainMenu relies on this: it looks up a parent in a list that so far holds only the menus
// created before the current one.
static_assert(MenusAreSound(), "menu definitions are out of order");

} // namespace

// The spans view static tables, so they stay valid for the whole run of the program.
std::span<const TMenuDef> MainMenuDefs() { return menuDefs; }
std::span<const TMenuItemDef> MainMenuItems() { return menuItems; }

const TMenuItemDef* MenuItemOfCommand(int cmd)
{
    // Several rows may carry Id 0, which means no command number; without this test a search for 0
    // would return the first of them.
    if (cmd <= 0)
        return nullptr;
    for (const TMenuItemDef& item : menuItems)
        if (item.Id == cmd)
            return &item;
    return nullptr;
}

// Commands 213 to 216 have no row in the item table, so their action is decided by range before
// the lookup. A number found in neither place, including 0 and negative ones, counts as Mode; a
// new command of another kind therefore needs a row or a case here.
TMenuAction ActionOfCommand(int cmd)
{
    constexpr int firstAnimationButton = 213, lastAnimationButton = 216;
    if (cmd >= firstAnimationButton && cmd <= lastAnimationButton)
        return TMenuAction::Window;
    const TMenuItemDef* item = MenuItemOfCommand(cmd);
    return item ? item->Action : TMenuAction::Mode;
}

// Gives null also while Menus is still empty, as in a TBuiltMenu that BuildMainMenu has not
// filled.
QMenu* TBuiltMenu::Menu(TMenuKey key) const
{
    const int i = IndexOfMenu(key);
    return i >= 0 && i < int(Menus.size()) ? Menus[std::size_t(i)] : nullptr;
}

// Actions runs parallel to menuItems, so the index of the matching row is also that of its action.
// Looping over Actions keeps an unfilled TBuiltMenu from being read past its end.
QAction* TBuiltMenu::ActionOf(int cmd) const
{
    for (std::size_t i = 0; i < Actions.size(); ++i)
        if (menuItems[i].Id == cmd && cmd > 0)
            return Actions[i];
    return nullptr;
}

// The returned struct holds plain pointers; the Qt objects belong to the bar and its menus and go
// with them. The callback is copied into each connection, so the caller's function object may end
// after the call, but whatever it refers to must outlive the menu.
TBuiltMenu BuildMainMenu(QMenuBar& bar, const std::function<void(int index)>& triggered)
{
    TBuiltMenu built;
    for (const TMenuDef& def : menuDefs) {
        // A submenu gets its parent menu as owner here but is not visible in it yet; place() adds
        // it later, at the right position.
        QMenu* menu = def.Parent < 0 ? bar.addMenu(QString::fromUtf16(def.Caption))
                                     : new QMenu(QString::fromUtf16(def.Caption), built.Menus[std::size_t(def.Parent)]);
        // On a menu's own action the data is the help context, whereas on an item's action it is
        // the command number.
        menu->menuAction()->setData(def.HelpContext);
        menu->setEnabled(def.Available);
        built.Menus.push_back(menu);
    }
    // A submenu stands in its parent where its first item comes in the table; submenus without
    // items of their own (filled from the drawing) follow their parent's items.
    std::vector<bool> placed(menuDefs.size(), false);
    // Menus on the bar are skipped, as addMenu has already put them there. The flag lets only the
    // first row of a submenu fix its position; later rows would otherwise add it to the parent
    // again.
    auto place = [&](std::size_t menuIndex) {
        const int parent = menuDefs[menuIndex].Parent;
        if (parent >= 0 && !placed[menuIndex]) {
            built.Menus[std::size_t(parent)]->addMenu(built.Menus[menuIndex]);
            placed[menuIndex] = true;
        }
    };
    built.Actions.resize(std::size(menuItems), nullptr);
    for (std::size_t i = 0; i < std::size(menuItems); ++i) {
        const TMenuItemDef& item = menuItems[i];
        // The key of an item row must exist in menuDefs, because the -1 of a failed search is no
        // usable index.
        const auto menuIndex = std::size_t(IndexOfMenu(item.Menu));
        place(menuIndex);
        QMenu* menu = built.Menus[menuIndex];
        if (item.SeparatorBefore) {
            QAction* sep = menu->addSeparator();
            // Keeps the separator directly above the exit item. This works only while that row has
            // its Sep flag.
            if (item.Action == TMenuAction::Exit)
                built.RecentSeparator = sep;
        }
        QAction* action = menu->addAction(QString::fromUtf16(item.Caption));
        action->setData(item.Id);
        if (item.Shortcut[0] != 0)
            action->setShortcut(QKeySequence(QString::fromUtf16(item.Shortcut)));
        const int index = int(i);
        // The index is captured by value because the loop variable moves on. With the action as
        // context object, the connection ends when the action is destroyed.
        QObject::connect(action, &QAction::triggered, action, [triggered, index] { triggered(index); });
        built.Actions[i] = action;
    }
    // Matrix and AbbildenMit have no item rows, so this pass appends them to Abbilden, below its
    // last item. For submenus already placed it does nothing.
    for (std::size_t i = 0; i < menuDefs.size(); ++i)
        place(i);
    return built;
}

} // namespace planora
