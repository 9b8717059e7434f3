// Every help context the editor asks for has a page that says what the thing does and how it is
// used: the contexts of the menus, tool pages, buttons and commands, of every page of the options
// dialog, and of the dialogs and messages, read from the sources. Each page names its topic as the
// program names it and tells how to start it (its menu item, its tool button, its context-menu
// item), so that an empty page or another topic's page fails; and F1 in the options dialog shows
// the page of the page shown.
#include "support_main/TestPaths.h"
#include "EveryClassDrawing.h"
#include "OptionsDlgTestEnv.h"

#include "dialogs/ConstrTextWin.h"
#include "dialogs/CoordSysDlg.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/PrinterCfgDlg.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/QtUiService.h"
#include "mainwin/ToolPages.h"
#include "platform/PopupMenu.h"
#include "TableHelpContexts.h"

#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace mainwintest {
namespace {

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The editor's sources (the viewer has no help of its own).
QStringList EditorSources()
{
    const QString src = QDir((planora::test::FixturesDir() + QStringLiteral("/../../src"))).absolutePath();
    QStringList texts;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!file.contains(QStringLiteral("/src/viewer/")))
            texts << ReadText(file);
    }
    return texts;
}

// The help contexts the sources name: integer constants whose names speak of help, every value
// given to a help context, asked for by ShowHelp or set as a dialog's "helpContext" property. A
// name in such an expression is resolved through the integer constants of the sources.
std::set<int> SourceContexts()
{
    const QStringList sources = EditorSources();
    EXPECT_GT(sources.size(), 100);
    std::map<QString, QString> constants;
    const QRegularExpression constant(QStringLiteral(R"(constexpr\s+int\s+(\w+)\s*=\s*([^;]+);)"));
    for (const QString& text : sources)
        for (auto it = constant.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            constants.emplace(m.captured(1), m.captured(2).trimmed());
        }
    auto resolve = [&constants](QString expr) {
        for (int depth = 0; depth < 4; ++depth) {
            bool ok = false;
            const int value = expr.toInt(&ok);
            if (ok)
                return value;
            const auto found = constants.find(expr);
            if (found == constants.end())
                return 0;
            expr = found->second;
        }
        return 0;
    };
    const QRegularExpression uses[] = {
        QRegularExpression(QStringLiteral(R"(constexpr\s+int\s+\w*[Hh]elp\w*\s*=\s*([^;]+);)")),
        QRegularExpression(QStringLiteral(R"(\b[Hh]elp[Cc]ontext\s*=\s*([^;=]+);)")),
        QRegularExpression(QStringLiteral(R"(setProperty\("helpContext",\s*([^;]+)\);)")),
        QRegularExpression(QStringLiteral(R"(ShowHelp\(([^;]+)\);)")),
    };
    const QRegularExpression token(QStringLiteral(R"(\b(\d+|[A-Za-z_]\w*)\b)"));
    std::set<int> contexts;
    for (const QString& text : sources)
        for (const QRegularExpression& use : uses)
            for (auto it = use.globalMatch(text); it.hasNext();) {
                const QString expr = it.next().captured(1);
                for (auto t = token.globalMatch(expr); t.hasNext();)
                    if (const int value = resolve(t.next().captured(1)); value > 0)
                        contexts.insert(value);
            }
    return contexts;
}

// One way the program offers into a topic: the name it gives the topic there, and the words a page
// must use to tell that way (a menu path, a tool button and its page, a context-menu item).
struct TWayIn {
    QString name;          // empty: this way names no topic (a button's Alt-click variant)
    QStringList words;     // empty: a name only (a dialog's title)
    bool operator<(const TWayIn& o) const { return std::tie(name, words) < std::tie(o.name, o.words); }
};
using TWaysIn = std::map<int, std::set<TWayIn>>;

// A caption as the user reads it: without access-key marks and trailing dots.
QString Plain(QString caption)
{
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}
QString Plain(const char16_t* caption) { return Plain(QString::fromUtf16(caption)); }
QString Quoted(const QString& text) { return QStringLiteral("„") + text + QStringLiteral("“"); }

