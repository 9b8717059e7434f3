#pragma once
// The text form of picture bytes inside drawing files: 3 bytes become 4 characters of a 64-character
// alphabet, lowest 6 bits first, in lines of 40 characters, then 76, each ended by CR LF.
#include <QByteArray>
#include <QBuffer>
#include <QString>
#include <array>
#include <cstdint>

namespace planora {

inline constexpr char XXAlphabet[] = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The value of each character code 0..255 in the alphabet; 255 for every other character.
[[nodiscard]] const std::array<std::uint8_t, 256>& XXDecodeTable();
// Fills the table from the alphabet (start-up; the table builds itself on first use as well).
void BuildXXDecodeTable();

void XXEncodeBytes(const QByteArray& Bytes, QString& Text);
// Characters of code 32 or less are skipped. A character outside the alphabet (codes above 255
// included) counts as the value 63 with all bits set and is counted in *invalidCount when given,
// so that a reader can tell damaged text from good text.
void XXDecodeString(const QString& Text, QByteArray& Bytes, int* invalidCount = nullptr);
// The whole content of the buffer from position 0. False, Text unchanged, for a content so long
// that its text would pass the largest string length.
bool XXEncodeStream(const QBuffer& Stream, QString& Text);
// Empties the buffer, then writes the decoded bytes into it; always true.
bool XXDecodeToStream(const QString& Text, QBuffer& Stream, int* invalidCount = nullptr);

// The largest content XXEncodeStream accepts plus one.
inline constexpr qint64 XXMaxStreamSize = 0x5FFFFFFB;

} // namespace planora
