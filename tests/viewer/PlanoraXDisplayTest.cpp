// The control's display offscreen on a fake page: layout with and without tool commands, the tool
// string, the main menu's items, zoom, keys, the right button, the filtered context menu, the
// mapping sub-menu, logo and small icon, macros, links, the status texts and what a cut step tells
// the page's window.
#include "PlanoraXTestEnv.h"

#include "constructions/GMappings.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "model/GComment.h"
#include "model/GParentObj.h"
#include "model/ModelTexts.h"
#include "platform/ResourceStrings.h"
#include "support_main/SlowGraphs.h"

#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>

using namespace viewertest;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PlanoraXDisplay : public PlanoraXEnv {
protected:
    // Screen pixel of a world point in the drawing area.
    QPoint At(double x, double y) const
    {
        int wx = 0;
        int wy = 0;
        Drawing()->GetWinCoords(x, y, wx, wy);
        return {wx, wy};
    }
    void Click(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(control->DrawWin(), button, mods, p);
    }
    // The mouse moved onto from, pressed there, moved to to with the left button held and released.
    void LeftDrag(QPoint from, QPoint to)
    {
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(at), control->DrawWin()->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(control->DrawWin(), &e);
        };
        send(QEvent::MouseMove, from, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    [[nodiscard]] std::vector<int> MenuTags(QMenu* menu) const
    {
        std::vector<int> tags;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                tags.push_back(a->data().toInt());
        return tags;
    }
};

} // namespace

TEST_F(PlanoraXDisplay, LayoutWithAndWithoutToolCommands)
{
    struct Case {
        const char* cmds;
        int width;
        QRect drawWin;
        bool logo;
    };
    const Case cases[] = {
        {"797A", 400, QRect(50, 0, 350, 300), true},
        {"", 400, QRect(0, 0, 400, 300), false},
        {"797A", 60, QRect(50, 0, 10, 300), true},   // a narrow host keeps the column
    };
    for (const Case& c : cases) {
        control->resize(c.width, 300);
        Load(WriteDrawing(QStringLiteral("l.geo"), 3, QString::fromLatin1(c.cmds)));
        ASSERT_NE(Drawing(), nullptr);
        EXPECT_EQ(control->DrawWin()->geometry(), c.drawWin) << c.cmds << c.width;
        EXPECT_EQ(control->Logo()->isVisible(), c.logo) << c.cmds;
        EXPECT_EQ(control->ToolBar1()->height(), c.logo ? 300 - LogoHeight : 300) << c.cmds;
        if (c.logo) {
            EXPECT_EQ(control->Logo()->geometry(), QRect(0, 300 - LogoHeight, LogoWidth, LogoHeight));
        }
        EXPECT_EQ(Drawing()->WindowRect(), (TRect{0, 0, c.drawWin.width(), 300})) << c.cmds;
        control->Set_DataFile(QString());
    }
}

// A resize of the control lays it out at once, but the drawing takes its new size, which
// recomputes it, from the event loop: never inside the resize event, and a burst of resizes once.
TEST_F(PlanoraXDisplay, AResizeRecomputesTheDrawingFromTheEventLoop)
{
    control->resize(400, 300);
    Load(WriteDrawing(QStringLiteral("r.geo"), 3, QStringLiteral("797A")));
    ASSERT_NE(Drawing(), nullptr);
    ASSERT_EQ(Drawing()->WindowRect(), (TRect{0, 0, 350, 300}));
    control->resize(500, 320);
    control->resize(520, 330);
    EXPECT_EQ(control->DrawWin()->geometry(), QRect(50, 0, 470, 330));
    EXPECT_EQ(Drawing()->WindowRect(), (TRect{0, 0, 350, 300}));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Drawing()->WindowRect(), (TRect{0, 0, 470, 330}));
}

