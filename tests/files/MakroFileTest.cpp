// Macro files and the macro list of drawing files: golden bytes, round trips, result codes.
#include "support_main/TestPaths.h"
#include "constructions/MacroTestDrawing.h"
#include "files/MakroFile.h"
#include "platform/Errors.h"
#include "figures/GMeasurement.h"
#include "primitives/GConstructedLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace macrotest {
namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7));

class MacroFile : public MacroDrawing {
protected:
    void SetUp() override
    {
        MacroDrawing::SetUp();
        InstallMacroListIO();
    }
    void TearDown() override
    {
        SetMacroListIO(nullptr, nullptr);
        MacroDrawing::TearDown();
    }
    // Two macros: the midpoint of two points, and the segment from a point to the origin.
    void RecordTwo()
    {
        TGPoint* A = Pt(-2, 0);
        TGPoint* B = Pt(0, 2);
        auto* M = Add<TGMiddlePt>(A, B, true);
        TMakro* first = Record({A, B}, {M});
        first->HelpText = QStringLiteral("Mitte\r\nvon zwei  Punkten");
        auto* toOrigin = Add<TGShortLine>(A, list->Items(0), true);
        TMakro* second = Record({A}, {toOrigin});
        second->Name = QStringLiteral("Strecke <zum> Ursprung & zurück");
        ASSERT_TRUE(first->NewMakroIsOkay());
        ASSERT_TRUE(second->NewMakroIsOkay());
    }
    QByteArray MakBytes(TGeoObjListe& D, int index)
    {
        QByteArray out;
        EXPECT_TRUE(BuildMakroFileBytes(D, index, kNow, out));
        return out;
    }
};

TEST_F(MacroFile, ADrawingWithTwoMacrosReadsAndWritesTheSameBytes)
{
    RecordTwo();
    const QByteArray bytes = Bytes(*list);
    EXPECT_EQ(bytes, primtest::Golden("macro_drawing.geo", bytes));
    ASSERT_EQ(Read(bytes).Code(), 0);
    const TMakroList& macros = MakroListOf(*read);
    ASSERT_EQ(macros.Count(), 2);
    EXPECT_EQ(macros.Items(1)->Name, QStringLiteral("Strecke <zum> Ursprung & zurück"));
    EXPECT_EQ(macros.Items(0)->HelpText, QStringLiteral("Mitte\r\nvon zwei Punkten"));
    EXPECT_FALSE(macros.Items(0)->NotYetSaved);
    EXPECT_EQ(Bytes(*read), bytes);
}

TEST_F(MacroFile, AMacroFileReadsBackIntoAnEqualMacroAndTheSameBytes)
{
    RecordTwo();
    const QByteArray bytes = MakBytes(*list, 1);
    EXPECT_EQ(bytes, primtest::Golden("macro_to_origin.mak", bytes));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>"));
    read = MakeTemplate();
    read->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
    ASSERT_EQ(LoadMakroData(bytes, QStringLiteral("lot.mak"), *read), 0);
    const TMakroList& macros = MakroListOf(*read);
    ASSERT_EQ(macros.Count(), 1);
    EXPECT_EQ(macros.Items(0)->FilePath, QStringLiteral("lot.mak"));
    EXPECT_EQ(macros.Items(0)->Count(), MakroListOf(*list).Items(1)->Count());
    EXPECT_EQ(MakBytes(*read, 0), bytes);

    // The read macro replays in the other drawing on its own origin.
    TMakro* M = macros.Items(0);
    auto P = std::make_unique<TGPoint>();
    P->InitAtWorld(read.get(), 1, 1, true);
    TGeoObj* start = read->InsertObject(std::move(P));
    M->Reset(read.get());
    int cmd = -1;
    ASSERT_NE(M->GetMakroCmd4Input(&cmd), nullptr);
    start->SetAsStartObject4MacroRun(0, cmd);
    M->RunIt(0);
    EXPECT_EQ(M->MakroStatus, 0);
    EXPECT_EQ(read->Items(read->LastValidObjIndex)->Parent[1], read->Items(0));
}

