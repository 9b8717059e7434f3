/*
 * Shows local HTML pages in a text browser, with a label above it that is hidden unless a topic is
 * missing. ShowPage loads a page and sets title and label; links followed inside the browser
 * update the title through sourceChanged, which also takes the label away.
 */
#include "dialogs/HelpWindow.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/ScreenPlacement.h"
#include "platform/PlatformTexts.h"

#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace planora {

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    m_note = new QLabel(PlatformText(PT_HELP_MISSING), this);
    m_note->setWordWrap(true);
    m_note->hide();
    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_browser, 1);
    resize(640, 520);
    KeepTitleVisible(*this);
    ReopenWhereItWas(*this);
    // The window is named after the page it shows.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(m_browser->documentTitle());
        m_note->hide();
    });
}

void THelpWindow::showEvent(QShowEvent* event)
{
    // The first opening is centred on the owner's window (or the screen), on the screen.
    if (!m_placed) {
        m_placed = true;
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        CentreIn(*this, owner ? owner->frameGeometry() : ScreenRectAt(QCursor::pos(), true));
    }
    QWidget::showEvent(event);
}

void THelpWindow::ShowPage(const QString& page, bool topicMissing)
{
    m_browser->setSearchPaths({QFileInfo(page).absolutePath()});
    const QUrl url = QUrl::fromLocalFile(page);
    // setSource does not load the current address again, so reload is what brings in a file
    // changed on disk.
    if (m_browser->source() == url)
        m_browser->reload();
    else
        m_browser->setSource(url);
    setWindowTitle(m_browser->documentTitle());
    // Comes last: the sourceChanged handler hides the note, so shown earlier it would vanish while
    // the page loads.
    m_note->setVisible(topicMissing);
}

} // namespace planora
