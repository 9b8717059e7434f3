// The help made from the command tables: a page for every help context the editor asks for,
// every link leads to a page, and the help window shows them (the contents for the menu item
// "Inhaltsverzeichnis", a note over the contents for a topic without a page).
#include "dialogs/HelpWindow.h"
#include "dialogs/QtUiService.h"
#include "mainwin/HelpPages.h"
#include "TableHelpContexts.h"
#include "mainwin/MainMenu.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/EngineStartup.h"
#include "mainwin/shared/ToolButtonTable.h"
#include "math/TermNode.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace planora;

namespace {

class HelpPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEngine();
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(WriteHelpPages(dir.path(), error)) << error.toStdString();
    }
    [[nodiscard]] QString Read(const QString& name) const
    {
        QFile f(QDir(dir.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static std::set<int> ProgramContexts() { return TableHelpContexts(); }
    // A command of the command table that neither menu nor tool bar offers (it is reached from a
    // context menu or a dialog) has a page, but no page lists it.
    static bool ProgramCommandOnly(int context)
    {
        const TSpBtnDataList buttons;
        return !MenuItemOfCommand(context) && buttons.GetToolPageFromCommand(context) < 0 &&
               std::none_of(MainMenuDefs().begin(), MainMenuDefs().end(), [&](const TMenuDef& m) { return m.HelpContext == context; }) &&
               std::none_of(SpBtnEntries.begin(), SpBtnEntries.end(), [&](const TSpBtnData& b) { return b.HelpId == context; });
    }
    static QString PageOf(int context)
    {
        return context == HelpContentsContext ? QStringLiteral("index.html") : QStringLiteral("%1.html").arg(context);
    }

    QTemporaryDir dir;
};

TEST_F(HelpPagesTest, EveryContextHasANamedPageAndCommandsShowTheirPrompt)
{
    const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    for (int context : ProgramContexts()) {
        const QString html = Read(PageOf(context));
        ASSERT_FALSE(html.isEmpty()) << "no page for help context " << context;
        EXPECT_TRUE(title.match(html).hasMatch()) << context;
    }
    for (const TCmdRow& row : StandardCommandRows)
        EXPECT_TRUE(Read(PageOf(row.Cmd)).contains(HintText(row.HintId).trimmed().toHtmlEscaped()))
            << "command " << row.Cmd;
    // Names from menu and tool bar, as the user sees them there.
    const struct {
        int context;
        const char* title;
    } named[] = {{102, "Öffnen"}, {1220, "Inhaltsverzeichnis"}, {1281, "Datei"}, {122, "Strecke zwischen 2 Punkten"},
                 {1241, "Hauptleiste"}};
    for (const auto& n : named)
        EXPECT_EQ(title.match(Read(PageOf(n.context))).captured(1), QString::fromUtf8(n.title)) << n.context;
}

TEST_F(HelpPagesTest, EveryLinkLeadsToAPageAndTheContentsReachesEveryPage)
{
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    std::set<QString> reached{QStringLiteral("index.html")};
    std::vector<QString> pending{QStringLiteral("index.html")};
    while (!pending.empty()) {
        const QString name = pending.back();
        pending.pop_back();
        auto it = link.globalMatch(Read(name));
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(target))) << name.toStdString() << " -> " << target.toStdString();
            if (reached.insert(target).second)
                pending.push_back(target);
        }
    }
    for (int context : ProgramContexts())
        EXPECT_TRUE(reached.count(PageOf(context)) || ProgramCommandOnly(context)) << context;
}

// The contents names every page the help has, the submenus' entries and the page of what a term
// may use among them, so that a reader finds each one there and not only by way of another page.
TEST_F(HelpPagesTest, TheContentsListsEveryPage)
{
    const QString contents = Read(QStringLiteral("index.html"));
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    std::set<QString> listed;
    for (auto it = link.globalMatch(contents); it.hasNext();)
        listed.insert(it.next().captured(1));
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("*.html")}, QDir::Files);
    EXPECT_GT(pages.size(), 100);
    for (const QString& page : pages)
        EXPECT_TRUE(page == QStringLiteral("index.html") || listed.count(page))
            << page.toStdString() << " is missing from the contents";
    for (int context : {94, HelpTermFunctionsContext})
        EXPECT_TRUE(listed.count(PageOf(context))) << context;
}

