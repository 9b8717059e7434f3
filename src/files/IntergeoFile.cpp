// Intergeo archives written by the editor.
#include "files/IntergeoFile.h"

#include "files/FileIO.h"
#include "files/IntergeoExport.h"
#include "files/IntergeoImport.h"
#include "files/XmlByteWriter.h"
#include "platform/ResourceStrings.h"
#include "platform/SafeFile.h"
#include "platform/ZipArchive.h"

#include <QFileInfo>
#include <QSet>
#include <unordered_map>
#include <vector>

namespace planora {

namespace {

// The name characters of XML 1.0 (fifth edition) without ":", which would read as a namespace
// prefix. Of these only letters, digits and marks are kept, besides "_", "-", "." and the middle
// dot: the older rules that some readers still check ids by allow no more (a subscript or other
// sign is allowed by the newer rules only).
bool IsXmlNameStart(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsXmlNameChar(char32_t c)
{
    return IsXmlNameStart(c) || (c >= U'0' && c <= U'9') || c == U'-' || c == U'.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsNameStart(char32_t c)
{
    return IsXmlNameStart(c) && (c == U'_' || QChar::isLetter(c));
}

bool IsNameChar(char32_t c)
{
    if (!IsXmlNameChar(c))
        return false;
    if (c == U'_' || c == U'-' || c == U'.' || c == 0xB7 || QChar::isLetter(c))
        return true;
    const QChar::Category k = QChar::category(c);
    return k == QChar::Number_DecimalDigit || k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining;
}

// The character at i and the UTF-16 units it takes; a lone surrogate is no character (0).
char32_t CodeAt(const QString& s, qsizetype i, qsizetype& units)
{
    const QChar c = s[i];
    units = 1;
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    return c.isSurrogate() ? 0 : c.unicode();
}

constexpr int kLeftOutText = 64700;
constexpr ResourceText intergeoTexts[] = {
    {kLeftOutText, u"Die Datei wurde gespeichert. Andere Geometrieprogramme sehen darin aber die folgenden "
                   u"Objekte nicht, weil es für sie keine Intergeo-Form gibt:\r\n%s"},
};

QString Text(const pugi::xml_node& node) { return QString::fromUtf8(node.child_value()).trimmed(); }

} // namespace

QString I2GIdOf(const QString& name)
{
    // Only what an XML name cannot hold is replaced, one "_" for each character.
    QString id;
    id.reserve(name.size() + 1);
    for (qsizetype i = 0; i < name.size();) {
        qsizetype units = 1;
        const char32_t code = CodeAt(name, i, units);
        if (IsNameChar(code))
            id += name.mid(i, units);
        else
            id += QLatin1Char('_');
        i += units;
    }
    qsizetype units = 1;
    if (id.isEmpty() || !IsNameStart(CodeAt(id, 0, units)))
        id.prepend(QLatin1Char('_'));
    return id;
}

void MangleI2GIds(pugi::xml_document& doc)
{
    const pugi::xml_node construction = doc.child("construction");
    // The names of a drawing are unique: when all of them are XML names already, they are the ids.
    bool allValid = true;
    for (pugi::xml_node el = construction.child("elements").first_child(); el && allValid; el = el.next_sibling()) {
        const QString name = QString::fromUtf8(el.attribute("id").value());
        allValid = I2GIdOf(name) == name;
    }
    if (allValid)
        return;
    // A name that is an id already keeps it, wherever it stands: those are taken first, and only
    // the names that had to change take a number, one that no other id holds.
    std::unordered_map<QString, QString> ids;   // name -> id
    QSet<QString> taken;
    std::vector<pugi::xml_node> changed;
    for (pugi::xml_node el = construction.child("elements").first_child(); el; el = el.next_sibling()) {
        const QString name = QString::fromUtf8(el.attribute("id").value());
        if (I2GIdOf(name) == name && !taken.contains(name)) {
            taken.insert(name);
            ids[name] = name;
        } else {
            changed.push_back(el);
        }
    }
    for (pugi::xml_node el : changed) {
        const QString name = QString::fromUtf8(el.attribute("id").value());
        const QString base = I2GIdOf(name);
        QString id = base;
        for (int k = 2; taken.contains(id); ++k)
            id = base + QLatin1Char('_') + QString::number(k);
        taken.insert(id);
        ids[name] = id;
        el.attribute("id").set_value(id.toUtf8().constData());
    }
    for (pugi::xml_node c = construction.child("constraints").first_child(); c; c = c.next_sibling())
        for (pugi::xml_node a = c.first_child(); a; a = a.next_sibling()) {
            const auto it = ids.find(Text(a));
            if (it != ids.end())
                a.text().set(it->second.toUtf8().constData());
        }
}

bool BuildI2GArchive(TGeoObjListe& Drawing, const TValTabData* ValTabData, const QByteArray& previewPng,
                     QStringList& leftOut, QByteArray& out)
{
    out.clear();
    pugi::xml_document doc;
    CreateI2GDocument(Drawing, doc, leftOut);
    MangleI2GIds(doc);
    // Saved straight into the bytes the archive takes: a string stream would copy the text twice more.
    XmlByteWriter xml;
    doc.save(xml, "  ", pugi::format_default, pugi::encoding_utf8);
    QByteArray own;
    // A fixed date: the same drawing gives the same archive.
    if (!BuildGeoFileBytes(Drawing, ValTabData, false, 0, own, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)))
        return false;
    ZipWriter zip;
    const bool ok = zip.Add(QStringLiteral("construction/intergeo.xml"), xml.bytes) &&
                    zip.Add(QStringLiteral("construction/preview.png"), previewPng) &&
                    zip.Add(QString::fromLatin1(kI2GPrivateEntryPath), own);
    if (!ok)
        return false;
    out = zip.Finish();
    return !out.isEmpty();
}

int SaveI2GFile(const QString& fileName, TGeoObjListe& Drawing, const TValTabData* ValTabData,
                const QByteArray& previewPng, QStringList& leftOut)
{
    if (const int bar = WriteBarCode(fileName))
        return bar;
    QByteArray bytes;
    try {
        if (!BuildI2GArchive(Drawing, ValTabData, previewPng, leftOut, bytes))
            return i2gBuildFailed;
    } catch (const std::bad_alloc&) {
        return i2gNoMemory;
    } catch (const std::exception&) {
        return i2gBuildFailed;
    }
    // The whole archive replaces the file in one step, so a failed write leaves an old file.
    return WriteFaultCode(WriteFileTellingWhy(fileName, bytes));
}

QString I2GLeftOutMessage(const QStringList& leftOut)
{
    static const bool registered = (ResourceStrings::RegisterDefaults(intergeoTexts), true);
    (void)registered;
    if (leftOut.isEmpty())
        return {};
    return ResStr(kLeftOutText).replace(QStringLiteral("%s"), leftOut.join(QStringLiteral(", ")));
}

QByteArray ReadI2GEntry(const QString& fileName, const char* entry)
{
    ZipReader zip;
    if (!zip.OpenFile(fileName))
        return {};
    QByteArray bytes;
    const QString stored = zip.FindFirst(QString::fromLatin1(entry));
    if (stored.isEmpty() || zip.ExtractEntry(stored, bytes) != ZipReader::Extract::Ok)
        return {};
    return bytes;
}

} // namespace planora
