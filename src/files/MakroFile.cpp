/*
 * Turns macros into XML and back, both as the list stored in a drawing and as a file holding a
 * single macro, and reads the old binary macro files too. Both XML writers fill their element
 * through FillMacroNode; a file's bytes are built completely before the disk is touched. Loading
 * sniffs the head of the data and takes the XML or the binary path, and a macro joins the
 * drawing's list once it has been read whole. InstallMacroListIO registers the pair of list
 * functions and the text of the syntax message.
 */
#include "files/MakroFile.h"

#include "constructions/Makro.h"
#include "files/FileIO.h"
#include "files/XmlByteWriter.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/SafeFile.h"
#include "support/GlobVars.h"
#include "support/LegacyRecords.h"
#include "support/TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace planora {

namespace {

// Macro files hold a few steps each; a cap keeps a wrong file from filling the memory.
constexpr qint64 kMaxMakroFileBytes = 64 * 1024 * 1024;
// A refused macro is named in the warning with at most this many characters of its name.
constexpr int kMaxNamedMacroChars = 80;

constexpr int ST_MACRO_XML_SYNTAX = 25462;

// The three places are filled in the order file name, line, parser's description; XmlSyntaxMessage
// passes its arguments in that order, so a changed text must keep it.
constexpr ResourceText kMacroFileTexts[] = {
    {ST_MACRO_XML_SYNTAX, u"Die Makro-Datei \"%s\"\r\nenthält einen XML-Syntaxfehler in Zeile %s:\r\n%s\r\n\n"
                          u"Das Makro kann daher nicht geladen werden."},
};

// The result is a temporary: constData() on it holds until the end of the full expression, which
// is enough because pugixml copies the text it is given.
QByteArray Utf8(const QString& s) { return s.toUtf8(); }

// The parser's complaint with the file's name and the line it stopped in.
QString XmlSyntaxMessage(const QString& fileName, const QByteArray& data, const pugi::xml_parse_result& parsed)
{
    // The clamp keeps the raw view in the next statement within data, wherever the parser says it
    // stopped.
    const qsizetype offset = std::clamp<qsizetype>(static_cast<qsizetype>(parsed.offset), 0, data.size());
    const qsizetype line = QByteArray::fromRawData(data.constData(), offset).count('\n') + 1;
    return Format(ResStr(ST_MACRO_XML_SYNTAX),
                  {fileName, QString::number(line), QString::fromUtf8(parsed.description())});
}

QString VersionText()
{
    const TFileVersion v = ProgramVersion();
    if (v.Major <= 0)
        return QStringLiteral("1.0.0.0");
    return QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
}

} // namespace

// Appends name, help text and commands to node, in that order. An Index outside the list gives
// false with node and error untouched.
bool FillMacroNode(TGeoObjListe& Drawing, int Index, pugi::xml_node node, QString* error)
{
    TMakroList& macros = MakroListOf(Drawing);
    if (Index < 0 || Index >= macros.Count())
        return false;
    TMakro* M = macros.Items(Index);
    pugi::xml_node name = node.append_child("name");
    name.text().set(Utf8(M->Name).constData());
    pugi::xml_node help = node.append_child("helptext");
    help.text().set(Utf8(NormalizeLineBreaks(M->HelpText)).constData());
    if (M->CreateCmdsNode(node, error))
        return true;
    // Takes back just the two children added here, so what the caller had put into node before,
    // such as the header of a macro file, stays.
    node.remove_child(help);
    node.remove_child(name);
    return false;
}

void CreateMacroListNode(TGeoObjListe& Drawing, pugi::xml_node root)
{
    if (!Drawing.MakroList || Drawing.MakroList->MacroCount() == 0)
        return;
    pugi::xml_node list = root.append_child("macrolist");
    for (int i = 0; i < Drawing.MakroList->MacroCount(); ++i) {
        pugi::xml_node macro = list.append_child("macro");
        QString error;
        // A macro that cannot be written costs its own element and a log entry; the loop goes on.
        // Index i counts in the macro list, not in the XML, so removing an element shifts nothing.
        if (!FillMacroNode(Drawing, i, macro, &error)) {
            list.remove_child(macro);
            Drawing.Log(error);
        }
    }
}

