#pragma once
// The format controls of the formatted-text dialogs (the name dialog and the text editor): a font
// list, a size and five style buttons, and the buttons of a dialog's OK and Cancel row.
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QSpinBox;
class QToolButton;

namespace planora {

class TFormatFont;

struct TFormatControls {
    QComboBox* Font = nullptr;
    QSpinBox* Size = nullptr;
    QToolButton* Bold = nullptr;
    QToolButton* Italic = nullptr;
    QToolButton* Underline = nullptr;
    QToolButton* Sup = nullptr;
    QToolButton* Sub = nullptr;

    // The controls show f (the caller guards its change handlers meanwhile).
    void Show(const TFormatFont& f) const;
};

// The scalable font families, sorted without regard to case.
[[nodiscard]] QStringList ScalableFontFamilies();

// "OK"-like and "Abbrechen"-like buttons, centred; OK is the default button and runs onOk, Cancel
// rejects the dialog. Their object names are "OkButton" and "CancelButton".
[[nodiscard]] QHBoxLayout* OkCancelRow(QDialog& dialog, const QString& okText, const QString& cancelText,
                                       const std::function<void()>& onOk);

} // namespace planora
