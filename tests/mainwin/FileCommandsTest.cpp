// Save as with its seven filters: the question when the typed extension and the filter disagree,
// the file each answer writes, the codes' messages, and the pictures of the screen or of a drawn
// selection's inside that leave the drawing's name and changed flag alone.
#include "ByMouseTestEnv.h"

#include "mainwin/MainWinTexts.h"
#include "platform/FileFaults.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace mainwintest {

namespace {

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a written file starts with, by its type.
bool LooksLike(const QByteArray& bytes, const QString& ext)
{
    if (ext == QLatin1String(".png"))
        return bytes.startsWith("\x89PNG");
    if (ext == QLatin1String(".bmp"))
        return bytes.startsWith("BM");
    if (ext == QLatin1String(".jpg"))
        return bytes.startsWith("\xFF\xD8");
    if (ext == QLatin1String(".emf"))
        return bytes.size() > 44 && bytes.mid(40, 4) == " EMF";
    if (ext == QLatin1String(".wmf"))
        return bytes.startsWith("\xD7\xCD\xC6\x9A");
    if (ext == QLatin1String(".i2g"))
        return bytes.startsWith("PK");
    return bytes.startsWith("TARVIK") || bytes.startsWith("<?xml");
}

} // namespace

class FileCommands : public ByMouseTest {
protected:
    void SetUp() override
    {
        ByMouseTest::SetUp();
        Settings().ExportBitmapDpi = 0;   // pictures at the screen's resolution: its own pixels
        Tool(CMD_SEGMENT);
        Click({-3.0, -2.0});
        Click({2.0, 1.5});
        ASSERT_TRUE(D().IsDirty);
    }
    // The drawing area as the drawing paints it (without the mouse's highlight).
    QImage Screen() const
    {
        window->RepaintDrawing();
        return window->PaintBox1().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(FileCommands, SaveAsAsksWhenNameAndFilterDisagreeAndWritesWhatTheAnswerChooses)
{
    struct Case {
        const char* typed;
        int filter;                  // 1 .geo, 2 .bmp, 3 .png, 4 .jpg, 5 .emf, 6 .wmf, 7 .i2g
        std::vector<ModalResult> answers;   // the extension question, then any error box
        const char* written;         // null: nothing written
        bool refusedAsUnknown;
    };
    const Case cases[] = {
        {"bild", 3, {}, "bild.png", false},
        {"Bild.PNG", 3, {}, "Bild.png", false},     // extensions compare in lower case
        {"bild.jpeg", 3, {ModalResult::No, ModalResult::OK}, nullptr, true},
        {"bild.jpeg", 3, {ModalResult::Yes}, "bild.png", false},
        {"bild.jpeg", 3, {ModalResult::Cancel}, nullptr, false},
        {"karte", 2, {}, "karte.bmp", false},
        {"foto", 4, {}, "foto.jpg", false},
        {"meta", 5, {}, "meta.emf", false},
        {"alt", 6, {}, "alt.wmf", false},
        // The Intergeo file tells which objects other programs will not see.
        {"tausch.geo", 7, {ModalResult::Yes, ModalResult::OK}, "tausch.i2g", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " filter " + std::to_string(c.filter));
        ui.Reset();
        ui.ExpectSaveFile(Path(QString::fromLatin1(c.typed)), c.filter);
        for (ModalResult a : c.answers)
            ui.ExpectMessage(a);
        window->Speichernunter1Click();
        const QStringList texts = MessageTexts();
        const bool asked = !c.answers.empty();
        if (asked) {
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(ui.Messages()[0].caption, MainWinText(MW_ExtensionTitle));
            EXPECT_TRUE(texts[0].contains(QStringLiteral("\"%1\"-Datei").arg(
                QFileInfo(QString::fromLatin1(c.written ? c.written : "x.png")).suffix().toUpper())));
        }
        if (c.refusedAsUnknown)
            EXPECT_EQ(texts.back(), Format(MainWinText(MW_SaveUnknownType), {Path(QString::fromLatin1(c.typed))}));
        else
            EXPECT_EQ(texts.size(), qsizetype(c.answers.size())) << texts.join(QLatin1Char('|')).toStdString();
        if (c.written) {
            const QString file = Path(QString::fromLatin1(c.written));
            EXPECT_TRUE(LooksLike(Bytes(file), QLatin1Char('.') + QFileInfo(file).suffix().toLower()));
            QFile::remove(file);
        }
        EXPECT_FALSE(QFileInfo::exists(Path(QString::fromLatin1(c.typed))) && !c.written);
        EXPECT_EQ(window->Mode().Modus(), 0);
    }
    // Only the Intergeo file became the drawing's file; the pictures left name and flag alone.
    EXPECT_EQ(window->ActGeoFileName(), Path(QStringLiteral("tausch.i2g")));
    EXPECT_FALSE(D().IsDirty);
    EXPECT_EQ(window->RecentFiles().value(0), Path(QStringLiteral("tausch.i2g")));
}

// Save as asks before it replaces a file, on the name it writes: a typed name gets its extension
// after the dialog, or the type question changes it. "Nein" leaves the old file byte for byte.
TEST_F(FileCommands, SaveAsAsksBeforeReplacingTheFileItWritesAndNoKeepsTheOldOne)
{
    struct Case {
        const char* typed;
        int filter;
        std::vector<ModalResult> typeAnswer;   // the extension question, when it comes
        const char* existing;                  // the file written
    };
    const Case cases[] = {
        {"locus2", 1, {}, "locus2.geo"},
        {"locus2.geo", 1, {}, "locus2.geo"},
        {"bild", 3, {}, "bild.png"},
        {"victim.txt", 1, {ModalResult::Yes}, "victim.geo"},
    };
    const QByteArray old("the drawing that stood here before");
    for (const Case& c : cases)
        for (const ModalResult replace : {ModalResult::No, ModalResult::Yes}) {
            SCOPED_TRACE(std::string(c.typed) + (replace == ModalResult::Yes ? " Ja" : " Nein"));
            ui.Reset();
            const QString existing = Path(QString::fromLatin1(c.existing));
            QFile f(existing);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(old);
            f.close();
            const QString nameBefore = window->ActGeoFileName();
            ui.ExpectSaveFile(Path(QString::fromLatin1(c.typed)), c.filter);
            for (ModalResult a : c.typeAnswer)
                ui.ExpectMessage(a);
            ui.ExpectMessage(replace);
            window->Speichernunter1Click();
            EXPECT_EQ(ui.PendingAnswers(), 0);
            const auto messages = ui.Messages();
            ASSERT_EQ(messages.size(), c.typeAnswer.size() + 1);
            EXPECT_EQ(messages.back().type, MsgDlgType::Confirmation);
            EXPECT_EQ(messages.back().text, QStringLiteral("Die Datei \"") + existing +
                                                QStringLiteral("\" existiert bereits.\r\nSoll sie überschrieben werden?"));
            if (replace == ModalResult::No) {
                EXPECT_EQ(Bytes(existing), old);
                EXPECT_EQ(window->ActGeoFileName(), nameBefore);
            } else {
                EXPECT_TRUE(LooksLike(Bytes(existing), QLatin1Char('.') + QFileInfo(existing).suffix()));
            }
            EXPECT_EQ(window->Mode().Modus(), 0);
        }
}

// After New, the first save (Ctrl+S runs Save as for a drawing without a file) proposes the new
// drawing's own name in the folder worked in, never the drawing saved before, which Return would
// replace; after opening a drawing, its own name.
TEST_F(FileCommands, TheSaveDialogProposesTheCurrentDrawingsOwnName)
{
    ui.ExpectSaveFile(Path(QStringLiteral("erste.geo")), 1);
    window->Speichernunter1Click();
    ASSERT_EQ(window->ActGeoFileName(), Path(QStringLiteral("erste.geo")));
    ui.ExpectSaveFile(Path(QStringLiteral("zweite.geo")), 1);
    window->Speichernunter1Click();
    window->Neu1Click();
    ui.ExpectFileDialogCancel();
    window->Speichern1Click();
    auto dialogs = ui.CallsOf(ScriptedUiService::CallKind::SaveFile);
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs.back().file.fileName, Path(QStringLiteral("KEINNAME.GEO")));

    ui.ExpectOpenFile(Path(QStringLiteral("erste.geo")));
    window->Laden1Click();
    ASSERT_EQ(window->ActGeoFileName(), Path(QStringLiteral("erste.geo")));
    ui.ExpectFileDialogCancel();
    window->Speichernunter1Click();
    dialogs = ui.CallsOf(ScriptedUiService::CallKind::SaveFile);
    ASSERT_EQ(dialogs.size(), 4u);
    EXPECT_EQ(dialogs.back().file.fileName, Path(QStringLiteral("erste.geo")));
    EXPECT_TRUE(ui.Messages().empty());
}

// A folder that takes no file is named as the reason, not the file (which is not even there).
TEST_F(FileCommands, SaveIntoAFolderThatCannotBeWrittenSaysSo)
{
    const QString target = Path(QStringLiteral("fehlt/ordner/x.geo"));
    ui.ExpectSaveFile(target, 1);
    ui.ExpectMessage(ModalResult::OK);
    window->Speichernunter1Click();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
    EXPECT_EQ(ui.Messages()[0].text,
              QStringLiteral("Die Datei \"") + target + QStringLiteral("\"\r\nkonnte nicht korrekt geschrieben werden.") +
                  QStringLiteral("\r\n\nIn den Ordner \"") + Path(QStringLiteral("fehlt/ordner")) +
                  QStringLiteral("\" kann Planora nicht schreiben.\r\nSpeichern Sie Ihre Zeichnung in einem anderen "
                                 "Verzeichnis, in dem Sie\r\nausreichende Schreibrechte haben."));
    EXPECT_EQ(window->ActGeoFileName(), QStringLiteral("KEINNAME.GEO"));
}

// A save onto a full disk names the full disk as the reason, for a drawing and for a picture, and
// leaves the old file as it was.
TEST_F(FileCommands, ASaveOntoAFullDiskSaysSo)
{
    filefaults::TinyDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "a tmpfs can be mounted only by root";
    for (const auto& [name, filter] : {std::pair{"x.geo", 1}, std::pair{"x.png", 3}}) {
        SCOPED_TRACE(name);
        const QString target = disk.Path(QString::fromLatin1(name));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("alt") == 3);
        f.close();
        disk.FillUp();
        ui.Reset();
        ui.ExpectSaveFile(target, filter);
        ui.ExpectMessage(ModalResult::Yes);   // the file is there: replace it
        ui.ExpectMessage(ModalResult::OK);
        window->Speichernunter1Click();
        ASSERT_EQ(ui.Messages().size(), 2u);
        EXPECT_EQ(ui.Messages()[1].type, MsgDlgType::Error);
        EXPECT_EQ(ui.Messages()[1].text.toStdString(),
                  (QStringLiteral("Die Datei \"") + target + QStringLiteral("\"\r\nkonnte nicht korrekt geschrieben werden.") +
                   QStringLiteral("\r\n\nOffenbar ist der Datenträger voll.\r\nSchaffen Sie dort Platz, oder "
                                  "speichern Sie Ihre Zeichnung\r\nauf einem anderen Datenträger."))
                      .toStdString());
        EXPECT_EQ(Bytes(target), QByteArray("alt"));
        QFile::remove(disk.Path(QStringLiteral("filler")));
    }
}

