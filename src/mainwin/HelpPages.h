#pragma once
// The help that ships with the editor, made from the program's own tables so that it names every
// command as menu, tool bar and status bar do: one page per help context (every menu, menu item,
// tool page, tool button, command-table command, dialog and message that asks for help), each
// saying what the thing does and how it is used (where it is found, the prompt the status bar shows
// while the command waits for input, the steps), with links to the topics below it, and a contents
// page.
#include <QString>

#include <span>
#include <vector>

namespace planora {

// The page of the functions, operators and names a term may use; every term dialog's page links to it.
inline constexpr int HelpTermFunctionsContext = 1355;
// That page's lists, made from the term language's name table.
[[nodiscard]] QString TermFunctionsBody();
// The topics of the dialogs where terms are typed.
[[nodiscard]] std::span<const int> TermDialogTopics();

// The help context of a tool page by its tab index; the contents for any other index.
[[nodiscard]] int ToolPageHelpContext(int page);

// What a page says of its topic; Title names a topic that no menu or button names (a dialog's, a
// message's, or a command's that would otherwise be named by its prompt).
struct THelpText {
    int Context;
    const char16_t* Title;        // null: the name from the program's tables
    const char16_t* What;         // what it does
    const char16_t* How;          // how it is used
    // What the status line shows while the command runs, where that is not the prompt of its
    // table row (null: the row's prompt, if any).
    const char16_t* StatusLine = nullptr;
};

[[nodiscard]] std::span<const THelpText> HelpTexts();
[[nodiscard]] const THelpText* HelpTextOf(int context);

struct THelpTopic {
    int Context = 0;
    QString Title;
    QString Prompt;               // the status-bar prompt, empty when the command has none
    QString StatusLine;           // a sentence on the status line in place of the prompt
    std::vector<int> Children;    // the topics listed on this topic's page
    QString What, How;
    QString Where;                // the menu item or tool button that starts it, empty for none
    QString Body;                 // further HTML after How (the term functions' lists)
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
