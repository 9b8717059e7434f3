// Term objects: box size, text line, the three output formats, merging, invalid values that stay
// on the sheet, sliders and other terms as parents, renames, deletion and undo, dragging the box,
// state stack, menu, and the round trip through the construction file.
#include "NumberTestDrawing.h"
#include "support_main/WorkGrowth.h"

#include "model/GTermObj.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "support/GlobVars.h"

#include <cmath>

namespace numbertest {

// Each test puts term objects into a drawing through Term(), often beside a slider that formulas
// call Z1, and then checks values, parent links, painted texts or saved bytes. A formula that
// names an object makes that object a parent of the term, and a change of the slider reaches the
// term over this link. Painting is checked through the recorder rec, which is cleared just before
// DrawIt() so that only that one paint is seen. The later tests send terms through saving, loading
// and the older binary record.
class TermObjTest : public NumberDrawing {
protected:
    TGTermObj* Term(const QString& text, const QString& comment = QString(), bool showTerm = false)
    {
        // InsertObject may return a term that is already in the drawing when the formulas merge,
        // so the result can be a pointer that an earlier call gave out.
        return static_cast<TGTermObj*>(
            list->InsertObject(NewGeoObj<TGTermObj>(list.get(), text, comment, showTerm, true)));
    }
    // Text metrics of the boxes' font (the start font at a character height of 12 pixels).
    TRecordingCanvas& Metrics()
    {
        // At 96 dots per inch, 9 points are 9 * 96 / 72 = 12 pixels. The expected box sizes are
        // measured with this font, so a different size here would shift them all.
        TFont f = list->StartFont;
        f.Size = 9;
        metrics.SetFont(f);
        return metrics;
    }
    static QString Invalid() { return MsgTexts(10); }
    TRecordingCanvas metrics;
};

TEST_F(TermObjTest, BoxWithoutTextLineGrowsToItsText)
{
    TGTermObj* t = Term(QStringLiteral("2"));
    EXPECT_FALSE(t->ShowName());
    EXPECT_EQ(t->DeciDigits(), 4);
    EXPECT_EQ(t->NumWidth, 75);
    // The height is that of the sample text plus 5 pixels, but at least 16. The width follows the
    // same pattern with 10 pixels of margin and a minimum of 75.
    EXPECT_EQ(t->NumHeight, std::max(16, Metrics().TextHeight(QStringLiteral("My")) + 5));
    EXPECT_EQ(t->ValRect, t->ObjRect);
    EXPECT_TRUE(t->CommentOutStr.isEmpty());

    // Fifteen digits let all six decimals through, which makes the text long enough to push the
    // box beyond its minimum width.
    t->WriteDeciDigits(15);
    t->SetNewTerm(QStringLiteral("1234567.891234"));
    const QString shown = t->GetValueStr();
    EXPECT_EQ(shown, QStringLiteral("1234567.891234"));
    EXPECT_EQ(t->NumWidth, std::max(75, Metrics().TextWidth(shown) + 10));
    EXPECT_GT(t->NumWidth, 75);
}

TEST_F(TermObjTest, TextLineHoldsNameFormulaAndComment)
{
    TGTermObj* t = Term(QStringLiteral("2*3"), QStringLiteral("Hallo"), true);
    t->WriteShowName(true);
    // The line is joined from name, formula and comment. The comment gets braces only beside other
    // parts: with name and formula switched off below, it stands alone as plain text.
    EXPECT_EQ(t->CommentOutStr, QStringLiteral("T<sub>1</sub> = 2*3  {Hallo}"));
    EXPECT_GE(t->NumWidth, 150);
    // With a text line the box is split: the line takes the upper half of NumHeight, and the value
    // starts 2 pixels below it.
    EXPECT_EQ(t->CommentRect, TRect(t->ObjRect.Left, t->ObjRect.Top, t->ObjRect.Right, t->ObjRect.Top + t->NumHeight / 2));
    EXPECT_EQ(t->ValRect.Top, t->CommentRect.Bottom + 2);
    t->WriteShowName(false);
    t->WriteShowTerm(false);
    EXPECT_EQ(t->CommentOutStr, QStringLiteral("Hallo"));
    rec.Clear();
    t->DrawIt();
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("Hallo")));
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("6")));
}

