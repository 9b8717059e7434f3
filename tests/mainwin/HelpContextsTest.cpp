// Every help context the editor asks for has a page that says what the thing does and how it is
// used: the contexts of the menus, tool pages, buttons and commands, of every page of the options
// dialog, and of the dialogs and messages, read from the sources; and F1 in the options dialog
// shows the page of the page shown.
#include "OptionsDlgTestEnv.h"

#include "dialogs/ConstrTextWin.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/QtUiService.h"
#include "TableHelpContexts.h"

#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include <map>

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
    const QString src = QDir(QStringLiteral(PLANORA_FIXTURES_DIR "/../../src")).absolutePath();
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

    const QRegularExpression what(QStringLiteral("<p class=\"what\">([^<]{20,})</p>"));
    const QRegularExpression how(QStringLiteral("<h2>So gehen Sie vor</h2>\n<p class=\"(where|prompt|how)\">[^<]{10,}</p>"));
    const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    for (int context : contexts) {
        SCOPED_TRACE(context);
        const QString html = Page(context);
        ASSERT_FALSE(html.isEmpty()) << "no page";
        const QString name = title.match(html).captured(1);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('!'))) << "named by a prompt: "
                                                                                         << name.toStdString();
        EXPECT_TRUE(what.match(html).hasMatch()) << "says not what it does";
        EXPECT_TRUE(how.match(html).hasMatch()) << "says not how it is used";
    }
    // A tool's page says more than its hint: what it does, where it is, what to click.
    const QString segment = Page(122);
    EXPECT_TRUE(segment.contains(QStringLiteral("Zeichnet die Strecke zwischen zwei Punkten."))) << segment.toStdString();
    EXPECT_TRUE(segment.contains(QStringLiteral("Werkzeugseite „Konstruieren“"))) << segment.toStdString();
    EXPECT_TRUE(segment.contains(QStringLiteral("Anfangs- und Endpunkt der Strecke angeben.")));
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
