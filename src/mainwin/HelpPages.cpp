#include "mainwin/HelpPages.h"

#include "mainwin/MainMenu.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/ToolButtonTable.h"
#include "platform/UiService.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>

namespace planora {

namespace {

constexpr int toolPageHelp[ToolPageCount] = {1241, 1243, 1244, 1247, 1242, 1245, 1246};

// A caption as the help names it: without access-key marks and trailing dots.
QString PlainCaption(const char16_t* caption)
{
    QString text = QString::fromUtf16(caption);
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed();
}

// Collects topics by context; the first name given to a context is kept.
class TopicCollector {
public:
    THelpTopic& Topic(int context, const QString& title)
    {
        auto [it, added] = m_index.try_emplace(context, m_topics.size());
        if (added) {
            m_topics.push_back(THelpTopic{context, title, {}, {}});
        } else if (m_topics[it->second].Title.isEmpty()) {
            m_topics[it->second].Title = title;
        }
        return m_topics[it->second];
    }
    void AddChild(int parent, int child)
    {
        std::vector<int>& children = m_topics[m_index.at(parent)].Children;
        if (parent != child && std::find(children.begin(), children.end(), child) == children.end())
            children.push_back(child);
    }
    std::vector<THelpTopic> Take() { return std::move(m_topics); }

private:
    std::vector<THelpTopic> m_topics;
    std::map<int, std::size_t> m_index;
};

// The topics listed under menu index: its items and submenus; a submenu without a help context of
// its own lends its entries to the menu above.
std::vector<int> MenuEntries(std::size_t index)
{
    const auto menus = MainMenuDefs();
    std::vector<int> entries;
    for (const TMenuItemDef& item : MainMenuItems())
        if (item.Id > 0 && item.Menu == menus[index].Key)
            entries.push_back(item.Id);
    for (std::size_t sub = 0; sub < menus.size(); ++sub) {
        if (menus[sub].Parent != int(index))
            continue;
        if (menus[sub].HelpContext > 0) {
            entries.push_back(menus[sub].HelpContext);
        } else {
            const std::vector<int> inner = MenuEntries(sub);
            entries.insert(entries.end(), inner.begin(), inner.end());
        }
    }
    return entries;
}

void CollectMenus(TopicCollector& topics)
{
    for (const TMenuDef& m : MainMenuDefs())
        if (m.HelpContext > 0)
            topics.Topic(m.HelpContext, PlainCaption(m.Caption));
    for (const TMenuItemDef& item : MainMenuItems())
        if (item.Id > 0)
            topics.Topic(item.Id, PlainCaption(item.Caption));
    const auto menus = MainMenuDefs();
    for (std::size_t i = 0; i < menus.size(); ++i)
        if (menus[i].HelpContext > 0)
            for (int entry : MenuEntries(i))
                topics.AddChild(menus[i].HelpContext, entry);
}

void CollectToolPages(TopicCollector& topics)
{
    const TSpBtnDataList table;
    for (int page = 0; page < ToolPageCount; ++page) {
        const int pageContext = ToolPageHelpContext(page);
        topics.Topic(pageContext, ToolPageName(page));
        for (TSpBtn btn : table.PageButtons(page)) {
            const int context = table.GetHelpIdFromSpeedBtn(btn);
            topics.Topic(context, ToolButtonHint(btn));
            topics.AddChild(pageContext, context);
        }
    }
    // A button's variant (Alt click) is listed on the button's page.
    for (const TSpBtnData& entry : table.Entries())
        if (entry.CmdId != entry.HelpId)
            topics.AddChild(entry.HelpId, entry.CmdId);
}

void CollectCommands(TopicCollector& topics)
{
    InitCommandTexts();
    const TCommandTable table;
    for (int i = 0; i < table.RowCount(); ++i) {
        const TCmdRow& row = table.Row(i);
        const QString prompt = HintText(row.HintId);
        // A command without menu item or tool button is named by what it asks for.
        THelpTopic& topic = topics.Topic(row.Cmd, prompt);
        if (topic.Prompt.isEmpty())
            topic.Prompt = prompt;
    }
}

QString PageHead(const QString& title)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "</head>\n<body>\n")
        .arg(title.toHtmlEscaped());
}

