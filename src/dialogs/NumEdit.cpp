/*
 * Parses and edits numbers typed into single-line fields. Two strict parsers define what counts as
 * an integer or a real, and write their result only on success. Each control keeps FValue at the
 * last valid number: textChanged feeds every new text to the parser, so a half-typed text leaves
 * the value alone. Key presses are filtered against the text as it stands without the selection,
 * since typing replaces it. The filter is only a first sieve, as pasted text passes it; Value()
 * parses again and complains if the text is no number.
 */
#include "dialogs/NumEdit.h"

#include "platform/NumberText.h"
#include "platform/UiService.h"

#include <QKeyEvent>
#include <cmath>
#include <limits>

namespace planora {

namespace {

// ASCII digits only, because ParseIntEditText computes a digit's value as its distance from '0'.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsSign(QChar c) { return c == u'+' || c == u'-'; }

// Digits from i on; returns the index behind them.
qsizetype SkipDigits(const QString& s, qsizetype i)
{
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i;
}

// The character the key types, or a null QChar for keys that type none (navigation, shortcuts).
QChar TypedChar(const QKeyEvent& e)
{
    if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    if (e.key() == Qt::Key_Backspace)
        return QChar(u'\b');
    const QString t = e.text();
    if (t.size() != 1 || t[0] < u' ')
        return {};
    return t[0];
}

void Refuse(QKeyEvent* event)
{
    event->accept();
    Ui().Beep();
}

// What a typed character meets: the text without the selection it replaces, and its place there.
struct TTypingPlace {
    QString text;
    int pos = 0;
};

// With "234" selected in "12345" the result is "15" and position 1, so the key filters judge the
// text the character will really land in.
TTypingPlace PlaceOfTyping(const QLineEdit& edit)
{
    if (!edit.hasSelectedText())
        return {edit.text(), edit.cursorPosition()};
    const int start = edit.selectionStart();
    return {edit.text().remove(start, edit.selectionLength()), start};
}

// A typed sign replaces the selection and the sign behind it: both go first, the caret stays.
void DropSignAt(QLineEdit& edit, int pos)
{
    // The selection goes first, because pos counts in the text without it. In "1e-5" with the
    // caret behind the "e", typing "+" removes the "-" here and the line edit then inserts the
    // "+", giving "1e+5".
    if (edit.hasSelectedText())
        edit.del();
    const QString t = edit.text();
    if (pos < t.size() && IsSign(t[pos])) {
        edit.setText(t.left(pos) + t.mid(pos + 1));
        // setText moves the caret to the end, so it is put back where the sign belongs.
        edit.setCursorPosition(pos);
    }
}

void Complain(QLineEdit& edit, const char16_t* tail)
{
    Ui().ShowError(u'"' + edit.text() + u'"' + QString::fromUtf16(tail));
    edit.setFocus();
}

} // namespace

bool ParseIntEditText(const QString& text, int& out)
{
    qsizetype i = !text.isEmpty() && IsSign(text[0]) ? 1 : 0;
    const qsizetype digitsStart = i;
    i = SkipDigits(text, i);
    if (i == digitsStart || i != text.size())
        return false;
    // The magnitude is gathered in 64 bits and may reach 2147483648, one above the largest int, so
    // that "-2147483648" can be read. Stopping beyond that also keeps long digit strings from
    // overflowing v.
    long long v = 0;
    for (qsizetype k = digitsStart; k < i; ++k) {
        v = v * 10 + (text[k].unicode() - u'0');
        if (v > 1LL + std::numeric_limits<int>::max())
            return false;
    }
    if (text[0] == u'-')
        v = -v;
    // Catches the one magnitude the loop lets through without a minus: "2147483648" fails here.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFloatEditText(const QString& text, double& out)
{
    QString s = text;
    s.replace(u',', u'.');
    qsizetype i = !s.isEmpty() && IsSign(s[0]) ? 1 : 0;
    const qsizetype intStart = i;
    i = SkipDigits(s, i);
    qsizetype mantissaDigits = i - intStart;
    if (i < s.size() && s[i] == u'.') {
        const qsizetype fracStart = ++i;
        i = SkipDigits(s, i);
        mantissaDigits += i - fracStart;
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." and "e5" do not.
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && IsSign(s[i]))
            ++i;
        const qsizetype expStart = i;
        i = SkipDigits(s, i);
        if (i == expStart)
            return false;
    }
    if (i != s.size())
        return false;
    bool ok = false;
    const double v = s.toDouble(&ok);  // locale independent: the grammar above is all it reads
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

TIntEdit::TIntEdit(QWidget* parent, const QString& text) : QLineEdit(text, parent)
{
    if (!ParseIntEditText(this->text(), FValue)) {
        FValue = 0;
        setText(QStringLiteral("0"));
    }
    // The parser's result can be dropped, because a failed parse leaves FValue as it was.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { (void)ParseIntEditText(t, FValue); });
}

int TIntEdit::Value()
{
    if (!ParseIntEditText(text(), FValue))
        Complain(*this, u" stellt keine gültige Integerzahl dar.");
    return FValue;
}

// FValue is not set here; it follows through textChanged.
void TIntEdit::SetValue(int v) { setText(QString::number(v)); }

void TIntEdit::keyPressEvent(QKeyEvent* event)
{
    const QChar c = TypedChar(*event);
    if (c.isNull() || c == u'\b' || IsDigit(c))
        return QLineEdit::keyPressEvent(event);
    // A sign is taken only at the very start, where DropSignAt removes one already there: "+"
    // typed before "-5" gives "+5".
    if (IsSign(c) && PlaceOfTyping(*this).pos == 0) {
        DropSignAt(*this, 0);
        return QLineEdit::keyPressEvent(event);
    }
    Refuse(event);
}

TFloatEdit::TFloatEdit(QWidget* parent, const QString& text) : QLineEdit(text, parent)
{
    if (!ParseFloatEditText(this->text(), FValue)) {
        FValue = 0;
        setText(QStringLiteral("0"));
    }
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { (void)ParseFloatEditText(t, FValue); });
}

double TFloatEdit::Value()
{
    if (!ParseFloatEditText(text(), FValue))
        Complain(*this, u" stellt keine gültige Fließkommazahl dar.");
    return FValue;
}

// FValue is read back from the printed text, so digits that FloatToStr drops are lost from the
// value too.
void TFloatEdit::SetValue(double v) { setText(FloatToStr(v)); }

void TFloatEdit::keyPressEvent(QKeyEvent* event)
{
    const QChar c = TypedChar(*event);
    if (c.isNull() || c == u'\b' || IsDigit(c))
        return QLineEdit::keyPressEvent(event);
    const auto [t, pos] = PlaceOfTyping(*this);
    const QString before = t.left(pos);
    // A sign may also start the exponent, directly behind the "e".
    const bool behindE = pos > 0 && (t[pos - 1] == u'e' || t[pos - 1] == u'E');
    bool accept = false;
    if (IsSign(c)) {
        accept = pos == 0 || behindE;
        if (accept)
            DropSignAt(*this, pos);
    } else if (c == u',' || c == u'.') {
        // One separator per number, right behind a digit and before any exponent: "1" takes a
        // comma, "1,5" and "1e5" take no second or late one.
        accept = pos > 0 && IsDigit(t[pos - 1]) && !t.contains(u'.') && !t.contains(u',') &&
                 !before.contains(u'e', Qt::CaseInsensitive);
    } else if (c == u'e' || c == u'E') {
        accept = pos > 0 && !t.contains(u'e', Qt::CaseInsensitive);
    }
    if (accept)
        return QLineEdit::keyPressEvent(event);
    Refuse(event);
}

} // namespace planora
