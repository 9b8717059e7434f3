// Construction files: golden files, round trips through both forms, damaged inputs, result codes.
#include "support_main/TestPaths.h"
#include "files/DrawingXml.h"
#include "files/EngineFileTest.h"
#include "files/FileIO.h"
#include "files/FileTestClasses.h"
#include "platform/FileFaults.h"

#include "constructions/Placeholder.h"
#include "model/GName.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListeXml.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include "platform/Canvas.h"
#include "platform/HostMessages.h"

#include <QDir>
#include <array>
#include <set>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zlib.h>

using namespace planora;
using namespace filetest;

namespace {

// The builders and writers here take this fixed time, never the clock, so two saves of one drawing
// can be compared byte for byte and with the golden files.
const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7));

// Form 0 is the plain XML text and form 1 the compressed file. The check is an EXPECT because an
// ASSERT macro returns without a value and so cannot stand in a function that returns one; after a
// failure the caller goes on with whatever the builder left in out.
QByteArray Bytes(TGeoObjListe& D, int form)
{
    QByteArray out;
    EXPECT_TRUE(BuildGeoFileBytes(D, nullptr, false, form, out, kNow));
    return out;
}


// Base of most tests here. A read may ask the user something, so the dialogs are answered from a
// script: a test announces an expected message with ExpectMessage before the read that raises it,
// and looks at the recorded texts afterwards.
struct FileTest : ::testing::Test {
    ScriptedUiService ui;
    // Declared after ui on purpose: members are destroyed in reverse order, so the guard that
    // refers to ui goes first.
    std::unique_ptr<UiServiceGuard> guard;
    void SetUp() override
    {
        // Settings are global and a read can change them (a LengthDecimals option in a file does),
        // so each test has to start from the defaults.
        ResetSettings();
        RegisterFileTestClasses();
        guard = std::make_unique<UiServiceGuard>(ui);
    }
    // D goes in as an existing drawing and comes out as the one read, which is why callers pass
    // MakeDrawing(0) and must fetch pointers into the drawing again after the call. The value
    // table is thrown away here; tests that need it call the reader directly.
    TGeoReadResult Read(const QByteArray& data, std::unique_ptr<TGeoObjListe>& D)
    {
        std::unique_ptr<TValTabData> vt;
        return ReadGeoData(data, D, vt);
    }
};

// A plain drawing of our own format with the given object elements.
QByteArray Doc(const QByteArray& objects, const QByteArray& window = R"(<log_window xmin="-5" xmax="10" ymin="-5" ymax="5"/><scr_window width="600" height="400"/>)")
{
    // The default window spans 15 by 10 units on 600 by 400 pixels, so both directions give 40
    // pixels per unit: 600 / 15 = 400 / 10 = 40.
    return drawingxml::DrawingDoc(objects, window);
}

// Builds a compressed file by hand: 12 bytes of header, 8 bytes of declared length, then the zlib
// stream. The declared length is a parameter of its own so that a test can make it disagree with
// the real size of the text.
QByteArray Compress(const QByteArray& plain, std::int64_t declared)
{
    // compressBound gives the worst case, so the buffer is large enough for any input of this
    // size. compress2 then puts the real length into n, and the resize below cuts the unused rest,
    // which would otherwise count as bytes behind the stream.
    uLongf n = compressBound(static_cast<uLong>(plain.size()));
    QByteArray packed(static_cast<qsizetype>(n), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(plain.constData()),
              static_cast<uLong>(plain.size()), 9);
    packed.resize(static_cast<qsizetype>(n));
    // The length 12 has to be given (2 lead bytes and the 10 characters of the name and version):
    // the second byte is zero, and a constructor that looks for the terminator would stop after
    // the first.
    QByteArray out("\x0a\x00TARVIK 3.8", 12);
    // Lowest byte first: 300 is 0x12C and becomes 2C 01 followed by six zero bytes. The cast to
    // unsigned keeps the shift well defined for negative values, so -1 is written as eight FF
    // bytes.
    for (int i = 0; i < 8; ++i)
        out.append(static_cast<char>((static_cast<std::uint64_t>(declared) >> (8 * i)) & 0xFF));
    return out + packed;
}

} // namespace

TEST_F(FileTest, GoldenFilesAndRoundTripsInBothForms)
{
    // The argument is not the object count: MakeDrawing(4) comes back from the file with 7
    // objects, as checked below.
    auto D = MakeDrawing(4);
    // The ampersand here and the angle brackets in the group comment must be escaped in the XML,
    // so the round trip also proves that they are written and read back properly.
    D->CRText = QStringList{QStringLiteral("Alle Rechte & mehr")};
    D->CRNr = 4711;
    D->BackgroundColor = 0xFFEEDD;
    auto* groups = static_cast<TGeoGroupList*>(D->GroupList.get());
    auto g = std::make_unique<TGeoGroup>(D.get(), 0);
    g->SetComment(QStringLiteral("Hilfslinien <1>"));
    g->SetIsVisible(true);
    // Add returns false when the list refuses a group, so the result is checked before the group
    // is relied on.
    ASSERT_TRUE(groups->Add(std::move(g)));

    const QByteArray plain = Bytes(*D, 0);
    EXPECT_EQ(plain, Golden("geo_small.geo", plain));
    // Forms 2 and 3 give the same bytes as form 0; of the four values only 1 compresses.
    EXPECT_EQ(Bytes(*D, 2), plain);
    EXPECT_EQ(Bytes(*D, 3), plain);
    const QByteArray packed = Bytes(*D, 1);
    EXPECT_EQ(packed, Golden("geo_small_compressed.geo", packed));
    EXPECT_EQ(packed.left(12), QByteArray("\x0a\x00TARVIK 3.8", 12));

    // Both files must lead to the same drawing: whichever was read, saving it again gives the
    // plain bytes and the packed bytes of the original. Anything lost or reordered on reading
    // would show here.
    for (const QByteArray& file : {plain, packed}) {
        std::unique_ptr<TGeoObjListe> R = MakeDrawing(0);
        const TGeoReadResult r = Read(file, R);
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        EXPECT_EQ(R->Count(), 7);
        EXPECT_EQ(R->CRNr, 4711);
        EXPECT_EQ(R->BackgroundColor, 0xFFEEDDu);
        EXPECT_EQ(Bytes(*R, 0), plain);
        EXPECT_EQ(Bytes(*R, 1), packed);
    }
}

