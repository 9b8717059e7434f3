#pragma once
// A window manager cuts a title that is wider than its window ("Objekt a…ählen…", "Animation…
// arameter"). Every dialog keeps itself at least as wide as its title, also when the title is set
// later.
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace planora {

// The width a title needs in a title bar: its text in the bold title font and the room of the
// window icon and the buttons beside it.
[[nodiscard]] int TitleBarWidth(const QWidget& window, const QString& title);

// Widens window to TitleBarWidth of its title, at most to the width of its screen, when it is
// shown and when its title changes (a narrower title leaves the width as it is).
void KeepTitleVisible(QWidget& window);
// Every window of the application but the main windows (whose titles name their documents) gets
// KeepTitleVisible when it is first shown, for as long as the returned object lives (the
// program's UiService holds it).
[[nodiscard]] std::unique_ptr<QObject> KeepEveryTitleVisible();

} // namespace planora