// A macro run on start objects whose names are no term names (as other programs and hand-made
// files write them) makes its term point all the same: the step's term is kept by the objects.
TEST_F(MacroFile, AMacroRunsOnStartObjectsWhoseNamesAreNoTermNames)
{
    RegisterMeasurementClasses();
    QFile geo(planora::test::FixturesDir() + QStringLiteral("/repro/macro-start-names-with-blanks.geo"));
    ASSERT_TRUE(geo.open(QIODevice::ReadOnly));
    ASSERT_EQ(Read(geo.readAll()).Code(), 0);
    ASSERT_EQ(LoadMakroFile(planora::test::FixturesDir() + QStringLiteral("/repro/macro-term-point-distance.mak"), *read),
              0);
    TMakro* M = MakroListOf(*read).Items(0);
    const std::pair<const char*, const char*> starts[] = {{"P 1", "Q;R"}, {"x", "pi"}, {"B2", "B"}, {"A", "B"}};
    for (const auto& [p, q] : starts) {
        SCOPED_TRACE(std::string(p) + " / " + q);
        // By the whole name: the drawing's lookup takes a name up to its first blank.
        const auto named = [&](const char* name) -> TGeoObj* {
            for (int i = 0; i <= read->LastValidObjIndex; ++i)
                if (read->Items(i)->Name() == QString::fromUtf8(name))
                    return read->Items(i);
            return nullptr;
        };
        TGeoObj* P = named(p);
        TGeoObj* Q = named(q);
        ASSERT_TRUE(P && Q);
        M->Reset(read.get());
        for (TGeoObj* S : {P, Q}) {
            int cmd = -1;
            ASSERT_NE(M->GetMakroCmd4Input(&cmd), nullptr);
            S->SetAsStartObject4MacroRun(0, cmd);
        }
        const int count = read->Count();
        M->RunIt(0);
        EXPECT_EQ(M->MakroStatus, 0);
        ASSERT_GT(read->Count(), count) << "the run made nothing";
        const auto* made = dynamic_cast<const TGXPoint*>(M->GetNewObj(8));
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(made->X, std::hypot(P->X - Q->X, P->Y - Q->Y), 1e-9);
    }
}

// What such a run made is saved and read back whole: its term names the start objects by their
// names, which a reference reads back between the separators and brackets around it.
TEST_F(MacroFile, WhatARunOnStartObjectsWithOddNamesMadeReadsBackWhole)
{
    RegisterMeasurementClasses();
    const std::pair<const char*, const char*> starts[] = {{"P 1", "Q;R"}, {"Q;R", "P 1"}, {"P 1", "B"}, {"x", "pi"}};
    for (const auto& [p, q] : starts) {
        SCOPED_TRACE(std::string(p) + " / " + q);
        QFile geo(planora::test::FixturesDir() + QStringLiteral("/repro/macro-start-names-with-blanks.geo"));
        ASSERT_TRUE(geo.open(QIODevice::ReadOnly));
        ASSERT_EQ(Read(geo.readAll()).Code(), 0);
        ASSERT_EQ(LoadMakroFile(planora::test::FixturesDir() + QStringLiteral("/repro/macro-term-point-distance.mak"),
                                *read),
                  0);
        TMakro* M = MakroListOf(*read).Items(0);
        const auto named = [&](const char* name) -> TGeoObj* {
            for (int i = 0; i <= read->LastValidObjIndex; ++i)
                if (read->Items(i)->Name() == QString::fromUtf8(name))
                    return read->Items(i);
            return nullptr;
        };
        M->Reset(read.get());
        for (const char* start : {p, q}) {
            int cmd = -1;
            ASSERT_NE(M->GetMakroCmd4Input(&cmd), nullptr);
            ASSERT_NE(named(start), nullptr);
            named(start)->SetAsStartObject4MacroRun(0, cmd);
        }
        M->RunIt(0);
        ASSERT_EQ(M->MakroStatus, 0);
        const auto* made = dynamic_cast<const TGXPoint*>(M->GetNewObj(8));
        ASSERT_NE(made, nullptr);
        const QString madeName = made->Name();
        const double x = made->X;
        const int count = read->LastValidObjIndex;
        const QByteArray saved = Bytes(*read);
        EXPECT_EQ(Read(saved).Code(), 0) << saved.toStdString();
        EXPECT_EQ(read->LastValidObjIndex, count);
        const auto* back = dynamic_cast<const TGXPoint*>(named(madeName.toUtf8().constData()));
        ASSERT_NE(back, nullptr) << "the point the run made was lost";
        EXPECT_TRUE(back->DataValid());
        EXPECT_NEAR(back->X, x, 1e-9);
        EXPECT_EQ(Bytes(*read), saved);
    }
}