TEST_F(FileTest, CommonPartDefaultsShapesColoursAndVisibility)
{
    // One appearance element and what the point must hold after reading it. An attribute that is
    // absent leaves its default: colour 0, shape 1, visible.
    struct Case {
        const char* appearance;
        TColor colour;
        int shape;
        bool visible;
    };
    // The first two hex digits of a colour are ignored: $00FF0000 and $FF00FF00 are read as FF0000
    // and 00FF00. Only the word "False" hides the object; "no" is not understood as a negative and
    // leaves it visible.
    const Case cases[] = {
        {"", 0, 1, true},
        {R"(<appearance color="$00FF0000"/>)", 0xFF0000, 1, true},
        {R"(<appearance color="$FF00FF00"/>)", 0x00FF00, 1, true},
        {R"(<appearance shape="3" visible="False"/>)", 0, 3, false},
        {R"(<appearance visible="no"/>)", 0, 1, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
        const QByteArray el = QByteArray(R"(<Point id="1" name="A">)") + c.appearance + "</Point>";
        ASSERT_EQ(Read(Doc(el), D).Code(), 0) << c.appearance;
        ASSERT_EQ(D->Count(), 1);
        EXPECT_EQ(D->Items(0)->MyColour(), c.colour) << c.appearance;
        EXPECT_EQ(D->Items(0)->MyShape(), c.shape) << c.appearance;
        EXPECT_EQ(D->Items(0)->ShowsAlways(), c.visible) << c.appearance;
    }
    // Default appearance writes no element; shape 7 is written as 3.
    auto D = MakeDrawing(1);
    // The colour and the group membership are set back first, since whatever differs from the
    // defaults would bring the element into the file and spoil the check that it is absent.
    D->Items(0)->WriteMyColour(0);
    D->Items(0)->RevokeFromGroup(1);
    EXPECT_FALSE(Bytes(*D, 0).contains("<appearance"));
    D->Items(0)->WriteMyShape(7);
    EXPECT_TRUE(Bytes(*D, 0).contains(R"(<appearance shape="3" />)"));
}

TEST_F(FileTest, DamagedInputsGiveTheirCodeAndNeverCrash)
{
    const QByteArray good = Doc(R"(<Point id="1" name="A"/>)");
    // A correct compressed file; several of the cases are made from it by cutting, extending or
    // patching it, so that each differs from a readable file in one respect only.
    const QByteArray packed = Compress(good, good.size());
    struct Case {
        const char* what;
        QByteArray data;
        // 0 is success, 1 means no drawing at all, 4 damaged or unsupported content, 32 a missing
        // edit version, and 64 text that is not well-formed XML.
        int code;
    };
    // The cuts follow the layout of the packed file. 11 bytes end inside the 12-byte header, and
    // 20 bytes are the header and the length with no stream behind them. The newer header
    // overwrites the 10 bytes after the two lead bytes with 10 others, so length and stream stay
    // in place and the file is still read. The comma in "1,5" is no decimal sign for the reader
    // and makes the whole file damaged, whereas text that is a number but no window is tolerated.
    const Case cases[] = {
        {"empty", QByteArray(), 1},
        {"not a drawing", "hello world, no header", 1},
        {"truncated xml", good.left(good.size() / 2), 64},
        {"bad xml", "<?xml version=\"1.0\"?><a><b></a>", 64},
        {"bad window number", Doc("", R"(<log_window xmin="1,5" xmax="2" ymin="0" ymax="1"/>)"), 4},
        {"legacy header", QByteArray("\x0a\x00TARVIK 2.6rest", 16), 4},
        {"truncated compressed", packed.left(packed.size() - 5), 4},
        {"head cut short", QByteArray("\x0a\x00TARVIK 3.", 11), 4},
        {"length field only", packed.left(20), 4},
        {"length too large", Compress(good, good.size() + 1), 4},
        {"length too small", Compress(good, good.size() - 1), 4},
        {"negative length", Compress(good, -1), 4},
        {"length above cap", Compress(good, 600LL * 1024 * 1024), 4},
        {"bytes behind the compressed stream", packed + QByteArray("trailing"), 4},
        {"compressed", packed, 0},
        {"newer header", QByteArray(packed).replace(2, 10, "TARVIK 10."), 0},
        {"no edit version", QByteArray(good).replace("<edited prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\"/>", "").replace("prog_version=\"3.8.0.0\"", ""), 32},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
        EXPECT_EQ(Read(c.data, D).Code(), c.code) << c.what;
        // A refused file must still leave the caller with a drawing, because callers go on using D
        // whatever the code says.
        ASSERT_NE(D, nullptr) << c.what;
    }
}

// An unknown element nested n levels deep, in the form pugixml writes without formatting.
QByteArray Nested(int levels)
{
    // For n levels there are n - 1 opening tags, one empty element and n - 1 closing tags:
    // Nested(3) puts <n><n><n/></n></n> inside the Hyper element.
    return "<Hyper id=\"3\" name=\"H\">" + QByteArray("<n>").repeated(levels - 1) + "<n/>" +
           QByteArray("</n>").repeated(levels - 1) + "</Hyper>";
}

TEST_F(FileTest, KeptElementsAreWrittenAsReadAndDeepNestingIsDamage)
{
    // Below the depth limit the element is kept and written back in one piece: no indentation
    // inside it, so the saved size grows with the depth, not with its square.
    ui.ExpectMessage(ModalResult::OK);
    // 200 levels are accepted and 300 below are refused, so the limit lies between them.
    const QByteArray kept = Nested(200);
    std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
    ASSERT_EQ(Read(Doc(R"(<Point id="1" name="A"/>)" + kept), D).Code(), 0);
    const QByteArray saved = Bytes(*D, 0);
    // Two tabs in front and a line end behind are the writer's; what lies between must be the very
    // bytes that were read.
    EXPECT_TRUE(saved.contains("\t\t" + kept + "\r\n"));
    // The element has 1428 bytes, so the save must stay below 2856. With one tab per level in
    // front of each opening and closing tag, 200 levels would add about 40,000 bytes.
    EXPECT_LT(saved.size(), 2 * kept.size());
    // The placeholder is still unknown when the save is read again, so the user is told a second
    // time and a second answer has to be scripted.
    ui.ExpectMessage(ModalResult::OK);
    std::unique_ptr<TGeoObjListe> R = MakeDrawing(0);
    ASSERT_EQ(Read(saved, R).Code(), 0);
    EXPECT_EQ(Bytes(*R, 0), saved);

    // Beyond it the file is damaged, in both forms.
    for (int levels : {300, 100000}) {
        // 300 levels is a modest step past the limit. 100000 is deep enough that a reader
        // descending by recursion could exhaust the stack before it came to refuse the file.
        const QByteArray deep = Doc(Nested(levels));
        for (const QByteArray& file : {deep, Compress(deep, deep.size())}) {
            std::unique_ptr<TGeoObjListe> X = MakeDrawing(0);
            const TGeoReadResult r = Read(file, X);
            EXPECT_EQ(r.Code(), 4) << levels;
            EXPECT_EQ(r.fault, TGeoReadResult::Fault::Damaged) << levels;
        }
    }
}

// The plain form ends every line with CR LF; files with either line end are read alike.
TEST_F(FileTest, LinesEndInCrLfAndBothLineEndsAreRead)
{
    auto D = MakeDrawing(3);
    const QByteArray plain = Bytes(*D, 0);
    // Equal counts mean that each line feed has a carriage return before it. A single bare line
    // feed would raise only the second count.
    EXPECT_EQ(plain.count("\r\n"), plain.count('\n'));
    EXPECT_TRUE(plain.endsWith("</qv:drawing>\r\n"));
    // replace changes the array it is called on, so it works on a copy; plain is still needed for
    // the comparison, which shows that the bare line feeds come back as CR LF.
    for (const QByteArray& file : {plain, QByteArray(plain).replace("\r\n", "\n")}) {
        std::unique_ptr<TGeoObjListe> R = MakeDrawing(0);
        ASSERT_EQ(Read(file, R).Code(), 0);
        EXPECT_EQ(Bytes(*R, 0), plain);
    }
}

// Each way a file is no drawing at all gets the reader's own message, never that of a failed
// size correction.
TEST_F(FileTest, FilesThatAreNoDrawingGetTheirOwnMessage)
{
    QTemporaryDir dir;
    const QByteArray good = Doc(R"(<Point id="1" name="A"/>)");
    // A fixed sequence instead of a random generator, so a failure can be repeated: it starts with
    // 13 for i = 0 and 151 for i = 1 (7932 modulo 251). The first byte is not the 0A that opens a
    // compressed file.
    QByteArray random;
    for (int i = 0; i < 512; ++i)
        random.append(static_cast<char>((i * 7919 + 13) % 251));
    const struct {
        const char* name;
        QByteArray data;
        TGeoReadResult::Fault fault;
        // Begins with the quotation mark that closes the path in the message, so that the path and
        // the text behind it are checked as one piece. It is UTF-8 because of the umlaut.
        const char* message;
    } cases[] = {
        {"leer.geo", QByteArray(), TGeoReadResult::Fault::Empty, "\"\r\nist leer"},
        {"zufall.geo", random, TGeoReadResult::Fault::NotADrawing, "\"\r\nist keine Planora-Zeichnung."},
        {"text.geo", "Einkaufsliste:\r\nBrot, Milch\r\n", TGeoReadResult::Fault::NotADrawing,
         "\"\r\nist keine Planora-Zeichnung."},
        {"kaputt.geo", Compress(good, good.size()).chopped(6), TGeoReadResult::Fault::Damaged, "\"\r\nist beschädigt"},
        {"ordner.geo", QByteArray(), TGeoReadResult::Fault::Folder, "\"\r\nist ein Ordner"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        // The folder case has no data: a directory is created under the name, and the reader has
        // to notice that the path cannot be read as a file.
        if (c.fault == TGeoReadResult::Fault::Folder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(c.name)));
        } else {
            // The file object lives only in this block. Its destructor closes the file and flushes
            // the data before the reader opens the path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.data);
        }
        std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoFileResult(path, D, vt);
        EXPECT_GE(r.Code(), 1) << c.name;
        EXPECT_EQ(r.fault, c.fault) << c.name;
        EXPECT_TRUE(ReadFaultMessage(r, path).contains(path + QString::fromUtf8(c.message)))
            << c.name << ReadFaultMessage(r, path).toStdString();
    }
    // A file that does not exist keeps the code of its own message.
    std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
    std::unique_ptr<TValTabData> vt;
    // A missing file gets code 8 and no text from ReadFaultMessage. A caller that shows only that
    // text would therefore say nothing, and must handle code 8 itself.
    const TGeoReadResult missing = ReadGeoFileResult(dir.filePath(QStringLiteral("fehlt.geo")), D, vt);
    EXPECT_EQ(missing.Code(), 8);
    EXPECT_TRUE(ReadFaultMessage(missing, QStringLiteral("x")).isEmpty());
}

