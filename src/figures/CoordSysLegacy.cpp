// The legacy binary records of the coordinate system's five objects.
#include "figures/CoordSys.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "support/LegacyRecords.h"

#include <cmath>

namespace planora {

namespace {

// The background picture: a picture the platform cannot read is dropped and the bytes it took
// are passed over, so the objects behind it still read; a count beyond the data is a damaged file.
std::unique_ptr<QImage> ReadBackgroundPicture(TValueReader& R)
{
    auto bmp = std::make_unique<QImage>();
    if (LoadBitmapFromReader(R, *bmp) == 0)
        return bmp->isNull() ? nullptr : std::move(bmp);
    const std::int32_t count = R.ReadInteger();
    if (count < 0 || count > R.Stream().BytesLeft())
        ThrowStreamError(steTooLarge);
    R.Stream().Skip(count);
    return nullptr;
}

} // namespace

void TGOrigin::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGPoint::Load(S, iObjList);
    for (int i = 0; i < 4; ++i)
        (void)S.ReadDouble();
    FCSType = ReadStreamSmallInt(S);
    dsx = dsy = 1.0;
}

void TGOrigin::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGPoint::Load32(R, iObjList);
    BackX1 = R.ReadFloat();
    BackY1 = R.ReadFloat();
    BackX2 = R.ReadFloat();
    BackY2 = R.ReadFloat();
    FCSType = R.ReadInteger();
    BackRect = TRect(0, 0, 0, 0);
    BackBMP.reset();
    if (R.NextValue() == TValueKind::Extended) {
        (void)R.ReadFloat();
        (void)R.ReadFloat();
        (void)R.ReadInteger();
        const int l = R.ReadInteger(), t = R.ReadInteger(), r = R.ReadInteger(), b = R.ReadInteger();
        BackRect = TRect(l, t, r, b);
        if (std::abs(qint64(BackRect.Width())) + std::abs(qint64(BackRect.Height())) > 0)
            BackBMP = ReadBackgroundPicture(R);
    }
    // The origin stood at its screen place; in the drawing it is the world's (0, 0) and its
    // screen place is the window origin.
    if (scrx == 0 && scry == 0) {
        scrx = ClampedRound(X);
        scry = ClampedRound(Y);
        X = Y = 0.0;
    }
    if (iObjList) {
        if (iObjList->WindowOrigin() != TPoint(0, 0)) {
            scrx = iObjList->WindowOrigin().x;
            scry = iObjList->WindowOrigin().y;
        } else {
            iObjList->WriteWindowOrigin(TPoint(scrx, scry));
        }
    }
    dsx = dsy = 1.0;
}

// The stored direction is the old screen's (in pixels, y growing downwards): in the drawing the
// axes run one unit along x and along y, as those of a new drawing, so that every save writes the
// same coordinate system.
void TGAxis::TakeUnitDirection()
{
    const bool xAxis = IsXAxis();
    dx = xAxis ? 1.0 : 0.0;
    dy = xAxis ? 0.0 : 1.0;
    X1 = Y1 = 0.0;
    X2 = dx;
    Y2 = dy;
    SetHesseFrom(X1, Y1, dx, dy);
}

void TGAxis::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGBaseLine::Load(S, iObjList);
    TakeUnitDirection();
    caption = Name().left(1);
}

void TGAxis::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGBaseLine::Load32(R, iObjList);
    TakeUnitDirection();
    const QString name = Name();
    qsizetype cut = name.indexOf(QLatin1Char('|'));
    if (cut < 0)
        cut = name.indexOf(QLatin1Char('_'));
    if (cut < 0) {
        caption = name.left(1);
        return;
    }
    caption = name.mid(cut + 1);
    PatchName(name.left(cut));
}

// A drawing file knows a unit point's axis by its name alone: an old record's own name would make
// the x axis's unit point that of the y axis on the next reading.
void TGaugePoint::TakeArt(int storedArt)
{
    Art = storedArt == 1 ? 1 : 2;
    PatchName(Art == 1 ? QStringLiteral("X_1") : QStringLiteral("Y_1"));
}

void TGaugePoint::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGPoint::Load(S, iObjList);
    TakeArt(ReadStreamSmallInt(S));
}

void TGaugePoint::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGPoint::Load32(R, iObjList);
    TakeArt(R.ReadInteger());
}

} // namespace planora
