// A name label in every picture in the one row the screen shows it in: long names, alone or with
// the owner's data, in the copied metafile at many scales and in pictures at several resolutions.
#include "files/MetafileRecords.h"
#include "mainwin/ReproScreen.h"

#include "files/PictureExport.h"
#include "mainwin/ClipboardCopy.h"
#include "model/GName.h"

#include <QMimeData>

#include <algorithm>

namespace {

using namespace planora;
using planora::test::InkBox;
using planora::test::TReproScreen;

constexpr int kWidth = TReproScreen::Width, kHeight = TReproScreen::Height;
const TRect kWhole{0, 0, kWidth, kHeight};

// Show() puts a name on the label of a loaded drawing, repaints it and measures its ink on the
// screen. The tests then compare the metafile's text rows or the exported pictures with that
// state, so Show() has to run first.
class LabelRowsInOutput : public ::testing::Test {
protected:
    void Show(const QString& name, bool withData)
    {
        onScreen.Load("label-long-name.geo");
        // A fatal failure inside Load() returns from Load() alone, so it is asked for here; the
        // tests do the same after calling Show().
        ASSERT_FALSE(HasFatalFailure());
        for (int i = 0; i < list->Count(); ++i)
            if (auto* l = dynamic_cast<TGName*>(list->Items(i)))
                label = l;
        ASSERT_NE(label, nullptr);
        TGeoObj* owner = label->Parent[0];
        // The owner's name and the label's own text are written together, so that both hold the
        // new name before the update.
        if (name != owner->Name()) {
            owner->PatchName(name);
            label->WriteHTMLText(name);
        }
        owner->WriteShowDataInNameObj(withData);
        list->UpdateAllObjects();
        // Clearing the screen first keeps the ink of the earlier painting out of the measured box.
        onScreen.screen.fill(Qt::white);
        list->Repaint();
        shown = InkBox(onScreen.screen, Band());
        ASSERT_FALSE(shown.isEmpty());
    }
    // Where the label lies on the screen, with room for a second row and a longer text.
    QRect Band() const { return QRect(label->OutRect.Left - 4, label->OutRect.Top - 4, 420, 80); }
    // Position and size are rounded separately, so a width of 420 at scale 1.5 gives 630 whatever
    // the left edge is.
    static QRect Scaled(const QRect& r, double s)
    {
        return QRect(QPoint(qRound(r.left() * s), qRound(r.top() * s)), QSize(qRound(r.width() * s), qRound(r.height() * s)));
    }
    // The copied metafile's text records at scale s, read as rows (tops within a few pixels).
    QStringList CopiedRows(double s)
    {
        Settings().ClipboardScaleX = s;
        const std::unique_ptr<QMimeData> data = BuildCopyData(*list, CopyAreaOf(false, {}, kWidth, kHeight), QStringLiteral("Name"));
        EXPECT_NE(data, nullptr);
        if (!data)
            return {};
        std::vector<metatest::TextRecord> records = metatest::EmfTextRecords(data->data(QString::fromLatin1(EmfMimeType)));
        // Sorting by height and then from left to right makes the pieces of one row neighbours,
        // whatever order the metafile drew them in.
        std::stable_sort(records.begin(), records.end(),
                         [](const auto& a, const auto& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        QStringList rows;
        // Starting far above the picture makes the first record open a row, so rows.back() has
        // something to append to.
        int top = -1000;
        for (const metatest::TextRecord& r : records) {
            // The distance is taken from the first record of the row, so small offsets do not add
            // up. At scale 1.5 the limit is 4.5: tops at 100 and 104 share a row, 105 opens a new
            // one.
            if (r.y - top > 3 * s) {
                rows << QString();
                top = r.y;
            }
            rows.back() += r.text;
        }
        return rows;
    }

    TReproScreen onScreen;
    // A reference into onScreen, which therefore has to be declared before it.
    std::unique_ptr<TGeoObjListe>& list = onScreen.list;
    TGName* label = nullptr;
    QRect shown;
};

TEST_F(LabelRowsInOutput, TheCopiedMetafileHoldsTheLabelInOneRowAtEveryScale)
{
    for (const char* name : {"Schnittpunkt_ÄÖÜ_lang", "Spiegelpunkt_A'"})
        for (const bool withData : {false, true}) {
            const QString text = QString::fromUtf8(name);
            SCOPED_TRACE(std::string(name) + (withData ? " with data" : ""));
            Show(text, withData);
            ASSERT_FALSE(HasFatalFailure());
            const QString expected = withData ? text + u' ' + label->Parent[0]->GetDataStr() : text;
            int broken = 0;
            // Every resolution for the name alone, every seventh with the data behind it.
            for (int dpi = 100; dpi <= 240; dpi += withData ? 7 : 1) {
                // 96 dpi counts as scale 1, so 144 dpi gives 1.5.
                const QStringList rows = CopiedRows(dpi / 96.0);
                if (rows != QStringList{expected}) {
                    ++broken;
                    ADD_FAILURE() << "at " << dpi << " dpi: " << rows.join(QStringLiteral(" | ")).toStdString();
                }
            }
            EXPECT_EQ(broken, 0);
            // Scale 1.40 would be 134.4 dpi, which the whole numbers of the loop cannot reach.
            EXPECT_EQ(CopiedRows(1.40), QStringList{expected});
        }
}

TEST_F(LabelRowsInOutput, PicturesShowTheLabelInOneRowAsLongAsTheScreensTimesTheScale)
{
    Show(QStringLiteral("Schnittpunkt_ÄÖÜ_lang"), false);
    ASSERT_FALSE(HasFatalFailure());
    for (const int dpi : {109, 118, 133, 157, 181, 229}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        const double s = dpi / 96.0;
        QByteArray png;
        ASSERT_EQ(EncodeBitmap(kWhole, QStringLiteral("png"), *list, dpi, png), ExportOk);
        const QImage picture = QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
        // The search band leaves room for a second row, so a wrapped label would show up as ink
        // that is too narrow and too high.
        const QRect ink = InkBox(picture, Scaled(Band(), s));
        // Three percent of the width, but at least 3 pixels: a label 200 pixels wide at scale 1.5
        // may differ by 9.
        const double tolerance = std::max(3.0, 0.03 * shown.width() * s);
        EXPECT_NEAR(ink.width(), shown.width() * s, tolerance);
        EXPECT_NEAR(ink.height(), shown.height() * s, std::max(3.0, 0.25 * shown.height() * s));
        EXPECT_NEAR(ink.left(), shown.left() * s, tolerance);
    }
}

} // namespace