// The ways in that the menus, tool pages and tool buttons give.
void AddTableWays(TWaysIn& ways)
{
    const auto menus = MainMenuDefs();
    for (const TMenuDef& m : menus)
        if (m.HelpContext > 0)
            ways[m.HelpContext].insert({Plain(m.Caption), {Quoted(Plain(m.Caption))}});
    for (const TMenuItemDef& item : MainMenuItems()) {
        const auto menu = std::find_if(menus.begin(), menus.end(), [&](const TMenuDef& m) { return m.Key == item.Menu; });
        if (item.Id > 0 && menu != menus.end())
            ways[item.Id].insert(
                {Plain(item.Caption), {Quoted(Plain(menu->Caption)) + QStringLiteral(" > ") + Quoted(Plain(item.Caption))}});
    }
    for (int page = 0; page < ToolPageCount; ++page)
        ways[ToolPageHelpContext(page)].insert({ToolPageName(page), {Quoted(ToolPageName(page))}});
    for (const TSpBtnData& e : SpBtnEntries) {
        const QString hint = ToolButtonHint(e.SpBtn), page = ToolPageName(e.ToolPage);
        // An Alt-click variant: the button's own command has the help id the variant points to.
        const bool variant = std::any_of(SpBtnEntries.begin(), SpBtnEntries.end(), [&](const TSpBtnData& o) {
            return e.CmdId != e.HelpId && o.SpBtn == e.SpBtn && o.CmdId == e.HelpId;
        });
        if (variant)
            ways[e.CmdId].insert({QString(), {Quoted(hint), QStringLiteral("Alt")}});
        else
            ways[e.HelpId].insert({hint, {Quoted(hint), Quoted(page)}});
    }
}

// The context-menu items of every kind of object: their tags are help contexts.
void AddContextMenuWays(TWaysIn& ways, TGeoObjListe& D)
{
    BuildEveryClassDrawing(D);
    for (int i = 0; i <= D.LastValidObjIndex; ++i) {
        TPopupMenu menu;
        D.Items(i)->LoadContextMenuEntriesInto(menu);
        for (const TPopupMenuItem& item : menu.items)
            if (!item.IsSeparator() && item.tag > 0 && !Plain(item.caption).isEmpty())
                ways[item.tag].insert({Plain(item.caption), {QStringLiteral("Kontextmenü"), Quoted(Plain(item.caption))}});
    }
}

// The windows that carry their help context: named by their titles.
void AddWindowWays(TWaysIn& ways)
{
    for (QWidget* w : QApplication::allWidgets()) {
        const QVariant context = w->isWindow() ? w->property("helpContext") : QVariant();
        if (context.isValid() && context.toInt() > 0 && !Plain(w->windowTitle()).isEmpty())
            ways[context.toInt()].insert({Plain(w->windowTitle()), {}});
    }
}

// What is wrong with a topic's page: empty when it says what the topic does and how it is used,
// its title holds the name one of its ways in gives it, and it tells one of its ways in.
QStringList PageFaults(const QString& html, const std::set<TWayIn>& ways)
{
    static const QRegularExpression what(QStringLiteral("<p class=\"what\">([^<]{20,})</p>"));
    static const QRegularExpression how(
        QStringLiteral("<h2>So gehen Sie vor</h2>\n<p class=\"(where|prompt|how)\">[^<]{10,}</p>"));
    static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    QStringList faults;
    const QString name = title.match(html).captured(1);
    if (name.isEmpty())
        faults << QStringLiteral("no title");
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('!')))
        faults << QStringLiteral("named by a prompt: ") + name;
    if (!what.match(html).hasMatch())
        faults << QStringLiteral("says not what it does");
    if (!how.match(html).hasMatch())
        faults << QStringLiteral("says not how it is used");
    QStringList names, starts;
    bool named = false, started = false;
    for (const TWayIn& way : ways) {
        if (!way.name.isEmpty()) {
            names << way.name;
            named = named || name.contains(way.name.toHtmlEscaped());
        }
        if (!way.words.isEmpty()) {
            starts << way.words.join(QStringLiteral(" + "));
            started = started || std::all_of(way.words.begin(), way.words.end(),
                                             [&](const QString& w) { return html.contains(w.toHtmlEscaped()); });
        }
    }
    named = named || names.isEmpty();
    started = started || starts.isEmpty();
    if (!named)
        faults << QStringLiteral("named \"%1\", not as the program names it: %2").arg(name, names.join(QStringLiteral(" | ")));
    if (!started)
        faults << QStringLiteral("tells none of its ways in: %1").arg(starts.join(QStringLiteral(" | ")));
    return faults;
}

