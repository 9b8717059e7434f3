/*
 * Holds what the formatted-text dialogs share: showing a font's attributes in their controls,
 * listing the fonts to choose from and building the button row.
 */
#include "dialogs/FormatControls.h"

#include "support/FormatText.h"

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace planora {

void TFormatControls::Show(const TFormatFont& f) const
{
    // Matches the whole name without regard to case. A font that is not in the list gives -1 and
    // leaves the selection as it is.
    const int index = Font->findText(f.Name, Qt::MatchFixedString);
    if (index >= 0)
        Font->setCurrentIndex(index);
    Size->setValue(f.Size);
    Bold->setChecked(f.IsBold());
    Italic->setChecked(f.IsItalic());
    Underline->setChecked(f.IsUnderlined());
    // Both buttons follow the one Position value, so at most one of them is checked.
    Sup->setChecked(f.Position == fpSup);
    Sub->setChecked(f.Position == fpSub);
}

QStringList ScalableFontFamilies()
{
    QStringList fonts;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family))
            fonts << family;
    fonts.sort(Qt::CaseInsensitive);
    return fonts;
}

QHBoxLayout* OkCancelRow(QDialog& dialog, const QString& okText, const QString& cancelText,
                         const std::function<void()>& onOk)
{
    auto* ok = new QPushButton(okText, &dialog);
    auto* cancel = new QPushButton(cancelText, &dialog);
    ok->setObjectName(QStringLiteral("OkButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    ok->setDefault(true);
    // OK does not close the dialog by itself; onOk has to call accept().
    QObject::connect(ok, &QPushButton::clicked, &dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Returned without a parent, so the caller must add it to a layout, while the buttons already
    // belong to the dialog.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    return buttons;
}

} // namespace planora