TEST_F(PlanoraXDisplay, ToolStringFillsTheButtonsInOrder)
{
    struct Case {
        const char* cmds;
        std::vector<int> tags;
    };
    // 0x79 = 121 base point, 0x7A = 122 segment, 0xD7 = 215 animation, 0x01 is no tool command.
    const Case cases[] = {
        {"797A", {121, 122}},
        {"79017A", {121, 122}},                       // an unknown command uses no button
        {"79ZZ7A", {121, 122}},                       // nor does a pair that is no number
        {"", {}},
    };
    for (const Case& c : cases) {
        Load(WriteDrawing(QStringLiteral("t.geo"), 2, QString::fromLatin1(c.cmds)));
        ASSERT_NE(Drawing(), nullptr) << c.cmds;
        EXPECT_TRUE(control->ErrorMessage().isEmpty()) << c.cmds;
        EXPECT_EQ(ButtonTags(), c.tags) << c.cmds;
        EXPECT_EQ(control->GetShowToolbar(), !c.tags.empty()) << c.cmds;
        control->Set_DataFile(QString());
    }
}

TEST_F(PlanoraXDisplay, ThirtyCharactersUseTheFirstTwentyFour)
{
    // Twelve distinct commands in 24 characters, then three more that must not appear.
    const QString first = QStringLiteral("797A7B7C2D8B878A8889916D");
    Load(WriteDrawing(QStringLiteral("t.geo"), 2, first + QStringLiteral("84852B")));
    const std::vector<int> got = ButtonTags();
    ASSERT_EQ(got.size(), std::size_t(12));
    EXPECT_EQ(got.back(), 0x6D);
    for (int tag : got)
        EXPECT_TRUE(tag != 0x84 && tag != 0x85 && tag != 0x2B) << tag;
    for (QToolButton* b : control->ToolButtons()) {
        EXPECT_EQ(b->size(), QSize(ToolButtonWidth, ToolButtonHeight));
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    }
}

TEST_F(PlanoraXDisplay, AnimationButtonSwitchesImageAndCommand)
{
    Load(WriteDrawing(QStringLiteral("a.geo"), 2, QStringLiteral("79D7")));
    QToolButton* anim = control->ToolButtons()[1];
    ASSERT_EQ(anim->property("Tag").toInt(), CMD_ANI_FORWARD);
    struct Step {
        MsgParam w;
        int image;
        int tag;
    };
    for (const Step& s : {Step{215, AnimStopImage, CMD_ANI_STOP}, Step{7, AnimStopImage, CMD_ANI_STOP},
                          Step{0, AnimStartImage, CMD_ANI_FORWARD}, Step{214, AnimStopImage, CMD_ANI_STOP}}) {
        control->HandleHostMessage(MSG_VIEWER_ANI_BUTTONS, s.w, 0);
        EXPECT_EQ(anim->property("ImageIndex").toInt(), s.image) << s.w;
        EXPECT_EQ(anim->property("Tag").toInt(), s.tag) << s.w;
    }
    // A second control on the page keeps its own animation button.
    TPlanoraX other(nullptr, site.Site());
    other.resize(400, 300);
    other.DrawWin()->PaintNow();
    other.Set_DataFile(WriteDrawing(QStringLiteral("b.geo"), 2, QStringLiteral("D7")));
    other.CommandExecuter()->GeoTimer().TimerEventProc();
    QCoreApplication::sendPostedEvents();
    QToolButton* otherAnim = other.ToolButtons()[0];
    ASSERT_EQ(otherAnim->property("Tag").toInt(), CMD_ANI_FORWARD);
    control->HandleHostMessage(MSG_VIEWER_ANI_BUTTONS, 215, 0);
    EXPECT_EQ(anim->property("Tag").toInt(), CMD_ANI_STOP);
    EXPECT_EQ(otherAnim->property("Tag").toInt(), CMD_ANI_FORWARD);
}

