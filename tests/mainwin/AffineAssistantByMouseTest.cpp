// A shear made with the assistant in the real window: the kind page answered, the axis, the
// point and its image clicked, the result page closed; then the mapping maps the point onto
// the image and the window is back in drag mode with the input page gone.
#include "ByMouseTestEnv.h"

#include "constructions/GAffinMapping.h"
#include "dialogs/AffAbbClosing.h"
#include "dialogs/AffAbbPages.h"
#include "mainwin/DialogOpeners.h"
#include "mainwin/shared/CommandTable.h"
#include "primitives/GLongLine.h"

#include <QApplication>
#include <QRadioButton>

#include <string>

namespace mainwintest {
namespace {

class AffineAssistantByMouse : public ByMouseTest {
protected:
    // The drawing's last mapping, null when it has none.
    TGAffinMapping* LastMapping()
    {
        TGAffinMapping* map = nullptr;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            if (D().Items(i)->IsA<TGAffinMapping>())
                map = static_cast<TGAffinMapping*>(D().Items(i));
        return map;
    }
};

TEST_F(AffineAssistantByMouse, ShearFromTheAssistant)
{
    Tool(CMD_LINE);
    Click({-4, 0});
    Click({4, 0});
    std::string pages;
    window->DialogOpeners().RunModal = [&pages](QDialog& page) {
        if (dynamic_cast<TAffAbb_1_Dlg*>(&page)) {
            pages += '1';
            return int(QDialog::Accepted); // the shear is checked at start
        }
        pages += dynamic_cast<TAffAbb_3_Dlg*>(&page) ? 'S' : '?';
        return int(QDialog::Rejected);
    };
    window->RunMenuCommand(CMD_DEFINE_AFFINE_MAP);
    ASSERT_EQ(window->Mode().Modus(), CMD_DEFINE_AFFINE_MAP);
    TAffAbb_2_Dlg* page = window->DialogOpeners().AffAbbInputPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    Click({1, 0});
    EXPECT_EQ(page->VisState(), 2);
    Click({-1, 2});
    EXPECT_EQ(page->VisState(), 3);
    Click({2, 2.1}); // beside the help line: the new image point is bound to it
    EXPECT_EQ(pages, "1S");
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(window->TermDialogWaiting());
    EXPECT_EQ(window->Mode().Modus(), 0);

    TGAffinMapping* shear = LastMapping();
    ASSERT_NE(shear, nullptr);
    EXPECT_EQ(shear->MapType(), MapShear);
    const TGeoObj* P = shear->Parent[1];
    const TGeoObj* B = shear->Parent[2];
    EXPECT_LT(Dist(At(P), {-1, 2}), 0.05);
    EXPECT_NEAR(B->Y, P->Y, 1e-9);
    TFloatPoint image{};
    ASSERT_TRUE(shear->GetMappedPoint({P->X, P->Y}, image));
    EXPECT_NEAR(image.x, B->X, 1e-9);
    EXPECT_NEAR(image.y, B->Y, 1e-9);
    // A point of the axis stays where it is.
    ASSERT_TRUE(shear->GetMappedPoint({3, 0}, image));
    EXPECT_NEAR(image.x, 3, 1e-9);
    EXPECT_NEAR(image.y, 0, 1e-9);
    EXPECT_TRUE(ui.Messages().empty());
}

// The matrix kind takes no object: its six terms, handed over by "Weiter >>", make the mapping.
TEST_F(AffineAssistantByMouse, MatrixKindMakesItsMapping)
{
    std::string pages;
    window->DialogOpeners().RunModal = [&pages](QDialog& page) {
        if (auto* kinds = dynamic_cast<TAffAbb_1_Dlg*>(&page)) {
            pages += '1';
            kinds->RadioOf(8)->setChecked(true);
            return int(QDialog::Accepted);
        }
        pages += dynamic_cast<TAffAbb_3_Dlg*>(&page) ? 'S' : '?';
        return int(QDialog::Rejected);
    };
    window->RunMenuCommand(CMD_DEFINE_AFFINE_MAP);
    ASSERT_EQ(window->Mode().Modus(), CMD_DEFINE_AFFINE_MAP);
    auto* page = dynamic_cast<TAffAbb_2e_Dlg*>(window->DialogOpeners().AffAbbInputPage());
    ASSERT_NE(page, nullptr);
    page->Fields.FormatEdit5->SetPlainText(QStringLiteral("3"));   // a31: a shift by 3 along x
    page->OKBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(pages, "1S");
    EXPECT_TRUE(ui.Messages().empty()) << MessageTexts().join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(window->Mode().Modus(), 0);
    TGAffinMapping* map = LastMapping();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->MapType(), MapAffinityTerms);
    TFloatPoint image{};
    ASSERT_TRUE(map->GetMappedPoint({1, 1}, image));
    EXPECT_NEAR(image.x, 4, 1e-9);
    EXPECT_NEAR(image.y, 1, 1e-9);
}

} // namespace
} // namespace mainwintest
