#pragma once
// The small windows of the viewer control: the property page that edits DataFile, the about box
// and the choice window in which the executor lets the user pick one of several objects.
#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace planora {

// The page a host shows in its property dialog. It keeps no state: the edit field is the only
// store, the control's DataFile (reached by name) the only link.
class TQVXPropPage1 : public QWidget {
public:
    TQVXPropPage1(QObject* control, QWidget* parent = nullptr);

    // The control's DataFile into the field, exactly as the control reports it.
    void UpdatePropertyPage();
    // The field's text, unchanged, into the control's DataFile; false when the control refused.
    bool UpdateObject();
    // The open dialog through the UiService; a cancelled dialog changes nothing.
    void Btn_BrowseClick();

    [[nodiscard]] QLineEdit* Ed_DataFile() const noexcept { return m_edit; }
    [[nodiscard]] QPushButton* Btn_Browse() const noexcept { return m_browse; }

private:
    [[nodiscard]] QString StartFolder() const;

    QObject* m_control;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_browse = nullptr;
};

class TPlanoraXAbout : public QDialog {
public:
    TPlanoraXAbout();
    [[nodiscard]] QLabel* Label1() const noexcept { return m_version; }
    [[nodiscard]] QPushButton* OkBtn() const noexcept { return m_ok; }

private:
    QLabel* m_version = nullptr;
    QPushButton* m_ok = nullptr;
};

// The top-left corner of a w x h box centred on (x, y) and kept 10 pixels inside desktop (the
// upper bounds win for a box larger than the desktop).
[[nodiscard]] QPoint AboutBoxPlacement(int x, int y, int w, int h, const QRect& desktop);

// Runs a modal window and answers its result; tests replace it.
using TModalRunner = std::function<int(QDialog&)>;
[[nodiscard]] TModalRunner ExecRunner();

// The about box, without an owner, centred on the screen point (x, y) with the frame the window of
// control has, "Version " + version, run by run.
void ShowAboutBox(const QWidget* control, int x, int y, const QString& version, const TModalRunner& run = ExecRunner());

class TSelectWin : public QDialog {
public:
    explicit TSelectWin(QWidget* parent = nullptr);
    [[nodiscard]] QListWidget* ListBox() const noexcept { return m_list; }
    [[nodiscard]] QPushButton* Button1() const noexcept { return m_ok; }
    [[nodiscard]] QPushButton* Button2() const noexcept { return m_cancel; }

protected:
    // The window sees the keys of its controls first: Enter accepts, Escape cancels.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool FormKeyDown(const QKeyEvent& e);

    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace planora