TEST_F(PlanoraXDisplay, MainMenuEnablesWhatTheDrawingAllows)
{
    const TPlanoraXMainMenu& m = control->MainMenuItems();
    const std::vector<QAction*> needDrawing{m.Speichern1, m.Objektlschen1, m.LetzteLschungwiderrufen1,
                                            m.AlleObjekteAnzeigen1, m.Zeichnungvergrern1, m.Zeichnungverkleinern1,
                                            m.LogoZeigen1};
    control->MainMenuPopup();
    for (QAction* a : needDrawing)
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(m.Zurcksetzen1->isEnabled());
    EXPECT_TRUE(m.About->isEnabled());

    Load(WriteDrawing(QStringLiteral("m.geo"), 8, QStringLiteral("79")));
    control->MainMenuPopup();
    EXPECT_TRUE(m.Speichern1->isEnabled());
    EXPECT_FALSE(m.LetzteLschungwiderrufen1->isEnabled());
    EXPECT_FALSE(m.AlleObjekteAnzeigen1->isEnabled());
    EXPECT_EQ(m.LogoZeigen1->text(), QStringLiteral("Logo verkleinern"));

    // An erased object can come back; a hidden one can be shown.
    TGeoObjListe& D = *Drawing();
    TGeoObj* hidden = D.Items(D.LastValidObjIndex);
    hidden->WriteShowsAlways(false);
    D.InvalidateObject(D.Items(D.LastValidObjIndex - 1));
    const int valid = D.LastValidObjIndex;
    control->SetShowLogo(false);
    control->MainMenuPopup();
    EXPECT_EQ(m.LogoZeigen1->text(), QStringLiteral("Großes Logo anzeigen"));
    EXPECT_TRUE(m.AlleObjekteAnzeigen1->isEnabled());
    EXPECT_TRUE(m.LetzteLschungwiderrufen1->isEnabled());
    m.LetzteLschungwiderrufen1->trigger();
    EXPECT_EQ(D.LastValidObjIndex, valid + 1);
    m.AlleObjekteAnzeigen1->trigger();
    EXPECT_TRUE(hidden->IsVisible());
    control->MainMenuPopup();
    EXPECT_FALSE(m.AlleObjekteAnzeigen1->isEnabled());
    EXPECT_FALSE(m.LetzteLschungwiderrufen1->isEnabled());
}

TEST_F(PlanoraXDisplay, ZoomByMenuAndKeysUsesItsFactors)
{
    Load(WriteDrawing(QStringLiteral("z.geo")));
    struct Case {
        std::function<void()> act;
        double factor;
    };
    const TPlanoraXMainMenu& m = control->MainMenuItems();
    const Case cases[] = {
        {[&] { m.Zeichnungvergrern1->trigger(); }, 1.5},
        {[&] { m.Zeichnungverkleinern1->trigger(); }, 0.66666},
        {[&] { QTest::keyClick(control.get(), Qt::Key_G); }, 1.5},
        {[&] { QTest::keyClick(control.get(), Qt::Key_K); }, 0.66666},
    };
    for (const Case& c : cases) {
        const double before = Drawing()->e1x();
        c.act();
        EXPECT_NEAR(Drawing()->e1x() / before, c.factor, 1e-9);
    }
}

TEST_F(PlanoraXDisplay, KeysNeverReachTheHost)
{
    // A parent that counts the keys it gets.
    class Parent : public QWidget {
    public:
        int keys = 0;

    protected:
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    };
    Parent parent;
    control->setParent(&parent);
    parent.show();
    Load(WriteDrawing(QStringLiteral("k.geo")));
    TCmdExecuter& ex = *control->CommandExecuter();
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_F1, Qt::Key_Left, Qt::Key_Return, Qt::Key_Tab})
        QTest::keyClick(control.get(), key);
    EXPECT_EQ(parent.keys, 0);

    // Esc aborts a command; the keypad "*" turns a running animation round.
    ex.SetModus(CMD_SEGMENT);
    QTest::keyClick(control.get(), Qt::Key_Escape);
    EXPECT_EQ(ex.Modus(), 0);
    ex.SetModus(215);
    QTest::keyClick(control.get(), Qt::Key_Asterisk);   // not the keypad's: nothing
    EXPECT_EQ(ex.Modus(), 215);
    QTest::keyClick(control.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(ex.Modus(), 214);
    control->setParent(nullptr);
}

