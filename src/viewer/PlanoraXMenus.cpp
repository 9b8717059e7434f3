// The control's menus: the main menu with its mapping sub-menu, the filtered object context menu,
// the shape, line-style and pattern menus, the macro menu, and the links of text boxes.
#include "constructions/Makro.h"
#include "files/FileIO.h"
#include "mainwin/shared/CommonTexts.h"
#include "mainwin/shared/Icons.h"
#include "mainwin/shared/Messages.h"
#include "model/GComment.h"
#include "model/GTransformation.h"
#include "model/LinkPolicy.h"
#include "platform/NumberText.h"
#include "platform/PopupMenu.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "support/URLRoutines.h"
#include "viewer/PlanoraX.h"
#include "viewer/PlanoraXLoad.h"

#include <QFileInfo>
#include <QMenu>
#include <QUrl>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <array>

namespace planora {

namespace {

// Filter for the object context menu: ShowContextMenu drops an entry whose tag is not listed here.
// Listing a number adds no entry by itself, as the object under the mouse must also offer it.
constexpr std::array<int, 19> ViewerContextCmds{61, 62, 63, 64, 65, 66, 67, 69, 70, 72,
                                                73, 74, 76, 88, 97, 112, 113, 152, 153};
// The context commands that the executor carries out on the menu's object.
constexpr std::array<int, 16> PopupObjCmds{65, 66, 67, 69, 70, 72, 73, 74, 75, 76,
                                           88, 97, 112, 113, 152, 153};
constexpr double ZoomInFactor = 1.5;
// The two factors multiply to 0.99999, not 1, so zooming in and out again comes back almost, but
// not exactly, to the old scale.
constexpr double ZoomOutFactor = 0.66666;

// Linear search in one of the command tables. 0 never counts as a member, so a table declared
// longer than its list, whose remaining places C++ fills with zeros, does not let 0 through.
template <std::size_t N>
bool Contains(const std::array<int, N>& set, int v)
{
    return v != 0 && std::find(set.begin(), set.end(), v) != set.end();
}

// A line-style item of 80 x 20 pixels, drawn by the control (selected while the mouse is on it).
class TLineStyleItem : public QWidget {
public:
    TLineStyleItem(int index, QWidgetAction* action, QMenu* menu) : m_index(index), m_action(action), m_menu(menu)
    {
        setFixedSize(80, 20);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The highlight is not stored: it is asked from underMouse at each painting, so entering
        // and leaving only have to request a repaint.
        p.drawImage(0, 0, LineStyleItemPicture(m_index, underMouse()));
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    // A plain widget inside a QWidgetAction does not trigger the action when clicked, so the
    // release does it. The menu is closed first, so that it is gone when the handler runs.
    void mouseReleaseEvent(QMouseEvent*) override
    {
        m_menu->close();
        m_action->trigger();
    }

private:
    int m_index;
    QWidgetAction* m_action;
    QMenu* m_menu;
};

} // namespace

// Tests the tag of a menu entry against the viewer's filter; false for 0.
bool IsViewerContextCmd(int cmd) { return Contains(ViewerContextCmds, cmd); }

// Adds an entry that calls a parameterless member of the control. The lambda drops the checked
// flag that triggered sends, and with this as the context the connection ends with the control.
QAction* TPlanoraX::AddMenuItem(QMenu* menu, const QString& caption, void (TPlanoraX::*handler)())
{
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
}

// Builds the fixed menus and must run before any of them is filled or shown. The order of entries
// matters: BuildMapMenu inserts at a fixed position of the main menu, and AttribMenuClick uses the
// position of a style entry as its value.
void TPlanoraX::CreateMenus()
{
    FMainMenu = new QMenu(this);
    FMainMenu->setObjectName(QStringLiteral("MainMenu"));
    TPlanoraXMainMenu& m = FMenuItems;
    m.Zurcksetzen1 = AddMenuItem(FMainMenu, QStringLiteral("Zeichnung zurücksetzen"), &TPlanoraX::Zuruecksetzen1Click);
    m.Speichern1 = AddMenuItem(FMainMenu, QStringLiteral("Zeichnung speichern unter..."), &TPlanoraX::Speichern1Click);
    FMainMenu->addSeparator();
    m.Objektlschen1 = AddMenuItem(FMainMenu, QStringLiteral("Objekt löschen"), &TPlanoraX::Objektlschen1Click);
    m.LetzteLschungwiderrufen1 =
        AddMenuItem(FMainMenu, QStringLiteral("Letzte Löschung widerrufen"), &TPlanoraX::LetzteLschungwiderrufen1Click);
    m.AlleObjekteAnzeigen1 = AddMenuItem(FMainMenu, QStringLiteral("Alle verborgenen Objekte anzeigen"),
                                         &TPlanoraX::AlleObjekteAnzeigen1Click);
    FMainMenu->addSeparator();
    m.Zeichnungvergrern1 = AddMenuItem(FMainMenu, QStringLiteral("Zeichnung vergrößern"), &TPlanoraX::Zeichnungvergrern1Click);
    m.Zeichnungverkleinern1 =
        AddMenuItem(FMainMenu, QStringLiteral("Zeichnung verkleinern"), &TPlanoraX::Zeichnungverkleinern1Click);
    FMainMenu->addSeparator();
    m.LogoZeigen1 = AddMenuItem(FMainMenu, QStringLiteral("Logo zeigen"), &TPlanoraX::LogoZeigen1Click);
    m.About = AddMenuItem(FMainMenu, QStringLiteral("Über..."), &TPlanoraX::AboutClick);

    FContextMenu = new QMenu(this);
    FMakrosMenu = new QMenu(this);
    // The action must already have its menu as parent, as AttribMenuClick finds the menu through
    // parent().
    const auto attribItem = [this](QMenu* menu, QAction* a) {
        connect(a, &QAction::triggered, this, [this, a] { AttribMenuClick(a); });
        menu->addAction(a);
    };
    FShapeMenu = new QMenu(this);
    // The position of a text is the shape index, used both for its glyph and for the value sent on
    // a click: "Hohler Kreis" is 2. New texts also need the loop bound raised.
    const char16_t* shapes[] = {u"Gefüllter Kreis", u"Gefülltes Quadrat", u"Hohler Kreis",
                                u"Hohles Quadrat", u"Kreuz, aufrecht", u"Kreuz, diagonal"};
    for (int i = 0; i < 6; ++i)
        attribItem(FShapeMenu, new QAction(QIcon(StyleGlyph(TStyleGlyph::PointShape, i)),
                                           QString::fromUtf16(shapes[i]), FShapeMenu));
    FLinesMenu = new QMenu(this);
    for (int i = 0; i < 6; ++i) {
        auto* a = new QWidgetAction(FLinesMenu);
        a->setText(QString::number(i));
        // The action takes ownership of the widget and goes with FLinesMenu, so nothing here is
        // deleted by hand.
        a->setDefaultWidget(new TLineStyleItem(i, a, FLinesMenu));
        attribItem(FLinesMenu, a);
    }
    FPatternMenu = new QMenu(this);
    const char16_t* patterns[] = {u"Voll gefüllt", u"Ohne Füllung", u"Horizontale Linien", u"Vertikale Linien",
                                  u"Schräge Linien nach rechts", u"Schräge Linien nach links",
                                  u"Kariert, vertikal + horizontal", u"Kariert, diagonal", u"Zufallsmuster"};
    for (int i = 0; i < 9; ++i)
        attribItem(FPatternMenu, new QAction(QIcon(StyleGlyph(TStyleGlyph::FillPattern, i)),
                                             QString::fromUtf16(patterns[i]), FPatternMenu));
}

// Shows the menu without waiting for a choice: popup returns at once and the entry's handler runs
// later from the event loop. Callers must not leave an entry depending on their local variables.
void TPlanoraX::Popup(QMenu* menu, QPoint screenPoint)
{
    FLastPopupPoint = screenPoint;
    menu->popup(screenPoint);
}

// --- the main menu ----------------------------------------------------------------------------

void TPlanoraX::MainMenuPopup()
{
    const TPlanoraXMainMenu& m = FMenuItems;
    // Taken before BuildMapMenu runs: true as long as no drawing has needed the mapping sub-menu
    // yet.
    const bool createMap = FMapMenu == nullptr;
    // Cleared before the test for a drawing, so entries with indices into an earlier list do not
    // survive when there is none now.
    if (FMapMenu)
        FMapMenu->clear();
    // Without a drawing these entries are greyed out, while reset and "Über..." stay usable; reset
    // is then the way to try the fetch again.
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    for (QAction* a : {m.Speichern1, m.Objektlschen1, m.LetzteLschungwiderrufen1, m.AlleObjekteAnzeigen1,
                       m.Zeichnungvergrern1, m.Zeichnungverkleinern1, m.LogoZeigen1})
        a->setEnabled(D != nullptr);
    if (!D)
        return;
    // Objects behind LastValidObjIndex are the deleted ones that can still be brought back. With
    // LastValidObjIndex 4 and Count 5 there is none; with Count 6 the object at 5 can return.
    m.LetzteLschungwiderrufen1->setEnabled(D->Count() > D->LastValidObjIndex + 1);
    m.AlleObjekteAnzeigen1->setEnabled(D->HiddenObjCount() > 0);
    m.LogoZeigen1->setText(ResStr(GetShowLogo() ? PX_SmallLogo : PX_BigLogo));
    // The logo entry can be chosen only while the toolbar is shown.
    m.LogoZeigen1->setEnabled(FShowToolbar);
    BuildMapMenu(createMap);
}

// Lists the drawing's transformations in the mapping sub-menu, which MainMenuPopup has emptied
// beforehand. The sub-menu is made at the first transformation found, so a drawing without one
// adds no empty sub-menu; once made, it is kept and refilled.
void TPlanoraX::BuildMapMenu(bool CreateNew)
{
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    if (!D)
        return;
    for (int i = 0; i <= D->LastValidObjIndex && i < D->Count(); ++i) {
        TGeoObj* GO = D->Items(i);
        if (!GO->IsA<TGTransformation>())
            continue;
        if (!FMapMenu && CreateNew) {
            FMapMenu = new QMenu(ResStr(PX_MapMenu), FMainMenu);
            FMapMenu->setObjectName(QStringLiteral("MapMenu"));
            // Position 6 is the separator after "Alle verborgenen Objekte anzeigen": reset 0, save
            // 1, separator 2, the three object entries 3 to 5. The sub-menu lands before it,
            // closing the object group. Adding entries above it in CreateMenus means changing this
            // number.
            FMainMenu->insertMenu(FMainMenu->actions().at(6), FMapMenu);
        }
        if (!FMapMenu)
            return;
        QAction* item = FMapMenu->addAction(GO->GetInfo());
        // The list index travels with the entry because menu positions differ from it:
        // transformations at 4 and 7 become entries 0 and 1, but carry 4 and 7.
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, item] { MapObjClick(item); });
    }
}