TEST_F(TermObjTest, OutputFormats)
{
    struct Case {
        const char* term;
        int format;
        int digits;
        QChar separator;
        const char16_t* shown;
    };
    // Each row gives formula, format, digits, separator and expected text. As degrees pi/2 is 90,
    // as a multiple of pi it is 0.5. A value as tiny as 1e-13 is shown as zero, while 0.005 at
    // four digits switches to exponent form. The blanks around some results belong to the output.
    const Case cases[] = {
        {"pi/2", tofDegrees, 4, u'.', u"90° "},
        {"pi/2", tofPiMultiple, 4, u',', u"0,5π"},
        {"10^(-13)", tofPlain, 4, u'.', u" 0 "},
        {"0.005", tofPlain, 4, u'.', u"5.000E-3"},
        {"2/3", tofPlain, 6, u',', u"0,666667"},
    };
    for (const Case& c : cases) {
        DecimalSeparatorGuard sep(c.separator);
        TGTermObj* t = Term(QString::fromLatin1(c.term));
        t->WriteOutFormat(c.format);
        t->WriteDeciDigits(c.digits);
        EXPECT_EQ(t->GetValueStr(), QString::fromUtf16(c.shown)) << c.term;
        list->FreeObject(t);
    }
}

TEST_F(TermObjTest, EqualFormulasMergeExceptConstants)
{
    TGNumberObj* z = Slider(0, 2, 10);
    TGTermObj* a = Term(QStringLiteral("Z1*2"));
    // The second term has the same formula and parent, so the first one comes back. The counts of
    // 1 show that the dropped copy left no extra link on the slider.
    EXPECT_EQ(Term(QStringLiteral("Z1*2")), a);
    EXPECT_EQ(a->Parent.Count(), 1);
    EXPECT_EQ(z->Children.Count(), 1);
    // A formula without parents is never joined with its equal here, so two constants of the same
    // value remain separate objects.
    TGTermObj* two = Term(QStringLiteral("2"));
    EXPECT_NE(Term(QStringLiteral("2")), two);
}

TEST_F(TermObjTest, SliderDrivesTheTermAndInvalidValuesStayOnTheSheet)
{
    // The slider runs from 0 to 10 and starts at 0, so 1/Z1 has no value. The term becomes invalid
    // yet remains visible and paints the message text instead of a number.
    TGNumberObj* z = Slider(0, 0, 10);
    TGTermObj* t = Term(QStringLiteral("1/Z1"));
    EXPECT_TRUE(t->Parent.Contains(z));
    EXPECT_FALSE(t->DataValid());
    EXPECT_TRUE(t->IsVisible());
    rec.Clear();
    t->DrawIt();
    EXPECT_TRUE(DrawnTexts().contains(Invalid()));

    z->WriteValue(4);   // set by a term or dialog: the descendants follow
    EXPECT_TRUE(t->DataValid());
    EXPECT_DOUBLE_EQ(t->Value(), 0.25);
    rec.Clear();
    t->DrawIt();
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("0.25")));

    // Dragging the knob goes through the drawing's drag.
    z->SetAllValues(0, 4, 10, 0.5);
    Press(z, {z->valpx, z->valpy});
    // The knob is dropped at one fifth of the track. On a range from 0 to 10 that is 2, and the
    // term 1/Z1 becomes 0.5.
    DragTo({z->valpxmin + (z->valpxmax - z->valpxmin) / 5, z->valpy});
    Release();
    EXPECT_DOUBLE_EQ(z->Value(), 2.0);
    EXPECT_DOUBLE_EQ(t->Value(), 0.5);
}

TEST_F(TermObjTest, OtherTermsReadTheValue)
{
    TGNumberObj* z = Slider(0, 1, 10);
    TGTermObj* t1 = Term(QStringLiteral("Z1+1"));
    TGTermObj* t2 = Term(QStringLiteral("val(T1)*3"));
    // val(T1) makes the first term a parent of the second, so a slider change passes through both
    // in turn: Z1 = 3 gives T1 = 4 and then 4 * 3 = 12.
    EXPECT_TRUE(t2->Parent.Contains(t1));
    EXPECT_DOUBLE_EQ(t2->Value(), 6.0);
    z->WriteValue(3);
    EXPECT_DOUBLE_EQ(t1->Value(), 4.0);
    EXPECT_DOUBLE_EQ(t2->Value(), 12.0);
    EXPECT_FALSE(t2->IsEstimated());
    EXPECT_FALSE(list->Terms().IsEstimated(t1));
}

