#pragma once
// TSelectDlg: the small modal picker that offers the objects under the mouse (or the drawing's
// macros). It opens at a given screen point but always stays completely on the desktop.
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace planora {

class TSelectDlg : public QDialog {
public:
    explicit TSelectDlg(QWidget* parent = nullptr);

    // The object names, best first; the window goes to (mx, my) in screen coordinates.
    void LoadObjList(int mx, int my, const QStringList& names);
    // The macro names in list order.
    void LoadMakList(const QStringList& names);

    // The chosen index after "Okay", else -1.
    int SelectedItem = -1;

    [[nodiscard]] QListWidget* ListBox1() const noexcept { return m_list; }
    [[nodiscard]] QPushButton* Button1() const noexcept { return m_ok; }
    [[nodiscard]] QPushButton* Button2() const noexcept { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList(const QStringList& names);
    void OkClick();

    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace planora
