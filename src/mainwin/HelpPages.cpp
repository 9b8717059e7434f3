/*
 * Builds the program's help as a set of linked HTML pages from the tables that also define menus,
 * tool buttons and command prompts, plus written help texts. HelpTopics gathers the topics, keyed
 * by help context, in four passes whose order decides which title wins, and then adds where each
 * command is found. HelpTopicPage and HelpContentsPage turn the finished list into HTML, and
 * WriteHelpPages saves the results to a folder. Topics refer to each other by context number only,
 * and the page name is derived from that number, so links and files agree.
 */
#include "mainwin/HelpPages.h"

#include "mainwin/MainMenu.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/ToolButtonTable.h"
#include "platform/UiService.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace planora {

namespace {

// Indexed by tool page, and the numbers do not rise with the index: page 0 has 1241, page 1 has
// 1243 and page 4 has 1242. A change in the order of the pages must be repeated here.
constexpr int toolPageHelp[ToolPageCount] = {1241, 1243, 1244, 1247, 1242, 1245, 1246};

// A caption as the help names it: without access-key marks and trailing dots.
QString PlainCaption(const char16_t* caption)
{
    // "&Datei" becomes "Datei", and "&Text ..." becomes "Text": the loop takes off the three dots
    // and the final trim the space before them.
    QString text = QString::fromUtf16(caption);
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed();
}

// Collects topics by context; the first name given to a context is kept.
class TopicCollector {
public:
    // The returned reference points into m_topics and is valid only until a later call adds a
    // topic, which may move the vector's storage. An empty title is allowed and can be filled in
    // by a later call.
    THelpTopic& Topic(int context, const QString& title)
    {
        // The current size is the index the new topic is about to get; for a known context
        // try_emplace changes nothing and yields the stored index.
        auto [it, added] = m_index.try_emplace(context, m_topics.size());
        if (added) {
            THelpTopic topic;
            topic.Context = context;
            topic.Title = title;
            m_topics.push_back(std::move(topic));
        } else if (m_topics[it->second].Title.isEmpty()) {
            m_topics[it->second].Title = title;
        }
        return m_topics[it->second];
    }
    // The parent must already be a topic, or at() throws. The child need not be one yet, since
    // links to contexts without a topic are left out when the page is built. Self-references and
    // repeats are dropped, and the order of first insertion is kept.
    void AddChild(int parent, int child)
    {
        std::vector<int>& children = m_topics[m_index.at(parent)].Children;
        if (parent != child && std::find(children.begin(), children.end(), child) == children.end())
            children.push_back(child);
    }
    // Empties the collector but not its index, so this has to be the last call.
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
    // Submenus follow the menu's own items whatever their place in the real menu. One with a help
    // context adds just that number; one without is flattened by recursion, so its items 5 and 6
    // appear as if they belonged to the menu above.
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

// Menus are named before items, so a menu's caption wins if both share a number. The children come
// last because AddChild needs the parent's topic to exist.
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
            // A button whose context is already known from the menus keeps the menu caption; its
            // hint serves as the title only for a new or still unnamed topic.
            topics.Topic(context, ToolButtonHint(btn));
            topics.AddChild(pageContext, context);
        }
    }
    // A button's variant (Alt click) is listed on the button's page and on its tool page.
    for (const TSpBtnData& entry : table.Entries())
        if (entry.CmdId != entry.HelpId) {
            // The variant may have no topic yet at this point; CollectCommands can still supply
            // it. The button's own topic must exist, which is why this loop follows the one over
            // the pages.
            topics.AddChild(entry.HelpId, entry.CmdId);
            topics.AddChild(ToolPageHelpContext(entry.ToolPage), entry.CmdId);
        }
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
        // If a command has several rows, the first prompt that is not empty stays.
        if (topic.Prompt.isEmpty())
            topic.Prompt = prompt;
    }
}

