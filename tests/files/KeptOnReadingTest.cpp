// What a drawing reader keeps though it cannot compute it, and what its message then says: terms
// that do not compile and terms that name a placeholder stay, invalid, with their text, and are
// written back; terms over an ellipse are judged once the ellipse knows its kind; a macro or a
// group condition that cannot be read is named, never counted as an object.
#include "support_main/TestPaths.h"
#include "files/DrawingXml.h"
#include "files/FileIO.h"
#include "files/EngineFileTest.h"
#include "files/FileTestClasses.h"

#include "constructions/GFunktion.h"
#include "model/GTermObj.h"
#include "model/GeoGroup.h"
#include "model/OwnedTerm.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"

#include <QFile>
#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

using namespace planora;

namespace {

struct KeptOnReadingTest : filetest::EngineFileTest {
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    // Every box is answered with OK and recorded; each test holds the boxes it expects.
    KeptOnReadingTest() { ui.SetFailureHandler([](const QString&) {}); }

    static QByteArray Repro(const char* name)
    {
        QFile f(planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    }
    TGeoReadResult Read(const QByteArray& text) { return ReadGeoData(text, D, vt); }
    TGeoObj* Named(const char* name) const { return D->GetGeoObjByName(QLatin1String(name)); }
    // The source text of the first owned term of the object of that name.
    QString TermText(const char* name) const
    {
        ITermOwner* owner = AsTermOwner(Named(name));
        return owner != nullptr && owner->OwnedTermCount() > 0 ? owner->GetOwnedTerm(0)->Term().source_str : QString();
    }
    QByteArray Saved()
    {
        QByteArray bytes;
        EXPECT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, bytes));
        return bytes;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& m : ui.Messages())
            texts << m.text;
        return texts;
    }
};

} // namespace

