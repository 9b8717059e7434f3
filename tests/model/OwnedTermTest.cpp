// The term that an object owns: parents kept in step with the term, list order, XML and prototype
// forms, compile checks and old degree terms.
#include "TermDrawingTestClasses.h"

#include "model/GeoObjListeXml.h"

#include <map>
#include <sstream>

namespace termtest {
namespace {

using modeltest::Add;

// Joins the parents' names in list order, so the comparisons below check the order of the links as
// well as their set; no parents give an empty text.
QString ParentNames(const TGeoObj* o)
{
    QStringList names;
    for (int i = 0; i < o->Parent.Count(); ++i)
        names << o->Parent[i]->Name();
    return names.join(u',');
}

TEST_F(TermDrawingTest, OwnedTermRegistersAndReleasesTheObjectsItNames)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.0, 0.0);
    TGeoObj* B = Point(QStringLiteral("B"), 3.0, 4.0);
    Number(QStringLiteral("n"), 2.0);
    TermOwner* o = Owner(QStringLiteral("x(A) + val(n)"));
    EXPECT_EQ(ParentNames(o), QStringLiteral("A,n"));
    EXPECT_TRUE(o->term.ParentsRegistered());
    // x(A) is 0 and val(n) is 2, so the sum is 2.
    EXPECT_DOUBLE_EQ(o->value, 2.0);

    // A new term releases the old parents; the measurement of d( ) becomes the parent.
    EXPECT_TRUE(o->term.SetNew(QStringLiteral("d(A;B)")));
    EXPECT_EQ(ParentNames(o), QStringLiteral("d(A;B)"));
    // The link runs from A through the measurement to the owner, so neither A nor B may list the
    // owner as a direct child.
    EXPECT_TRUE(A->Children.Contains(o->Parent[0]));
    EXPECT_FALSE(A->Children.Contains(o));
    EXPECT_FALSE(B->Children.Contains(o));

    // A term that does not compile names nothing.
    EXPECT_FALSE(o->term.SetNew(QStringLiteral("x(A) +")));
    // The failed term does not fall back on the previous one: the link to d(A;B) is gone as well.
    EXPECT_EQ(o->Parent.Count(), 0);
    o->term.UnregisterParents();
    EXPECT_FALSE(o->term.ParentsRegistered());
    ExpectSound();
}

TEST_F(TermDrawingTest, OwnedTermKeepsTheOwnersConstructionAndTheOtherTermsLinks)
{
    TGeoObj* P = Point(QStringLiteral("P"), 1.0, 0.0);
    TGeoObj* S = Point(QStringLiteral("S"), 0.0, 0.0);
    Point(QStringLiteral("Q"), 0.0, 5.0);
    // Like a line at an angle: P and S are its construction, the term names P too.
    TermOwner* o = Owner(QStringLiteral("x(P) + y(Q)"), {P, S});
    // P is needed twice but stands in the list once, and Q, which the term alone brings in, comes
    // behind the construction.
    EXPECT_EQ(ParentNames(o), QStringLiteral("P,S,Q"));
    o->term.SetNew(QStringLiteral("1"));
    // Q goes with the term that named it; P was named by that term too but stays, because the
    // construction still needs it.
    EXPECT_EQ(ParentNames(o), QStringLiteral("P,S"));

    // Two terms name Q: replacing one keeps the link that the other needs.
    o->useSecond = true;
    o->term.SetNew(QStringLiteral("y(Q)"));
    o->second.SetNew(QStringLiteral("2*y(Q)"));
    o->second.SetNew(QStringLiteral("3"));
    EXPECT_EQ(ParentNames(o), QStringLiteral("P,S,Q"));
    o->UpdateParams();
    // Q lies at (0, 5), so y(Q) is 5; the second term is the constant 3.
    EXPECT_DOUBLE_EQ(o->value, 5.0);
    EXPECT_DOUBLE_EQ(o->secondValue, 3.0);
    ExpectSound();
}