void CollectTexts(TopicCollector& topics)
{
    for (const THelpText& text : HelpTexts()) {
        const QString title = text.Title ? QString::fromUtf16(text.Title) : QString();
        // Unlike the passes before, a written title replaces the one collected so far. What and
        // How are overwritten in any case, whereas a missing title or status line leaves the old
        // value.
        THelpTopic& topic = topics.Topic(text.Context, title);
        if (text.Title)
            topic.Title = title;
        topic.What = QString::fromUtf16(text.What);
        topic.How = QString::fromUtf16(text.How);
        if (text.StatusLine)
            topic.StatusLine = QString::fromUtf16(text.StatusLine);
    }
    // Body is finished HTML and goes into the page unescaped, unlike the other texts of a topic.
    topics.Topic(HelpTermFunctionsContext, QString()).Body = TermFunctionsBody();
    for (int context : TermDialogTopics()) {
        // The call makes sure the dialog's topic exists before AddChild looks it up.
        topics.Topic(context, QString());
        topics.AddChild(context, HelpTermFunctionsContext);
    }
}

// A shortcut as a German keyboard labels it.
QString GermanKeys(const char16_t* shortcut)
{
    // "Ctrl+Shift+S" becomes "Strg+Umschalt+S" and "Ctrl+Ins" becomes "Strg+Einfg". Key names not
    // listed here stay as they are.
    QString keys = QString::fromUtf16(shortcut);
    keys.replace(QStringLiteral("Ctrl"), QStringLiteral("Strg"));
    keys.replace(QStringLiteral("Shift"), QStringLiteral("Umschalt"));
    keys.replace(QStringLiteral("Ins"), QStringLiteral("Einfg"));
    return keys;
}

// Where the user starts a topic's command: its menu item and its tool button.
QString WhereToFind(int context, const TSpBtnDataList& buttons)
{
    QStringList places;
    if (const TMenuItemDef* item = MenuItemOfCommand(context)) {
        const auto menus = MainMenuDefs();
        const auto menu = std::find_if(menus.begin(), menus.end(), [&](const TMenuDef& m) { return m.Key == item->Menu; });
        // A submenu is named with the menus it is opened from, as the user goes there.
        QString path;
        // Climbs from the item's menu to the menu bar, where Parent is negative, and puts each
        // caption in front. For menu B inside A the path is A“ > „B; its outer quotation marks
        // come from the text below, which yields Menü „A“ > „B“ > „item“.
        for (int i = menu != menus.end() ? int(menu - menus.begin()) : -1; i >= 0; i = menus[std::size_t(i)].Parent)
            path = path.isEmpty() ? PlainCaption(menus[std::size_t(i)].Caption)
                                  : PlainCaption(menus[std::size_t(i)].Caption) + QStringLiteral("“ > „") + path;
        QString place = QStringLiteral("Menü „%1“ > „%2“").arg(path, PlainCaption(item->Caption));
        if (item->Shortcut && *item->Shortcut)
            place += QStringLiteral(" (%1)").arg(GermanKeys(item->Shortcut));
        places << place;
    }
    if (const int page = buttons.GetToolPageFromCommand(context); page >= 0) {
        const TSpBtn btn = buttons.GetSpeedBtnFromCommand(context);
        const QString button = QStringLiteral("Schaltfläche „%1“ auf der Werkzeugseite „%2“").arg(ToolButtonHint(btn), ToolPageName(page));
        // A context equal to the button's help id means the button itself. Otherwise the command
        // counts as the variant only if the button's normal command is the help id that belongs to
        // this context.
        if (buttons.GetHelpIdFromSpeedBtn(btn) == context)
            places << button;
        else if (buttons.GetCommandFromSpeedBtn(btn) == buttons.GetHelpIdFromCommand(context))
            places << button + QStringLiteral(" mit gedrückter Alt-Taste");   // the button's variant
    }
    // Two places are joined to one sentence with "oder". With none the result is empty, and
    // Paragraph then writes nothing.
    return places.isEmpty() ? QString() : QStringLiteral("Aufruf: ") + places.join(QStringLiteral(" oder ")) + QLatin1Char('.');
}

