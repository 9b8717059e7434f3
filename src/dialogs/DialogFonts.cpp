/*
 * Converts a Qt font to TFont, copying only family and size.
 */
#include "dialogs/DialogFonts.h"

namespace planora {

TFont TFontOf(const QFont& f)
{
    TFont font;
    font.Name = f.family();
    font.Size = f.pointSize() > 0 ? f.pointSize() : 10;
    return font;
}

} // namespace planora