TEST_F(TermDrawingTest, EditingATermKeepsTheListInConstructionOrder)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.0, 0.0);
    TermOwner* o = Owner(QStringLiteral("1"));
    TGeoObj* B = Point(QStringLiteral("B"), 3.0, 4.0);   // behind the owner
    // Without this starting order the checks below would hold even if SetNew moved nothing.
    ASSERT_GT(list->IndexOf(B), list->IndexOf(o));
    ASSERT_TRUE(o->term.SetNew(QStringLiteral("d(A;B) + y(B)")));
    EXPECT_GT(list->IndexOf(o), list->IndexOf(B));
    // Parent[0] is the measurement d(A;B), which has to precede the owner just as the named points
    // do.
    EXPECT_GT(list->IndexOf(o), list->IndexOf(o->Parent[0]));
    EXPECT_LT(list->IndexOf(A), list->IndexOf(o));
    list->UpdateAllObjects();
    // The distance from (0, 0) to (3, 4) is 5, and y(B) adds 4.
    EXPECT_DOUBLE_EQ(o->value, 9.0);
    ExpectSound();
}

TEST_F(TermDrawingTest, OwnedTermXmlFormsRoundTrip)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.5, 2.0);
    Point(QStringLiteral("B"), 3.0, 4.0);
    const QString text = QStringLiteral("if(x(A) < 1; d(A;B); 0) + 1");
    TermOwner* o = Owner(text);
    ASSERT_TRUE(o->term.IsOkay());
    struct Case {
        TermXmlForm form;
        const char* fragment;   // how the text stands in the file
    };
    // The less-than sign tells the forms apart: the attribute escapes it twice, so that the
    // ampersand of its entity is itself escaped, child text escapes it once, and CDATA keeps it as
    // it is.
    const Case cases[] = {
        {TermXmlForm::Attribute, "term=\"if(x(A) &amp;lt; 1; d(A;B); 0) + 1\""},
        {TermXmlForm::ChildText, "<term>if(x(A) &lt; 1; d(A;B); 0) + 1</term>"},
        {TermXmlForm::ChildCData, "<term><![CDATA[if(x(A) < 1; d(A;B); 0) + 1]]></term>"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("Obj");
        o->term.WriteXml(node, "term", c.form);
        std::ostringstream out;
        // Raw format adds no indentation or line breaks, so the fragment can be found as a plain
        // substring.
        doc.save(out, "", pugi::format_raw);
        EXPECT_NE(out.str().find(c.fragment), std::string::npos) << out.str();

        auto back = std::make_unique<TermOwner>();
        back->Init(list.get(), QString());
        EXPECT_TRUE(back->term.ReadXml(node, "term", c.form, Rad));
        EXPECT_EQ(back->term.Term().status, tbEmpty);   // compiled after loading
        EXPECT_TRUE(back->term.CompileAfterLoading(false));
        EXPECT_EQ(back->term.Source(), text);
        EXPECT_TRUE(back->term.HasSameDataAs(o->term));
        EXPECT_EQ(ParentNames(back.get()), ParentNames(o));
        EXPECT_FALSE(back->term.ReadXml(node, "missing", c.form, Rad));
        // This owner is never inserted into the list; releasing its links here leaves o as the one
        // owner in the child count after the loop.
        back->term.UnregisterParents();
    }
    // A count of 2 also shows that the read-back terms reused the existing d(A;B), since another
    // measurement would be a further child of A.
    EXPECT_EQ(A->Children.Count(), 2);   // the measurement and o
}

