#pragma once
// TSysMemWin: the memory window. On Linux its figures come from /proc: the load and the physical
// memory from /proc/meminfo, the page file as the swap space, the reserved memory as the
// process's virtual size (/proc/self/status).
#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;

namespace planora {

struct TMemoryStatus {
    int MemoryLoad = 0;               // percent of the physical memory in use
    std::uint64_t TotalPhys = 0;      // bytes
    std::uint64_t AvailPhys = 0;
    std::uint64_t TotalPageFile = 0;
    std::uint64_t AvailPageFile = 0;
    std::uint64_t UsedVirtual = 0;    // the process's address space
};

// The figures of a /proc/meminfo text and a /proc/self/status text; missing lines count 0.
[[nodiscard]] TMemoryStatus ParseMemoryStatus(const QString& meminfo, const QString& processStatus);
// The running system's figures.
[[nodiscard]] TMemoryStatus ReadMemoryStatus();

class TSysMemWin : public QDialog {
public:
    explicit TSysMemWin(QWidget* parent = nullptr);

    // Where the figures come from (tests give a fixture).
    std::function<TMemoryStatus()> ReadStatus = ReadMemoryStatus;

    void FormShow();

    QGroupBox* GroupBox2 = nullptr;
    QLabel* LblMemoryLoad = nullptr;
    QLabel* LblTotalPhys = nullptr;
    QLabel* LblAvailPhys = nullptr;
    QLabel* LblTotalPageFile = nullptr;
    QLabel* LblAvailPageFile = nullptr;
    QLabel* LblUsedVirtual = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace planora