// Replaces the drawing's macros, as the list is cleared first, and returns the names of those
// refused.
QStringList LoadMacroList(const pugi::xml_node& root, TGeoObjListe& Drawing)
{
    TMakroList& macros = MakroListOf(Drawing);
    macros.Clear();
    QStringList refused;
    int count = 0;
    // Missing elements give null nodes in pugixml, so a root without a macro list simply skips the
    // loop. The count steps in the loop header and therefore includes refused macros.
    for (pugi::xml_node m = root.child("macrolist").child("macro"); m; m = m.next_sibling("macro"), ++count) {
        try {
            macros.Add(TMakro::CreateFromDomData(&Drawing, m));
        } catch (const std::exception& e) {
            // One macro that cannot be read costs that macro alone.
            Drawing.Log(QStringLiteral("macro not read: %1").arg(QString::fromUtf8(e.what())));
            const QString name = QString::fromUtf8(m.child("name").text().get()).left(kMaxNamedMacroChars);
            // A refused macro without a name is shown by its position from one: the third, with
            // count 2, becomes "3.".
            refused << (name.isEmpty() ? QStringLiteral("%1.").arg(count + 1) : name);
        }
    }
    return refused;
}

void InstallMacroListIO()
{
    ResourceStrings::RegisterDefaults(kMacroFileTexts);
    SetMacroListIO(&CreateMacroListNode, &LoadMacroList);
}

// out is assigned at the very end, so a failure leaves the caller's bytes as they were. An invalid
// now stands for the current time.
bool BuildMakroFileBytes(TGeoObjListe& Drawing, int Index, const QDateTime& now, QByteArray& out, QString* error)
{
    DecimalSeparatorGuard numbers(QLatin1Char('.'));
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    pugi::xml_node root = doc.append_child("qv:macro");
    root.append_attribute("xmlns:qv").set_value(kMacroNamespace);
    root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
    root.append_attribute("xsi:schemaLocation")
        .set_value((std::string(kMacroNamespace) + " D:/XML/xsv12/geotypes.xsd").c_str());
    pugi::xml_node created = root.append_child("header").append_child("created");
    created.append_attribute("prog_name").set_value("TARVIK Planora");
    created.append_attribute("prog_version").set_value(Utf8(VersionText()).constData());
    const QDateTime when = now.isValid() ? now : QDateTime::currentDateTime();
    created.append_attribute("date").set_value(Utf8(when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))).constData());
    if (!FillMacroNode(Drawing, Index, root, error))
        return false;
    XmlByteWriter w;
    // The declaration is the node appended above and is written with the tree; the flag merely
    // turns off the one pugixml would generate itself.
    doc.save(w, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    out = std::move(w.bytes);
    return true;
}

TMakroSave SaveMakroFile(const QString& FileName, TGeoObjListe& Drawing, int Index, const QDateTime& now)
{
    try {
        QByteArray bytes;
        QString error;
        if (!BuildMakroFileBytes(Drawing, Index, now, bytes, &error)) {
            Drawing.Log(error);
            return TMakroSave::Failed;
        }
        if (!WriteFileSafely(FileName, bytes))
            return TMakroSave::Failed;
        // Set after the write succeeded, so a failed save leaves the macro with its former path.
        // Index is in range here, since FillMacroNode has checked it.
        MakroListOf(Drawing).Items(Index)->FilePath = FileName;
        return TMakroSave::Written;
    } catch (const std::exception&) {
        return TMakroSave::Failed;
    }
}

