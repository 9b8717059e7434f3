// Every page the writers produce, new or edited, read by html5lib as a browser reads a file: from
// its bytes, finding the encoding the page declares. Its texts (title, text above the viewer,
// author, parameters) come back exactly.
#include "files/HtmlPage.h"
#include "files/HtmlPageScan.h"
#include "support_main/HangLimit.h"

#include "support/GlobVars.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace planora;

namespace {

// The Debian interpreter: html5lib is its package (python3-html5lib), not another interpreter's.
const QString kPython = QStringLiteral("/usr/bin/python3");

// The page is opened in binary, so html5lib has to find the encoding itself. Switching off the
// namespace lets find() use plain element names. A missing body gives an empty text, but a missing
// title raises an exception and so a non-zero exit code. json.dumps escapes non-ASCII characters,
// which keeps the output independent of the locale.
const char* kReadPage = R"(
import html5lib, json, sys
p = html5lib.HTMLParser(namespaceHTMLElements=False)
with open(sys.argv[1], 'rb') as f:
    doc = p.parse(f)
text = lambda e: ''.join(e.itertext())
body = doc.find('body')
print(json.dumps({
    'encoding': p.documentEncoding,
    'title': text(doc.find('head/title')),
    'body': text(body) if body is not None else '',
    'metas': [m.get('content') for m in doc.iter('meta') if m.get('content') is not None],
    'params': [m.get('value') for m in doc.iter('param')],
}))
)";

// Tries the import in a process of its own. A failed start or a timeout makes waitForFinished
// false; the exit status is asked before the exit code because a crashed process has no meaningful
// code.
bool Html5libThere()
{
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import html5lib")});
    return p.waitForFinished(planora::test::kHangLimitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// With -c the page path arrives as sys.argv[1], and since no shell is involved, blanks and umlauts
// in it need no quoting. If the script fails, the checks here report it and the result is an empty
// object, in which later lookups find empty values.
QJsonObject ReadWithHtml5lib(const QString& page)
{
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QString::fromLatin1(kReadPage), page});
    EXPECT_TRUE(p.waitForFinished(planora::test::kHangLimitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A value that is no array gives an empty list, and an element that is no string, such as the null
// of a param without a value, gives an empty string.
QStringList Strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << e.toString();
    return out;
}

// The file is closed, and with that flushed, on return, so the page can be read back from its path
// right after the call.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class HtmlPageCharset : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitGlobVars(); }
    // A missing parser fails the test: ./dev installs it, so its absence is a broken set-up.
    void SetUp() override
    {
        ASSERT_TRUE(Html5libThere()) << "html5lib is missing for /usr/bin/python3 (./dev setup installs python3-html5lib)";
    }
    QTemporaryDir dir;
};

TEST_F(HtmlPageCharset, Html5libReadsEveryWrittenPagesTextsBackExactly)
{
    // The dash and the euro sign here, like the Č of the author, do not exist in ISO-8859-1, so a
    // page still read in that encoding could not give them back.
    const QString memo = QStringLiteral("Winkel von 90° – Preis 5 €");
    const QString author = QStringLiteral("Jörg Čapek");
    const QString geo = QStringLiteral("Jörgs Bild.geo");
    // An existing page in another encoding's declaration, and one without any.
    const QByteArray latin1Page = "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  "charset=iso-8859-1\">\r\n<title>Alt</title>\r\n</head>\r\n<body>\r\n"
                                  "</body>\r\n</html>\r\n";
    const QByteArray bare = "<html>\r\n<head>\r\n<title>Alt</title>\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n";
    struct Case {
        const char* name;
        THtmlPageKind kind;
        QByteArray existing;   // empty: a new page
    };
    for (const Case& c : {Case{"Neue Seite äß.html", THtmlPageKind::Control, {}},
                          Case{"Applet-Seite.html", THtmlPageKind::Applet, {}},
                          Case{"latin1.html", THtmlPageKind::Control, latin1Page},
                          Case{"bare.html", THtmlPageKind::Applet, bare}}) {
        SCOPED_TRACE(c.name);
        THtmlPageSettings s;
        s.HTMLFilePath = dir.filePath(QString::fromUtf8(c.name));
        s.GEOFilePath = dir.filePath(geo);
        s.PreText = memo;
        s.AuthorName = author;
        s.ViewerPath = QStringLiteral("https://viewer.example.org/ä/viewer");
        s.Width = 400;
        s.Height = 300;
        if (!c.existing.isEmpty()) {
            WriteBytes(s.HTMLFilePath, c.existing);
            QStringList lines;
            ASSERT_TRUE(ReadHtmlPageLines(s.HTMLFilePath, lines));
            s.IsNewTag = true;
            // An existing page gets its tag inserted at the line found in its own text, here the
            // one with the closing body tag.
            s.TagStartLine = FindNewTagLine(lines);
        }
        if (c.kind == THtmlPageKind::Control)
            ASSERT_EQ(WriteControlHTMLPage(s.HTMLFilePath, s, false), 0);
        else
            ASSERT_EQ(WriteAppletHTMLPage(s.HTMLFilePath, s, false), 0);

        const QJsonObject read = ReadWithHtml5lib(s.HTMLFilePath);
        // This holds for the edited pages too: the old iso-8859-1 declaration must no longer
        // decide, and the page without one must have gained one.
        EXPECT_EQ(read.value(QStringLiteral("encoding")).toString().toStdString(), "utf-8");
        // Only new pages are checked for the file name in the title; the existing ones came with
        // their own title, Alt.
        if (c.existing.isEmpty()) {
            EXPECT_TRUE(read.value(QStringLiteral("title")).toString().contains(QString::fromUtf8(c.name)))
                << read.value(QStringLiteral("title")).toString().toStdString();
        }
        EXPECT_TRUE(read.value(QStringLiteral("body")).toString().contains(memo))
            << read.value(QStringLiteral("body")).toString().toStdString();
        EXPECT_TRUE(Strings(read.value(QStringLiteral("metas"))).contains(author));
        // The list must hold an element equal to the bare file name, although GEOFilePath was
        // given as a full path.
        EXPECT_TRUE(Strings(read.value(QStringLiteral("params"))).contains(geo));
    }
}

} // namespace
