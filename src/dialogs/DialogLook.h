#pragma once
// Small pieces of look that the Riemann-sum, mapping, assistant and group dialogs share: rows of
// buttons, named buttons, bevel lines, bold and blue headline labels, the assistant's window kind.
#include <QString>

#include <initializer_list>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace planora {

// The widgets in a row, centred or pushed to the right.
[[nodiscard]] QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> widgets, bool centred);
[[nodiscard]] QPushButton* NamedButton(const QString& text, const char* name, QWidget* parent);
// A sunken horizontal line.
[[nodiscard]] QFrame* HLine(QWidget* parent);
// The headline look of the assistant's pages: blue and bold, or also larger; wrapped.
void MakeBlueHeadline(QLabel& label, bool larger);
void MakeBold(QWidget& widget);
// No border icons, kept above the main window.
void MakeAssistantWindow(QWidget& window);

} // namespace planora