// Object numbers from a file leave the store room: the top of the range does not overflow into
// numbers that cannot be read back.
TEST_F(FileTest, TheLargestObjectNumberLeavesRoomForTheNext)
{
    std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
    // 2147483647 is the largest 32-bit signed number. A next number formed by adding one to the
    // highest in the file would overflow, so the reader has to deal with this id while still
    // keeping both points.
    ASSERT_EQ(Read(Doc(R"(<Point id="2147483647" name="A"/><Point id="2" name="B"/>)"), D).Code(), 0);
    ASSERT_EQ(D->Count(), 2);
    // Three more points, because the first new number could still be good by chance while a later
    // one overflows or repeats.
    for (int i = 0; i < 3; ++i) {
        auto P = std::make_unique<filetest::TGPoint>();
        P->InitAt(D.get(), 10.0 + i, 20.0 + i);
        D->AppendLoaded(std::move(P));
    }
    ASSERT_EQ(D->Count(), 5);
    // A set keeps equal numbers once, so 5 entries for 5 objects prove that no number was given
    // twice.
    std::set<int> numbers;
    for (int i = 0; i < D->Count(); ++i) {
        EXPECT_GT(D->Items(i)->GeoNum(), 0);
        numbers.insert(D->Items(i)->GeoNum());
    }
    EXPECT_EQ(numbers.size(), 5u);
    std::unique_ptr<TGeoObjListe> R = MakeDrawing(0);
    // Number 0 and repeated numbers are dropped on reading, so the full count after a save shows
    // that the new numbers can be used in a file.
    ASSERT_EQ(Read(Bytes(*D, 0), R).Code(), 0);
    EXPECT_EQ(R->Count(), 5);
}

// A value that does not parse makes its object a placeholder, and the user hears that the file
// holds damaged values, not that it comes from a newer version.
TEST_F(FileTest, ValuesThatDoNotParseAreReportedAsDamage)
{
    // A lenient conversion such as strtod accepts each of these at least in part: "nan" as
    // not-a-number, "1e" as 1 with a rest, and "0x10" as 16. The reader must refuse the whole
    // value instead.
    for (const char* value : {"nan", "1e", "0x10"}) {
        // Clears the messages of the previous value; otherwise the count of one message below
        // would fail from the second round on.
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
        const QByteArray el = QByteArray(R"(<Point id="2" name="B"><position x=")") + value + R"(" y="1"/></Point>)";
        const TGeoReadResult r = Read(Doc(R"(<Point id="1" name="A"/>)" + el), D);
        // A placeholder is no dropped object, so the code stays 0 and the loss shows only in the
        // message and the placeholder itself.
        EXPECT_EQ(r.Code(), 0) << value;
        ASSERT_EQ(D->Count(), 2) << value;
        EXPECT_TRUE(D->Items(1)->IsA<TGUnknown>()) << value;
        ASSERT_EQ(ui.Messages().size(), 1u) << value;
        EXPECT_TRUE(ui.Messages()[0].text.startsWith(QStringLiteral("Die Datei enthält leider teilweise ungültige Daten.")))
            << value << ui.Messages()[0].text.toStdString();
        EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral("nur 1 von 2 Objekten"))) << value;
        EXPECT_TRUE(Bytes(*D, 0).contains(el)) << value;   // kept for the next save
    }
}

