// The texts of a printed drawing (PDF output) as poppler's pdftotext extracts them: the labels of a
// point and of an angle named alpha, and a text box with umlauts come out as they read, no letter
// doubled.
#include "files/OutputTestDrawing.h"
#include "support_main/HangLimit.h"

#include "dialogs/PrintPage.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using namespace planora;

class PrintedText : public exporttest::OutputDrawing {};

QString PdfText(const QString& pdf)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(exe.isEmpty()) << "pdftotext is missing (./dev setup installs poppler-utils)";
    QProcess p;
    p.start(exe, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(planora::test::kHangLimitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(PrintedText, PdftotextReadsTheLabelAndTheTextBoxAsTheyRead)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = Path("druck.pdf");
    printer.setOutputFileName(pdf);
    ASSERT_EQ(PrintDrawing(*list, printer, 10.0, PrintPortrait, 1.0, TOutputStatus::outPrinter), TPrintResult::Printed);
    const QStringList lines = PdfText(pdf).split(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), Qt::SkipEmptyParts);
    for (const QString& text : {exporttest::kBoxText, exporttest::kBoxSecondLine, QStringLiteral("Wq"), QStringLiteral("α")})
        EXPECT_TRUE(lines.contains(text)) << text.toStdString() << " in " << lines.join(u'|').toStdString();
}

} // namespace
