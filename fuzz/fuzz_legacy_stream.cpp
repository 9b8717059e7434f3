// fuzz-link: planora_support
// fuzz-entry: LegacyStream
// Walks arbitrary bytes as a legacy value stream and as the legacy records that stand on it.
// Every failure must be an EStreamError or EConvertError, never a crash or an unbounded allocation.
#include "FuzzEntries.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "support/LegacyRecords.h"

#include <QImage>

namespace planora::fuzz {

int LegacyStream(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        TLegacyReader reader(bytes);
        TValueReader values(reader);
        while (reader.Position() < bytes.size())
            values.SkipValue();
    } catch (const PlanoraError&) {
    }
    try {
        TLegacyReader reader(bytes);
        QString text;
        ReadStreamStr(reader, 255, text);
        (void)TStiftListe::Load(reader);
        (void)TPinselListe::Load(reader);
    } catch (const PlanoraError&) {
    }
    try {
        TLegacyReader reader(bytes);
        TValueReader values(reader);
        QImage image;
        (void)LoadBitmapFromReader(values, image);
    } catch (const PlanoraError&) {
    }
    try {
        QImage image;
        HexStrToBitmap(QString::fromLatin1(bytes), image);
    } catch (const PlanoraError&) {
    }
    return 0;
}

} // namespace planora::fuzz
