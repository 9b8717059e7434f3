// The formatted-text edit control with a text of 200 lines and 10,000 characters: one typed
// character (edit, layout and the repaint it asks for) against setting the whole text anew with
// WriteText and its repaint, as ratios measured in the same run. The repaints are processed at
// once, as the window system would after each key.
#include "BenchScene.h"

#include "dialogs/FormatEdit.h"

#include <QApplication>
#include <QKeyEvent>

using namespace planora;

namespace {

QStringList LongText()
{
    QStringList lines;
    for (int i = 0; i < 200; ++i) {
        QString line = QStringLiteral("Zeile %1 <b>fett</b> und <i>kursiv</i> ").arg(i, 3, 10, QLatin1Char('0'));
        lines << line + QString(50 - 26, u'x') + QStringLiteral("<br>");
    }
    return lines;
}

TFormatEdit& Edit()
{
    static TFormatEdit* edit = [] {
        auto* e = new TFormatEdit;
        e->resize(400, 300);
        e->show();
        QApplication::processEvents();  // exposed, so updates paint
        e->WriteText(LongText());
        return e;
    }();
    return *edit;
}

// Paints whatever the control asked to repaint.
void ProcessRepaint() { QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

void Key(TFormatEdit& e, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&e, &press);
}

void BM_WriteText(benchmark::State& state)
{
    TFormatEdit& e = Edit();
    const QStringList text = LongText();
    for (auto _ : state) {
        e.WriteText(text);
        ProcessRepaint();
    }
}
BENCHMARK(BM_WriteText);

// The Backspace that keeps the text as it was is not timed.
void BM_TypeCharacter(benchmark::State& state)
{
    TFormatEdit& e = Edit();
    e.WriteText(LongText());
    e.WriteActCursorPos({20, 10});
    ProcessRepaint();
    for (auto _ : state) {
        Key(e, Qt::Key_Y, QStringLiteral("y"));
        ProcessRepaint();
        state.PauseTiming();
        Key(e, Qt::Key_Backspace, QString());
        ProcessRepaint();
        state.ResumeTiming();
    }
    if (e.PlainText().join(QString()).size() != 10000)
        state.SkipWithError("the text did not keep its 10,000 characters");
}
BENCHMARK(BM_TypeCharacter);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_WriteText");
    app.Run(report);
    report.PrintRatios();
    // The floor: writing the whole text once.
    report.Ratio("one typed character / WriteText of the whole text", "BM_TypeCharacter", {"BM_WriteText"}, 0.2);
    return report.Finish();
}