TEST_F(PlanoraXDisplay, RightButtonOpensMenusInDragModeAndAbortsCommands)
{
    Load(WriteDrawing(QStringLiteral("r.geo"), 3));
    TCmdExecuter& ex = *control->CommandExecuter();

    // Over nothing: the main menu at the mouse.
    const QPoint empty = At(0, 3);
    Click(Qt::RightButton, empty);
    EXPECT_TRUE(control->MainMenu()->isVisible());
    EXPECT_EQ(control->LastPopupPoint(), control->DrawWin()->mapToGlobal(empty));
    EXPECT_EQ(ex.Modus(), 10);
    control->MainMenu()->hide();

    // Over a point: its entries, only those the viewer offers.
    ex.Reset2DragMode();
    Click(Qt::RightButton, At(-3, 0));
    EXPECT_TRUE(control->ContextMenu()->isVisible());
    const std::vector<int> tags = MenuTags(control->ContextMenu());
    EXPECT_NE(std::find(tags.begin(), tags.end(), CMD_CHOOSE_COLOUR), tags.end());
    EXPECT_EQ(std::find(tags.begin(), tags.end(), CMD_FIX_POINT), tags.end());
    for (int tag : tags)
        EXPECT_TRUE(IsViewerContextCmd(tag)) << tag;
    EXPECT_NE(control->MousedObject(), nullptr);
    control->ContextMenu()->hide();

    // During a command the right button only aborts it.
    ex.SetModus(CMD_SEGMENT);
    Click(Qt::RightButton, empty);
    EXPECT_EQ(ex.Modus(), 0);
    EXPECT_FALSE(control->MainMenu()->isVisible());
    EXPECT_FALSE(control->ContextMenu()->isVisible());
}

TEST_F(PlanoraXDisplay, ContextCommandsByTheirKind)
{
    Load(WriteDrawing(QStringLiteral("c.geo"), 3));
    TCmdExecuter& ex = *control->CommandExecuter();
    Click(Qt::RightButton, At(-3, 0));
    control->ContextMenu()->hide();
    TGeoObj* point = control->MousedObject();
    ASSERT_NE(point, nullptr);

    // The colour item reaches the control as its message; the chosen colour goes to the command.
    ui.ExpectColour(0x0000FF);
    for (QAction* a : control->ContextMenu()->actions())
        if (a->data().toInt() == CMD_CHOOSE_COLOUR)
            a->trigger();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ex.PopupParam(), 0x0000FF);
    EXPECT_EQ(ui.CallsOf(ScriptedUiService::CallKind::Colour).size(), std::size_t(1));
    // Shape, line-style and pattern menus open at the last mouse position.
    struct Case {
        int cmd;
        QMenu* menu;
        int items;
    };
    for (const Case& c : {Case{62, control->ShapeMenu(), 6}, Case{63, control->LinesMenu(), 6},
                          Case{64, control->PatternMenu(), 9}}) {
        control->HandleHostMessage(MSG_OBJ_COMMAND, c.cmd, 0);
        EXPECT_TRUE(c.menu->isVisible()) << c.cmd;
        EXPECT_EQ(c.menu->actions().size(), c.items) << c.cmd;
        EXPECT_EQ(control->LastPopupPoint(), control->DrawWin()->mapToGlobal(ex.LastMousePos()));
        c.menu->actions().at(2)->trigger();
        EXPECT_EQ(ex.PopupParam(), 2) << c.cmd;
        c.menu->hide();
    }
    // An id the viewer does not know.
    ui.ExpectMessage(ModalResult::OK);
    control->HandleHostMessage(MSG_OBJ_COMMAND, 999, 0);
    ASSERT_EQ(ui.Messages().size(), std::size_t(1));
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Dies ist ein unbekannter Befehl!"));
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
    EXPECT_EQ(ex.Modus(), 0);
}

TEST_F(PlanoraXDisplay, LineStyleItemsAreDrawnByIndex)
{
    // Each style draws a different line; the selected band takes the highlight colour.
    std::vector<QImage> pictures;
    for (int i = 0; i < 6; ++i) {
        const QImage img = LineStyleItemPicture(i, false);
        const int y = 20 / 2 - 1;
        EXPECT_EQ(img.size(), QSize(80, 20));
        for (const QImage& other : pictures)
            EXPECT_NE(img, other) << i;
        pictures.push_back(img);
        // The line starts 8 pixels in and ends 6 before the right edge.
        EXPECT_EQ(QColor(img.pixel(8, y)), QColor(Qt::black)) << i;
        EXPECT_NE(QColor(img.pixel(7, y)), QColor(Qt::black)) << i;
        EXPECT_NE(QColor(img.pixel(78, y)), QColor(Qt::black)) << i;
    }
    const QImage selected = LineStyleItemPicture(0, true);
    EXPECT_EQ(QColor(selected.pixel(40, 2)), QApplication::palette().color(QPalette::Highlight));
}

