/*
 * Reads the memory figures of Linux from two /proc texts and shows them in a dialog. The reading
 * is split: ReadMemoryStatus only fetches the texts, ParseMemoryStatus turns them into bytes, and
 * the labels turn the bytes back into kilobytes. The window takes a fresh snapshot through
 * ReadStatus when it is shown and does not update while it stays open.
 */
#include "dialogs/SysMemWin.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/SmallDialogTexts.h"
#include "platform/NumberText.h"
#include "support/GlobVars.h"

#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace planora {

namespace {

// The value of a "Key:   1234 kB" line in bytes, 0 when the key is missing or unreadable.
std::uint64_t KiloBytesOf(const QString& text, QLatin1StringView key)
{
    // The colon right after the key makes the match exact, and the size test keeps the index
    // within the line. The first matching line decides, readable or not: "MemTotal:   2048 kB"
    // gives 2048 * 1024 = 2097152.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (!line.startsWith(key) || line.size() <= key.size() || line[key.size()] != QLatin1Char(':'))
            continue;
        const QList<QStringView> parts = line.mid(key.size() + 1).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const qulonglong kb = parts.isEmpty() ? 0 : parts.front().toULongLong(&ok);
        // Below 2^53 the product with 1024 stays below 2^63, so it also fits the signed number
        // that KiloBytesText makes of it.
        return ok && kb < (std::uint64_t(1) << 53) ? std::uint64_t(kb) * 1024 : 0;
    }
    return 0;
}

QString ReadText(const QString& path)
{
    // A file that can't be opened gives an empty text, and its figures then count 0.
    QFile f(path);
    // The /proc files have no size: read until the end, capped.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.read(1 << 16)) : QString();
}

QString KiloBytesText(std::uint64_t bytes)
{
    return Format(SmallDialogText(SD_KiloBytes), {qlonglong(bytes / 1024)});
}

} // namespace

TMemoryStatus ParseMemoryStatus(const QString& meminfo, const QString& processStatus)
{
    TMemoryStatus s;
    s.TotalPhys = KiloBytesOf(meminfo, QLatin1StringView("MemTotal"));
    s.AvailPhys = KiloBytesOf(meminfo, QLatin1StringView("MemAvailable"));
    if (s.AvailPhys == 0)   // kernels before 3.14
        s.AvailPhys = KiloBytesOf(meminfo, QLatin1StringView("MemFree"));
    // The difference below is unsigned, so the available part must not exceed the total. With 8000
    // kB in all and 2000 kB available the load is 6000 * 100 / 8000 = 75.
    s.AvailPhys = std::min(s.AvailPhys, s.TotalPhys);
    s.TotalPageFile = KiloBytesOf(meminfo, QLatin1StringView("SwapTotal"));
    s.AvailPageFile = std::min(KiloBytesOf(meminfo, QLatin1StringView("SwapFree")), s.TotalPageFile);
    s.MemoryLoad = s.TotalPhys > 0 ? int((s.TotalPhys - s.AvailPhys) * 100 / s.TotalPhys) : 0;
    s.UsedVirtual = KiloBytesOf(processStatus, QLatin1StringView("VmSize"));
    return s;
}

TMemoryStatus ReadMemoryStatus()
{
    return ParseMemoryStatus(ReadText(QStringLiteral("/proc/meminfo")), ReadText(QStringLiteral("/proc/self/status")));
}

TSysMemWin::TSysMemWin(QWidget* parent) : QDialog(parent)
{
    RegisterSmallDialogTexts();
    setWindowTitle(QStringLiteral("Verfügbarer Speicher"));
    auto* system = new QGroupBox(QStringLiteral(" System "), this);
    auto* systemLayout = new QFormLayout(system);
    // The loop works on the addresses of the label members, so each member points to its own label
    // afterwards and FormShow can fill it.
    for (auto [label, caption] :
         {std::pair{&LblMemoryLoad, u"Windows-Speicherauslastung :"}, std::pair{&LblTotalPhys, u"Vorhandenes RAM im Rechner :"},
          std::pair{&LblAvailPhys, u"Verfügbares RAM im Rechner :"},
          std::pair{&LblTotalPageFile, u"Maximale Größe der Auslagerungsdatei :"},
          std::pair{&LblAvailPageFile, u"Freier Bereich in der Auslagerungsdatei :"}}) {
        *label = new QLabel(system);
        (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        systemLayout->addRow(QString::fromUtf16(caption), *label);
    }
    GroupBox2 = new QGroupBox(this);
    auto* processLayout = new QFormLayout(GroupBox2);
    LblUsedVirtual = new QLabel(GroupBox2);
    LblUsedVirtual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    processLayout->addRow(QStringLiteral("Reservierter Speicher :"), LblUsedVirtual);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(system);
    layout->addWidget(GroupBox2);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    KeepTitleVisible(*this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TSysMemWin::showEvent(QShowEvent* event)
{
    // The labels get their texts before the window is centred, so the centring finds the final
    // contents.
    FormShow();
    CentreOnOwner(*this);
    QDialog::showEvent(event);
}

void TSysMemWin::FormShow()
{
    // The window title's program part, up to and with its first "-".
    const QString title = QStringLiteral("TARVIK Planora - [ ");
    // The dash is at index 15, so the first 16 characters stay. Without a dash indexOf gives -1
    // and the part would be empty.
    const QString program = title.left(title.indexOf(QLatin1Char('-')) + 1);
    GroupBox2->setTitle(QStringLiteral(" %1 %2 ").arg(program, GetFileVersionStr(QCoreApplication::applicationFilePath())));
    // An empty ReadStatus shows zeros instead of throwing on the call.
    const TMemoryStatus s = ReadStatus ? ReadStatus() : TMemoryStatus{};
    LblMemoryLoad->setText(Format(SmallDialogText(SD_Percent), {s.MemoryLoad}));
    LblTotalPhys->setText(KiloBytesText(s.TotalPhys));
    LblAvailPhys->setText(KiloBytesText(s.AvailPhys));
    LblTotalPageFile->setText(KiloBytesText(s.TotalPageFile));
    LblAvailPageFile->setText(KiloBytesText(s.AvailPageFile));
    LblUsedVirtual->setText(KiloBytesText(s.UsedVirtual));
}

} // namespace planora