QString PageHead(const QString& title)
{
    // The declared charset has to match the toUtf8 call that writes the pages.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "</head>\n<body>\n")
        .arg(title.toHtmlEscaped());
}

// Takes plain text and escapes it here, so callers must not pass markup. Both values go into one
// arg call, which leaves a "%1" inside the text as it is.
QString Paragraph(const QString& text, const char* cls)
{
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p class=\"%1\">%2</p>\n").arg(QLatin1String(cls), text.trimmed().toHtmlEscaped());
}

QString PageFoot() { return QStringLiteral("</body>\n</html>\n"); }

// Used for links as well as for file names: context 1241 gives "1241.html", and the contents page
// is index.html.
QString PageName(int context)
{
    return context == HelpContentsContext ? QStringLiteral("index.html") : QStringLiteral("%1.html").arg(context);
}

QString LinkTo(const THelpTopic& topic)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(PageName(topic.Context), topic.Title.toHtmlEscaped());
}

// The pointer refers to an element of the given vector and holds as long as that vector is not
// changed.
const THelpTopic* FindTopic(const std::vector<THelpTopic>& topics, int context)
{
    const auto it = std::find_if(topics.begin(), topics.end(), [&](const THelpTopic& t) { return t.Context == context; });
    return it == topics.end() ? nullptr : &*it;
}

// Contexts without a topic are skipped, so there are no links to pages that do not exist. If
// nothing remains, the empty list tags are left out too.
QString LinkList(const std::vector<int>& contexts, const std::vector<THelpTopic>& topics)
{
    QString html;
    for (int context : contexts)
        if (const THelpTopic* t = FindTopic(topics, context))
            html += QStringLiteral("<li>%1</li>\n").arg(LinkTo(*t));
    return html.isEmpty() ? html : QStringLiteral("<ul>\n") + html + QStringLiteral("</ul>\n");
}

// The entries of menu index as the contents lists them, each noted in listed: a submenu with a
// page of its own with its entries beneath it.
QString MenuContents(std::size_t index, const std::vector<THelpTopic>& topics, std::set<int>& listed)
{
    const auto menus = MainMenuDefs();
    QString html;
    for (int entry : MenuEntries(index)) {
        const THelpTopic* t = FindTopic(topics, entry);
        if (t == nullptr)
            continue;
        listed.insert(entry);
        QString submenu;
        // An entry that is the help context of a direct submenu gets that submenu's list nested in
        // its own item; for an ordinary command no submenu matches and the text stays empty.
        for (std::size_t sub = 0; sub < menus.size(); ++sub)
            if (menus[sub].Parent == int(index) && menus[sub].HelpContext == entry)
                submenu = MenuContents(sub, topics, listed);
        html += QStringLiteral("<li>%1%2</li>\n").arg(LinkTo(*t), submenu);
    }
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
    // A page number out of range leads to the contents instead of reading past the table.
    return page >= 0 && page < ToolPageCount ? toolPageHelp[page] : HelpContentsContext;
}

// The order of the passes matters: menu captions come before button hints, and these before
// command prompts, because the first title is kept; the written texts come last and may replace
// it. Where is filled in at the end, when the list is complete.
std::vector<THelpTopic> HelpTopics()
{
    TopicCollector topics;
    CollectMenus(topics);
    CollectToolPages(topics);
    CollectCommands(topics);
    CollectTexts(topics);
    std::vector<THelpTopic> all = topics.Take();
    const TSpBtnDataList buttons;
    for (THelpTopic& topic : all)
        topic.Where = WhereToFind(topic.Context, buttons);
    return all;
}

