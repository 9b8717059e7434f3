#pragma once
// The help that ships with the editor, made from the program's own tables so that it names every
// command as menu, tool bar and status bar do: one page per help context (every menu, menu item,
// tool page, tool button and command-table command), each with its name, the prompt the status bar
// shows while the command waits for input and links to the topics below it, and a contents page.
#include <QString>

#include <vector>

namespace planora {

// The help context of a tool page by its tab index; the contents for any other index.
[[nodiscard]] int ToolPageHelpContext(int page);

struct THelpTopic {
    int Context = 0;
    QString Title;
    QString Prompt;               // the status-bar prompt, empty when the command has none
    std::vector<int> Children;    // the topics listed on this topic's page
};

// Every topic, in the order of menus, tool pages and the command table; each context once.
[[nodiscard]] std::vector<THelpTopic> HelpTopics();

// The page of one topic and the contents page (the menus and tool pages with their topics).
[[nodiscard]] QString HelpTopicPage(const THelpTopic& topic, const std::vector<THelpTopic>& topics);
[[nodiscard]] QString HelpContentsPage(const std::vector<THelpTopic>& topics);

// Writes "<context>.html" for every topic and "index.html" into folder (created when missing).
// False with a description in error when a page cannot be written.
bool WriteHelpPages(const QString& folder, QString& error);

} // namespace planora