TEST_F(TermDrawingTest, OwnedTermPrototypeCarriesObjectNumbers)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.0, 0.0);
    TGeoObj* B = Point(QStringLiteral("B"), 3.0, 4.0);
    TermOwner* o = Owner(QStringLiteral("2*d(A;B) + x(B)"));
    // In this form a percent sign and the object number replace each name: with numbers 4 and 5
    // the text would be 2 * d(%4;%5) + X(%5). Its spacing and the capital X differ from Source()
    // too.
    const QString gns = "2 * d(%" + QString::number(A->GeoNum()) + ";%" + QString::number(B->GeoNum()) + ") + X(%" +
                        QString::number(B->GeoNum()) + ")";

    // The blueprint belongs to no drawing and keeps the object-number form.
    TermOwner blueprint;
    blueprint.term.CopyForBlueprint(o->term);
    EXPECT_EQ(blueprint.term.Term().Drawing, nullptr);
    EXPECT_EQ(blueprint.term.GeoNumString(), gns);

    pugi::xml_document doc;
    pugi::xml_node pos = doc.append_child("position");
    blueprint.term.WritePrototypeXml(pos, "x_term", TermXmlForm::Attribute);
    TermOwner read;
    ASSERT_TRUE(read.term.ReadPrototypeXml(pos, "x_term", TermXmlForm::Attribute));
    EXPECT_EQ(read.term.GeoNumString(), gns);

    // A macro run maps the recorded numbers to the objects it made: here C and D.
    TGeoObj* C = Point(QStringLiteral("C"), 0.0, 0.0);
    TGeoObj* D = Point(QStringLiteral("D"), 0.0, 2.0);
    // Static storage lets the lambda below use the map without a capture. The entries are assigned
    // separately because a static initialiser would run just once, while the points are new on
    // each run.
    static std::map<int, TGeoObj*> made;
    made = {{A->GeoNum(), C}, {B->GeoNum(), D}};
    SetTermMacroAccess(TermMacroAccess{
        [](const TGeoObjListe&, int, int recorded) -> TGeoObj* {
            auto it = made.find(recorded);
            return it == made.end() ? nullptr : it->second;
        },
        nullptr});
    auto run = std::make_unique<TermOwner>();
    run->Init(list.get(), QString());
    EXPECT_TRUE(run->term.CompileFromPrototype(read.term, 0));
    EXPECT_EQ(run->term.Source(), QStringLiteral("2*d(C;D) + x(D)"));
    double y = 0.0;
    EXPECT_TRUE(run->term.Calculate(0.0, y));
    // C and D are 2 apart and x(D) is 0, so 2*2 + 0 gives 4.
    EXPECT_DOUBLE_EQ(y, 4.0);
    EXPECT_TRUE(D->Children.Contains(run.get()));

    made.erase(B->GeoNum());   // a number the run did not make
    // A still maps to C, but one unmapped number fails the whole term, and the parents of the
    // earlier successful compile are released.
    EXPECT_FALSE(run->term.CompileFromPrototype(read.term, 0));
    EXPECT_EQ(run->Parent.Count(), 0);
    // An empty access replaces the lambda, so later tests cannot reach this test's points through
    // the map.
    SetTermMacroAccess(TermMacroAccess{});
    run->term.UnregisterParents();
}

TEST_F(TermDrawingTest, OwnedTermReportsBuggyTerms)
{
    Point(QStringLiteral("A"), 0.0, 0.0);
    struct Case {
        const char* source;
        bool buggy;
    };
    // An empty term counts as buggy, and so does x(Z), which is well formed but names an object
    // the drawing does not have.
    const Case cases[] = {{"x(A) + 1", false}, {"x(A) +", true}, {"", true}, {"x(Z)", true}};
    for (const Case& c : cases) {
        TermOwner o;
        o.ObjList = list.get();
        o.term.SetSource(QString::fromLatin1(c.source), Rad);   // as read, not compiled
        EXPECT_EQ(o.term.IsBuggy(), c.buggy) << c.source;
    }
}

TEST_F(TermDrawingTest, OwnedTermConvertsTermsOfOldDrawings)
{
    // The default angle mode depends on the program and version recorded here, so both are set
    // before DefAngleMode is asked.
    list->LastEditProg = QStringLiteral("TARVIK Planora");
    list->LastEditVers = QStringLiteral("3.1");
    TermOwner o;
    o.ObjList = list.get();
    ASSERT_EQ(o.term.DefAngleMode(), Deg);
    o.term.SetSource(QStringLiteral("sin(30)"), o.term.DefAngleMode());
    ASSERT_TRUE(o.term.CompileAfterLoading(false));
    // The term now counts in radians, and the degree meaning has moved into its text: bogen( )
    // wraps the old argument 30.
    EXPECT_EQ(o.term.Term().AngleMode(), Rad);
    EXPECT_EQ(o.term.Source(), QStringLiteral("sin(bogen(30))"));
    double y = 0.0;
    EXPECT_TRUE(o.term.Calculate(0.0, y));
    // The sine of 30 degrees is 0.5; 30 taken as radians would give about -0.988.
    EXPECT_NEAR(y, 0.5, 1e-12);
    EXPECT_EQ(list->OldAngleTermCount, 1);
}

} // namespace
} // namespace termtest