QString PageFoot() { return QStringLiteral("</body>\n</html>\n"); }

QString PageName(int context)
{
    return context == HelpContentsContext ? QStringLiteral("index.html") : QStringLiteral("%1.html").arg(context);
}

QString LinkTo(const THelpTopic& topic)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(PageName(topic.Context), topic.Title.toHtmlEscaped());
}

const THelpTopic* FindTopic(const std::vector<THelpTopic>& topics, int context)
{
    const auto it = std::find_if(topics.begin(), topics.end(), [&](const THelpTopic& t) { return t.Context == context; });
    return it == topics.end() ? nullptr : &*it;
}

QString LinkList(const std::vector<int>& contexts, const std::vector<THelpTopic>& topics)
{
    QString html;
    for (int context : contexts)
        if (const THelpTopic* t = FindTopic(topics, context))
            html += QStringLiteral("<li>%1</li>\n").arg(LinkTo(*t));
    return html.isEmpty() ? html : QStringLiteral("<ul>\n") + html + QStringLiteral("</ul>\n");
}

QString ContentsTitle()
{
    const TMenuItemDef* item = MenuItemOfCommand(HelpContentsContext);
    return item ? PlainCaption(item->Caption) : QString();
}

} // namespace

int ToolPageHelpContext(int page)
{
    return page >= 0 && page < ToolPageCount ? toolPageHelp[page] : HelpContentsContext;
}

std::vector<THelpTopic> HelpTopics()
{
    TopicCollector topics;
    CollectMenus(topics);
    CollectToolPages(topics);
    CollectCommands(topics);
    return topics.Take();
}

QString HelpTopicPage(const THelpTopic& topic, const std::vector<THelpTopic>& topics)
{
    QString html = PageHead(topic.Title);
    html += QStringLiteral("<p><a href=\"%1\">%2</a></p>\n").arg(PageName(HelpContentsContext), ContentsTitle().toHtmlEscaped());
    html += QStringLiteral("<h1>%1</h1>\n").arg(topic.Title.toHtmlEscaped());
    if (!topic.Prompt.isEmpty() && topic.Prompt != topic.Title)
        html += QStringLiteral("<p>%1</p>\n").arg(topic.Prompt.trimmed().toHtmlEscaped());
    html += LinkList(topic.Children, topics);
    return html + PageFoot();
}

QString HelpContentsPage(const std::vector<THelpTopic>& topics)
{
    const QString title = ContentsTitle();
    QString html = PageHead(title) + QStringLiteral("<h1>%1</h1>\n").arg(title.toHtmlEscaped());
    // The menus of the menu bar and the tool pages head the contents, each with its entries.
    const auto menus = MainMenuDefs();
    for (std::size_t i = 0; i < menus.size(); ++i) {
        if (menus[i].Parent >= 0)
            continue;
        const THelpTopic* head = FindTopic(topics, menus[i].HelpContext);
        const QString heading = head ? LinkTo(*head) : PlainCaption(menus[i].Caption).toHtmlEscaped();
        html += QStringLiteral("<h2>%1</h2>\n").arg(heading) + LinkList(MenuEntries(i), topics);
    }
    for (int page = 0; page < ToolPageCount; ++page)
        if (const THelpTopic* head = FindTopic(topics, ToolPageHelpContext(page)))
            html += QStringLiteral("<h2>%1</h2>\n").arg(LinkTo(*head)) + LinkList(head->Children, topics);
    return html + PageFoot();
}

bool WriteHelpPages(const QString& folder, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const std::vector<THelpTopic> topics = HelpTopics();
    auto write = [&](const QString& name, const QString& html) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(html.toUtf8()) < 0 || !file.flush()) {
            error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        return true;
    };
    for (const THelpTopic& topic : topics)
        if (topic.Context != HelpContentsContext && !write(PageName(topic.Context), HelpTopicPage(topic, topics)))
            return false;
    return write(PageName(HelpContentsContext), HelpContentsPage(topics));
}

} // namespace planora