class HelpContexts : public OptionsWinTest {
protected:
    void SetUp() override
    {
        OptionsWinTest::SetUp();
        QString error;
        ASSERT_TRUE(WriteHelpPages(helpFolder, error)) << error.toStdString();
    }
    [[nodiscard]] QString Page(int context) const
    {
        return ReadText(QDir(helpFolder).filePath(
            context == HelpContentsContext ? QStringLiteral("index.html") : QStringLiteral("%1.html").arg(context)));
    }

    // The window shown, with the program's own message boxes and help window over the help folder.
    THauptfenster& StartWithTheRealHelp()
    {
        realUi = std::make_unique<QtUiService>(nullptr, helpFolder);
        realGuard = std::make_unique<UiServiceGuard>(*realUi);
        THauptfenster& w = StartScripted();
        realUi->SetParentWindow(&w);
        w.show();
        return w;
    }

    // Every way into a topic the started window offers: its tables, the context menus of every
    // kind of object, the options dialog's pages and the windows that carry a help context.
    static TWaysIn WaysIn(THauptfenster& w)
    {
        TWaysIn ways;
        AddTableWays(ways);
        AddContextMenuWays(ways, *w.Drawing());
        TOptionsDlg& options = w.OptionsDlg();
        for (int page = 0; page < options.Widgets().Pages->count(); ++page) {
            options.Widgets().Pages->setCurrentIndex(page);
            const QString tab = Plain(options.Widgets().Pages->tabText(page));
            ways[options.HelpContext()].insert({QStringLiteral("Einstellungen: ") + tab, {Quoted(tab)}});
        }
        AddWindowWays(ways);
        return ways;
    }

    const QString helpFolder = Path(QStringLiteral("hilfe"));
    std::unique_ptr<QtUiService> realUi;
    std::unique_ptr<UiServiceGuard> realGuard;
};

TEST_F(HelpContexts, EveryContextTheEditorAsksForHasAPageSayingWhatAndHow)
{
    THauptfenster& w = StartScripted();
    std::set<int> contexts = SourceContexts();
    contexts.merge(TableHelpContexts());
    TOptionsDlg& options = w.OptionsDlg();
    for (int page = 0; page < options.Widgets().Pages->count(); ++page) {
        options.Widgets().Pages->setCurrentIndex(page);
        contexts.insert(options.HelpContext());
    }
    // Some the code asks for in ways a table does not show: a dialog's, a message's, a page's.
    for (int known : {1221, 1229, 27004, 27005, 27014, 239, 1231, 140, 1218, 212})
        EXPECT_TRUE(contexts.count(known)) << known;

    const TWaysIn ways = WaysIn(w);
    for (int context : contexts) {
        SCOPED_TRACE(context);
        const QString html = Page(context);
        ASSERT_FALSE(html.isEmpty()) << "no page";
        const auto found = ways.find(context);
        const QStringList faults = PageFaults(html, found == ways.end() ? std::set<TWayIn>{} : found->second);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
    }
    // A tool's page says more than its hint: what it does, where it is, what to click.
    const QString segment = Page(122);
    EXPECT_TRUE(segment.contains(QStringLiteral("Zeichnet die Strecke zwischen zwei Punkten."))) << segment.toStdString();
    EXPECT_TRUE(segment.contains(QStringLiteral("Werkzeugseite „Konstruieren“"))) << segment.toStdString();
    EXPECT_TRUE(segment.contains(QStringLiteral("Anfangs- und Endpunkt der Strecke angeben.")));
}