TEST_F(PlanoraXDisplay, MappingSubMenuListsMappingsAndStaysAfterAReload)
{
    Load(WriteDrawing(QStringLiteral("maps.geo"), 3));
    ASSERT_NE(Drawing(), nullptr);
    TGeoObjListe& D = *Drawing();
    D.InsertObject(NewGeoObj<TGSimiliarity>(&D, 2, D.Items(D.Count() - 1), nullptr));
    D.InsertObject(NewGeoObj<TGSimiliarity>(&D, 2, D.Items(D.Count() - 3), nullptr));
    control->MainMenuPopup();
    QMenu* map = control->MapMenu();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->title(), QStringLiteral("Objekt abbilden mit..."));
    EXPECT_EQ(control->MainMenu()->actions().indexOf(map->menuAction()), 6);
    ASSERT_EQ(map->actions().size(), 2);
    // An item makes its mapping the one to apply.
    map->actions().at(1)->trigger();
    TCmdExecuter& ex = *control->CommandExecuter();
    EXPECT_EQ(ex.Modus(), CMD_APPLY_MAPPING);
    EXPECT_EQ(ex.LastMapping(), Drawing()->Items(map->actions().at(1)->data().toInt()));
    EXPECT_TRUE(ex.LastMapping()->IsA<TGTransformation>());
    // Opening again does not repeat the items.
    control->MainMenuPopup();
    EXPECT_EQ(map->actions().size(), 2);

    Load(WriteDrawing(QStringLiteral("plain.geo"), 3));
    control->MainMenuPopup();
    EXPECT_EQ(control->MapMenu(), map);
    EXPECT_TRUE(map->actions().isEmpty());
    EXPECT_EQ(control->MainMenu()->actions().indexOf(map->menuAction()), 6);
}

TEST_F(PlanoraXDisplay, CtrlOnTheLogoTogglesLogoAndSmallIcon)
{
    Load(WriteDrawing(QStringLiteral("logo.geo"), 3, QStringLiteral("79")));
    ASSERT_TRUE(control->GetShowLogo());
    const QPoint icon(20, 20);
    QTest::mouseClick(control->Logo(), Qt::LeftButton, Qt::ControlModifier, icon);
    EXPECT_FALSE(control->GetShowLogo());
    EXPECT_FALSE(control->Logo()->isVisible());
    EXPECT_EQ(control->ToolBar1()->height(), 300);
    EXPECT_EQ(Drawing()->LogoPic(), nullptr);
    // The tool bar draws the small icon at its foot.
    const QImage bar = control->ToolBar1()->grab().toImage();
    const QColor face = control->ToolBar1()->palette().color(QPalette::Button);
    int marked = 0;
    for (int y = 300 - 34; y < 300 - 2; ++y)
        for (int x = 5; x < 37; ++x)
            marked += QColor(bar.pixel(x, y)) != face ? 1 : 0;
    EXPECT_GT(marked, 100);
    // Ctrl on the small icon brings the large logo back; a plain click opens the about box.
    QTest::mouseClick(control->ToolBar1(), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 300 - 20));
    EXPECT_TRUE(control->GetShowLogo());
    EXPECT_TRUE(control->Logo()->isVisible());
    EXPECT_NE(Drawing()->LogoPic(), nullptr);
    QTest::mouseClick(control->Logo(), Qt::LeftButton, {}, icon);
    EXPECT_EQ(aboutBoxes, 1);
}

TEST_F(PlanoraXDisplay, LogosYellowGroundTakesTheToolBarsColour)
{
    const QImage raw = PlanoraXLogoPicture();
    ASSERT_EQ(raw.size(), QSize(LogoWidth, LogoHeight));
    EXPECT_EQ(QColor(raw.pixel(1, 1)), QColor(255, 255, 0));
    const QImage shown = control->Logo()->Picture();
    const QColor face = control->ToolBar1()->palette().color(QPalette::Button);
    EXPECT_EQ(QColor(shown.pixel(1, 1)), face);
    int yellow = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            yellow += QColor(shown.pixel(x, y)) == QColor(255, 255, 0) ? 1 : 0;
    EXPECT_EQ(yellow, 0);
}

