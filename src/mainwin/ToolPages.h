#pragma once
// The tool pages of the main window: a bar of tool buttons (one page per tab, 36 x 36 buttons
// at their designed places, two scroll buttons at the right edge of a page that does not fit)
// over the tab set that chooses the page. The page layout itself is the tool-button table's; this
// widget applies it and reports clicks to the window.
#include "mainwin/shared/ToolButtonTable.h"

#include <QTabBar>
#include <QWidget>

#include <array>
#include <functional>

class QStackedWidget;
class QToolButton;

namespace planora {

// A tab set whose change can be refused before it happens (a running command may object).
class TToolTabBar : public QTabBar {
public:
    explicit TToolTabBar(QWidget* parent = nullptr) : QTabBar(parent) {}
    std::function<bool(int newIndex)> AllowChange;
    std::function<void(int index)> Clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TToolPages : public QWidget {
public:
    static constexpr int BarHeight = 40;
    static constexpr int ButtonSize = 36;
    static constexpr int ButtonTop = 2;
    static constexpr int ScrollButtonWidth = 12;
    static constexpr int ScrollButtonHeight = 24;
    static constexpr int AnimationPage = 6;
    static constexpr int StylePage = 4;

    TToolPages(TSpBtnDataList& table, QWidget* parent = nullptr);

    [[nodiscard]] QToolButton* Button(TSpBtn btn) const { return m_buttons[std::size_t(btn)]; }
    [[nodiscard]] QToolButton* ScrollLeftButton(int page) const { return m_scroll[std::size_t(page)][0]; }
    [[nodiscard]] QToolButton* ScrollRightButton(int page) const { return m_scroll[std::size_t(page)][1]; }
    [[nodiscard]] TToolTabBar& Tabs() noexcept { return *m_tabs; }
    [[nodiscard]] QWidget* Bar() const;

    [[nodiscard]] int CurrentPage() const;
    // Shows a page without asking anyone (the command engine brings a command's page to front).
    void ShowPage(int page);
    // The tab "  Animation  " is there only while the drawing can be animated.
    void SetAnimationTab(bool present);
    [[nodiscard]] int TabCount() const;

    void SetButtonDown(TSpBtn btn, bool down);
    void ReleaseAllButtons();
    // Enabled buttons take part in the layout; a button that is not shown is hidden as well.
    void SetButtonEnabled(TSpBtn btn, bool enabled);
    void SetButtonShown(TSpBtn btn, bool shown);

    // Lays the pages out for the bar's width; scrolls the current page.
    void Relayout();
    void ScrollCurrentLeft();
    void ScrollCurrentRight();

    // Clicks of the window: a tool button (alt: the Alt key was held), a tab chosen by the user.
    std::function<void(TSpBtn btn, bool alt)> OnButtonClicked;
    std::function<bool(int newTab)> OnTabChanging;
    std::function<void(int tab)> OnTabClicked;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreatePage(int page);
    void ApplyLayout();

    TSpBtnDataList& m_table;
    TToolTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::array<QToolButton*, SpBtnCount> m_buttons{};
    std::array<bool, SpBtnCount> m_hidden{};
    std::array<std::array<QToolButton*, 2>, ToolPageCount> m_scroll{};
};

// The caption of a tool page's tab ("  Hauptleiste  ").
[[nodiscard]] QString ToolPageCaption(int page);
// The tool tip of a tool button.
[[nodiscard]] QString ToolButtonHint(TSpBtn btn);

} // namespace planora
