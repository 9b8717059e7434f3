#pragma once
// The help window: the HTML pages of the help folder in a text browser, their links followed
// inside the window. A topic without a page of its own shows the contents page under a note.
#include <QWidget>

class QLabel;
class QTextBrowser;

namespace planora {

class THelpWindow : public QWidget {
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows page (a file of the help folder); topicMissing puts the note above it.
    void ShowPage(const QString& page, bool topicMissing);

    [[nodiscard]] QTextBrowser* Browser() const { return m_browser; }
    [[nodiscard]] QLabel* Note() const { return m_note; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;   // opened once: later openings come back where it was left
    QTextBrowser* m_browser = nullptr;
    QLabel* m_note = nullptr;
};

} // namespace planora