QString HelpTopicPage(const THelpTopic& topic, const std::vector<THelpTopic>& topics)
{
    QString html = PageHead(topic.Title);
    html += QStringLiteral("<p><a href=\"%1\">%2</a></p>\n").arg(PageName(HelpContentsContext), ContentsTitle().toHtmlEscaped());
    html += QStringLiteral("<h1>%1</h1>\n").arg(topic.Title.toHtmlEscaped());
    html += Paragraph(topic.What, "what") + QStringLiteral("<h2>So gehen Sie vor</h2>\n") +
            Paragraph(topic.Where, "where");
    // A written status line takes precedence over the collected prompt. The prompt is left out
    // when it equals the title, as for a command that got its name from the prompt.
    if (!topic.StatusLine.isEmpty())
        html += Paragraph(topic.StatusLine, "prompt");
    else if (!topic.Prompt.isEmpty() && topic.Prompt.trimmed() != topic.Title)
        html += Paragraph(QStringLiteral("Die Statuszeile zeigt dabei: „%1“").arg(topic.Prompt.trimmed()), "prompt");
    html += Paragraph(topic.How, "how") + topic.Body;
    html += LinkList(topic.Children, topics);
    return html + PageFoot();
}

QString HelpContentsPage(const std::vector<THelpTopic>& topics)
{
    const QString title = ContentsTitle();
    QString html = PageHead(title) + QStringLiteral("<h1>%1</h1>\n").arg(title.toHtmlEscaped());
    if (const THelpTopic* self = FindTopic(topics, HelpContentsContext))
        html += Paragraph(self->What, "what") + QStringLiteral("<h2>So gehen Sie vor</h2>\n") +
                Paragraph(self->Where, "where") + Paragraph(self->How, "how");
    // The menus of the menu bar and the tool pages head the contents, each with its entries.
    std::set<int> listed{HelpContentsContext};
    const auto menus = MainMenuDefs();
    for (std::size_t i = 0; i < menus.size(); ++i) {
        // Submenus have no heading of their own; they appear within the menu they belong to.
        if (menus[i].Parent >= 0)
            continue;
        // A menu without a topic still gets a heading, as plain text without a link.
        const THelpTopic* head = FindTopic(topics, menus[i].HelpContext);
        const QString heading = head ? LinkTo(*head) : PlainCaption(menus[i].Caption).toHtmlEscaped();
        listed.insert(menus[i].HelpContext);
        html += QStringLiteral("<h2>%1</h2>\n").arg(heading) + MenuContents(i, topics, listed);
    }
    for (int page = 0; page < ToolPageCount; ++page)
        if (const THelpTopic* head = FindTopic(topics, ToolPageHelpContext(page))) {
            listed.insert(head->Context);
            // The buttons' topics are noted even if a menu has listed them already; the set only
            // keeps them out of the last section, and a topic may well appear under both a menu
            // and a tool page.
            listed.insert(head->Children.begin(), head->Children.end());
            html += QStringLiteral("<h2>%1</h2>\n").arg(LinkTo(*head)) + LinkList(head->Children, topics);
        }
    // Every other page is listed too: the functions of terms, dialogs, messages, context-menu
    // commands, whichever page links to them as well.
    std::vector<int> others;
    for (const THelpTopic& t : topics)
        if (!listed.count(t.Context))
            others.push_back(t.Context);
    if (!others.empty())
        html += QStringLiteral("<h2>Weitere Themen</h2>\n") + LinkList(others, topics);
    return html + PageFoot();
}

// Stops at the first failure with error filled in; pages written up to then stay in the folder. On
// success error is not touched.
bool WriteHelpPages(const QString& folder, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const std::vector<THelpTopic> topics = HelpTopics();
    auto write = [&](const QString& name, const QString& html) {
        QFile file(QDir(folder).filePath(name));
        // QFile buffers what it writes, so a full disk may show only at flush; without that check
        // the page would count as written.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(html.toUtf8()) < 0 || !file.flush()) {
            error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        return true;
    };
    // The contents page is left out of this loop and written last, so index.html is renewed only
    // after the pages it links to have been written.
    for (const THelpTopic& topic : topics)
        if (topic.Context != HelpContentsContext && !write(PageName(topic.Context), HelpTopicPage(topic, topics)))
            return false;
    return write(PageName(HelpContentsContext), HelpContentsPage(topics));
}

} // namespace planora
