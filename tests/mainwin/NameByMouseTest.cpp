// Naming objects in the real window through the name dialog's widgets: a double click opens it, a
// blank typed between the letters is dropped, a leading underscore is refused with its character
// selected, the name of a deleted point that undo would bring back is refused with our second
// sentence, the own name is accepted, and a subscript label is drawn, saved and reopened.
#include "EditDialogsTestEnv.h"

#include "dialogs/ObjNameDlg.h"
#include "model/GName.h"

#include <QTest>
#include <QToolButton>

namespace mainwintest {

class ObjNameDlg : public EditDialogsTest {
protected:
    struct Attempt {
        QString typed;
        bool subscriptFromSecond = false;   // the characters after the first typed as subscript
    };
    struct Outcome {
        bool accepted = false;
        QString selected;
    };
    void SetUp() override
    {
        EditDialogsTest::SetUp();
        window->RunNameDialog = [this](TObjNameDlg& dlg) {
            dlg.FormShow();
            for (const Attempt& a : attempts) {
                dlg.FormatEdit1->selectAll();
                QTest::keyClicks(dlg.FormatEdit1, a.typed);
                if (a.subscriptFromSecond) {
                    // Typed text takes the format of what it replaced: each part is set by
                    // selecting it, the button showing the part's format.
                    const auto setSub = [&](int from, int to, bool on) {
                        dlg.FormatEdit1->SelectColumns(from, to);
                        if (dlg.SB_Tiefgestellt->isChecked() != on)
                            dlg.SB_Tiefgestellt->click();
                    };
                    setSub(0, 1, false);
                    setSub(1, int(a.typed.size()), true);
                }
                Outcome o;
                o.accepted = dlg.OkClick();
                o.selected = dlg.FormatEdit1->textCursor().selectedText();
                outcomes.push_back(o);
                if (o.accepted)
                    return true;
            }
            return false;
        };
    }
    static TGeoObj* LabelOf(TGeoObj* GO)
    {
        TGeoObj* label = nullptr;
        return GO->HasNameObj(label) ? label : nullptr;
    }

    std::vector<Attempt> attempts;
    std::vector<Outcome> outcomes;
};

TEST_F(ObjNameDlg, NamesAreCheckedAsTypedAndASubscriptLabelIsKept)
{
    Tool(CMD_BASE_POINT);
    Click(World{-2, 1});
    TGeoObj* A = Made("TGPoint");
    Tool(CMD_BASE_POINT);
    Click(World{3, 2});
    TGeoObj* B = Made("TGPoint");
    const QString deletedName = B->Name();
    Tool(CMD_ERASE_OBJECT);
    Click(World{3, 2});
    ASSERT_FALSE(D().IsValidMember(B));

    // Three refusals, each with its part selected, then a name with a blank in it.
    attempts = {{QStringLiteral("_A")}, {deletedName}, {QStringLiteral("A B")}};
    for (int i = 0; i < 2; ++i)
        ui.ExpectMessage(ModalResult::OK);
    DoubleClick(World{-2, 1});
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[0].accepted);
    EXPECT_EQ(outcomes[0].selected, QStringLiteral("_"));
    EXPECT_FALSE(outcomes[1].accepted);
    EXPECT_EQ(outcomes[1].selected, deletedName);
    const QStringList texts = MessageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Der Name enthält ein ungültiges Zeichen."));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Dieser Name wurde schon für ein anderes Objekt verwendet.")));
    EXPECT_GT(texts[1].size(), QStringLiteral("Dieser Name wurde schon für ein anderes Objekt verwendet.").size());
    EXPECT_TRUE(outcomes[2].accepted);
    EXPECT_EQ(A->Name(), QStringLiteral("AB"));
    // Typed over the whole old name, whose last character was a subscript digit, the letters
    // stay plain (the label keeps the text as typed).
    ASSERT_NE(LabelOf(A), nullptr);
    EXPECT_EQ(static_cast<TGTextObj*>(LabelOf(A))->HTMLText(), QStringLiteral("A B"));

    // Its own name again is no clash; then a subscript through the style button.
    outcomes.clear();
    attempts = {{QStringLiteral("AB")}};
    ContextCommand(A, CMD_NAME_OBJECT);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].accepted);
    outcomes.clear();
    attempts = {{QStringLiteral("P1"), true}};
    ContextCommand(A, CMD_NAME_OBJECT);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].accepted);
    EXPECT_EQ(A->Name(), QStringLiteral("P1"));
    auto* label = static_cast<TGTextObj*>(LabelOf(A));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->HTMLText().contains(QStringLiteral("<sub>1</sub>"))) << label->HTMLText().toStdString();
    EXPECT_TRUE(label->HTMLText().startsWith(QLatin1Char('P'))) << label->HTMLText().toStdString();
    EXPECT_TRUE(label->IsVisible());
    EXPECT_FALSE(label->TextBitmap().isNull());
    const QString html = label->HTMLText();

    SaveAndReopen(QStringLiteral("names.geo"));
    TGeoObj* again = D().GetGeoObjByName(QStringLiteral("P1"));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(LabelOf(again), nullptr);
    EXPECT_EQ(static_cast<TGTextObj*>(LabelOf(again))->HTMLText(), html);
}

} // namespace mainwintest
