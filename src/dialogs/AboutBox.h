#pragma once
// TAboutBox: the about box with pictures drawn for this program, the slogan, the version and
// rights line; a click on the lower picture opens the memory window.
#include <QDialog>
#include <QLabel>

#include <functional>

class QPushButton;

namespace planora {

class TSysMemWin;

// A picture that answers a click.
class TClickPicture : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TAboutBox : public QDialog {
public:
    // memoryWindow: the window the lower picture opens (not owned; may be null).
    explicit TAboutBox(QWidget* parent = nullptr, TSysMemWin* memoryWindow = nullptr);
    void SetMemoryWindow(TSysMemWin* window) noexcept { m_memoryWindow = window; }

    void Image3Click();
    // Shows a window modally (tests may replace it).
    std::function<int(QDialog&)> RunModal;

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TClickPicture* Image3 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TSysMemWin* m_memoryWindow = nullptr;
};

} // namespace planora