TEST_F(PlanoraXDisplay, MacrosMenuOrHint)
{
    Load(WriteDrawing(QStringLiteral("mac.geo"), 3, QStringLiteral("7991")));
    QToolButton* macroButton = control->ToolButtons()[1];
    ASSERT_EQ(macroButton->property("Tag").toInt(), CMD_RUN_MACRO);
    auto addMacros = [&](std::initializer_list<const char*> names) {
        auto list = std::make_unique<TMakroList>();
        for (const char* n : names)
            list->Add(std::make_unique<TMakro>(Drawing(), QString::fromLatin1(n), QString()));
        Drawing()->MakroList = std::move(list);
        control->FillMacroMenu();
    };
    addMacros({"Inkreis"});
    EXPECT_TRUE(control->MakrosMenu()->actions().isEmpty());
    EXPECT_EQ(macroButton->toolTip(), QStringLiteral("Inkreis"));

    addMacros({"Inkreis", "Umkreis"});
    ASSERT_EQ(control->MakrosMenu()->actions().size(), 2);
    EXPECT_EQ(control->MakrosMenu()->actions().at(1)->text(), QStringLiteral("Umkreis"));
    // The button pops the menu up with its hint cleared while it is open, and restores it.
    macroButton->click();
    EXPECT_TRUE(control->MakrosMenu()->isVisible());
    EXPECT_EQ(control->CommandExecuter()->Modus(), 147);
    EXPECT_EQ(macroButton->toolTip(), QStringLiteral("Inkreis"));
    control->MakrosMenu()->hide();
}

TEST_F(PlanoraXDisplay, LinksOnThePagesOwnSiteOpenAtOnceOthersAfterAQuestion)
{
    struct Case {
        const char* pageUrl;
        const char* link;
        const char* page;   // "" when nothing is opened
        bool asked;         // answered Yes
    };
    const char* const web = "http://schule.example/kurs/teil1/seite.html";
    const char* const file = "file:///srv/kurs/seite.html";
    const Case cases[] = {
        {web, "aufgabe2.geo", "http://schule.example/kurs/teil1/aufgabe2.html", false},
        {web, "..\\teil2\\aufgabe3.geo", "http://schule.example/kurs/teil2/aufgabe3.html", false},
        {web, "AUFGABE4.GEO", "http://schule.example/kurs/teil1/AUFGABE4.html", false},
        {web, "http://schule.example/kurs/a.geo", "http://schule.example/kurs/a.html", false},
        {web, "http://andere.example/kurs/a.geo", "http://andere.example/kurs/a.html", true},
        {web, "https://schule.example/kurs/a.geo", "https://schule.example/kurs/a.html", true},
        {web, "http://schule.example:8080/a.geo", "http://schule.example:8080/a.html", true},
        {web, "file:///srv/kurs/a.geo", "", false},   // a web page never leads to a file
        {web, "bild.png", "", false},                 // no drawing, no page
        {web, "", "", false},
        {file, "zurueck.geo", "file:///srv/kurs/zurueck.html", false},   // beside the page
        {file, "..\\teil2\\aufgabe3.geo", "file:///srv/teil2/aufgabe3.html", false},   // a sibling folder
        {file, "..\\..\\anderswo\\x.geo", "file:///anderswo/x.html", false},   // every local page is its site
        {file, "http://schule.example/a.geo", "http://schule.example/a.html", true},
    };
    const QString drawing = WriteDrawing(QStringLiteral("links.geo"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pageUrl) + " " + c.link);
        // The local drawing is read outside the page; its links then meet the page.
        site.page.clear();
        control->Set_DataFile(QString());
        Load(drawing);
        ASSERT_NE(Drawing(), nullptr);
        site.page = QString::fromLatin1(c.pageUrl);
        Drawing()->LinkForward = QString::fromLatin1(c.link);
        site.navigated.clear();
        if (c.asked)
            ui.ExpectMessage(ModalResult::Yes);
        const std::size_t before = ui.Messages().size();
        control->HandleHostMessage(MSG_VIEWER_LINK, LINK_FORWARD, 0);
        ASSERT_EQ(ui.Messages().size() - before, c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_TRUE(ui.Messages().back().text.contains(QString::fromLatin1(c.page)));
        }
        const std::vector<QString> want = *c.page ? std::vector<QString>{QString::fromLatin1(c.page)}
                                                  : std::vector<QString>{};
        EXPECT_EQ(site.navigated, want);
    }
}

