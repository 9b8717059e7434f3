#pragma once
// The closing pages of the affine-map assistant (success, failure, a mapping that exists already)
// and the question about the image point of an axial affinity. All are modal and live only while
// they are shown.
#include "dialogs/AssistTexts.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace planora {

// What the closing pages share: caption, headline, texts, a picture and "Fertigstellen".
class TAffAbbClosingPage : public QDialog {
public:
    // The first "#" of the caption and of the labels the page names becomes s.
    void InitTexts(const QString& s);

    QLabel* Label2 = nullptr;
    QPushButton* FinishBtn = nullptr;

protected:
    // success: the picture of a mapped figure, else one that is crossed out.
    TAffAbbClosingPage(QWidget* parent, TAssistText caption, TAssistText headline, bool success);
    [[nodiscard]] QVBoxLayout* Texts() const { return m_texts; }
    // A label below the headline; treated by InitTexts when patched.
    QLabel* AddLabel(const QString& text, bool patched);
    // The result "Fertigstellen" returns.
    int FinishResult = QDialog::Rejected;

private:
    QVBoxLayout* m_texts = nullptr;
    std::vector<QLabel*> m_patched;
};

class TAffAbb_3_Dlg : public TAffAbbClosingPage {
public:
    explicit TAffAbb_3_Dlg(QWidget* parent);
    // While the box is ticked "Fertigstellen" returns OK.
    void CheckBox1Click();

    QLabel* Label3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
};

class TAffAbb_3a_Dlg : public TAffAbbClosingPage {
public:
    explicit TAffAbb_3a_Dlg(QWidget* parent);
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
};

class TAffAbb_3b_Dlg : public TAffAbbClosingPage {
public:
    explicit TAffAbb_3b_Dlg(QWidget* parent);
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
};

// The picture of the closing pages, drawn here: a square and its affine image, crossed out on
// failure.
[[nodiscard]] QPixmap AffAbbPicture(bool success);

class TAskUser1Dlg : public QDialog {
public:
    explicit TAskUser1Dlg(QWidget* parent);
    // The names of the image point and of the line it has to lie on go into the text.
    void SetNames(const QString& pointName, const QString& lineName);
    // 0, 1 or 2 for the checked answer; -1 when none is checked.
    [[nodiscard]] int Selected() const;

    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QPushButton* Button1 = nullptr;
};

} // namespace planora
