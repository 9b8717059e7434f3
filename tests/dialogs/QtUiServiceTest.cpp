#include "support_main/TestPaths.h"
#include "dialogs/QtUiService.h"
#include "dialogs/ProgressWin.h"
#include "platform/LongWork.h"
#include "support_main/HangLimit.h"
#include "platform/QtTranslations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <functional>
#include <map>
#include <string>

using namespace planora;

namespace {

// Runs action on the modal dialog as soon as the event loop of exec() is running.
template <class Dialog>
void WithModal(std::function<void(Dialog*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

QAbstractButton* ButtonOf(QMessageBox* box, const QString& caption)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void ClickLater(const QString& caption)
{
    WithModal<QMessageBox>([caption](QMessageBox* box) {
        QAbstractButton* b = ButtonOf(box, caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        b->click();
    });
}

class QtUiServiceTest : public ::testing::Test {
protected:
    QTemporaryDir helpDir;   // empty: every help page is missing
    QtUiService ui{nullptr, helpDir.path()};
};

TEST_F(QtUiServiceTest, GermanButtonsGiveTheirResults)
{
    struct Case {
        MsgDlgButtons buttons;
        const char* caption;
        ModalResult result;
    };
    const Case cases[] = {
        {MbYesNoCancel, "&Ja", ModalResult::Yes},
        {MbYesNoCancel, "&Nein", ModalResult::No},
        {MbYesNoCancel, "Abbrechen", ModalResult::Cancel},
        {MbOKCancel, "OK", ModalResult::OK},
        {MsgDlgBtn::Abort | MsgDlgBtn::Retry | MsgDlgBtn::Ignore, "&Wiederholen", ModalResult::Retry},
        {MsgDlgBtn::Abort | MsgDlgBtn::Retry | MsgDlgBtn::Ignore, "&Ignorieren", ModalResult::Ignore},
        {MsgDlgBtn::Yes | MsgDlgBtn::YesToAll | MsgDlgBtn::NoToAll, "N&ein für alle", ModalResult::NoToAll},
    };
    for (const Case& c : cases) {
        ClickLater(QString::fromUtf8(c.caption));
        EXPECT_EQ(ui.MessageDlg(QStringLiteral("Frage?"), MsgDlgType::Confirmation, c.buttons), c.result) << c.caption;
    }
}

TEST_F(QtUiServiceTest, CaptionTextAndClosingWithoutAButton)
{
    WithModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Fehler"));
        EXPECT_EQ(box->text(), QStringLiteral("Zeile 1\nZeile 2"));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->reject();   // Escape / window close
    });
    EXPECT_EQ(ui.MessageDlg(QStringLiteral("Zeile 1\r\nZeile 2"), MsgDlgType::Error, MbYesNo), ModalResult::No);

    MessageBoxRequest r;
    r.caption = QStringLiteral("Datei-Typ unklar!");
    r.buttons = MbYesNoCancel;
    r.defaultButton = ModalResult::No;
    WithModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Datei-Typ unklar!"));
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), ButtonOf(box, QStringLiteral("&Nein")));
        box->reject();
    });
    EXPECT_EQ(ui.ShowMessage(r), ModalResult::Cancel);
}