TEST_F(FileTest, UnknownElementsBecomePlaceholdersThatSurviveASave)
{
    ui.ExpectMessage(ModalResult::OK);
    const QByteArray file = Doc(R"(<Point id="1" name="A"/><Point id="2" name="B"/>)"
                                R"(<Hyperwidget id="3" name="H" fancy="yes"><parents>1</parents><extra a="1"/></Hyperwidget>)"
                                R"(<Line id="4" name="g"><parents>3;2</parents></Line>)"
                                R"(<Line id="5" name="h"><parents>1;2</parents></Line>)");
    std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
    const TGeoReadResult r = Read(file, D);
    EXPECT_EQ(r.Code(), 0);
    // Placeholders are counted apart from the result code, so a caller that wants to know about
    // them must look at this field.
    EXPECT_EQ(r.placeholders, 1);
    ASSERT_EQ(D->Count(), 5);
    EXPECT_TRUE(D->Items(2)->IsA<TGUnknown>());
    EXPECT_FALSE(D->Items(3)->DataValid());   // depends on the placeholder
    EXPECT_TRUE(D->Items(4)->DataValid());
    ASSERT_EQ(ui.Messages().size(), 1u);      // the loss is reported
    // The unknown attribute and the unknown child must both be in the save, so that a program
    // which knows the element finds it whole.
    const QByteArray saved = Bytes(*D, 0);
    EXPECT_TRUE(saved.contains("<Hyperwidget id=\"3\" name=\"H\" fancy=\"yes\">"));
    EXPECT_TRUE(saved.contains("<extra a=\"1\" />") || saved.contains("<extra a=\"1\"/>"));
}

// Each read finds the classes registered at that time: a class registered after one read is
// read by the next, and one no longer registered becomes a placeholder.
TEST_F(FileTest, EachReadFindsTheClassesRegisteredThen)
{
    const QByteArray file = Doc(R"(<Point id="1" name="A"/><Point id="2" name="B"/>)");
    std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
    // The order matters: the second round fails if a class found earlier is remembered, the third
    // if a class missing earlier is remembered as missing. D is the same variable throughout, and
    // the count of 2 shows that a read replaces the objects instead of adding to them.
    for (bool registered : {true, false, true}) {
        SCOPED_TRACE(registered);
        // The registry is global, so it is emptied and filled again with the program's own
        // classes; the test classes that make Point readable are added only in the rounds that
        // want them.
        GeoClassRegistry().Clear();
        RegisterGeoClasses();
        if (registered)
            RegisterFileTestClasses();
        else
            ui.ExpectMessage(ModalResult::OK);   // the lost objects are reported
        const TGeoReadResult r = Read(file, D);
        EXPECT_EQ(r.Code(), 0);
        EXPECT_EQ(r.placeholders, registered ? 0 : 2);
        ASSERT_EQ(D->Count(), 2);
        for (int i = 0; i < D->Count(); ++i) {
            EXPECT_EQ(D->Items(i)->IsA<TGPoint>(), registered);
            EXPECT_EQ(D->Items(i)->IsA<TGUnknown>(), !registered);
        }
    }
}

TEST_F(FileTest, UnknownParentsCyclesAndDuplicateNumbers)
{
    const QByteArray file = Doc(R"(<Point id="1" name="A"/><Line id="2" name="g"><parents>1;99</parents></Line>)"
                                R"(<Line id="3" name="c1"><parents>4;1</parents></Line><Line id="4" name="c2"><parents>3;1</parents></Line>)"
                                R"(<Point id="1" name="dup"/><Point id="0" name="zero"/>)");
    std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
    ui.ExpectMessage(ModalResult::OK);   // the file is partly invalid
    const TGeoReadResult r = Read(file, D);
    // A line left with one parent (99 unknown, the forward link of the cycle, the first line of
    // the cycle gone) is dropped, as are the duplicate and zero numbers.
    EXPECT_EQ(r.Code(), -5);
    ASSERT_EQ(D->Count(), 1);
    EXPECT_EQ(D->Items(0)->Name(), QStringLiteral("A"));
    // All three dropped lines named A as a parent, so A is where a link to a removed object could
    // be left. The texts returned are printed if there are any.
    EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(QLatin1Char('\n')).toStdString();
    // Numbers of dropped objects are not kept in use: the highest one left is 1, so the next is 2.
    EXPECT_EQ(D->NextGeoNum(), 2);
    EXPECT_FALSE(Bytes(*D, 0).isEmpty());   // the sort of the writer ends
}

TEST_F(FileTest, WindowDataIsCheckedBeforeItBecomesTheScale)
{
    // A scale is pixels divided by the span of the window, so these give no usable one: a span of
    // zero, a negative span, a span of 2e308, which overflows a double to infinity, and a width of
    // no pixels.
    const char* bad[] = {
        R"(<log_window xmin="5" xmax="5" ymin="0" ymax="1"/><scr_window width="600" height="400"/>)",
        R"(<log_window xmin="0" xmax="1" ymin="2" ymax="1"/><scr_window width="600" height="400"/>)",
        R"(<log_window xmin="0" xmax="1e308" ymin="-1e308" ymax="1e308"/><scr_window width="600" height="400"/>)",
        R"(<log_window xmin="0" xmax="10" ymin="0" ymax="10"/><scr_window width="0" height="400"/>)",
    };
    // The drawing is still read with code 0; only its window data is passed over, and the 40
    // pixels per unit of the device stay.
    for (const char* w : bad) {
        std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
        ASSERT_EQ(Read(Doc("", w), D).Code(), 0) << w;
        EXPECT_DOUBLE_EQ(D->e1x(), 40.0) << w;
    }
    // Values that are numbers but no window leave the device scale, and what is saved then reads
    // back unchanged.
    const char* noWindow[] = {
        R"(<log_window xmin="nan" xmax="10" ymin="0" ymax="10"/><scr_window width="600" height="400"/>)",
        R"(<log_window xmin="0" xmax="INF" ymin="0" ymax="10"/><scr_window width="600" height="400"/>)",
        R"(<log_window xmin="0" xmax="10" ymin="-Infinity" ymax="10"/><scr_window width="600" height="400"/>)",
        R"(<log_window xmin="-5" xmax="10" ymin="-5" ymax="5"/><scr_window width="2e9" height="400"/>)",
        R"(<log_window xmin="-5" xmax="10" ymin="-5" ymax="5"/><scr_window width="600" height="0.5"/>)",
        R"(<log_window xmin="-1e300" xmax="1e300" ymin="1e299" ymax="1e300"/><scr_window width="600" height="400"/>)",
    };
    for (const char* w : noWindow) {
        std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
        ASSERT_EQ(Read(Doc(R"(<Point id="1" name="A"/>)", w), D).Code(), 0) << w;
        EXPECT_DOUBLE_EQ(D->e1x(), 40.0) << w;
        // Had a value such as infinity reached the scale, it would be written into this save, and
        // the second read would then give other bytes.
        const QByteArray saved = Bytes(*D, 0);
        std::unique_ptr<TGeoObjListe> R = MakeDrawing(0);
        ASSERT_EQ(Read(saved, R).Code(), 0) << w;
        EXPECT_EQ(Bytes(*R, 0), saved) << w;
    }
    std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
    // A sound window, with a background colour and an option in the same block. The leading FF of
    // the colour is dropped as in the appearance element, and the option goes into the global
    // settings, not into the drawing.
    ASSERT_EQ(Read(Doc("", R"(<log_window xmin="-5" xmax="10" ymin="-5" ymax="5"/><scr_window width="600" height="400"/><back_col>$FF123456</back_col><options LengthDecimals="5"/>)"), D).Code(), 0);
    EXPECT_DOUBLE_EQ(D->e1x(), 40.0);
    EXPECT_EQ(D->BackgroundColor, 0x123456u);
    EXPECT_EQ(Settings().LengthDecimals, 5);
}

