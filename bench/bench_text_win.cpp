// The text-box editor with a text of 50 lines: one typed character (edit, layout, the growth rule
// of the window and the repaint) against the same key in a bare formatted-text edit of the same
// text and size, as a ratio measured in the same run.
#include "BenchScene.h"

#include "dialogs/FormatEdit.h"
#include "dialogs/TextWin.h"

#include <QApplication>
#include <QKeyEvent>

using namespace planora;

namespace {

QStringList FiftyLines()
{
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines << QStringLiteral("Zeile %1 mit <b>fettem</b> und <i>kursivem</i> Text<br>").arg(i);
    return lines;
}

void ProcessRepaint() { QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

void Key(TFormatEdit& e, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&e, &press);
}

TTextWin& Win()
{
    static TTextWin* win = [] {
        auto* w = new TTextWin(nullptr);
        w->show();
        QApplication::processEvents();
        w->FormatEdit1->WriteText(FiftyLines());
        w->GrowWithText();
        QApplication::processEvents();
        return w;
    }();
    return *win;
}

TFormatEdit& Bare()
{
    static TFormatEdit* edit = [] {
        auto* e = new TFormatEdit;
        e->SetScrollBars(TFormatEdit::TScrollBars::None);
        e->resize(Win().FormatEdit1->size());
        e->show();
        QApplication::processEvents();
        e->WriteText(FiftyLines());
        return e;
    }();
    return *edit;
}

void TypeInto(benchmark::State& state, TFormatEdit& e)
{
    e.WriteActCursorPos({8, 25});
    ProcessRepaint();
    for (auto _ : state) {
        Key(e, Qt::Key_Y, QStringLiteral("y"));
        ProcessRepaint();
        state.PauseTiming();
        Key(e, Qt::Key_Backspace, QString());
        ProcessRepaint();
        state.ResumeTiming();
    }
    if (e.Core().LineCount() < 50)
        state.SkipWithError("the text lost its lines");
}

void BM_BareEditKey(benchmark::State& state) { TypeInto(state, Bare()); }
BENCHMARK(BM_BareEditKey);

void BM_TextWinKey(benchmark::State& state) { TypeInto(state, *Win().FormatEdit1); }
BENCHMARK(BM_TextWinKey);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_BareEditKey");
    app.Run(report);
    report.PrintRatios();
    // The floor: the same key typed into the bare edit control.
    report.Ratio("one typed character in the text-box editor / the bare edit", "BM_TextWinKey", {"BM_BareEditKey"}, 1.5);
    return report.Finish();
}