// The pages of the exercise check say how a condition names the objects the learner points at.
// The pages say what the program does: the text editor has no OK and inserts no measurements, the
// flashback steps forward only, a check shows its exercise's hint, a run asks for its numbered
// start objects and F1 shows the macro's description, an import takes several files.
TEST_F(HelpPagesTest, PagesSayWhatTheProgramDoes)
{
    const struct {
        int context;
        std::vector<const char*> says, saysNot;
    } pages[] = {
        {90, {"Kommentartext editieren", "Esc"}, {"mit OK", "Messwerte"}},
        {95, {"Link einfügen", "Esc"}, {"mit OK"}},
        {88, {"Esc"}, {"mit OK"}},
        {151, {"Eingabetaste", "Klick"}, {"Pfeiltasten", "zurück"}},
        {30, {"Hinweistext der Aufgabe"}, {"Die Statuszeile zeigt dabei: „Geben Sie das Zielobjekt"}},
        {141, {"Startobjekte an und danach"}, {"Zielobjekte an, dann die Startobjekte"}},
        {145, {"1. Startobjekt: Geben Sie einen Punkt ein !", "F1"}, {}},
        {1217, {"F1", "Statuszeile"}, {"Hilfefenster des Makros nennt"}},
        {140, {"F1"}, {"mit den Startobjekten"}},
        {143, {"mehrere"}, {}},
        // The buttons of these windows say "Okay".
        {92, {"„Okay“"}, {"mit OK"}},
        {169, {"„Okay“"}, {"mit OK"}},
        {241, {"„Okay“"}, {"mit OK"}},
        {165, {"Schaltfläche"}, {"die Statuszeile nennt es"}},
    };
    for (const auto& p : pages) {
        const QString page = Read(PageOf(p.context));
        for (const char* text : p.says)
            EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << p.context << " lacks " << text;
        for (const char* text : p.saysNot)
            EXPECT_FALSE(page.contains(QString::fromUtf8(text))) << p.context << " says " << text;
    }
}

TEST_F(HelpPagesTest, TheCheckPagesSayHowAVariableIsWritten)
{
    for (int context : {30, 1350, 1351, HelpTermFunctionsContext}) {
        const QString page = Read(PageOf(context));
        EXPECT_TRUE(page.contains(QStringLiteral("@1")) && page.contains(QStringLiteral("@2")))
            << "page " << context << " does not say how a variable is written";
    }
}

// One page lists every function the term parser knows, with its arguments; the pages of the term
// dialogs link to it. Submenus are named with the menu they open from, and a button's variant is
// listed on its tool page.
TEST_F(HelpPagesTest, TermFunctionsPageNamesEveryParserFunctionAndTermDialogsLinkToIt)
{
    const QString page = Read(PageOf(HelpTermFunctionsContext));
    ASSERT_FALSE(page.isEmpty());
    for (std::size_t i = FirstTermFunction; i < TermFunctionNames.size(); ++i) {
        const QString name = QString::fromUtf16(TermFunctionNames[i].data(), qsizetype(TermFunctionNames[i].size()));
        EXPECT_TRUE(page.contains(QStringLiteral("<code>") + name.toLower() + QLatin1Char('('))) << name.toStdString();
    }
    for (const char* op : {"^", "pi, e", "AND", "&lt;&gt;", "°"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(op))) << op;
    const QString link = QStringLiteral("href=\"%1\"").arg(PageOf(HelpTermFunctionsContext));
    for (int context : TermDialogTopics())
        EXPECT_TRUE(Read(PageOf(context)).contains(link)) << context;

    EXPECT_TRUE(Read(PageOf(222)).contains(QStringLiteral("Menü „Kurven“ &gt; „Kegelschnitte“ &gt; „")));
    EXPECT_FALSE(Read(PageOf(1290)).contains(QStringLiteral("Das Menü „Kegelschnitte“")));
    EXPECT_TRUE(Read(PageOf(1247)).contains(QStringLiteral("href=\"%1\"").arg(PageOf(234))));
}

TEST_F(HelpPagesTest, HelpWindowShowsTopicsContentsAndAMissingTopicWithoutAPath)
{
    QtUiService ui(nullptr, dir.path());
    const struct {
        int context;
        const char* title;
        bool note;
    } cases[] = {
        {HelpContentsContext, "Inhaltsverzeichnis", false},
        {122, "Strecke zwischen 2 Punkten", false},
        {4711, "Inhaltsverzeichnis", true},    // a topic without a page
        {1281, "Datei", false},
    };
    for (const auto& c : cases) {
        ui.ShowHelp(c.context);
        THelpWindow* window = ui.HelpWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title)) << c.context;
        EXPECT_EQ(window->Note()->isVisible(), c.note) << c.context;
        EXPECT_FALSE(window->Note()->text().contains(QLatin1Char('/')));
    }
    // A link is followed inside the window.
    ui.HelpWindow()->Browser()->setSource(QUrl(QStringLiteral("101.html")));
    EXPECT_EQ(ui.HelpWindow()->windowTitle(), QStringLiteral("Neu"));
    EXPECT_FALSE(ui.HelpWindow()->Note()->isVisible());
    ui.HelpWindow()->close();
}

} // namespace