// The ellipse of the fixture has its foci 2 apart and passes through a point 4 from both in sum:
// a = 2, b = sqrt(3). Its area and its length are terms that compile once the conic knows that it
// is an ellipse, which it learns after its own reading: they are judged after every object knows
// what it is, and open valid with their values.
TEST_F(KeptOnReadingTest, TermsOverAnEllipseOpenValidWithTheirValues)
{
    const double a = 2, b = std::sqrt(3.0);
    // Ramanujan's second approximation is exact far below the tolerance for this ellipse.
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    const double perimeter = std::numbers::pi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
    const struct {
        const char* term;
        double value;
    } cases[] = {{"area(e)", std::numbers::pi * a * b}, {"len(e)", perimeter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        QByteArray text = Repro("ellipse-area-and-length-terms.geo");
        text.replace("term=\"area(e)\"", QByteArray("term=\"") + c.term + "\"");
        const TGeoReadResult r = Read(text);
        EXPECT_EQ(r.Code(), 0);
        EXPECT_TRUE(ui.Messages().empty()) << Texts().join(u'|').toStdString();
        auto* T3 = dynamic_cast<TGTermObj*>(Named("T3"));
        ASSERT_NE(T3, nullptr);
        EXPECT_TRUE(T3->DataValid());
        EXPECT_NEAR(T3->Value(), c.value, 1e-3);
        EXPECT_TRUE(Saved().contains(QByteArray("term=\"") + c.term + "\""));
        ui.Reset();
    }
}

// A term that names a placeholder (an element of a newer version, or one whose values do not
// parse) stays, invalid, as the placeholder's other dependants do, and its text is written back;
// read again it is there again. The message is the placeholder's alone: no term is told as one
// that does not compile.
TEST_F(KeptOnReadingTest, TermsNamingAPlaceholderStayInvalidAndAreWrittenBack)
{
    const struct {
        const char* file;
        const char* term;
        const char* text;
    } cases[] = {
        {"term-on-a-placeholder.geo", "T1", "x(F)"},
        {"term-on-a-polygon-with-placeholder-vertices.geo", "T3", "len(Nb)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.term);
        const QByteArray text = Repro(c.file);
        const int elements = int(text.count(" id=\""));
        ui.Reset();
        ASSERT_TRUE(Read(text).Succeeded());
        EXPECT_EQ(D->Count(), elements);
        ASSERT_NE(Named(c.term), nullptr);
        EXPECT_FALSE(Named(c.term)->DataValid());
        EXPECT_EQ(TermText(c.term), QLatin1String(c.text));
        for (const QString& shown : Texts())
            EXPECT_FALSE(shown.contains(QLatin1String(c.term))) << shown.toStdString();
        const QByteArray saved = Saved();
        EXPECT_TRUE(saved.contains(QByteArray("term=\"") + c.text + "\"")) << saved.toStdString();
        ui.Reset();
        ASSERT_TRUE(Read(saved).Succeeded());
        EXPECT_EQ(D->Count(), elements);
        EXPECT_EQ(TermText(c.term), QLatin1String(c.text));
    }
}

// Terms that do not compile (a lower-case exponent, an operand missing, a number before a name)
// stay, invalid, with their text; the rest of the drawing is read as it is, and the read's message
// names how many and which. The save writes them back as they were read, and reading that gives the
// same drawing and the same message.
TEST_F(KeptOnReadingTest, TermsThatDoNotCompileStayInvalidAndAreNamed)
{
    const QByteArray text = Repro("terms-that-do-not-compile-and-a-13-digit-number.geo");
    const int elements = int(text.count(" id=\""));
    const struct {
        const char* name;
        const char* text;
    } faulty[] = {{"T10", "2e3"}, {"T11", "2+"}, {"T12", "2pi"}};
    QByteArray saved = text;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "the fixture" : "its save");
        ui.Reset();
        const TGeoReadResult r = Read(saved);
        EXPECT_EQ(r.Code(), 0);
        EXPECT_EQ(D->Count(), elements);
        for (const auto& f : faulty) {
            ASSERT_NE(Named(f.name), nullptr) << f.name;
            EXPECT_FALSE(Named(f.name)->DataValid()) << f.name;
            EXPECT_EQ(TermText(f.name), QLatin1String(f.text));
        }
        for (const char* valid : {"T3", "T8", "f", "g", "T16"}) {
            ASSERT_NE(Named(valid), nullptr) << valid;
            EXPECT_TRUE(Named(valid)->DataValid()) << valid;
        }
        ASSERT_EQ(ui.Messages().size(), 1u) << Texts().join(u'|').toStdString();
        const QString& shown = ui.Messages()[0].text;
        EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Warning);
        EXPECT_TRUE(shown.contains(QStringLiteral("Die Terme dieser 3 Objekte"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("T10, T11, T12"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("T13"))) << shown.toStdString();
        saved = Saved();
        for (const auto& f : faulty)
            EXPECT_TRUE(saved.contains(QByteArray("term=\"") + f.text + "\"")) << f.text;
    }
}

// Every kind of term owner keeps a term that does not compile (here a function of a newer version)
// and stays invalid with it; what names it or hangs on it is read too and is invalid through it,
// and only the owner is named. Alone in a drawing the message speaks of one object.
TEST_F(KeptOnReadingTest, EveryOwnerOfATermThatDoesNotCompileStaysWithWhatNamesIt)
{
    const QString newer = QStringLiteral("wurzel3(8)");
    const struct {
        const char* what;
        const char* owner;
        QByteArray element;
    } owners[] = {
        {"term object", "T1", drawingxml::TermXml(1, "T1", newer)},
        {"graph", "f",
         QStringLiteral("<Graph id=\"1\" name=\"f\" trace_status=\"3\" term=\"%1*x\"><appearance/></Graph>")
             .arg(newer)
             .toUtf8()},
        {"term point", "P",
         QStringLiteral("<PointWDC id=\"1\" name=\"P\"><position x=\"0\" y=\"0\" x_term=\"1\" y_term=\"%1\"/>"
                        "</PointWDC>")
             .arg(newer)
             .toUtf8()},
    };
    for (const auto& o : owners) {
        SCOPED_TRACE(o.what);
        const QString naming = QStringLiteral("%1 + 1").arg(std::string_view(o.owner) == "f" ? QStringLiteral("f(2)")
                                                           : std::string_view(o.owner) == "P"
                                                               ? QStringLiteral("x(P)")
                                                               : QStringLiteral("T1"));
        const QByteArray objects = o.element + drawingxml::TermXml(2, "N", naming) +
                                   "<Point id=\"3\" name=\"Q\"><position x=\"1\" y=\"1\"/></Point>";
        ui.Reset();
        const TGeoReadResult r = Read(drawingxml::DrawingDoc(objects));
        EXPECT_EQ(r.Code(), 0);
        ASSERT_EQ(D->Count(), 3);
        ASSERT_NE(Named(o.owner), nullptr);
        EXPECT_FALSE(Named(o.owner)->DataValid());
        ASSERT_NE(Named("N"), nullptr);
        EXPECT_FALSE(Named("N")->DataValid());
        EXPECT_TRUE(Named("Q")->DataValid());
        ASSERT_EQ(ui.Messages().size(), 1u) << Texts().join(u'|').toStdString();
        const QString& shown = ui.Messages()[0].text;
        EXPECT_TRUE(shown.contains(QStringLiteral("Der Term dieses Objekts"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(o.owner))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral(", N"))) << shown.toStdString();
        EXPECT_TRUE(Saved().contains(newer.toUtf8()));
    }
}

// A macro that cannot be read is left out and named; every object was read, so the message says
// nothing of objects that were not.
TEST_F(KeptOnReadingTest, AMacroThatCannotBeReadIsNamedAndNoObjectIsCounted)
{
    const TGeoReadResult r = Read(Repro("unreadable-macro-in-a-drawing.geo"));
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(D->Count(), 7);
    ASSERT_EQ(ui.Messages().size(), 1u) << Texts().join(u'|').toStdString();
    const QString& shown = ui.Messages()[0].text;
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Warning);
    EXPECT_TRUE(shown.contains(QStringLiteral("Makros"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(":\r\nM1"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Objekten erfolgreich"))) << shown.toStdString();
}

// A group whose condition does not compile keeps its objects shown and loses the condition; the
// message names that group and says what it lost. No object was lost: the read's code says none.
TEST_F(KeptOnReadingTest, AGroupConditionThatDoesNotCompileIsNamed)
{
    const TGeoReadResult r = Read(Repro("group-condition-that-does-not-compile.geo"));
    EXPECT_EQ(r.Code(), 0);
    EXPECT_EQ(D->Count(), 10);
    ASSERT_EQ(ui.Messages().size(), 1u) << Texts().join(u'|').toStdString();
    const QString& shown = ui.Messages()[0].text;
    EXPECT_TRUE(shown.contains(QStringLiteral("Bedingung"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\"Kaputt\""))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Bedingt"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("nicht korrekt importiert"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Objekten erfolgreich"))) << shown.toStdString();
    const auto* groups = static_cast<const TGeoGroupList*>(D->GroupList.get());
    ASSERT_EQ(groups->Count(), 5);
    for (int i = 0; i < groups->Count(); ++i)
        if (groups->Items(i)->comment() == QLatin1String("Kaputt")) {
            EXPECT_TRUE(groups->Items(i)->IsStatic());
            EXPECT_TRUE(groups->Items(i)->IsVisible());
        }
}

// However many terms do not compile, the warning names the first ten and counts the others, and
// every one of them stays.
TEST_F(KeptOnReadingTest, ManyTermsThatDoNotCompileAreCountedAndTheFirstTenNamed)
{
    QByteArray objects;
    for (int i = 1; i <= 25; ++i)
        objects += drawingxml::TermXml(i, QStringLiteral("T%1").arg(i).toLatin1().constData(), QStringLiteral("%1+").arg(i));
    EXPECT_EQ(Read(drawingxml::DrawingDoc(objects)).Code(), 0);
    EXPECT_EQ(D->Count(), 25);
    ASSERT_EQ(ui.Messages().size(), 1u);
    const QString& shown = ui.Messages()[0].text;
    EXPECT_TRUE(shown.contains(QStringLiteral("Die Terme dieser 25 Objekte"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral(":\r\nT1, T2, T3, T4, T5, T6, T7, T8, T9, T10 und 15 weitere\r\n")))
        << shown.toStdString();
}