TEST_F(PlanoraXDisplay, ALinkOffThePagesSiteIsOpenedOnlyWhenConfirmed)
{
    const QString file = WriteDrawing(QStringLiteral("b.geo"));
    // A file page reads local drawings only through the folder of its page; here the name is given.
    site.page.clear();
    Load(file);
    site.page = QStringLiteral("file:///srv/kurs/seite.html");
    Drawing()->LinkBack = QStringLiteral("http://schule.example/kurs/zurueck.geo");
    ui.ExpectMessage(ModalResult::No);
    control->HandleHostMessage(MSG_VIEWER_LINK, LINK_BACK, 0);
    EXPECT_TRUE(site.navigated.empty());
    ui.ExpectMessage(ModalResult::Yes);
    control->HandleHostMessage(MSG_VIEWER_LINK, LINK_BACK, 0);
    EXPECT_EQ(site.navigated, std::vector<QString>{QStringLiteral("http://schule.example/kurs/zurueck.html")});
}

TEST_F(PlanoraXDisplay, StatusTextsOutsideAPage)
{
    // No name: the title and the hint that none is chosen; the tool-bar column goes.
    EXPECT_EQ(control->ToolBar1()->width(), 0);
    EXPECT_EQ(control->DrawWin()->geometry(), QRect(0, 0, 400, 300));
    // A drawing that cannot be read: its error text, line by line, and no retry.
    Load(WriteBytes(QStringLiteral("kaputt.geo"), QByteArray("Das ist keine Zeichnung.")));
    EXPECT_EQ(control->ErrCode(), 8);
    EXPECT_TRUE(control->ErrorMessage().contains(QStringLiteral("konnte nicht gefunden werden!")));
    EXPECT_FALSE(control->RetryTimer().isActive());
}

TEST_F(PlanoraXDisplay, SaveWritesAGeoFileAndReportsAFailure)
{
    Load(WriteDrawing(QStringLiteral("s.geo"), 3, QStringLiteral("68")));   // 0x68 = 104, save as
    // The first dialog starts beside the drawing, not in the folder of the program that hosts it.
    ui.ExpectFileDialogCancel();
    control->ToolButtons()[0]->click();
    ASSERT_EQ(ui.CallsOf(ScriptedUiService::CallKind::SaveFile).size(), 1u);
    EXPECT_EQ(ui.CallsOf(ScriptedUiService::CallKind::SaveFile)[0].file.initialDir,
              QFileInfo(dir.path()).absoluteFilePath());
    struct Case {
        QString chosen;
        QString written;   // "" when the write fails
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("kopie.txt")), dir.filePath(QStringLiteral("kopie.geo"))},
        {dir.filePath(QStringLiteral("zweite")), dir.filePath(QStringLiteral("zweite.geo"))},
        {dir.filePath(QStringLiteral("fehlt/ordner/x.geo")), QString()},
    };
    for (const Case& c : cases) {
        ui.ExpectSaveFile(c.chosen);
        if (c.written.isEmpty())
            ui.ExpectMessage(ModalResult::OK);
        control->ToolButtons()[0]->click();   // the save button
        EXPECT_EQ(control->CommandExecuter()->Modus(), 0);
        if (!c.written.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.written)) << c.written.toStdString();
            EXPECT_EQ(control->ExportFile(), c.written);
        } else {
            ASSERT_FALSE(ui.Messages().empty());
            EXPECT_EQ(ui.Messages().back().type, MsgDlgType::Error);
            EXPECT_TRUE(ui.Messages().back().text.contains(QStringLiteral("konnte nicht gespeichert werden")));
        }
    }
    // The dialog starts with the last name; a cancelled dialog writes nothing.
    ui.ExpectFileDialogCancel();
    control->MainMenuItems().Speichern1->trigger();
    const auto dialogs = ui.CallsOf(ScriptedUiService::CallKind::SaveFile);
    EXPECT_EQ(dialogs.back().file.fileName, dir.filePath(QStringLiteral("fehlt/ordner/x.geo")));
    EXPECT_EQ(dialogs.back().file.title, QStringLiteral("Zeichnung speichern unter..."));
}