TEST_F(TermObjTest, RenamedParentsAppearInTheFormula)
{
    TGNumberObj* z = Slider(0, 1, 10);
    TGTermObj* t = Term(QStringLiteral("Z1+1"), QString(), true);
    z->SetNewName(QStringLiteral("a"));
    // The rename must reach both the formula text and the text line built from it, since the line
    // keeps its own copy of the string.
    for (const QString& shown : {t->GetTermString(), t->CommentOutStr}) {
        EXPECT_FALSE(shown.contains(QStringLiteral("Z1"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(u'a')) << shown.toStdString();
    }
}

// A rename rebuilds every term's text, and the drawing is painted once for it, not once for each
// term shown: the objects drawn per term stay where they were for twenty times the terms.
TEST_F(TermObjTest, RenameRepaintsTheDrawingOnceForAllItsTerms)
{
    TGNumberObj* z = Slider(0, 1, 10);
    const auto renameWith = [&](int terms) {
        std::vector<TGTermObj*> made;
        // The number k makes each formula different, otherwise equal ones would merge and fewer
        // terms would exist. The slider's current name is used because the first run has already
        // renamed it.
        for (int k = 0; k < terms; ++k)
            made.push_back(Term(QStringLiteral("%1+%2").arg(z->Name()).arg(k), QString(), true));
        EXPECT_TRUE(made.back()->IsVisible());
        // Only the rename is measured; creating and freeing the terms happens outside the tally.
        const TWorkTally work = planora::test::WorkOf(list->WorkTally(), [&] { z->SetNewName(QStringLiteral("a%1").arg(terms)); });
        EXPECT_TRUE(made.back()->GetTermString().contains(QStringLiteral("a%1").arg(terms)))
            << made.back()->GetTermString().toStdString();
        // The terms are removed so that the second run counts its own 200 and not the 10 from
        // before.
        for (TGTermObj* t : made)
            list->FreeObject(t);
        return work;
    };
    const TWorkTally few = renameWith(10);
    const TWorkTally many = renameWith(200);
    // Without this check the comparison could pass with nothing painted at all.
    EXPECT_GT(few.objectsDrawn, 0) << "the renamed terms are shown";
    // One repaint draws each term once. A repaint per term would draw 10 * 10 objects in the small
    // run and 200 * 200 in the large one, so the work per term would rise from 10 to 200.
    planora::test::ExpectLinearWork(few, 10, many, 200, "term", {&TWorkTally::objectsDrawn});
}

TEST_F(TermObjTest, DeletedTermIsHiddenUntilUndo)
{
    TGNumberObj* z = Slider(0, 2, 10);
    TGTermObj* t = Term(QStringLiteral("Z1*2"));
    // Deleting the slider takes its dependent term along and removes the term from the slider's
    // children, though the object itself still exists for undo.
    list->InvalidateObject(z);
    EXPECT_FALSE(t->IsInValidPart());
    EXPECT_FALSE(t->IsVisible());
    rec.Clear();
    t->DrawIt();
    EXPECT_TRUE(rec.Calls().empty());
    EXPECT_FALSE(z->Children.Contains(t));

    // The parent is brought back before its child. The new value 5 then gives 10, which proves
    // that the link works again and is not merely listed.
    list->RevalidateObject(z);
    list->RevalidateObject(t);
    EXPECT_TRUE(t->IsVisible());
    EXPECT_TRUE(t->Parent.Contains(z));
    EXPECT_TRUE(z->Children.Contains(t));
    z->WriteValue(5);
    EXPECT_DOUBLE_EQ(t->Value(), 10.0);
}

TEST_F(TermObjTest, BrokenFormulaIsReportedAndKeptOnTheSheet)
{
    // The text does not compile, so no parents are found, but the object stays on the sheet and
    // can take a new formula.
    TGTermObj* t = Term(QStringLiteral("2+"));
    EXPECT_TRUE(t->HasBuggyTerm());
    EXPECT_TRUE(t->Parent.IsEmpty());
    EXPECT_TRUE(t->IsVisible());
    t->SetNewTerm(QStringLiteral("2+1"));
    EXPECT_FALSE(t->HasBuggyTerm());
    EXPECT_DOUBLE_EQ(t->Value(), 3.0);
}

TEST_F(TermObjTest, BoxFollowsTheMouseAndAnswersItsHits)
{
    TGTermObj* t = Term(QStringLiteral("2"));
    const TPoint at = t->WinPos();
    double x = 0.0, y = 0.0;
    // Dist() expects drawing coordinates while GetMatchingCursor() expects window pixels, so the
    // same spot is converted for one and passed directly to the other. Dist() answers with a hit
    // code here.
    list->GetLogCoords(at.x + 2, at.y + 2, x, y);
    EXPECT_DOUBLE_EQ(t->Dist(x, y), NumberHitBox);
    EXPECT_EQ(t->GetMatchingCursor({at.x + 2, at.y + 2}), NumberCursorHand);
    list->GetLogCoords(at.x - 5, at.y - 5, x, y);
    EXPECT_DOUBLE_EQ(t->Dist(x, y), NumberMissed);
    EXPECT_EQ(t->GetMatchingCursor({at.x - 5, at.y - 5}), NumberCursorArrow);

    Press(t, {at.x + 2, at.y + 2});
    DragTo({at.x + 12, at.y + 32});
    Release();
    // The box was grabbed 2 pixels inside its corner and the mouse moved by (10, 30). The corner
    // moves by the same amount instead of jumping to the mouse.
    EXPECT_EQ(t->WinPos(), TPoint(at.x + 10, at.y + 30));
    EXPECT_DOUBLE_EQ(t->Value(), 2.0);
}

TEST_F(TermObjTest, StateStackInfoMenuAndGroups)
{
    TGTermObj* t = Term(QStringLiteral("2"));
    t->SaveState();
    t->SetNewTerm(QStringLiteral("2+"));
    t->WriteShowTerm(true);
    t->RestoreState();
    // Restoring undoes both the broken formula and the changed display flag, and leaves the stack
    // of saved states empty.
    EXPECT_DOUBLE_EQ(t->Value(), 2.0);
    EXPECT_FALSE(t->ShowTerm());
    EXPECT_TRUE(t->Old_Data.is_empty());

    t->SetNewTerm(QStringLiteral("3"));
    EXPECT_TRUE(t->GetInfo().startsWith(QStringLiteral("T<sub>1</sub>  ist der Term ")));
    EXPECT_TRUE(t->GetInfo().contains(u'3'));
    TPopupMenu m;
    t->LoadContextMenuEntriesInto(m);
    std::vector<int> tags;
    for (const auto& item : m.items)
        tags.push_back(item.tag);
    // The order counts as well as the content, so an added or moved menu entry needs a change
    // here.
    EXPECT_EQ(tags, (std::vector<int>{CMD_HIDE_OBJECT, CMD_NAME_OBJECT, CMD_CHOOSE_COLOUR, 0, 74}));
    for (int g : {CG_DRAGGABLE, CG_NUMBER_VALUE, CG_TERM_OBJECT})
        EXPECT_TRUE(t->IsCompatibleWith(g)) << g;
    EXPECT_FALSE(t->IsCompatibleWith(CG_NUMBER_OBJECT));
}

TEST_F(TermObjTest, DrawingWithTermObjectsRoundTripsThroughTheFileByteForByte)
{
    Slider(0, 2, 10);
    // The formula and comment contain characters that XML must escape. With the slider at 2 the
    // condition holds, so the term is valid before saving.
    TGTermObj* a = Term(QStringLiteral("if(Z1<3;1;2)"), QStringLiteral("Vergleich & <Test>"), true);
    ASSERT_TRUE(a->DataValid());
    a->WriteShowName(true);
    TGTermObj* b = Term(QStringLiteral("pi*Z1"));
    b->WriteOutFormat(tofPiMultiple);
    b->WriteDeciDigits(8);   // a digit count that the common look attribute would fold
    b->WriteMyColour(clBlue);

    const QByteArray first = Save(*list);
    EXPECT_TRUE(first.contains("shape=\"8\""));
    auto back = Load(first);
    // Saving the loaded drawing again must give the same bytes; only the part after the coordinate
    // system is compared.
    EXPECT_EQ(ObjectsAfterCoordSys(Save(*back)), ObjectsAfterCoordSys(first));

    std::vector<TGTermObj*> read;
    for (int i = 0; i < back->Count(); ++i)
        if (back->Items(i)->IsA<TGTermObj>())
            read.push_back(static_cast<TGTermObj*>(back->Items(i)));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Comment(), QStringLiteral("Vergleich & <Test>"));
    EXPECT_TRUE(read[0]->ShowName());
    EXPECT_TRUE(read[0]->ShowTerm());
    EXPECT_EQ(read[0]->GetTermString(), a->GetTermString());
    EXPECT_EQ(read[1]->DeciDigits(), 8);
    EXPECT_EQ(read[1]->OutFormat(), tofPiMultiple);
    EXPECT_DOUBLE_EQ(read[1]->Value(), b->Value());
    // This stops the test before Parent[0] is used below, which needs a parent to exist.
    ASSERT_EQ(read[1]->Parent.Count(), 1);
    EXPECT_TRUE(read[1]->Parent[0]->IsA<TGNumberObj>());
    // The term keeps following its slider after loading.
    static_cast<TGNumberObj*>(read[1]->Parent[0])->WriteValue(4);
    EXPECT_DOUBLE_EQ(read[1]->Value(), 4.0 * M_PI);
}

TEST_F(TermObjTest, MissingAttributesReadAsTheirDefaults)
{
    TGTermObj* t = Term(QStringLiteral("2"));
    t->WriteDeciDigits(1);
    QByteArray bytes = Save(*list);
    // Both flags were saved as false, the opposite of their defaults, so the checks for true below
    // only pass if the attributes are really gone. The search texts must match the writer's
    // spelling exactly.
    bytes.replace(" show_name=\"false\"", "");
    bytes.replace(" show_term=\"false\"", "");
    bytes.replace(" show_format=\"0\"", "");
    auto back = Load(bytes);
    auto* r = FirstOf<TGTermObj>(*back);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->ShowName());
    EXPECT_TRUE(r->ShowTerm());
    EXPECT_EQ(r->OutFormat(), tofPlain);
    EXPECT_EQ(r->DeciDigits(), Settings().TermDigits);
    EXPECT_DOUBLE_EQ(r->Value(), 2.0);
}