void TPlanoraX::MapObjClick(QAction* item)
{
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    const int index = item ? item->data().toInt() : -1;
    // The index was stored when the menu was filled, so it is checked against the list as it is
    // now. A bad one only leads back to drag mode.
    if (!D || index < 0 || index >= D->Count()) {
        if (CmdEx)
            CmdEx->Reset2DragMode();
        return;
    }
    // The mapping is handed over before the mode that applies it is entered.
    CmdEx->SetLastMapping(D->Items(index));
    CmdEx->SetModus(CMD_APPLY_MAPPING);
}

void TPlanoraX::Zuruecksetzen1Click()
{
    if (!CmdEx)
        return;
    // Read before Break2DragMode, which may change the mode. Opening the menu sets CMD_MENU_OPEN,
    // which still counts as idle; in a higher mode, reset only breaks off the running command and
    // keeps the drawing.
    const bool idle = CmdEx->Modus() <= CMD_MENU_OPEN;
    CmdEx->Break2DragMode();
    if (idle) {
        // A reset tries the name afresh, also after the attempts gave up.
        CancelLoad();
        FRetries = 0;
        err_code = 0;
        FetchDataFile();
        if (CmdEx->GeoListe())
            SetShowToolbar(!CmdEx->GeoListe()->CmdString.isEmpty());
        // The next save starts again in the folder of SaveFolderFor rather than with the name of
        // the earlier save.
        ExportFileName.clear();
    }
    FDrawWin->Invalidate();
}