TEST_F(FileCommands, PicturesAndMetafilesKeepTheNameAndTheChangedFlag)
{
    for (const char* name : {"a.png", "b.emf"}) {
        ui.ExpectSaveFile(Path(QString::fromLatin1(name)), QString::fromLatin1(name).endsWith("png") ? 3 : 5);
        window->Speichernunter1Click();
        EXPECT_TRUE(QFileInfo::exists(Path(QString::fromLatin1(name)))) << name;
    }
    EXPECT_EQ(window->ActGeoFileName(), QStringLiteral("KEINNAME.GEO"));
    EXPECT_TRUE(D().IsDirty);
    EXPECT_TRUE(window->RecentFiles().isEmpty());
}

TEST_F(FileCommands, APictureIsTheScreenOrTheInsideOfTheDrawnSelection)
{
    const QImage screen = Screen();
    ui.ExpectSaveFile(Path(QStringLiteral("ganz.png")), 3);
    window->Speichernunter1Click();
    const QImage whole(Path(QStringLiteral("ganz.png")));
    ASSERT_FALSE(whole.isNull());
    // The output rectangle is the area less its last column and row; the picture holds its inside.
    const QRect out(0, 0, window->PaintBox1().width() - 2, window->PaintBox1().height() - 2);
    EXPECT_EQ(whole.size(), out.size());
    EXPECT_EQ(whole.convertToFormat(QImage::Format_RGB32), screen.copy(out));

    Drag({-4.0, 3.0}, {1.0, -3.0});
    ASSERT_EQ(window->Mode().FSelStatus, 3);
    const QRect sel = window->SelRect();
    ui.ExpectSaveFile(Path(QStringLiteral("teil.png")), 3);
    window->Speichernunter1Click();
    const QImage part(Path(QStringLiteral("teil.png")));
    ASSERT_FALSE(part.isNull());
    const QRect inside(sel.left() + 1, sel.top() + 1, sel.right() - sel.left() - 3, sel.bottom() - sel.top() - 3);
    EXPECT_EQ(part.size(), inside.size());
    EXPECT_EQ(part.convertToFormat(QImage::Format_RGB32), screen.copy(inside));
}

} // namespace mainwintest