TEST_F(TermObjTest, LegacyDataWithAndWithoutTheOptionalParts)
{
    Slider(0, 2, 10);
    // Builds a legacy record in which the order of the writes is the format. The first two numbers
    // return as the window position. No flag tells whether the optional parts exist, so
    // LoadLegacyData() has to find out from the data.
    auto write = [](bool optional) {
        TLegacyWriter w;
        TValueWriter v(w);
        v.WriteInteger(30);
        v.WriteInteger(90);
        if (optional) {
            v.WriteString(QStringLiteral("Kommentar"));
            v.WriteString(QStringLiteral("alte Zeile"));
        }
        v.WriteInteger(150);
        v.WriteInteger(32);
        if (optional)
            v.WriteInteger(1);   // the formula is not shown
        v.WriteBoolean(true);
        // The term record: status, source, angle mode, no stored tree.
        v.WriteInteger(3);
        v.WriteString(QStringLiteral("Z1*3"));
        v.WriteString(QStringLiteral("AngleMode"));
        v.WriteInteger(1);
        v.WriteBoolean(false);
        return w.Data();
    };
    for (bool optional : {true, false}) {
        TLegacyReader r(write(optional));
        TValueReader values(r);
        TGTermObj t;
        // The term starts with formula "1" and its formula display off, so the results below must
        // come from the loaded record.
        t.Init(list.get(), QStringLiteral("1"), QString(), false, true);
        t.LoadLegacyData(values);
        // A misjudged optional part would leave values unread or run past them.
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(t.WinPos(), TPoint(30, 90));
        EXPECT_EQ(t.Comment(), optional ? QStringLiteral("Kommentar") : QString());
        EXPECT_EQ(t.ShowTerm(), !optional);
        EXPECT_TRUE(t.ShowName());
        // The formula is tied to the slider by the time this returns: Z1 = 2 gives 2 * 3 = 6, with
        // one parent.
        t.AfterLoading(false);
        EXPECT_DOUBLE_EQ(t.Value(), 6.0);
        EXPECT_EQ(t.Parent.Count(), 1);
    }
}

} // namespace numbertest
