// The picture elements of drawing files, the picture texts and the registration of the classes.
#include "constructions/GImage.h"

#include "model/GeoObjListe.h"
#include "model/XmlAttr.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"

#include <QElapsedTimer>

#include <utility>

namespace planora {

namespace {
// The dot is fixed, whatever the system's decimal separator, so that a drawing reads the same
// everywhere. The semicolon separates the two numbers.
QString PairText(double x, double y)
{
    return FloatToStr(x, QLatin1Char('.')) + QLatin1Char(';') + FloatToStr(y, QLatin1Char('.'));
}

void ReadPair(const pugi::xml_node& node, const char* name, double& x, double& y)
{
    // The dot has to be in force while the pair is parsed, matching what PairText writes; the
    // guard limits this to the function's scope.
    const DecimalSeparatorGuard dot(u'.');
    QString s = xml::Attr(node, name);
    ExtractXYPair(s, x, y);
}
} // namespace

// Mapped pictures build on this node rather than on CreateObjNode of TGImage, so they write their
// position without any picture data.
pugi::xml_node TGImage::CreatePictureNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGeoObj::CreateObjNode(ListNode);
    pugi::xml_node pos = node.append_child("position");
    xml::SetAttr(pos, "lefttop", PairText(X, Y));
    xml::SetAttr(pos, "rightbottom", PairText(X2, Y2));
    return node;
}

// A picture still waiting to be decoded is written from m_readData, so saving loses nothing even
// before AfterLoading has run.
pugi::xml_node TGImage::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = CreatePictureNode(ListNode);
    // Data that could not be decoded goes back out as it came in.
    const QString text = HasPic() ? EncodePicData() : !m_keptData.isEmpty() ? m_keptData : m_readData;
    if (!text.isEmpty())
        node.append_child("data").append_child(pugi::node_cdata).set_value(text.toUtf8().constData());
    return node;
}

void TGImage::ReadPosition(const pugi::xml_node& DE)
{
    const pugi::xml_node pos = DE.child("position");
    ReadPair(pos, "lefttop", X, Y);
    ReadPair(pos, "rightbottom", X2, Y2);
}

void TGImage::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGeoObj::CreateFromDomData(iObjList, DE);
    SetDefaultLook();
    ReadPosition(DE);
    // The former bitmap and both texts are cleared before the data child is looked up. An element
    // without that child therefore ends as an empty picture that does not count as damaged, as
    // with mapped pictures, which write no data.
    Pic.reset();
    m_keptData.clear();
    m_readData.clear();
    const pugi::xml_node data = DE.child("data");
    if (!data)
        return;
    const QString text = QString::fromUtf8(data.text().get());
    // An empty m_readData means that nothing waits for decoding. A data child that is present but
    // empty is therefore stored as one space, so that it still goes through the decoder.
    m_readData = text.isEmpty() ? QStringLiteral(" ") : text;
    // A drawing being read decodes its pictures when all are read; a single element at once.
    if (iObjList == nullptr || !iObjList->IsLoading())
        DecodeReadData(iObjList ? MaxDrawingPictureBytes - DecodedPictureBytes(*iObjList) : MaxDrawingPictureBytes);
    UpdateScreenCoords();
}

void TGImage::AfterLoading(bool FromXML)
{
    TGeoObj::AfterLoading(FromXML);
    // The first picture with waiting text decodes those of the whole list; the later ones find
    // their text already taken and do nothing.
    if (!m_readData.isEmpty() && ObjList)
        DecodeReadPictures(*ObjList);
}

void TGImage::DecodeReadPictures(TGeoObjListe& list)
{
    // The bytes left are summed once and then counted down. With three pictures of 200 MB each,
    // 512 MB shrink to 312 and 112, so the third keeps its text, while a fourth of 50 MB still
    // fits.
    qint64 left = MaxDrawingPictureBytes - DecodedPictureBytes(list);
    for (int i = 0; i < list.Count(); ++i)
        if (TGeoObj* GO = list.Items(i); GO->IsA<TGImage>()) {
            auto* P = static_cast<TGImage*>(GO);
            if (P->m_readData.isEmpty())
                continue;
            P->DecodeReadData(left);
            if (P->Pic)
                left -= P->Pic->sizeInBytes();
        }
}

void TGImage::DecodeReadData(qint64 bytesLeft)
{
    DebugLog("\t\tStart building picture from XML data");
    QElapsedTimer clock;
    clock.start();
    // The waiting text is taken out before decoding, so it is not decoded twice. It ends either as
    // a bitmap with its PNG bytes or, after a failure, in m_keptData.
    const QString text = std::exchange(m_readData, QString());
    if (!DecodePicData(text, bytesLeft))
        m_keptData = text;
    DebugLog("\t\tReady building picture after %6.3f sec.", clock.elapsed() / 1000.0);
    // The rectangle is needed after a failure too, since the frame is drawn from it.
    UpdateScreenCoords();
}

pugi::xml_node TGMappedImage::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = CreatePictureNode(ListNode);
    xml::SetAttr(node.child("position"), "leftbottom", PairText(X1, Y1));
    return node;
}

void TGMappedImage::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGImage::CreateFromDomData(iObjList, DE);
    const pugi::xml_node pos = DE.child("position");
    // Without the attribute X1 and Y1 keep their values; the same holds for X0 and Y0 of the set
    // square.
    if (!xml::Attr(pos, "leftbottom").isEmpty())
        ReadPair(pos, "leftbottom", X1, Y1);
}

pugi::xml_node TGSetsquare::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGMappedImage::CreateObjNode(ListNode);
    xml::SetAttr(node.child("position"), "midtop", PairText(X0, Y0));
    return node;
}

void TGSetsquare::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGMappedImage::CreateFromDomData(iObjList, DE);
    const pugi::xml_node pos = DE.child("position");
    if (!xml::Attr(pos, "midtop").isEmpty())
        ReadPair(pos, "midtop", X0, Y0);
}

QString PictureFormatDescription(const QString& extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String("jpeg") || e == QLatin1String("jpg"))
        return QStringLiteral("JPEG-Grafikdatei");
    if (e == QLatin1String("png"))
        return QStringLiteral("Portable Network Graphics");
    return QString();
}

void RegisterPictureClasses()
{
    auto& reg = GeoClassRegistry();
    reg.Register<TGImage>();
    reg.Register<TGMappedImage>();
    reg.Register<TGSetsquare>();
}

} // namespace planora