// The start font's size is held to the sizes the options dialog offers; one within them stays.
TEST_F(FileTest, TheStartFontSizeIsHeldToTheSizesTheOptionsOffer)
{
    // Both ends of the range are approached closely: 61 is brought down to the upper bound while
    // 60 is taken as it stands, and 0 and negative sizes are brought up to the lower bound.
    const struct {
        const char* size;
        int read;
    } cases[] = {{"2000000000", OptionRanges.FontSize.High}, {"61", OptionRanges.FontSize.High},
                 {"0", OptionRanges.FontSize.Low},           {"-12", OptionRanges.FontSize.Low},
                 {"12", 12},                                 {"60", 60}};
    for (const auto& c : cases) {
        // The size is put in as text, so that values no dialog would offer can reach the reader.
        const QByteArray window = R"(<log_window xmin="-5" xmax="10" ymin="-5" ymax="5"/><scr_window width="600" )"
                                  R"(height="400"/><startfont fontname="DejaVu Sans" fontsize=")" +
                                  QByteArray(c.size) + R"("/>)";
        std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
        ASSERT_EQ(Read(Doc("", window), D).Code(), 0) << c.size;
        EXPECT_EQ(D->StartFont.Size, c.read) << c.size;
    }
}

TEST_F(FileTest, AnimationSourceOfAnotherFamilyIsIgnored)
{
    std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
    QByteArray file = Doc(R"(<Point id="1" name="A"/>)");
    // Number 1 is the point in this file, so the attribute finds its object. The replacement works
    // on a copy because the same text serves as the base of the second read.
    ASSERT_EQ(Read(QByteArray(file).replace("<objlist>", "<objlist ani_source=\"1\">"), D).Code(), 0);
    ASSERT_NE(D->AnimationSource(), nullptr);
    EXPECT_GT(D->AnimationSource()->AniStep(), 0.0);
    // No object has number 7. D still holds the drawing of the first read with its animation
    // source, so the null pointer also shows that nothing of it is carried over.
    ASSERT_EQ(Read(QByteArray(file).replace("<objlist>", "<objlist ani_source=\"7\">"), D).Code(), 0);
    EXPECT_EQ(D->AnimationSource(), nullptr);
}

TEST_F(FileTest, VersionsCompareNumerically)
{
    // Compared as text, "10.0" would come before "3.8" because 1 sorts before 3; the parts have to
    // be compared as numbers.
    EXPECT_GT(CompareFileHeaders(QStringLiteral("TARVIK 10.0"), QStringLiteral("TARVIK 3.8")), 0);
    // The part behind the point is a number of its own, not a decimal fraction: 6 is lower than
    // 10, so 2.6 is older than 2.10.
    EXPECT_LT(CompareFileHeaders(QStringLiteral("TARVIK 2.6"), QStringLiteral("TARVIK 2.10")), 0);
    EXPECT_TRUE(IsKnownFileHeader(QStringLiteral("TARVIK 2.6")));
    // Not being known does not mean being refused: a compressed file whose header is newer than
    // 3.8 is still read with code 0.
    EXPECT_FALSE(IsKnownFileHeader(QStringLiteral("TARVIK 10.0")));
    EXPECT_TRUE(VersionLower(QStringLiteral("3.2.0.9"), QStringLiteral("3.2.0.10")));
    // The first part that differs decides: 10 against 2 in second place makes 3.10 the newer one,
    // though it has fewer parts.
    EXPECT_FALSE(VersionLower(QStringLiteral("3.10"), QStringLiteral("3.2.0.10")));
    // A missing version does not count as old. A drawing that records none is therefore not
    // changed by updates meant for old files.
    EXPECT_FALSE(VersionLower(QString(), QStringLiteral("3.2.0.10")));
    auto D = MakeDrawing(0);
    D->CreationVers = QStringLiteral("3.2.0.9");
    EXPECT_TRUE(NeedsOldAngleNameUpdate(*D));
    D->CreationProg = QStringLiteral("Fremdprogramm");
    EXPECT_FALSE(NeedsOldAngleNameUpdate(*D));
}

// A new drawing records the program that made it as the save records the program that edited it:
// the four-part version of the program file, the form of every stored drawing.
TEST_F(FileTest, NewDrawingIsCreatedAndEditedByTheSameVersion)
{
    // Built by the constructor directly, since the version that the constructor records is what is
    // tested here.
    TGeoObjListe D(nullptr, nullptr, TRect(0, 0, 600, 400));
    D.InitScale(40.0, 40.0, TPoint(300, 200), TRect(0, 0, 600, 400));
    const QByteArray saved = Bytes(D, 0);
    // The strings pugixml returns point into this document, so it has to outlive the copies made
    // from them below.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(saved.constData(), static_cast<size_t>(saved.size())));
    const pugi::xml_node header = doc.document_element().child("header");
    const QString created = QString::fromUtf8(header.child("created").attribute("prog_version").value());
    const QString edited = QString::fromUtf8(header.child("edited").attribute("prog_version").value());
    EXPECT_EQ(edited, ProgramVersion().ToString());
    EXPECT_EQ(created, edited);
    EXPECT_EQ(created.split(QLatin1Char('.')).size(), 4) << created.toStdString();
    EXPECT_EQ(QString::fromUtf8(header.child("created").attribute("prog_name").value()), QStringLiteral("TARVIK Planora"));
}

TEST_F(FileTest, ResultCodesNeverTurnAFailureIntoSuccess)
{
    TGeoReadResult r;
    // Dropped objects alone make a negative code, which still counts as a drawing that was read.
    r.dropped = 3;
    EXPECT_EQ(r.Code(), -3);
    r.flags = TGeoReadResult::NoEditVersion;
    EXPECT_GE(r.Code(), 1);
    // Flags must win whatever the count is. If the two were simply added up, the flag value 32 and
    // 40 dropped objects would give -8 and look like success.
    r.dropped = 40;
    EXPECT_GE(r.Code(), 1);
    r.flags = 0;
    // The count of 40 dropped objects is still set here, yet a failed status decides the code
    // alone and gives 4.
    r.status = TGeoReadResult::Status::Failed;
    EXPECT_EQ(r.Code(), 4);
}