// Failure comes in two ways: malformed XML throws EStreamError with a message for the user, so
// callers must be ready to catch it, while other unusable data gives a result code.
int LoadMakroData(const QByteArray& data, const QString& FileName, TGeoObjListe& Drawing)
{
    DecimalSeparatorGuard numbers(QLatin1Char('.'));
    if (data.isEmpty())
        return mfNotFound;
    QString head;
    int pos = 0;
    SniffFileHead(data, head, pos);
    if (head.toLower().contains(QLatin1String("xml"))) {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(data.constData(), static_cast<size_t>(data.size()));
        if (!parsed)
            throw EStreamError(XmlSyntaxMessage(FileName, data, parsed));
        std::unique_ptr<TMakro> M;
        try {
            // The root element is taken whatever its name; whether it describes a macro is left to
            // CreateFromDomData, whose exception ends as mfNotAMacro with the list unchanged.
            M = TMakro::CreateFromDomData(&Drawing, doc.document_element());
        } catch (const std::exception& e) {
            Drawing.Log(QStringLiteral("macro file not read: %1").arg(QString::fromUtf8(e.what())));
            return mfNotAMacro;
        }
        M->FilePath = FileName;
        MakroListOf(Drawing).Add(std::move(M));
        return mfLoaded;
    }
    // The binary reader starts again at the first byte and reads the header itself, so nothing
    // sniffed here is passed on.
    if (head.startsWith(QLatin1String("TARVIK")))
        return LoadLegacyMakroData(data, FileName, Drawing);
    return mfNotAMacro;
}

int LoadMakroFile(const QString& FileName, TGeoObjListe& Drawing)
{
    QByteArray data;
    if (ReadRegularFile(FileName, kMaxMakroFileBytes, data) != FileRead::Ok || data.isEmpty())
        return mfNotFound;
    return LoadMakroData(data, FileName, Drawing);
}

// Goes straight to the binary reader without the XML test. Unlike LoadMakroFile, it tells a path
// with no regular file from one whose reading failed otherwise.
int LoadLegacyMakroFile(const QString& FileName, TGeoObjListe& Drawing)
{
    QByteArray data;
    switch (ReadRegularFile(FileName, kMaxMakroFileBytes, data)) {
    case FileRead::Ok:
        return LoadLegacyMakroData(data, FileName, Drawing);
    case FileRead::Missing:
    case FileRead::Folder:
    case FileRead::NotAFile:
        return mfNotFound;
    default:
        return mfNotAMacro;
    }
}

namespace {

// The macro behind a known header: the component stream from "TARVIK 2.0" on, after the class
// name "TMakro"; the oldest form before, after tag 145. Null when the name or tag does not match.
std::unique_ptr<TMakro> ReadLegacyMakro(TLegacyReader& S, const QString& FileName, TGeoObjListe& Drawing)
{
    QString head;
    ReadStreamStr(S, 10, head);
    if (!IsKnownFileHeader(head))
        return nullptr;
    // Comparing as text works because the version digits stand in the same places: "TARVIK 1.4"
    // sorts below "TARVIK 2.0".
    if (head.compare(QLatin1String("TARVIK 2.0")) >= 0) {
        TValueReader R(S);
        // Reading the class name also moves the stream past it, to where Load32 must begin.
        if (R.ReadString().compare(QLatin1String("TMakro"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return TMakro::Load32(&Drawing, R);
    }
    if (ReadStreamSmallInt(S) != 145)
        return nullptr;
    return TMakro::Load(&Drawing, S, FileName);
}

} // namespace

int LoadLegacyMakroData(const QByteArray& data, const QString& FileName, TGeoObjListe& Drawing)
{
    TLegacyReader S(data);
    std::unique_ptr<TMakro> M;
    try {
        M = ReadLegacyMakro(S, FileName, Drawing);
    } catch (const std::exception& e) {
        // A short or damaged file makes no macro.
        Drawing.Log(QStringLiteral("legacy macro file not read: %1").arg(QString::fromUtf8(e.what())));
        return mfNotAMacro;
    }
    if (!M)
        return mfNotAMacro;
    // A converted macro is not the file's any more: saving it asks for a name.
    if (M->WarnLevel == 0)
        M->FilePath = FileName;
    MakroListOf(Drawing).Add(std::move(M));
    return mfLoaded;
}

} // namespace planora
