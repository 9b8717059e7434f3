#pragma once
// Parses a written page with an HTML5 parser and collects the viewer elements a browser would see:
// their attributes and the values of their params by name.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <gumbo.h>
#include <vector>

namespace planora::test {

struct ParsedViewerElement {
    QMap<QString, QString> attrs;     // attribute names in lower case
    QMap<QString, QString> params;    // param name (lower case) -> value
};

namespace detail {
inline QMap<QString, QString> AttrsOf(const GumboElement& e)
{
    QMap<QString, QString> m;
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
        m.insert(QString::fromUtf8(a->name).toLower(), QString::fromUtf8(a->value));
    }
    return m;
}

inline void ParamsBelow(const GumboNode* node, QMap<QString, QString>& params)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboElement& e = node->v.element;
    if (e.tag == GUMBO_TAG_PARAM) {
        const auto a = AttrsOf(e);
        params.insert(a.value(QStringLiteral("name")).toLower(), a.value(QStringLiteral("value")));
    }
    for (unsigned i = 0; i < e.children.length; ++i)
        ParamsBelow(static_cast<const GumboNode*>(e.children.data[i]), params);
}

inline void Collect(const GumboNode* node, GumboTag tag, std::vector<ParsedViewerElement>& out)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboElement& e = node->v.element;
    if (e.tag == tag) {
        ParsedViewerElement v;
        v.attrs = AttrsOf(e);
        ParamsBelow(node, v.params);
        out.push_back(v);
    }
    for (unsigned i = 0; i < e.children.length; ++i)
        Collect(static_cast<const GumboNode*>(e.children.data[i]), tag, out);
}
} // namespace detail

// tagName: "object" or "applet".
inline std::vector<ParsedViewerElement> ParseViewerElements(const QByteArray& page, const char* tagName)
{
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.constData(), size_t(page.size()));
    std::vector<ParsedViewerElement> found;
    detail::Collect(output->root, gumbo_tag_enum(tagName), found);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return found;
}

} // namespace planora::test