// While a window that stays on top is shown (the done button of a recording), a box stays on top
// too, so that the window covers none of its text.
TEST_F(QtUiServiceTest, ABoxStaysAboveAWindowThatStaysOnTop)
{
    bool onTop = true;
    WithModal<QMessageBox>([&onTop](QMessageBox* box) {
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->reject();
    });
    ui.MessageDlg(QStringLiteral("ohne"), MsgDlgType::Error, MbOK);
    EXPECT_FALSE(onTop) << "no window stays on top: the box as ever";

    QWidget done(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    done.show();
    WithModal<QMessageBox>([&onTop](QMessageBox* box) {
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->reject();
    });
    ui.MessageDlg(QStringLiteral("Ein Objekt kann nicht gleichzeitig Start- und Zielobjekt sein !"), MsgDlgType::Error, MbOK);
    EXPECT_TRUE(onTop);
}

TEST_F(QtUiServiceTest, HelpButtonKeepsTheBoxOpenAndReportsAMissingPage)
{
    WithModal<QMessageBox>([](QMessageBox* box) {
        QAbstractButton* help = ButtonOf(box, QStringLiteral("&Hilfe"));
        ASSERT_NE(help, nullptr);
        WithModal<QMessageBox>([box](QMessageBox* missing) {
            EXPECT_NE(missing, box);
            // Said in German; the folder the help was looked for in is no business of the user.
            EXPECT_EQ(missing->text(), QStringLiteral("Die Hilfe zu diesem Thema wurde nicht gefunden."));
            missing->reject();
            WithModal<QMessageBox>([box](QMessageBox* again) {
                EXPECT_EQ(again, box);   // still open after the help
                ButtonOf(box, QStringLiteral("OK"))->click();
            });
        });
        help->click();
    });
    EXPECT_EQ(ui.MessageDlg(QStringLiteral("Große Variation"), MsgDlgType::Warning, MsgDlgBtn::OK | MsgDlgBtn::Help, 27005),
              ModalResult::OK);
}

TEST_F(QtUiServiceTest, HelpPageByContextWithIndexFallback)
{
    EXPECT_TRUE(ui.HelpPagePath(102).isEmpty());
    QFile index(helpDir.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    QFile page(helpDir.filePath(QStringLiteral("102.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    EXPECT_EQ(ui.HelpPagePath(102), helpDir.filePath(QStringLiteral("102.html")));
    EXPECT_EQ(ui.HelpPagePath(103), helpDir.filePath(QStringLiteral("index.html")));
}

TEST_F(QtUiServiceTest, FileDialogsKeepFilterIndexAndName)
{
    QTemporaryDir dir;
    FileDialogRequest save;
    save.title = QStringLiteral("Zeichnung speichern");
    save.filter = QStringLiteral("Geo-Datei (*.geo)|*.geo|PNG-Datei (*.png)|*.png");
    save.filterIndex = 2;
    save.initialDir = dir.path();
    save.fileName = QStringLiteral("bild.png");
    WithModal<QFileDialog>([](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Zeichnung speichern"));
        EXPECT_EQ(d->selectedNameFilter(), QStringLiteral("PNG-Datei (*.png)"));
        QMetaObject::invokeMethod(d, "accept");
    });
    ASSERT_TRUE(ui.SaveFileDialog(save));
    EXPECT_EQ(save.fileName, dir.filePath(QStringLiteral("bild.png")));
    EXPECT_EQ(save.filterIndex, 2);

    FileDialogRequest open;
    open.filter = QStringLiteral("Geo-Dateien (*.geo, *.geox)|*.geo;*.geox|InterGeo-Dateien (*.i2g)|*.i2g");
    open.initialDir = dir.path();
    WithModal<QFileDialog>([&dir](QFileDialog* d) {
        EXPECT_EQ(d->selectedNameFilter(), QStringLiteral("Geo-Dateien (*.geo, *.geox)"));
        d->selectNameFilter(d->nameFilters().at(1));
        d->selectFile(dir.filePath(QStringLiteral("a.i2g")));
        QMetaObject::invokeMethod(d, "accept");
    });
    ASSERT_TRUE(ui.OpenFileDialog(open));
    EXPECT_EQ(open.filterIndex, 2);

    WithModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    const QString before = open.fileName;
    EXPECT_FALSE(ui.OpenFileDialog(open));
    EXPECT_EQ(open.fileName, before);
}

// An open dialog that allows several files hands them all back, one a line; without the option
// only one file can be chosen.
TEST_F(QtUiServiceTest, OpenDialogWithSeveralFilesGivesThemOneALine)
{
    QTemporaryDir dir;
    for (const char* name : {"a.mak", "b.mak"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FileDialogRequest open;
    open.filter = QStringLiteral("Makro-Dateien (*.mak)|*.mak");
    open.initialDir = dir.path();
    open.options = FileDialogOption::FileMustExist | FileDialogOption::AllowMultiSelect;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    WithModal<QFileDialog>([&mode](QFileDialog* d) {
        mode = d->fileMode();
        d->selectFile(QStringLiteral("\"a.mak\" \"b.mak\""));
        QMetaObject::invokeMethod(d, "accept");
    });
    ASSERT_TRUE(ui.OpenFileDialog(open));
    EXPECT_EQ(mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(open.fileName.split(QLatin1Char('\n')),
              (QStringList{dir.filePath(QStringLiteral("a.mak")), dir.filePath(QStringLiteral("b.mak"))}));

    open.options = FileDialogOption::FileMustExist;
    WithModal<QFileDialog>([&mode](QFileDialog* d) {
        mode = d->fileMode();
        d->reject();
    });
    EXPECT_FALSE(ui.OpenFileDialog(open));
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
}

// The dialog never asks itself whether to replace a file: it sees the name before the command
// gives it its extension, so the command asks, on the name it writes.
TEST_F(QtUiServiceTest, SaveDialogLeavesTheReplaceQuestionToTheCommand)
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("locus2.geo")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    FileDialogRequest save;
    save.filter = QStringLiteral("Geo-Datei (*.geo)|*.geo");
    save.initialDir = dir.path();
    save.options = FileDialogOption::OverwritePrompt;
    QStringList asked;
    WithModal<QFileDialog>([&asked](QFileDialog* d) {
        d->selectFile(QStringLiteral("locus2.geo"));
        // A question of the dialog's own would open inside accept(): it is noted and answered.
        QTimer::singleShot(0, [&asked] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->text();
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
            }
        });
        QMetaObject::invokeMethod(d, "accept");
    });
    ASSERT_TRUE(ui.SaveFileDialog(save));
    EXPECT_EQ(save.fileName, dir.filePath(QStringLiteral("locus2.geo")));
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
}

// The program's own files show under their own type names, not as what the system guesses from
// their content or extension (an XML drawing as an HTML document, a macro as a makefile).
TEST_F(QtUiServiceTest, FileListNamesTheProgramsOwnFileTypes)
{
    QTemporaryDir dir;
    QFile drawing(planora::test::FixturesDir() + QStringLiteral("/graph-names-dropped-term.geo"));
    ASSERT_TRUE(drawing.copy(dir.filePath(QStringLiteral("zeichnung.geo"))));
    ASSERT_TRUE(drawing.copy(dir.filePath(QStringLiteral("alt.GEOX"))));
    for (const char* name : {"tausch.i2g", "umkreis.mak"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04");
    }
    const std::map<std::string, std::string> expected = {
        {"zeichnung.geo", "Geo-Datei"},
        {"alt.GEOX", "GEOX-Datei"},
        {"tausch.i2g", "InterGeo-Datei"},
        {"umkreis.mak", "Makro-Datei"},
    };
    FileDialogRequest open;
    open.filter = QStringLiteral("Alle Dateien (*)|*");
    open.initialDir = dir.path();
    WithModal<QFileDialog>([&expected](QFileDialog* d) {
        auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        const QAbstractItemModel* shown = tree->model();
        // The folder is read by a thread of the model (the limit only guards a hang).
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown->rowCount(tree->rootIndex()) == int(expected.size()); }, 30000));
        std::map<std::string, std::string> types;
        for (int row = 0; row < shown->rowCount(tree->rootIndex()); ++row)
            types[shown->index(row, 0, tree->rootIndex()).data().toString().toStdString()] =
                shown->index(row, 2, tree->rootIndex()).data().toString().toStdString();
        EXPECT_EQ(types, expected);
        d->reject();
    });
    EXPECT_FALSE(ui.OpenFileDialog(open));
}

TEST_F(QtUiServiceTest, HourglassNests)
{
    {
        BusyCursor outer(ui);
        BusyCursor inner(ui);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_FALSE(ui.IsBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ui.EndBusy();   // unbalanced: ignored
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// While long work shows its window, the program's other windows take no input, and a request to
// close one of them (as the window manager sends it, to its native window) stops the work; that
// window closes once the work has ended.
TEST_F(QtUiServiceTest, ACloseRequestDuringLongWorkStopsItAndClosesTheWindowAfterwards)
{
    struct Window : QWidget {
        int closes = 0, keys = 0;
        void closeEvent(QCloseEvent* e) override
        {
            ++closes;
            e->accept();
        }
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } main;
    main.setFocusPolicy(Qt::StrongFocus);
    main.resize(300, 200);
    main.show();
    main.activateWindow();
    main.setFocus();
    QApplication::processEvents();
    QtUiService progress(&main);
    const ProgressServiceGuard installed(progress);
    bool asked = false, stopped = false, closedDuringWork = false;
    {
        const TLongWorkScope work(LongWorkKind::Load);
        QElapsedTimer clock;
        clock.start();
        // Once asked, the work has a few hundred steps to see the stop (it sees it at the next one).
        int afterAsking = 0;
        for (long long step = 0; clock.elapsed() < planora::test::kHangLimitMs && afterAsking < 500; ++step) {
            if (!LongWorkStep(step, 0)) {
                stopped = true;
                break;
            }
            afterAsking += asked ? 1 : 0;
            if (!asked && progress.ProgressWindow() != nullptr && progress.ProgressWindow()->isVisible()) {
                asked = true;
                QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QCoreApplication::sendEvent(main.windowHandle(), &key);
                QCloseEvent close;
                QCoreApplication::sendEvent(main.windowHandle(), &close);
                closedDuringWork = main.closes > 0;
            }
            QThread::msleep(1);
        }
    }
    ASSERT_TRUE(asked) << "the progress window did not show";
    EXPECT_TRUE(stopped) << "the close request did not stop the work";
    EXPECT_FALSE(closedDuringWork) << "the window closed while the work ran";
    EXPECT_EQ(main.keys, 0) << "a key for another window reached it while the work ran";
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(main.closes, 1) << "the window asked to close did not close once the work ended";
    EXPECT_FALSE(main.isVisible());
}

// A warning that the work itself shows while the progress window stands (a read cut by the
// work bound tells it in the read's first paint) must take its keys, or it is never answered.
TEST_F(QtUiServiceTest, ABoxOpenedDuringLongWorkTakesItsKeys)
{
    QWidget main;
    main.resize(300, 200);
    main.show();
    QApplication::processEvents();
    QtUiService progress(&main);
    const ProgressServiceGuard installed(progress);
    const TLongWorkScope work(LongWorkKind::Load);
    QElapsedTimer clock;
    clock.start();
    for (long long step = 0; progress.ProgressWindow() == nullptr && clock.elapsed() < planora::test::kHangLimitMs;
         ++step) {
        ASSERT_TRUE(LongWorkStep(step, 0));
        QThread::msleep(1);
    }
    ASSERT_NE(progress.ProgressWindow(), nullptr) << "the progress window did not show";
    ASSERT_TRUE(progress.ProgressWindow()->isVisible());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Planora"), QStringLiteral("Warnung"), QMessageBox::Ok,
                    &main);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    QTest::keyClick(&box, Qt::Key_Escape);
    QApplication::processEvents();
    const bool answeredByKey = !box.isVisible();
    EXPECT_TRUE(answeredByKey) << "the progress window dropped the keys of a box the work opened";
}

} // namespace

// The help is found from the program's own folder: beside it (build tree, unpacked copy), else
// where an installed program keeps it.
TEST(ShippedHelpFolderTest, BesideTheProgramThenInTheSharedFolderOfItsPrefix)
{
    const struct {
        const char* name;
        QStringList folders;   // made below the temporary prefix
        const char* expected;
    } cases[] = {
        {"installed", {QStringLiteral("bin"), QStringLiteral("share/planora/help")}, "share/planora/help"},
        {"beside", {QStringLiteral("bin/help"), QStringLiteral("share/planora/help")}, "bin/help"},
        {"none", {QStringLiteral("bin")}, "bin/help"},
    };
    for (const auto& c : cases) {
        QTemporaryDir prefix;
        for (const QString& f : c.folders)
            ASSERT_TRUE(QDir(prefix.path()).mkpath(f));
        EXPECT_EQ(ShippedHelpFolder(prefix.filePath(QStringLiteral("bin"))),
                  QDir::cleanPath(prefix.filePath(QLatin1String(c.expected))))
            << c.name;
    }
}

// Qt's standard dialogs speak German, and the file dialog shows every column whole once the
// folder is listed (the fixtures' long names, mime type names and dates).
TEST(QtGermanDialogsTest, TranslatedTextsAndFileColumnsWideEnoughForWhatTheyShow)
{
    QTranslator* german = InstallQtGermanTranslations(*qApp);
    ASSERT_NE(german, nullptr) << "Qt's translations (qt6-translations-l10n) are not installed";
    const struct {
        const char* context;
        const char* source;
        const char* german;
    } texts[] = {
        {"QFileDialog", "Look in:", "Suchen in:"},
        {"QColorDialog", "Select Color", "Farbauswahl"},
        {"QPrintDialog", "Print", "Drucken"},
        {"QFileSystemModel", "Date Modified", "Änderungsdatum"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(QCoreApplication::translate(t.context, t.source), QString::fromUtf8(t.german)) << t.source;

    QtUiService ui;
    FileDialogRequest open;
    open.title = QStringLiteral("Zeichnung öffnen");
    open.filter = QStringLiteral("Alle Dateien (*.*)|*.*");
    open.initialDir = (planora::test::FixturesDir() + QStringLiteral("/golden"));
    WithModal<QFileDialog>([](QFileDialog* d) {
        auto* model = d->findChild<QFileSystemModel*>();
        auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(model && tree);
        // The folder is read by a thread of the model and shown in batches, the columns sized
        // after them: awaited until every entry of the folder is shown with its columns sized
        // (the limit only guards a hang).
        const QDir folder = d->directory();
        const auto entries = folder.entryList({QStringLiteral("*.*")}, QDir::Files | QDir::NoDotAndDotDot).size() +
                             folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        ASSERT_GT(entries, 5);
        const QAbstractItemModel* shown = tree->model();
        const auto wideEnough = [&] {
            for (int column = 0; column < shown->columnCount(tree->rootIndex()); ++column)
                for (int row = 0; row < shown->rowCount(tree->rootIndex()); ++row) {
                    const QString text = shown->index(row, column, tree->rootIndex()).data().toString();
                    const int icon = column == 0 ? tree->iconSize().width() : 0;
                    if (tree->header()->sectionSize(column) < tree->fontMetrics().horizontalAdvance(text) + icon)
                        return false;
                }
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown->rowCount(tree->rootIndex()) == entries && wideEnough(); }, 30000));
        EXPECT_EQ(shown->rowCount(tree->rootIndex()), entries);
        for (int column = 0; column < shown->columnCount(tree->rootIndex()); ++column)
            for (int row = 0; row < shown->rowCount(tree->rootIndex()); ++row) {
                const QString text = shown->index(row, column, tree->rootIndex()).data().toString();
                const int icon = column == 0 ? tree->iconSize().width() : 0;
                EXPECT_GE(tree->header()->sectionSize(column), tree->fontMetrics().horizontalAdvance(text) + icon)
                    << text.toStdString();
            }
        // The dates in German, whatever locale the system gives the test.
        const QLocale german(QLocale::German, QLocale::Germany);
        for (int row = 0; row < shown->rowCount(tree->rootIndex()); ++row) {
            const QString name = shown->index(row, 0, tree->rootIndex()).data().toString();
            const QFileInfo file(folder.filePath(name));
            if (file.isFile()) {
                EXPECT_EQ(shown->index(row, 3, tree->rootIndex()).data().toString(),
                          german.toString(file.lastModified(), QLocale::ShortFormat))
                    << name.toStdString();
            }
        }
        const auto* lookIn = d->findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text(), QStringLiteral("Suchen in:"));
        d->reject();
    });
    EXPECT_FALSE(ui.OpenFileDialog(open));
    QCoreApplication::removeTranslator(german);
    delete german;
}