TEST_F(MacroFile, SavingGoesToTheFileAndRecordsItsPath)
{
    RecordTwo();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mitte.mak"));
    ASSERT_EQ(SaveMakroFile(path, *list, 0, kNow), TMakroSave::Written);
    EXPECT_EQ(MakroListOf(*list).Items(0)->FilePath, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), MakBytes(*list, 0));
    EXPECT_EQ(LoadMakroFile(path, *list), 0);
    EXPECT_EQ(MakroListOf(*list).Count(), 3);
}

// A step whose class has no element in files (a legacy second point) fails that macro's file
// and leaves it out of the drawing's list; the other macro is still written.
TEST_F(MacroFile, AMacroWithAStepThatCannotBeWrittenIsNeverWrittenWithAHole)
{
    RecordTwo();
    TMakro* first = MakroListOf(*list).Items(0);
    first->AddCmd(std::make_unique<TMakroCmd>(
        mcTarget, TGeoObj::CreateBlueprintOf(TGSecondPt::StaticClassInfo(), nullptr, 77)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loch.mak"));
    EXPECT_EQ(SaveMakroFile(path, *list, 0, kNow), TMakroSave::Failed);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(first->FilePath.isEmpty());
    ASSERT_EQ(Read(Bytes(*list)).Code(), 0);
    ASSERT_EQ(MakroListOf(*read).Count(), 1);
    EXPECT_EQ(MakroListOf(*read).Items(0)->Name, MakroListOf(*list).Items(1)->Name);
}

// A macro without a target step, as older versions took it from their binary macro files.
void AddMacroWithoutTarget(TGeoObjListe& D)
{
    auto M = std::make_unique<TMakro>(&D, QStringLiteral("Ohne Ziel"), QString());
    for (int num : {6, 7})
        M->AddCmd(std::make_unique<TMakroCmd>(mcStart, TGeoObj::CreateBlueprintOf(TGPoint::StaticClassInfo(), nullptr, num)));
    auto mid = TGeoObj::CreateBlueprintOf(TGMiddlePt::StaticClassInfo(), nullptr, 8);
    mid->Parent.AddNum(6);
    mid->Parent.AddNum(7);
    M->AddCmd(std::make_unique<TMakroCmd>(mcAuxiliary, std::move(mid)));
    MakroListOf(D).Add(std::move(M));
}

// A drawing saved with a macro that its reader refuses (written by an older version) opens with
// all its objects and its other macros; the warning names the macro and says that every object
// was read, and no other message comes.
TEST_F(MacroFile, ARefusedMacroCostsOnlyItselfAndIsNamedInTheWarning)
{
    QFile f(planora::test::FixturesDir() + QStringLiteral("/repro/saved-with-legacy-macro-no-target.geo"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray data = f.readAll();
    RecordTwo();
    const QByteArray sound = Bytes(*list);
    const qsizetype from = sound.indexOf("<macro>");
    const qsizetype to = sound.indexOf("</macrolist>");
    ASSERT_TRUE(from > 0 && to > from);
    data.replace("</macrolist>", sound.mid(from, to - from) + "</macrolist>");
    ui.ExpectMessage(ModalResult::OK);
    const TGeoReadResult r = Read(data);
    EXPECT_EQ(r.Code(), 0);
    EXPECT_EQ(read->Count(), 9);
    ASSERT_EQ(MakroListOf(*read).Count(), 2);
    EXPECT_EQ(MakroListOf(*read).Items(1)->Name, QStringLiteral("Strecke <zum> Ursprung & zurück"));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Warning);
    const QString message = ui.Messages()[0].text;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Alle Objekte der Zeichnung wurden gelesen"))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(":\r\nAlter Kreis"))) << message.toStdString();
}

// Neither the drawing's writer nor the macro file's writes a macro that its reader refuses.
TEST_F(MacroFile, NoWriterWritesAMacroItsReaderRefuses)
{
    AddMacroWithoutTarget(*list);
    QByteArray out;
    EXPECT_FALSE(BuildMakroFileBytes(*list, 0, kNow, out));
    const QByteArray bytes = Bytes(*list);
    EXPECT_FALSE(bytes.contains("Ohne Ziel"));
    ASSERT_EQ(Read(bytes).Code(), 0);
    EXPECT_EQ(MakroListOf(*read).Count(), 0);
    EXPECT_TRUE(ui.Messages().empty());
}

struct CodeCase {
    const char* name;
    const char* content;   // null: no file
    int code;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class MacroFileCode : public MacroFile, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(MacroFileCode, AnswersItsCodeAndAppendsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.mak"));
    if (GetParam().content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content);
    }
    EXPECT_EQ(LoadMakroFile(path, *list), GetParam().code);
    EXPECT_EQ(MakroListOf(*list).Count(), 0);
}

const CodeCase kCodeCases[] = {
    {"Missing", nullptr, 2},
    {"Empty", "", 2},
    {"XmlWithoutMacro", "<?xml version=\"1.0\"?>\n<qv:macro xmlns:qv=\"x\"><header/></qv:macro>", 1},
    {"UnknownPrototype",
     "<?xml version=\"1.0\"?>\n<qv:macro><name>m</name><cmd_list><cmd cmd_type=\"2\"><NoSuchThing id=\"7\"/></cmd>"
     "</cmd_list></qv:macro>",
     1},
    {"BadStepType",
     "<?xml version=\"1.0\"?>\n<qv:macro><name>m</name><cmd_list><cmd cmd_type=\"zwei\"><MidPoint id=\"7\"/></cmd>"
     "</cmd_list></qv:macro>",
     1},
    {"NotXml", "Hallo Welt", 1},
    {"LegacyBinary", "\x0a\x00TARVIK 2.0\x06\x00TMakro", 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, MacroFileCode, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The message is German and names the file, the line the parser stopped in and its own text.
TEST_F(MacroFile, AnXmlSyntaxErrorIsRaisedWithTheFileTheLineAndTheParsersMessage)
{
    EXPECT_THROW((void)LoadMakroData(QByteArray("<?xml version=\"1.0\"?>\n<qv:macro><name>m</nam>"),
                                     QStringLiteral("x.mak"), *list),
                 EStreamError);
    EXPECT_EQ(MakroListOf(*list).Count(), 0);

    const QString file = planora::test::FixturesDir() + QStringLiteral("/repro/macro-file-syntax-error.mak");
    QString message;
    try {
        (void)LoadMakroFile(file, *list);
    } catch (const EStreamError& e) {
        message = e.message();
    }
    EXPECT_EQ(message, QStringLiteral("Die Makro-Datei \"") + file +
                           QStringLiteral("\"\r\nenthält einen XML-Syntaxfehler in Zeile 2:\r\n"
                                          "Start-end tags mismatch\r\n\nDas Makro kann daher nicht geladen werden."));
    EXPECT_EQ(MakroListOf(*list).Count(), 0);
}

// Only "cmd" elements are steps, and a step's prototype is its first element child.
TEST_F(MacroFile, ReadingSkipsWhatIsNotAStepOrAPrototype)
{
    const QByteArray data =
        "<?xml version=\"1.0\"?>\n<qv:macro><name>m</name><helptext/><cmd_list>"
        "<cmd cmd_type=\"0\"><!-- start --> <Point id=\"6\"><position x=\"0\" y=\"0\"/></Point></cmd><note/>"
        "<cmd cmd_type=\"0\"><Point id=\"7\"><position x=\"0\" y=\"0\"/></Point></cmd>"
        "<cmd cmd_type=\"2\"><MidPoint id=\"8\"><parents>6;7</parents><position x=\"0\" y=\"0\"/></MidPoint></cmd></cmd_list></qv:macro>";
    EXPECT_EQ(LoadMakroData(data, QStringLiteral("x.mak"), *list), 0);
    ASSERT_EQ(MakroListOf(*list).Count(), 1);
    const TMakro* M = MakroListOf(*list).Items(0);
    ASSERT_EQ(M->Count(), 3);
    EXPECT_EQ(M->Cmd(0)->OldNum(), 6);
    EXPECT_EQ(M->Cmd(2)->ProtoTyp()->ClassName(), QStringLiteral("TGMiddlePt"));
    EXPECT_EQ(M->Cmd(2)->ProtoTyp()->Parent.GetGeoNumString(), QStringLiteral("6;7"));
}

} // namespace
} // namespace macrotest
