// fuzz-link: planora_constructions
// fuzz-entry: PictureData
// Arbitrary text as the data of a picture element: decoded to bytes, read as PNG under the caps.
// It must never crash, never allocate beyond the pixel cap, and either give a picture within the
// cap or no picture at all.
#include "FuzzEntries.h"
#include "constructions/GImage.h"

#include <cstdlib>

namespace planora::fuzz {

int PictureData(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TGImage picture;
    if (picture.DecodePicData(text)) {
        const QImage* img = picture.Picture();
        if (img == nullptr || qint64(img->width()) * img->height() > TGImage::MaxPixels)
            std::abort();
    }
    return 0;
}

} // namespace planora::fuzz