TEST_F(FileTest, SavingReportsFailuresAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.geo"));
    auto D = MakeDrawing(2);
    ASSERT_EQ(WriteGeoFile(name, *D, nullptr, false, 0, kNow), wgWritten);
    std::unique_ptr<TGeoObjListe> R = MakeDrawing(0);
    std::unique_ptr<TValTabData> vt;
    EXPECT_EQ(ReadGeoFile(name, R, vt), 0);
    EXPECT_EQ(R->Count(), 3);
    // The folder "missing" does not exist, so no file can be created in it. The writer has to
    // return a failure code and leave nothing behind.
    EXPECT_NE(WriteGeoFile(dir.filePath(QStringLiteral("missing/b.geo")), *D, nullptr, false, 1, kNow), wgWritten);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/b.geo"))));
}

TEST_F(FileTest, GroupIdsAreCheckedOnReading)
{
    // Four groups with special ids and 30 more with id -1 make 34, two more than the 32 bits of a
    // group mask can tell apart. The second id 0 is a duplicate, and the condition "1 +* 2" cannot
    // be compiled.
    QByteArray groups = "<grouplist>";
    groups += R"(<group id="40" comment="a" visible="true"/><group id="0" comment="b" visible="false"/>)";
    groups += R"(<group id="0" comment="c" visible="true"/><group id="5" comment="d" condition="1 +* 2"/>)";
    for (int i = 0; i < 30; ++i)
        groups += R"(<group id="-1" comment="x" visible="true"/>)";
    groups += "</grouplist>";
    std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
    // The two groups beyond the 32nd and the condition that does not compile are named as lost;
    // no object is.
    ui.ExpectMessage(ModalResult::OK);
    ASSERT_EQ(Read(QByteArray(Doc("")).replace("</qv:drawing>", groups + "</qv:drawing>"), D).Code(), 0);
    ASSERT_EQ(ui.Messages().size(), 1u);
    // The message has two lists, each opened by a colon and a line break: first the group whose
    // condition was lost, then the two groups that found no place. They are named by their
    // comments.
    EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral(":\r\n\"d\"\r\n"))) << ui.Messages()[0].text.toStdString();
    EXPECT_TRUE(ui.Messages()[0].text.endsWith(QStringLiteral(":\r\n\"x\", \"x\""))) << ui.Messages()[0].text.toStdString();
    auto* gl = static_cast<TGeoGroupList*>(D->GroupList.get());
    ASSERT_EQ(gl->Count(), 32);   // 34 groups in the file, no 33rd group
    std::vector<int> ids;
    // Collects the masks of the whole list. With 32 groups, the result -1 (all 32 bits set) is
    // possible only if each has a bit of its own.
    int bits = 0;
    for (int i = 0; i < gl->Count(); ++i) {
        ids.push_back(gl->Items(i)->Id());
        bits |= gl->Items(i)->Mask();
    }
    // Only the set of ids is laid down here, not which group got which number, so they are sorted
    // before the comparison.
    std::sort(ids.begin(), ids.end());
    // Id 40 keeps its bit 8, which no renumbered group takes: every bit once.
    std::vector<int> expected;
    for (int i = 0; i < 32; ++i)
        if (i != 8)
            expected.push_back(i);
    expected.push_back(40);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(bits, -1);
    // Renumbering must not reorder the list: the groups stay where the file has them, which is
    // also why index 3 below is the group "d".
    EXPECT_EQ(gl->Items(0)->Id(), 40);
    EXPECT_EQ(gl->Items(0)->comment(), QStringLiteral("a"));
    EXPECT_TRUE(gl->Items(3)->IsStatic());   // the condition does not compile: static and visible
    EXPECT_TRUE(gl->Items(3)->IsVisible());
    // With all 32 bits taken there is no free id, which is reported as -1, and Add refuses a
    // further group instead of letting it share a bit.
    EXPECT_EQ(gl->GetFreeGroupId(), -1);
    EXPECT_FALSE(gl->Add(std::make_unique<TGeoGroup>(D.get(), 31)));
}

TEST_F(FileTest, GroupListRulesAndNoElementWithoutGroups)
{
    auto D = MakeDrawing(1);
    auto* gl = static_cast<TGeoGroupList*>(D->GroupList.get());
    EXPECT_FALSE(Bytes(*D, 0).contains("grouplist"));
    for (int id : {0, 1, 2}) {
        auto g = std::make_unique<TGeoGroup>(D.get(), id);
        g->SetComment(QStringLiteral("G%1").arg(id));
        ASSERT_TRUE(gl->Add(std::move(g)));
    }
    // Removes the group with id 1 from the middle. The others keep their ids, so Items(1) is now
    // the group with id 2, and the free number is the gap, not 3.
    gl->Delete(1);
    EXPECT_EQ(gl->GetFreeGroupId(), 1);
    // The argument is a mask, not an id: bit 2 has the value 4 and belongs to the group "G2".
    EXPECT_EQ(gl->GetCommentFrom(4), QStringLiteral("G2"));
    gl->Items(0)->SetIsVisible(false);
    gl->Items(1)->SetIsVisible(true);
    // The visibility was changed on the groups themselves, so the list is brought up to date
    // before it is asked about masks.
    gl->UpdateConditions();
    // A mask of 0 means an object in no group, which is never hidden. An object in several groups
    // shows as soon as one of them does: 1 | 4 names the hidden group 0 and the visible group 2.
    EXPECT_TRUE(gl->IsGroupVis(0));
    EXPECT_TRUE(gl->IsGroupVis(1 | 4));
    EXPECT_FALSE(gl->IsGroupVis(1));
    gl->ToggleGroupVis(0);
    EXPECT_TRUE(gl->IsGroupVis(1));
}

namespace {
// Stands in for the program window and records the number and both parameters of each message
// sent, widened to one type so that they compare as one array. Posted messages are not recorded,
// and post reports that it did not take them.
struct RecordingHost : HostWindow {
    std::vector<std::array<long long, 3>> sent;
    MsgResult send(unsigned msg, MsgParam w, MsgParam l) override
    {
        sent.push_back({msg, static_cast<long long>(w), static_cast<long long>(l)});
        return 0;
    }
    bool post(unsigned, MsgParam, MsgParam) override { return false; }
};

// The two callbacks set below capture nothing and report through these globals, so each case has
// to clear them before it reads.
int gAngleUpdates = 0;
QStringList gCheckArgs;
} // namespace

