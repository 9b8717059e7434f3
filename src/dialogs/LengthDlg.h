#pragma once
// TKonstEingabeDlg ("Streckenlänge:"): the plain number of centimetres for a segment of fixed
// length, shown modally. It reads and writes the main window's TPt.
#include <QDialog>

class QLineEdit;

namespace planora {

class TTermFormHost;

class TKonstEingabeDlg : public QDialog {
public:
    TKonstEingabeDlg(TTermFormHost& host, QWidget* parent);

    // "OK": a number becomes TPt and the dialog closes with OK; any other text is refused.
    void OkClick();

    QLineEdit* Edit1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTermFormHost& m_host;
};

} // namespace planora
