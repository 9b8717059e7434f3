#pragma once
// The export drawing with what other programs read most often wrong: a quarter arc, an angle named
// alpha with its label, and a text box of two lines with umlauts and a Polish name.
#include "ExportTestDrawing.h"

#include "figures/GAngle.h"
#include "model/GComment.h"
#include "primitives/GArc.h"

namespace exporttest {

inline const QString kBoxText = QStringLiteral("Grüße Äpfel Öl");
inline const QString kBoxSecondLine = QStringLiteral("Maße in Łódź");
inline constexpr TPoint kBoxAt{240, 28};

class OutputDrawing : public ExportDrawing {
protected:
    void SetUp() override
    {
        ExportDrawing::SetUp();
        // A quarter arc about (-0.3, 0.6), radius 0.8.
        Add<TGArc>(Pt(0.5, 0.6), Pt(-0.3, 0.6), Pt(-0.3, 1.6), false, true);
        TGAngle* angle = Add<TGAngle>(Pt(2.2, -3.0), Pt(1.0, -3.0), Pt(1.8, -2.2), true);
        angle->SetNewName(QStringLiteral("α"));
        angle->WriteShowNameInNameObj(true);
        auto box = std::make_unique<TGComment>();
        box->Init(list.get(), 0, kBoxAt);
        box->WriteHTMLText(kBoxText + QStringLiteral("<br>") + kBoxSecondLine);
        list->InsertObject(std::move(box));
        list->UpdateAllObjects();
        list->Repaint();
    }
};

} // namespace exporttest