void TPlanoraX::Speichern1Click()
{
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    if (!D)
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Zeichnung speichern unter...");
    request.filter = QStringLiteral("Planora-Dateien|*.geo");
    request.fileName = ExportFileName;
    // A name from an earlier save already carries its folder; only without one is a starting
    // folder looked up.
    if (ExportFileName.isEmpty())
        request.initialDir = SaveFolderFor(DataFileName, HTMLPageName);
    request.options = FileDialogOption::OverwritePrompt | FileDialogOption::HideReadOnly | FileDialogOption::EnableSizing;
    if (Ui().SaveFileDialog(request)) {
        const QFileInfo chosen(request.fileName);
        // The ending is forced to .geo: "haus.txt" and "haus" both become "haus.geo". The result
        // can differ from the name the dialog asked about, so MayReplaceFile is asked about the
        // final name.
        const QString name = chosen.path() + u'/' + chosen.completeBaseName() + QStringLiteral(".geo");
        if (!MayReplaceFile(name)) {
            CmdEx->Reset2DragMode();
            return;
        }
        ExportFileName = name;
        if (WriteGeoFile(ExportFileName, *D, nullptr, false, Settings().XMLOutputFormat) != wgWritten)
            CmdEx->ShowMessageDlg(Format(ResStr(PX_SaveFailed), {ExportFileName}), MsgDlgType::Error, MbOK);
    }
    CmdEx->Reset2DragMode();
}