// The check of a page fails a page that was blanked, that lost what it tells of the way in, or
// that is another topic's page.
TEST_F(HelpContexts, ABlankedOrSwappedPageFailsTheCheck)
{
    THauptfenster& w = StartScripted();
    const TWaysIn ways = WaysIn(w);
    for (int context : {CMD_SEGMENT, CMD_FILE_SAVE_AS, ToolPageHelpContext(0), CMD_EDIT_ANGLE}) {
        SCOPED_TRACE(context);
        const QString html = Page(context);
        ASSERT_TRUE(ways.count(context));
        const std::set<TWayIn>& own = ways.at(context);
        EXPECT_TRUE(PageFaults(html, own).isEmpty()) << PageFaults(html, own).join(QStringLiteral("; ")).toStdString();
        EXPECT_FALSE(PageFaults(QString(), own).isEmpty()) << "an empty page";
        QString bare = html;
        bare.remove(QRegularExpression(QStringLiteral("<title>[^<]*</title>")));
        EXPECT_FALSE(PageFaults(bare, own).isEmpty()) << "a page without its name";
        QString mute = html;
        mute.remove(QRegularExpression(QStringLiteral("<h2>So gehen Sie vor</h2>.*</body>"),
                                       QRegularExpression::DotMatchesEverythingOption));
        EXPECT_FALSE(PageFaults(mute, own).isEmpty()) << "a page that says not how";
    }
    // Pages swapped: each under the other's context.
    for (const auto& [page, under] : {std::pair{CMD_SEGMENT, CMD_LINE}, std::pair{CMD_LINE, CMD_SEGMENT},
                                      std::pair{CMD_FILE_SAVE_AS, CMD_FILE_SAVE}, std::pair{1281, 1282},
                                      std::pair{CMD_TRIANGLE, CMD_EDIT_ANGLE}}) {
        SCOPED_TRACE(std::to_string(page) + " as " + std::to_string(under));
        EXPECT_FALSE(PageFaults(Page(page), ways.at(under)).isEmpty());
    }
}

TEST_F(HelpContexts, F1InEachPageOfTheOptionsDialogShowsThatPagesHelp)
{
    (void)StartWithTheRealHelp();
    QtUiService& real = *realUi;
    int pages = 0;
    Next<TOptionsDlg>([&](TOptionsDlg& dlg) {
        dlg.show();
        QTabWidget* tabs = dlg.Widgets().Pages;
        for (int page = 0; page < tabs->count(); ++page) {
            SCOPED_TRACE(page);
            tabs->setCurrentIndex(page);
            QTest::keyClick(&dlg, Qt::Key_F1);
            THelpWindow* help = real.HelpWindow();
            ASSERT_NE(help, nullptr);
            EXPECT_TRUE(help->isVisible());
            EXPECT_FALSE(help->Note()->isVisible()) << "the page has no topic";
            const QString expected =
                QStringLiteral("Einstellungen: ") + tabs->tabText(page).trimmed();
            EXPECT_EQ(help->windowTitle(), expected);
            EXPECT_TRUE(help->Browser()->toHtml().contains(QStringLiteral("So gehen Sie vor")));
            ++pages;
        }
        dlg.reject();
    });
    OpenOptions();
    EXPECT_EQ(pages, 9);
    if (real.HelpWindow())
        real.HelpWindow()->close();
}

// F1 in the printer settings, the print preview and the coordinate-system dialog shows the page of
// that window.
TEST_F(HelpContexts, F1InThePrinterWindowsAndTheCoordinateSystemDialogShowsTheirPages)
{
    THauptfenster& w = StartWithTheRealHelp();
    QtUiService& real = *realUi;
    const std::unique_ptr<TPrintPreview> preview =
        TPrintPreview::CreateWithParams(&w, 1.0, 1.0, w.Drawing(), w.Windows().PrinterCfgDlg->Printer());
    const std::pair<QDialog*, const char*> windows[] = {
        {w.Windows().PrinterCfgDlg, "Drucker-Optionen"},
        {preview.get(), "Druckbild-Vorschau"},
        {w.Windows().CoordDlg, "Koordinatensystem"},
    };
    for (const auto& [dialog, title] : windows) {
        SCOPED_TRACE(title);
        dialog->show();
        QApplication::processEvents();
        QTest::keyClick(dialog, Qt::Key_F1);
        THelpWindow* help = real.HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowTitle(), QString::fromUtf8(title));
        help->close();
        dialog->hide();
    }
}

TEST_F(HelpContexts, F1InAModalWindowThatNamesItsTopicShowsItAboveTheWindow)
{
    THauptfenster& w = StartWithTheRealHelp();
    QtUiService& real = *realUi;
    QDialog& text = w.ConstrTextWin();
    text.setWindowModality(Qt::ApplicationModal);
    text.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &text);
    QTest::keyClick(&text, Qt::Key_F1);
    THelpWindow* help = real.HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Konstruktionstext zeigen"));
    EXPECT_EQ(help->windowModality(), Qt::ApplicationModal) << "the modal window would block it";
    text.hide();
    help->close();
    // From the main window the help stays beside it.
    real.ShowHelp(122);
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Strecke zwischen 2 Punkten"));
    help->close();
}

} // namespace
} // namespace mainwintest