TEST_F(FileTest, XmlDrawingsFinishWithOldAnglesTheOldExerciseCheckAndARefresh)
{
    // Both callbacks are registered globally and are taken out again at the end, so that later
    // tests do not run into them.
    SetOldAngleNameUpdater([](TGeoObjListe&) { ++gAngleUpdates; });
    SetExerciseCheckFactory([](TGeoObjListe& D, const QString& hint, const QString& vars, const QString& cond) {
        gCheckArgs = QStringList{hint, vars, cond};
        auto L = std::make_unique<filetest::TGLongLine>();   // stands for the check object
        L->InitThrough(&D, D.Items(0), D.Items(1));
        // The line has two valid parents, so computing it makes it valid again. If it is still
        // invalid after the read, nobody computed it.
        L->WriteDataValid(false);   // valid once computed, as its parents are
        return std::unique_ptr<TGeoObj>(std::move(L));
    });
    // Writes the drawing out in full because the creation version and the environment block, which
    // differ between the cases, belong to the header and not to the objects.
    auto doc = [](const char* version, const char* validation) {
        return QByteArray("<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"x\"><header><created prog_name=\"TARVIK "
                          "Planora\" prog_version=\"") +
               version + "\"/><edited prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\"/><environment>" +
               validation +
               "</environment></header><windowdata><log_window xmin=\"-5\" xmax=\"10\" ymin=\"-5\" ymax=\"5\"/>"
               "<scr_window width=\"600\" height=\"400\"/></windowdata><objlist><Point id=\"1\" name=\"A\"><position "
               "x=\"1\" y=\"2\"/></Point><Point id=\"2\" name=\"B\"><position x=\"3\" y=\"2\"/></Point>"
               "</objlist></qv:drawing>";
    };
    struct Case {
        const char* version;
        const char* validation;
        int angleUpdates;
        bool check;
    };
    const Case cases[] = {
        {"3.2.0.9", "", 1, false},
        {"3.8.0.0", R"(<validation condition="A = B" hint="Tipp" vartypes="P"/>)", 0, true},
        {"", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        gAngleUpdates = 0;
        gCheckArgs.clear();
        RecordingHost host;
        // The canvas paints into this image, so the image is declared first and outlives it.
        QImage screen(600, 400, QImage::Format_RGB32);
        TPainterCanvas canvas(screen);   // inserting the check draws
        // Made with a host and a canvas, unlike MakeDrawing: the reader must hand both on to the
        // drawing it puts in place of this one.
        std::unique_ptr<TGeoObjListe> D = std::make_unique<TGeoObjListe>(&host, &canvas, TRect(0, 0, 600, 400));
        // Not an exact 0: negative codes are also drawings that were read.
        ASSERT_LE(Read(doc(c.version, c.validation), D).Code(), 0);
        EXPECT_EQ(gAngleUpdates, c.angleUpdates);
        EXPECT_EQ(D->Count(), c.check ? 3 : 2);
        // The new drawing paints on the visible canvas, not on the old drawing's back buffer.
        EXPECT_EQ(D->ActCanvas(), &canvas);
        if (c.check) {
            // The factory gets hint, variable types and condition in this order, which is not the
            // order of the attributes in the file.
            EXPECT_EQ(gCheckArgs, (QStringList{"Tipp", "P", "A = B"}));
            // Once the check object has taken over the condition, the old text must be gone from
            // the drawing.
            EXPECT_TRUE(D->OldValidationCondition.isEmpty());
            // Inserted after the drawing's first update, the check is computed by the reader itself.
            EXPECT_TRUE(D->Items(2)->DataValid()) << "the exercise check the reader inserted was never computed";
        }
        ASSERT_FALSE(host.sent.empty());
        // Only the last message is compared, because the refresh has to come after the check was
        // inserted; one sent earlier would show the drawing without it.
        EXPECT_EQ(host.sent.back(), (std::array<long long, 3>{MSG_GEO_COMMAND, 259, 3}));
    }
    SetOldAngleNameUpdater(nullptr);
    SetExerciseCheckFactory(nullptr);
}

namespace {
struct GroupReadTest : filetest::EngineFileTest {};
} // namespace

// A group shown by a condition keeps its condition, compiled over the drawing read (not the one it
// replaces), and shows as the values of the reader's first update are: the term T1 is 6 only once
// it is computed, so the group of "T1 = 6" is shown and that of "T1 = 0" hidden.
TEST_F(GroupReadTest, ConditionGroupsFollowTheValuesTheReaderComputed)
{
    QByteArray objects;
    for (int id = 1; id <= 5; ++id)
        objects += drawingxml::PointXml(id, 0, 0);
    objects += R"(<Term id="6" name="T1" show_name="false" show_term="true" show_format="0"><appearance shape="4"/>)"
               R"(<position x="-2" y="2" width="150" height="33"/><value term="2*3" comment=""/></Term>)";
    QByteArray doc = drawingxml::DrawingDoc(objects);
    doc.replace("</qv:drawing>", R"(<grouplist><group id="0" comment="sechs" condition="T1 = 6"/>)"
                                 R"(<group id="1" comment="null" condition="T1 = 0"/></grouplist></qv:drawing>)");
    // As in the editor, the drawing replaced compiles the conditions of its own groups.
    std::unique_ptr<TGeoObjListe> D = NewTestDrawing();
    // Ties the old groups to the terms of the drawing that is about to be replaced. New conditions
    // compiled over these terms would not find T1 and would point into a drawing that no longer
    // exists.
    static_cast<TGeoGroupList*>(D->GroupList.get())->Initialize(nullptr, [](int) {}, 0, &D->Terms());
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(ReadGeoData(doc, D, vt).Code(), 0);
    // Fetched only after the read, since D now holds another drawing with a group list of its own.
    auto* gl = static_cast<TGeoGroupList*>(D->GroupList.get());
    ASSERT_EQ(gl->Count(), 2);
    // A condition that does not compile leaves a static, visible group. Without this check the
    // group of T1 = 6 could pass the next one merely by having lost its condition.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(gl->Items(i)->IsStatic()) << "the condition of group " << i << " was lost on reading";
    EXPECT_TRUE(gl->IsGroupVis(gl->Items(0)->Mask())) << "the group of T1 = 6 is hidden after reading";
    EXPECT_FALSE(gl->IsGroupVis(gl->Items(1)->Mask())) << "the group of T1 = 0 is shown after reading";
}

// A name label read behind its owner's other children moves to the front of the owner's child
// list and makes the owner show its name there; without a label the children stay as read.
TEST_F(FileTest, NameLabelsComeFirstAmongTheirOwnersChildren)
{
    RegisterNameLabels();
    const QByteArray points = R"(<Point id="1" name="A"/><Point id="2" name="B"/><Line id="3" name="g"><parents>1;2</parents></Line>)";
    for (const bool labelled : {true, false}) {
        SCOPED_TRACE(labelled);
        // The label has the last number and stands last in the file, behind the line, so A gets
        // the line as its child before the label.
        const QByteArray label = labelled ? R"(<ObjectName id="4" name="N1"><parents>1</parents></ObjectName>)" : "";
        std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
        ASSERT_EQ(Read(Doc(points + label), D).Code(), 0);
        ASSERT_EQ(D->Count(), labelled ? 4 : 3);
        const TGeoObj* A = D->Items(0);
        ASSERT_EQ(A->Children.Count(), labelled ? 2 : 1);
        // Only the order among the children of A changes. In the drawing the label stays where it
        // was read, at index 3, as this comparison relies on.
        EXPECT_EQ(A->Children[0], labelled ? D->Items(3) : D->Items(2));
        EXPECT_EQ(A->ShowNameInNameObj(), labelled);
        // B is also a parent of the line but has no label, so having children alone must not
        // switch the flag.
        EXPECT_FALSE(D->Items(1)->ShowNameInNameObj());
    }
}

// A save that cannot be completed (a full disk, a file size limit) says so and keeps the old file,
// in both forms.
struct FailedSaveTest : FileTest {
    // Describes both forms for the shared checks: a name, a save that succeeds, a save that is too
    // large, and the codes expected for a failed write and for a full disk. The functions capture
    // this, so the cases can be used only while the test object lives.
    std::vector<filefaults::SaveCase> Cases()
    {
        std::vector<filefaults::SaveCase> cases;
        for (int form : {0, 1})
            cases.push_back({form == 0 ? "plain" : "compressed",
                             [this, form](const QString& path) { return WriteGeoFile(path, *small, nullptr, false, form, kNow); },
                             [this, form](const QString& path) { return WriteGeoFile(path, *large, nullptr, false, form, kNow); },
                             wgWriteFailed, wgDiskFull});
        return cases;
    }
    // Built with the test object, before SetUp has reset the settings and registered the classes.
    // The small drawing makes the old file, and the large one is the save that does not fit.
    std::unique_ptr<TGeoObjListe> small = MakeDrawing(1);
    std::unique_ptr<TGeoObjListe> large = MakeDrawing(40);
};

TEST_F(FailedSaveTest, FileSizeLimitKeepsTheOldFile)
{
    for (const filefaults::SaveCase& c : Cases())
        filefaults::ExpectSizeLimitKeepsOldFile(c);
}

TEST_F(FailedSaveTest, FullDiskKeepsTheOldFile)
{
    // The check returns false when it could not set up its small file system. GTEST_SKIP leaves
    // the test at that point, so the remaining form is not tried either.
    for (const filefaults::SaveCase& c : Cases())
        if (!filefaults::ExpectFullDiskKeepsOldFile(c))
            GTEST_SKIP() << "a tmpfs can be mounted only by root";
}

namespace {
// A point whose element cannot be built for want of memory.
class TGHungryPoint : public filetest::TGPoint {
public:
    // Thrown while the XML tree is being built, before there are bytes to write, so this reaches a
    // failure that a full disk or a size limit does not.
    pugi::xml_node CreateObjNode(pugi::xml_node&) const override { throw std::bad_alloc(); }
};
} // namespace

TEST_F(FailedSaveTest, RunningOutOfMemoryIsReportedAsSuchAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.geo"));
    ASSERT_EQ(WriteGeoFile(path, *small, nullptr, false, 0, kNow), wgWritten);
    // Kept for comparison by content: a file that merely still exists could have been truncated or
    // partly overwritten.
    const QByteArray old = filefaults::ReadAll(path);
    auto P = std::make_unique<TGHungryPoint>();
    P->InitAt(large.get(), 1.0, 1.0);
    // One such object is enough to make each build of the large drawing fail, in both forms.
    large->AppendLoaded(std::move(P));
    for (int form : {0, 1}) {
        EXPECT_EQ(WriteGeoFile(path, *large, nullptr, false, form, kNow), wgNoMemory) << form;
        EXPECT_EQ(filefaults::ReadAll(path), old) << form;
        // Starts with content on purpose: the empty result then shows that the builder clears the
        // array on failure, and a caller cannot take old bytes for a finished file.
        QByteArray out("stale");
        EXPECT_FALSE(BuildGeoFileBytes(*large, nullptr, false, form, out, kNow)) << form;
        EXPECT_TRUE(out.isEmpty()) << form;
    }
}

// The hostile files that showed the faults, each read from its fixture: the code, the reader's
// fault and the scale it leaves, and what loaded is saved to a file that reads back the same.
TEST_F(FileTest, ReproFilesReadAsSoundFilesOrAreRefused)
{
    using Fault = TGeoReadResult::Fault;
    // A scale of 20 shows that the window of the file was used, as the device scale is 40. In the
    // rows with a positive code the scale is not checked, because the loop leaves them first.
    const struct {
        const char* name;
        int code;
        Fault fault;
        int damaged;       // placeholders for values that do not parse
        double scale;      // pixels per cm after reading (40: bad window data left the device scale)
    } cases[] = {
        {"window-nan.geo", 0, Fault::None, 0, 40.0},
        {"window-wide.geo", 0, Fault::None, 0, 40.0},
        {"number-top.geo", 0, Fault::None, 0, 20.0},
        {"value-nan.geo", 0, Fault::None, 1, 20.0},
        {"nested-300.geo", 4, Fault::Damaged, 0, 40.0},
        {"compressed-trailing.geo", 4, Fault::Damaged, 0, 40.0},
        {"empty.geo", 1, Fault::Empty, 0, 40.0},
        {"plain-text.geo", 1, Fault::NotADrawing, 0, 40.0},
        {"random.geo", 1, Fault::NotADrawing, 0, 40.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Reset();
        // Only the file with the damaged value raises a message, so an answer is scripted for that
        // one alone.
        if (c.damaged > 0)
            ui.ExpectMessage(ModalResult::OK);
        std::unique_ptr<TGeoObjListe> D = MakeDrawing(0);
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r =
            ReadGeoFileResult((planora::test::FixturesDir() + QStringLiteral("/repro/")) + QLatin1String(c.name), D, vt);
        EXPECT_EQ(r.Code(), c.code);
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_EQ(r.damaged, c.damaged);
        // Positive codes are refusals, which leave nothing to save; zero and negative codes go on
        // to the round trip.
        if (r.Code() > 0)
            continue;
        EXPECT_DOUBLE_EQ(D->e1x(), c.scale);
        const QByteArray saved = Bytes(*D, 0);
        std::unique_ptr<TGeoObjListe> R = MakeDrawing(0);
        // The placeholder writes the damaged value back as it was, so reading the save reports it
        // once more.
        if (c.damaged > 0)
            ui.ExpectMessage(ModalResult::OK);
        ASSERT_EQ(Read(saved, R).Code(), 0);
        EXPECT_EQ(R->Count(), D->Count());
        EXPECT_EQ(Bytes(*R, 0), saved);
    }
}