void TPlanoraX::Objektlschen1Click()
{
    if (CmdEx)
        CmdEx->SetModus(CMD_ERASE_OBJECT);
}

void TPlanoraX::LetzteLschungwiderrufen1Click()
{
    if (!CmdEx)
        return;
    CmdEx->Reset2DragMode();
    TGeoObjListe* D = CmdEx->GeoListe();
    if (D && D->Count() > D->LastValidObjIndex + 1) {
        // Brings back the first object behind the valid range: with LastValidObjIndex 4 and Count
        // 7, the one at index 5. The test above repeats the menu's condition, now on the list as
        // it stands after the reset to drag mode.
        D->RevalidateObject(D->Items(D->LastValidObjIndex + 1));
        FDrawWin->Invalidate();
    }
}

void TPlanoraX::AlleObjekteAnzeigen1Click()
{
    if (!CmdEx)
        return;
    if (TGeoObjListe* D = CmdEx->GeoListe())
        for (int i = 0; i <= D->LastValidObjIndex && i < D->Count(); ++i)
            if (D->Items(i)->DataValid())
                D->Items(i)->WriteShowsAlways(true);
    CmdEx->Reset2DragMode();
}

void TPlanoraX::Zeichnungvergrern1Click()
{
    if (!CmdEx)
        return;
    CmdEx->Reset2DragMode();
    if (TGeoObjListe* D = CmdEx->GeoListe())
        D->RescaleDrawing(ZoomInFactor);
    FDrawWin->Invalidate();
}

void TPlanoraX::Zeichnungverkleinern1Click()
{
    if (!CmdEx)
        return;
    CmdEx->Reset2DragMode();
    if (TGeoObjListe* D = CmdEx->GeoListe())
        D->RescaleDrawing(ZoomOutFactor);
    FDrawWin->Invalidate();
}

void TPlanoraX::LogoZeigen1Click()
{
    if (CmdEx)
        CmdEx->Reset2DragMode();
    SetShowLogo(!GetShowLogo());
}

void TPlanoraX::AboutClick()
{
    if (CmdEx)
        CmdEx->Reset2DragMode();
    AboutBox();
}

// --- context menus ----------------------------------------------------------------------------

void TPlanoraX::ShowContextMenu(QPoint P)
{
    if (!CmdEx)
        return;
    // Marks the menu as open, the mode in which Zuruecksetzen1Click still reloads the drawing.
    CmdEx->SetModus(CMD_MENU_OPEN);
    TGeoObj* GO = CmdEx->GetMousedObject(P.x(), P.y(), 100);
    // Remembered for later: the commands and style menus act on MousedObject after this method has
    // returned. Over empty ground it is set to null and the main menu appears instead.
    SetMousedObject(GO);
    const QPoint S = DrawAreaToScreen(P);
    if (!GO) {
        MainMenuPopup();
        Popup(FMainMenu, S);
        return;
    }
    TPopupMenu entries;
    GO->LoadContextMenuEntriesInto(entries);
    FContextMenu->clear();
    for (const TPopupMenuItem& item : entries.items) {
        if (item.IsSeparator()) {
            FContextMenu->addSeparator();
            continue;
        }
        if (!IsViewerContextCmd(item.tag))
            continue;
        QAction* a = FContextMenu->addAction(item.caption);
        a->setData(item.tag);
        // Handler and tag are copied into the lambda because entries is local and is gone by the
        // time the user clicks.
        const auto onClick = item.onClick;
        const int tag = item.tag;
        connect(a, &QAction::triggered, this, [onClick, tag] {
            if (onClick)
                onClick(tag);
        });
    }
    Popup(FContextMenu, S);
}