// The name gets ".geo" after the dialog: the question whether to replace comes on that name, and
// "Nein" leaves the file there as it was.
TEST_F(PlanoraXDisplay, SaveAsksBeforeReplacingTheGeoFileOfTheTypedName)
{
    Load(WriteDrawing(QStringLiteral("s.geo"), 3, QStringLiteral("68")));   // 0x68 = 104, save as
    const QString existing = WriteBytes(QStringLiteral("andere.geo"), QByteArray("another drawing"));
    for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
        ui.Reset();
        ui.ExpectSaveFile(dir.filePath(QStringLiteral("andere")));
        ui.ExpectMessage(answer);
        control->ToolButtons()[0]->click();   // the save button
        EXPECT_EQ(ui.PendingAnswers(), 0);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(ui.Messages()[0].text.startsWith(QStringLiteral("Die Datei \"") + existing +
                                                     QStringLiteral("\" existiert bereits.")));
        if (answer == ModalResult::No)
            EXPECT_EQ(ReadAll(existing), QByteArray("another drawing"));
        else
            EXPECT_TRUE(ReadAll(existing).startsWith("<?xml") || ReadAll(existing).startsWith("TARVIK"));
        EXPECT_EQ(control->CommandExecuter()->Modus(), 0);
    }
}

TEST_F(PlanoraXDisplay, LeftDragMovesAPointAndRepaints)
{
    Load(WriteDrawing(QStringLiteral("drag.geo"), 3));
    auto* P = static_cast<TGPoint*>(Drawing()->GetValidObj(6));
    ASSERT_NE(P, nullptr);
    const QPoint from = At(-3, 0);
    const QPoint to = At(-1, 1);
    LeftDrag(from, to);
    EXPECT_EQ(At(P->X, P->Y), to);
    // The drawing area shows the point where it went.
    const QImage shown = control->DrawWin()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(to)), QColor(Qt::black));
    EXPECT_NE(QColor(shown.pixel(from)), QColor(Qt::black));
}

// An animation step and a drag step that the work budget cuts name what they cut in the status
// bar of the window the control sits in, as the editor's status line does.
TEST_F(PlanoraXDisplay, ACutStepIsToldInTheStatusBarOfThePagesWindow)
{
    QMainWindow page;
    page.statusBar();
    page.setCentralWidget(control.get());
    page.resize(400, 320);
    page.show();
    ui.ExpectMessage(ModalResult::OK);   // reading names the cut objects in a box
    Load(WriteBytes(QStringLiteral("langsam.geo"),
                    planora::test::SlowGraphsDrawing(60, 2048, QStringLiteral("+Z1+x(A)/10"),
                                                     planora::test::NumberAndPoint())));
    ASSERT_EQ(ui.Messages().size(), 1u);
    TGeoObjListe& D = *Drawing();
    auto* A = static_cast<TGPoint*>(D.GetGeoObjByName(QStringLiteral("A")));
    ASSERT_NE(A, nullptr);
    D.WriteAnimationSource(static_cast<TGParentObj*>(D.GetGeoObjByName(QStringLiteral("Z1"))));
    const QString opening = ResStr(RS_WorkCutStatus).section(QLatin1Char(':'), 0, 0) + QStringLiteral(": g");
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"animation", [this] { control->CommandExecuter()->SetModus(CMD_ANI_FORWARD); }},
        {"drag",
         [&] {
             control->CommandExecuter()->SetModus(0);
             LeftDrag(At(A->X, A->Y), At(A->X, A->Y) + QPoint(5, 0));
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        page.statusBar()->clearMessage();
        s.step();
        EXPECT_TRUE(page.statusBar()->currentMessage().startsWith(opening))
            << page.statusBar()->currentMessage().toStdString();
    }
    control->CommandExecuter()->SetModus(0);
    (void)page.takeCentralWidget();   // the control stays the test's
}
