// Every item of the main menu (the fixed ones and those made from the drawing: recent files,
// groups, mappings, macros), every tool button and every context-menu tag, each started in a fresh
// window on a saved drawing with an object of every class. Every box is answered with Cancel and
// every modal window closed at once; a command that waits for objects gets them from the
// fixture. An entry fails when it is disabled although the drawing's
// state allows it, when it says it is not available or unknown, or when it should open a dialog
// and opens none. One test per entry, so that a single one can be run by its name.
#include "ByMouseTestEnv.h"

#include "EveryClassDrawing.h"
#include "mainwin/EditDialogs.h"
#include "mainwin/TermDialogs.h"
#include "mainwin/shared/ToolButtonTable.h"
#include "platform/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <set>

namespace mainwintest {

namespace {

enum class EntryKind { Item, Recent, Group, Mapping, Matrix, Macro, Button, Context, DrawingMenu };

struct Entry {
    EntryKind kind;
    int id = 0;          // command id or context tag
    int index = -1;      // menu table index or button
    std::string key;     // the object of a context entry
    std::string name;
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

const QString NotAvailable = QStringLiteral("Dieser Befehl ist leider noch nicht verfügbar.");
const QString Unknown = QStringLiteral("Dies ist ein unbekannter Befehl!");

// The commands whose handler opens a window of its own (a dialog, a file or colour dialog, the
// print preview, a tool window or the text editor) on the fixture drawing.
const std::set<int> opensDialog = {
    // menu
    102, 104, 38, 39, 105, 205, 91, 90, 241, 92, 42, 128, 129, 139, 33, 41, 57, 230, 234, 79, 143,
    212, 108, 95, 1351, 1352, 20, 169, 94,
    // context menus
    CMD_CHOOSE_COLOUR, CMD_EDIT_SEGMENT_LENGTH, CMD_EDIT_RADIUS, CMD_EDIT_ANGLE, CMD_EDIT_COORDS,
    CMD_EDIT_RANGE, CMD_EDIT_TERM, CMD_POINT_STEP, CMD_EDIT_FUNCTION, CMD_EDIT_RIEMANN_COUNT,
    CMD_EDIT_X_COORD,
};

// Items the drawing's state may disable: the check item without a check, redo with nothing
// deleted, the animation buttons without an animated number.
const std::set<int> stateDisabled = {CMD_CHECK_SOLUTION, CMD_REDO, CMD_ANI_FAST, CMD_ANI_BACKWARD, CMD_ANI_FORWARD,
                                     CMD_ANI_STOP};

std::string Clean(std::string s)
{
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

// The context-menu tags of the fixture's objects, from a drawing built once for the listing.
std::vector<Entry> ContextEntries()
{
    std::vector<Entry> out;
    ResetSettings();
    InitEngine();
    QImage screen(900, 600, QImage::Format_RGB32);
    TPainterCanvas canvas(screen);
    TGeoObjListe D(nullptr, &canvas, TRect{0, 0, 900, 600});
    D.InitCoordSys(450, 300, TRect{0, 0, 900, 600}, 0, true);
    D.GroupList = std::make_unique<TGeoGroupList>();
    const TObjectKeys keys = BuildEveryClassDrawing(D);
    for (const auto& [key, num] : keys) {
        TPopupMenu menu;
        D.GetObj(num)->LoadContextMenuEntriesInto(menu);
        std::set<int> tags;
        for (const TPopupMenuItem& item : menu.items)
            if (!item.IsSeparator() && tags.insert(item.tag).second)
                out.push_back({EntryKind::Context, item.tag, -1, key,
                               "Context_" + Clean(key) + "_" + std::to_string(item.tag)});
    }
    ResetSettings();
    return out;
}

std::vector<Entry> AllEntries()
{
    std::vector<Entry> out;
    const auto items = MainMenuItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        out.push_back({EntryKind::Item, items[i].Id, int(i), {},
                       "Item_" + std::to_string(items[i].Id) + "_" +
                           Clean(QString::fromUtf16(items[i].Caption).remove(QLatin1Char('&')).left(24).toStdString())});
    out.push_back({EntryKind::Recent, 0, -1, {}, "Generated_RecentFile"});
    out.push_back({EntryKind::Group, 262, -1, {}, "Generated_Group"});
    out.push_back({EntryKind::Mapping, 58, -1, {}, "Generated_Mapping"});
    out.push_back({EntryKind::Matrix, 96, -1, {}, "Generated_MatrixMapping"});
    out.push_back({EntryKind::Macro, 145, -1, {}, "Generated_Macro"});
    std::set<int> buttons;
    for (const TSpBtnData& e : SpBtnEntries)
        if (buttons.insert(int(e.SpBtn)).second)
            out.push_back({EntryKind::Button, e.CmdId, int(e.SpBtn), {},
                           "Button_" + std::to_string(int(e.SpBtn)) + "_cmd" + std::to_string(e.CmdId)});
    for (Entry& e : ContextEntries())
        out.push_back(std::move(e));
    for (int tag : {CMD_REDRAW, CMD_BLINK_BASE_OBJECTS, CMD_COORD_SYSTEM, 115, 111, 116})
        out.push_back({EntryKind::DrawingMenu, tag, -1, {}, "DrawingMenu_" + std::to_string(tag)});
    return out;
}

} // namespace

class MenuCommands : public ByMouseTest, public ::testing::WithParamInterface<Entry> {
protected:
    void SetUp() override
    {
        ByMouseTest::SetUp();
        THauptfenster& w = *window;
        keys = BuildEveryClassDrawing(D());
        w.RepaintDrawing();
        // Saved and opened again: the drawing has a file (the HTML pages need one) and a recent entry.
        file = Path(QStringLiteral("alles.geo"));
        ASSERT_EQ(w.DoSaveGeoFile(file), 0);
        w.DoLoadGeoFile(file);
        ASSERT_EQ(w.ActGeoFileName(), file);
        if (auto* groups = dynamic_cast<TGeoGroupList*>(D().GroupList.get()); groups && groups->Count() == 0) {
            auto group = std::make_unique<TGeoGroup>(&D(), 0);
            group->SetComment(QStringLiteral("Hilfslinien"));
            groups->Add(std::move(group));
        }
        // A matrix mapping without its terms is not written to the file: it comes back here.
        bool hasMapping = false;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            hasMapping = hasMapping || D().Items(i)->IsA<TGMatrixMap>();
        if (!hasMapping)
            keys["matrix mapping"] = D().InsertObject(NewGeoObj<TGMatrixMap>(&D(), 19))->GeoNum();
        D().IsDirty = false;
        w.RefreshMappingMenus();
        w.RefreshMakroMenu();
        // Every box is cancelled and noted; every dialog is counted and cancelled.
        ui.SetFailureHandler([this](const QString& what) { calls << what; });
        const auto cancel = [this](QDialog&) {
            ++dialogs;
            return int(QDialog::Rejected);
        };
        w.RunModal = cancel;
        w.RunModalDialog = cancel;
        w.RunToolDialog = cancel;
        w.EditDialogs().RunModal = cancel;
        w.RunNameDialog = [this](TObjNameDlg&) {
            ++dialogs;
            return false;
        };
        w.RunVertexCountDialog = [this](TWertEingabeDlg&) {
            ++dialogs;
            return false;
        };
        w.TermDialogs().RunLengthDialog = [this](TKonstEingabeDlg&) {
            ++dialogs;
            return false;
        };
        w.RunMakHelpDialog = [this](QString&, QString&) {
            ++dialogs;
            return false;
        };
        w.OnStyleMenu = [this](TSpBtn, QPoint) {
            ++dialogs;
            return -1;
        };
        w.OnPopupMenu = [this](const TContextMenuItems&, QPoint) { ++dialogs; };
        // A modal loop the runners do not reach (a popup, an exec) is closed at once.
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++dialogs;
                popup->close();
            }
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++dialogs;
                modal->reject();
            }
        });
        closer.start();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                shownBefore.insert(top);
    }
    void TearDown() override
    {
        closer.stop();
        ui.Reset();
        ByMouseTest::TearDown();
    }
    // Windows shown by the command (modeless dialogs, tool windows).
    int NewWindows() const
    {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !shownBefore.contains(top) && top != window.get())
                ++n;
        return n;
    }
    int FileAndColourDialogs() const
    {
        using K = ScriptedUiService::CallKind;
        int n = 0;
        for (const auto& c : ui.Calls())
            n += c.kind == K::OpenFile || c.kind == K::SaveFile || c.kind == K::Colour || c.kind == K::Pick ||
                 c.kind == K::PrinterSetup;
        return n;
    }
    // The generated item of a submenu whose caption is not that of a fixed item.
    QAction* GeneratedIn(QMenu* menu, const std::function<bool(QAction*)>& fits) const
    {
        if (!menu)
            return nullptr;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu() && fits(a))
                return a;
        return nullptr;
    }
    QAction* FindGenerated(EntryKind kind) const
    {
        const TBuiltMenu& m = window->Menu();
        switch (kind) {
        case EntryKind::Recent:
            return GeneratedIn(m.Menu(TMenuKey::Datei), [&](QAction* a) { return a->text().contains(QStringLiteral("alles")); });
        case EntryKind::Group:
            return GeneratedIn(m.Menu(TMenuKey::Gruppen), [](QAction* a) { return a->data().toInt() != 94; });
        case EntryKind::Mapping:
            return GeneratedIn(m.Menu(TMenuKey::AbbildenMit), [](QAction*) { return true; });
        case EntryKind::Matrix:
            return GeneratedIn(m.Menu(TMenuKey::Matrix), [](QAction*) { return true; });
        case EntryKind::Macro:
            return GeneratedIn(m.Menu(TMenuKey::Makro), [](QAction* a) { return a->text().contains(QStringLiteral("Testmakro")); });
        default:
            return nullptr;
        }
    }
    // Starts the entry; false when it could not be started (disabled or missing).
    bool Start(const Entry& e)
    {
        THauptfenster& w = *window;
        switch (e.kind) {
        case EntryKind::Item: {
            QAction* action = w.Menu().Actions[std::size_t(e.index)];
            if (!action->isEnabled())
                return stateDisabled.contains(e.id);
            action->trigger();
            return true;
        }
        case EntryKind::Button: {
            QToolButton* button = w.ToolPages().Button(TSpBtn(e.index));
            if (!button)
                return false;
            if (button->isHidden() || !button->isEnabled()) {
                // Hidden until the drawing has what it needs (a macro chosen, a check, mappings).
                const bool stateHidden = TSpBtn(e.index) == TSpBtn::SB_Action ||
                                         TSpBtn(e.index) == TSpBtn::SB_CheckSolution;
                return stateHidden || stateDisabled.contains(e.id);
            }
            w.ToolPages().ShowPage(w.SpBtnDataList().GetToolPageFromSpeedBtn(TSpBtn(e.index)));
            button->click();
            return true;
        }
        case EntryKind::Context: {
            TGeoObj* GO = D().GetObj(keys.at(e.key));
            if (!GO)
                return false;
            w.Mode().ActPopupObjNum = w.Mode().LastSelectedObjNum = GO->GeoNum();
            TPopupMenu menu;
            GO->LoadContextMenuEntriesInto(menu);
            for (const TPopupMenuItem& item : menu.items)
                if (item.tag == e.id && item.onClick) {
                    item.onClick(item.tag);
                    return true;
                }
            return false;
        }
        case EntryKind::DrawingMenu:
            for (const TPopupMenuItem& item : w.DrawingContextMenu())
                if (item.tag == e.id && item.onClick) {
                    item.onClick(item.tag);
                    return true;
                }
            return false;
        default: {
            QAction* action = FindGenerated(e.kind);
            if (!action || !action->isEnabled())
                return false;
            action->trigger();
            return true;
        }
        }
    }

    // A mode command takes its inputs from the fixture: for each input the first object of its
    // class group not taken yet, as a click on it would give it.
    void FeedInputs()
    {
        THauptfenster& w = *window;
        const int cmd = w.Mode().Modus();
        const int row = w.Mode().CommandTable().FindRow(cmd);
        if (cmd <= 0 || row < 0)
            return;
        std::set<TGeoObj*> taken;
        const TCmdRow& r = w.Mode().CommandTable().Row(row);
        for (int i = 0; i < ExpectedInputCount(r) && w.Mode().Modus() == cmd && dialogs == 0; ++i) {
            TGeoObj* input = nullptr;
            for (const auto& [key, num] : keys)
                if (TGeoObj* GO = D().GetObj(num); GO && !taken.contains(GO) && GO->IsCompatibleWith(r.Input[std::size_t(i)])) {
                    input = GO;
                    break;
                }
            if (!input)
                return;
            taken.insert(input);
            w.Mode().Selected = {input};
            w.PickCommandInput();
            QApplication::processEvents();
        }
    }

    TObjectKeys keys;
    QString file;
    QStringList calls;
    int dialogs = 0;
    QTimer closer;
    std::set<QWidget*> shownBefore;
};

// Started without refusal, and with its dialog where it has one.
TEST_P(MenuCommands, Runs)
{
    const Entry& e = GetParam();
    ASSERT_TRUE(Start(e)) << "not startable (disabled for want of a handler, or missing)";
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    FeedInputs();
    QStringList texts = MessageTexts();
    texts << calls;
    for (const QString& t : texts) {
        EXPECT_FALSE(t.contains(NotAvailable)) << t.toStdString();
        EXPECT_FALSE(t.contains(Unknown)) << t.toStdString();
    }
    const bool wantsDialog = (opensDialog.contains(e.id) && (e.kind == EntryKind::Item || e.kind == EntryKind::Context)) ||
                             e.kind == EntryKind::Group || e.kind == EntryKind::Matrix;
    if (wantsDialog) {
        EXPECT_GT(dialogs + NewWindows() + FileAndColourDialogs(), 0)
            << "no dialog opened; mode " << window->Mode().Modus() << ", boxes: " << texts.join(QLatin1Char('|')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, MenuCommands, ::testing::ValuesIn(AllEntries()),
                         [](const ::testing::TestParamInfo<Entry>& info) { return info.param.name; });

} // namespace mainwintest