void TPlanoraX::WMPopupCommand(int cmd)
{
    if (!CmdEx)
        return;
    CmdEx->SetModus(cmd);
    const QPoint at = DrawAreaToScreen(CmdEx->LastMousePos());
    if (cmd == CMD_CHOOSE_COLOUR) {
        TGeoObj* GO = MousedObject();
        // Goes in as the preselected colour, 0 without an object, and comes back as the chosen
        // one. Cancelling sends nothing to the object and returns to drag mode.
        std::uint32_t colour = GO ? GO->MyColour() : 0;
        if (Ui().ChooseColour(colour))
            CmdEx->ProcessPopupObj(MousedObject(), int(colour));
        else
            CmdEx->Reset2DragMode();
    } else if (cmd == CMD_POINT_SHAPE_MENU) {
        // The style menus only open here; the command is completed in AttribMenuClick once an
        // entry is chosen.
        Popup(FShapeMenu, at);
    } else if (cmd == CMD_LINE_STYLE_MENU) {
        Popup(FLinesMenu, at);
    } else if (cmd == CMD_PATTERN_MENU) {
        Popup(FPatternMenu, at);
    } else if (Contains(PopupObjCmds, cmd)) {
        CmdEx->ProcessPopupObj(MousedObject(), 0);
    } else {
        CmdEx->ShowMessageDlg(CommonText(CT_UnknownCommand), MsgDlgType::Error, MbOK);
        CmdEx->Reset2DragMode();
    }
}

void TPlanoraX::AttribMenuClick(QAction* item)
{
    if (!CmdEx)
        return;
    auto* menu = qobject_cast<QMenu*>(item->parent());
    // The position in the menu is the value sent on, so a separator in a style menu would shift
    // all values behind it. An item without a menu as parent gives -1.
    const int index = menu ? int(menu->actions().indexOf(item)) : -1;
    CmdEx->ProcessPopupObj(MousedObject(), index);
}

// --- macros -----------------------------------------------------------------------------------

void TPlanoraX::FillMacroMenu()
{
    FMakrosMenu->clear();
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    // A list of another type gives null here and is treated like a drawing without macros.
    const auto* macros = D ? dynamic_cast<const TMakroList*>(D->MakroList.get()) : nullptr;
    if (!macros || macros->Count() == 0)
        return;
    // A single macro needs no choice: the menu stays empty and the macro's name becomes the
    // tooltip of the button that runs macros.
    if (macros->Count() == 1) {
        for (QToolButton* b : FToolButtons)
            if (b->property("Tag").toInt() == CMD_RUN_MACRO)
                b->setToolTip(macros->Items(0)->Name);
        return;
    }
    // One entry for each macro in list order, since MacroMenuItemClick passes the entry's position
    // to StartMakro as the macro index.
    for (int i = 0; i < macros->Count(); ++i) {
        QAction* item = FMakrosMenu->addAction(macros->Items(i)->Name);
        connect(item, &QAction::triggered, this, [this, item] { MacroMenuItemClick(item); });
    }
}

void TPlanoraX::MacroMenuItemClick(QAction* item)
{
    if (!CmdEx)
        return;
    // A stray item returns to drag mode.
    const int index = int(FMakrosMenu->actions().indexOf(item));
    if (index < 0)
        CmdEx->Reset2DragMode();
    else
        CmdEx->StartMakro(index);
}

// --- links ------------------------------------------------------------------------------------

void TPlanoraX::WMOpenLink(MsgParam wParam)
{
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    if (!D)
        return;
    // Stays empty when the value is neither back nor forward and no text box is selected; the
    // method then ends without a message.
    QString link;
    if (wParam == LINK_BACK)
        link = D->LinkBack;
    else if (wParam == LINK_FORWARD)
        link = D->LinkForward;
    else if (const auto* box = dynamic_cast<const TGComment*>(CmdEx->Selected()))
        link = box->GetLinkAddressFromTag(int(wParam));
    if (link.isEmpty())
        return;
    // A drawing's link leads to the page that shows it; any other link has no page here.
    const QFileInfo info(link);
    if (info.suffix().toLower() != u"geo")
        return;
    // Cuts the four characters of ".geo" in any case and turns backslashes into slashes:
    // "..\bilder\haus.GEO" becomes "../bilder/haus.html".
    QString target = link.left(link.size() - 4) + QStringLiteral(".html");
    target.replace(u'\\', u'/');
    const QString page = GetHostPageURL();
    // Without a page address or a navigate function from the site, the link does nothing.
    if (page.isEmpty() || !FSite.navigate)
        return;
    const QString base = ExtractURLPath(page);
    if (base.isEmpty())
        return;
    // An address of its own is not glued onto the page's folder; the policy judges it as it is.
    const QString url = QUrl(target).scheme().size() > 1 ? target : CombineURL(base, target);
    if (url.isEmpty())
        return;
    TLinkHost host;
    // Only an explicit Yes confirms; any other way of ending the question counts as a refusal.
    host.Confirm = [this](const QString& question) {
        return CmdEx->ShowMessageDlg(question, MsgDlgType::Confirmation, MbYesNo) == ModalResult::Yes;
    };
    host.Open = [this](const TLinkDecision& d) { FSite.navigate(d.Target, QString()); };
    OpenViewerLink(url, page, host);
}

} // namespace planora
