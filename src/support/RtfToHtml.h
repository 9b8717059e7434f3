#pragma once
// Converts the RTF of older drawing files (formatted texts of text objects and text boxes) into the
// stored HTML subset of formatted text: default font, font table, font and size switches, bold,
// italic, underline, superscript and subscript in their several spellings, paragraph ends, tabs,
// character escapes and Unicode characters. Destination groups (font and colour tables, style
// sheets, document information, pictures, field instructions, "{\*...}") are skipped; the text of
// ordinary groups is kept and their formatting ends with the group. Malformed input never stops
// the conversion.
#include "platform/Color.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace planora {

class TRtfToHtml {
public:
    // The HTML-subset text of rtf (one string; line breaks are "<br>").
    [[nodiscard]] QString Convert(const QString& rtf);
    // The colour of the text from the colour table of rtf; 0 when none is found.
    [[nodiscard]] static TColor GetRTFTextColor(const QString& rtf);

private:
    struct GroupState {
        qsizetype marks;
        int font;
        int size;
        int supSub;
    };

    void ReadDefaultFont();
    void ReadFontTable();
    void ReadFontEntry();
    [[nodiscard]] QString FontName(int index) const;
    [[nodiscard]] QString FontSwitch() const;
    QString ConvertBody();
    QString ControlWord();
    QString StyleWord(const QString& name, bool hasNumber, int number);
    QString PositionWord(const QString& name, int number);
    QString Plain();
    QString CloseMarksDownTo(qsizetype keep);
    QString OpenGroup();
    QString CloseGroup();
    [[nodiscard]] bool AtDestinationGroup() const;
    void SkipGroup();
    bool ReadNumber(int& value);
    void ConsumeSizeWord();
    void RemoveSizeWordBeforeBlank();
    void SkipUnicodeSubstitute();
    [[nodiscard]] static QString Escaped(char32_t c);
    [[nodiscard]] static QString TidyFontElements(QString html);

    QString m_in;
    qsizetype m_pos = 0;
    QStringList m_fontNames;
    bool m_hasFontTable = false;
    int m_font = -1;
    int m_size = 12;
    int m_supSub = 0;     // -1 subscript, 0 normal, 1 superscript
    QString m_marks;      // open styles: b, i, u, h (superscript), l (subscript); innermost last
    int m_count = 0;      // characters written so far
    std::vector<GroupState> m_groups;
};

[[nodiscard]] inline QString RTFToHTML(const QString& rtf) { return TRtfToHtml().Convert(rtf); }
[[nodiscard]] inline TColor GetRTFTextColor(const QString& rtf) { return TRtfToHtml::GetRTFTextColor(rtf); }

} // namespace planora
