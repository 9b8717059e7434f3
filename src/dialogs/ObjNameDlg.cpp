/*
 * Lets the user edit an object's name as one formatted line and writes it back to the drawing.
 * SetActObj names the object before the dialog is shown; showing it fills the edit, and OkClick
 * checks the name, renames the object and passes the formatted text to its label. The format
 * controls change the text through ApplyFormat, while cursor moves set the controls through
 * ShowFormatAtCursor; m_updating keeps the second from setting off the first. The Editor and
 * Viewer builds differ in their widgets, in how the edit is filled and in the characters they
 * accept.
 */
#include "dialogs/ObjNameDlg.h"

#include "dialogs/FormatControls.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/SymbolWin.h"

#include "figures/GAngle.h"
#include "math/TermParser.h"
#include "model/GeoGroup.h"
#include "model/OwnedTerm.h"
#include "model/GName.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/FormatText.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"
#include "support/URLRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace planora {

namespace {

// The ids count up from 23380, so TxtNameNotInTerms is 23397. An entry put in the middle shifts
// all ids behind it.
enum : int {
    TxtCaption = 23380,
    TxtEmptyName,
    TxtInvalidChar,
    TxtNameUsed,
    TxtNameUsedByDeleted,
    TxtFontHint,
    TxtSizeHint,
    TxtBoldHint,
    TxtItalicHint,
    TxtUnderlineHint,
    TxtSuperscriptHint,
    TxtSubscriptHint,
    TxtSpecialChars,
    TxtNameLabel,
    TxtOkay,
    TxtCancel,
    TxtShowName,
    TxtNameNotInTerms,
};

// TxtNameUsedByDeleted starts with line breaks because NameIsUnique appends it to TxtNameUsed.
constexpr ResourceText nameDlgTexts[] = {
    {TxtCaption, u"Objektnamen ändern"},
    {TxtEmptyName, u"Der Name muss mindestens 1 Zeichen lang sein.\r\nLeere Namen sind nicht erlaubt."},
    {TxtInvalidChar, u"Der Name enthält ein ungültiges Zeichen."},
    {TxtNameUsed, u"Dieser Name wurde schon für ein anderes Objekt verwendet."},
    {TxtNameUsedByDeleted, u"\r\n\nDas Objekt mit diesem Namen wurde gelöscht; es kann mit \"Letzte Löschung "
                           u"widerrufen\" zurückgeholt werden und behält dann seinen Namen."},
    {TxtFontHint, u"Schriftart"},
    {TxtSizeHint, u"Schriftgröße"},
    {TxtBoldHint, u"Fett schreiben"},
    {TxtItalicHint, u"Kursiv schreiben"},
    {TxtUnderlineHint, u"Unterstreichen"},
    {TxtSuperscriptHint, u"Hochstellen"},
    {TxtSubscriptHint, u"Tiefstellen"},
    {TxtSpecialChars, u"Sonderzeichen"},
    {TxtNameLabel, u"Name :"},
    {TxtOkay, u"Okay"},
    {TxtCancel, u"Abbrechen"},
    {TxtShowName, u"Name anzeigen"},
    {TxtNameNotInTerms, u"Dieses Objekt wird in einem Term genannt; dort könnte es mit diesem Namen nicht mehr "
                        u"gelesen werden.\r\nIn Termen beginnt ein Name mit einem Buchstaben, enthält nur Buchstaben, "
                        u"Ziffern, \"_\" und \"'\" und ist kein Funktionsname (auch nicht x, e oder pi)."},
};

constexpr int HelpContextName = 113;
constexpr int MinFontSize = 6;
constexpr int MaxFontSize = 99;
// Also the size SetDefaultFont falls back on when a font has no positive point size.
constexpr int StartFontSize = 10;
constexpr int NameSymbolRows = 2;

QString T(int id) { return ResStr(id); }

// Whether a term of the drawing (an object's or a group's condition) names GO: a term holds the
// measurement of its d( ) or w( ) and prints the points (or the angle) the measurement stands on.
bool NamedInATerm(TGeoObjListe& D, const TGeoObj& GO)
{
    // Only valid objects are asked for their terms; the deleted ones behind LastValidObjIndex are
    // left out.
    std::vector<TGeoObj*> named;
    for (int i = 0; i <= D.LastValidObjIndex; ++i)
        if (ITermOwner* owner = AsTermOwner(D.Items(i)))
            owner->CollectNamedObjects(named);
    if (const auto* groups = dynamic_cast<const TGeoGroupList*>(D.GroupList.get()))
        groups->CollectNamedObjects(named);
    std::unordered_set<const TGeoObj*> seen(named.begin(), named.end());
    // Walks by index because the loop appends to the vector, which would invalidate iterators.
    // Appended parents are walked in turn, so a measurement leads to its angle and the angle to
    // its own parents.
    for (std::size_t i = 0; i < named.size(); ++i) {
        const TGeoObj* o = named[i];
        if (o == &GO)
            return true;
        // Only these kinds are followed to their parents; for other named objects just the object
        // itself counts. The seen set lets each parent be appended once at most, which ends the
        // walk.
        if (o->IsKindOf("TGDistLine") || o->IsKindOf("TGAngleWidth") || o->IsKindOf("TGAngle"))
            for (int k = 0; k < o->Parent.Count(); ++k)
                if (TGeoObj* p = o->Parent[k]; p != nullptr && seen.insert(p).second)
                    named.push_back(p);
    }
    return false;
}

// Reads a Qt character format into the program's font record. Properties the format leaves unset,
// such as family and size, come from the defaults passed in.
TFormatFont FormatOf(const QTextCharFormat& cf, const QString& defaultFace, int defaultSize)
{
    TFormatFont f;
    const QStringList families = cf.fontFamilies().toStringList();
    f.Name = families.isEmpty() ? defaultFace : families.front();
    // An unset size reads as 0. Fractions are rounded to the nearest point, so 10.5 becomes 11.
    f.Size = cf.fontPointSize() > 0 ? int(cf.fontPointSize() + 0.5) : defaultSize;
    f.SetStyleBit(fsBold, cf.fontWeight() >= QFont::Bold);
    f.SetStyleBit(fsItalic, cf.fontItalic());
    f.SetStyleBit(fsUnderline, cf.fontUnderline());
    switch (cf.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: f.Position = fpSup; break;
    case QTextCharFormat::AlignSubScript: f.Position = fpSub; break;
    default: f.Position = fpNormal; break;
    }
    return f;
}

// Sets every property, the plain ones too, so that merging the result over existing text also
// takes away bold, italic or a raised position.
QTextCharFormat CharFormatOf(const TFormatFont& f)
{
    QTextCharFormat cf;
    cf.setFontFamilies({f.Name});
    cf.setFontPointSize(f.Size);
    cf.setFontWeight(f.IsBold() ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.IsItalic());
    cf.setFontUnderline(f.IsUnderlined());
    cf.setVerticalAlignment(f.Position == fpSup   ? QTextCharFormat::AlignSuperScript
                            : f.Position == fpSub ? QTextCharFormat::AlignSubScript
                                                  : QTextCharFormat::AlignNormal);
    return cf;
}

QToolButton* ToggleButton(QWidget* parent, const QString& text, const QString& hint, QFont look)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setFont(look);
    return b;
}

} // namespace

// Each dialog's constructor calls this, but the defaults are registered only on the first call.
void RegisterObjNameDlgTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(nameDlgTexts);
}

// --- the formatted edit ---

TNameFormatEdit::TNameFormatEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of putting a tab character into the name.
    setTabChangesFocus(true);
}

// Must run before SetHtmlText and HtmlText, which both use this face and size as the base font.
void TNameFormatEdit::SetDefaultFont(const TFont& font)
{
    m_defaultFace = font.Name;
    m_defaultSize = font.Size > 0 ? font.Size : StartFontSize;
    QFont f(m_defaultFace);
    f.setPointSize(m_defaultSize);
    document()->setDefaultFont(f);
}

// Replaces the content by the first line of the parsed HTML. Characters are inserted one by one,
// each with its own format; line breaks are left out, since the edit holds a single line.
void TNameFormatEdit::SetHtmlText(const QString& html)
{
    clear();
    TFormatFont base;
    base.Name = m_defaultFace;
    base.Size = m_defaultSize;
    const TFormatText text(QStringList{html}, &base);
    QTextCursor c(document());
    for (int x = 0; text.Lines() > 0 && x < text.CharactersInLine(0); ++x) {
        const TCharacter* ch = text.GetCharacter(TPoint{x, 0});
        if (ch && ch->Code() != U'\r' && ch->Code() != U'\n')
            c.insertText(ch->Character(), CharFormatOf(ch->Font()));
    }
}

// The reverse of SetHtmlText: rebuilds a TFormatText from the first block and lets it write the
// HTML. A fragment is a run of one format, so the format is read once per run.
QString TNameFormatEdit::HtmlText() const
{
    TFormatFont base;
    base.Name = m_defaultFace;
    base.Size = m_defaultSize;
    TFormatText text(QStringList{QString()}, &base);
    // Counts code points, not UTF-16 units: a character stored as a surrogate pair takes one
    // column here.
    int column = 0;
    const QTextBlock block = document()->firstBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const TFormatFont f = FormatOf(fragment.charFormat(), m_defaultFace, m_defaultSize);
        for (char32_t c : fragment.text().toStdU32String())
            text.Insert(TPoint{column++, 0}, c, f);
    }
    return text.GetHTMLText(&base).join(QString());
}

QString TNameFormatEdit::LineText() const { return document()->firstBlock().text(); }

// Selects from first up to but not including last and leaves the caret at last: (0, 1) marks the
// first character, equal values only place the caret. Both are clamped to the line, so an
// out-of-range column cannot make the cursor refuse the position.
void TNameFormatEdit::SelectColumns(int first, int last)
{
    const int length = LineText().size();
    QTextCursor c(document());
    c.setPosition(std::clamp(first, 0, length));
    c.setPosition(std::clamp(last, 0, length), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TNameFormatEdit::keyPressEvent(QKeyEvent* event)
{
    // A name is one line: Enter belongs to the dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    // Typing over a selection goes through ReplaceSelection first, so the new character takes the
    // old text's format. Backspace and shortcuts such as Ctrl+C are not printable input and reach
    // the base class with the selection intact.
    QTextCursor c = textCursor();
    const bool typesOverSelection = c.hasSelection() && !event->text().isEmpty() && event->text()[0].isPrint() &&
                                    !(event->modifiers() & Qt::ControlModifier);
    if (typesOverSelection)
        ReplaceSelection();
    QTextEdit::keyPressEvent(event);
}

// Removes the selected text but keeps the format of its first character for whatever is inserted
// next. Does nothing without a selection.
void TNameFormatEdit::ReplaceSelection()
{
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    // A cursor reports the format of the character before it, so the first selected character is
    // read from one position further on: for a selection starting at 0, from position 1.
    QTextCursor first(document());
    first.setPosition(c.selectionStart() + 1);
    const QTextCharFormat format = first.charFormat();
    c.removeSelectedText();
    // textCursor() hands out a copy. The format is set on that copy and takes effect in the edit
    // only through setTextCursor.
    c.setCharFormat(format);
    setTextCursor(c);
}

void TNameFormatEdit::InsertText(const QString& text)
{
    ReplaceSelection();
    // The cursor is fetched anew here, because the one from before ReplaceSelection would lack the
    // kept format.
    textCursor().insertText(text);
}

// Pasted and dropped content comes in as plain text in the format at the caret. Each line break
// character turns into a blank, so "a\r\nb" becomes "a", two blanks and "b". Content without text
// is ignored.
void TNameFormatEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    InsertText(text);
}

// --- the dialog ---

TObjNameDlg::TObjNameDlg(QWidget* parent, TBuild build) : QDialog(parent), m_build(build)
{
    // Comes first, as the T() calls below look these texts up.
    RegisterObjNameDlgTexts();
    setWindowTitle(T(TxtCaption));
    setProperty("helpContext", HelpContextName);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setToolTip(T(TxtFontHint));
    ComboBox1->addItems(ScalableFontFamilies());
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setToolTip(T(TxtSizeHint));
    if (build == TBuild::Editor)
        SpinEdit1->setRange(MinFontSize, MaxFontSize);
    else
        SpinEdit1->setRange(1, 999);
    SpinEdit1->setValue(StartFontSize);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(ComboBox1, 1);
    formatRow->addWidget(SpinEdit1);
    // The buttons are made before FormatEdit1 exists. That works because their handlers read the
    // member only when a button is toggled.
    CreateStyleButtons(formatRow);

    FormatEdit1 = new TNameFormatEdit(this);
    // The labels are laid out in the edit's text area: a label wraps where the typed text did.
    FormatEdit1->setFixedSize(TGName::NameEditSize.x, TGName::NameEditSize.y);
    // The rendering size is the fixed size less the frame, so the size must be set and the style
    // applied before contentsRect is read.
    FormatEdit1->ensurePolished();
    Settings().NameRenderWidth = FormatEdit1->contentsRect().width();
    Settings().NameRenderHeight = FormatEdit1->contentsRect().height();
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(new QLabel(T(TxtNameLabel), this));
    editRow->addWidget(FormatEdit1, 1);

    auto* buttonRow = new QHBoxLayout;
    // Just one of Btn_SpecialChars and CBShowName is created per build; code that uses either
    // tests the pointer first.
    if (build == TBuild::Editor) {
        Btn_SpecialChars = new QPushButton(T(TxtSpecialChars), this);
        // Without this the button would become the one Enter presses as soon as it has the focus.
        Btn_SpecialChars->setAutoDefault(false);
        buttonRow->addWidget(Btn_SpecialChars);
        connect(Btn_SpecialChars, &QPushButton::clicked, this, [this] { Btn_SpecialCharsClick(); });
    } else {
        CBShowName = new QCheckBox(T(TxtShowName), this);
        CBShowName->setChecked(true);
        buttonRow->addWidget(CBShowName);
    }
    buttonRow->addStretch(1);
    OkBtn = new QPushButton(T(TxtOkay), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(T(TxtCancel), this);
    buttonRow->addWidget(OkBtn);
    buttonRow->addWidget(CancelBtn);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formatRow);
    layout->addLayout(editRow);
    layout->addLayout(buttonRow);
    // The dialog keeps the size its rows need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected last, so that filling the font list and setting the start size above does not
    // format anything.
    connect(FormatEdit1, &QTextEdit::cursorPositionChanged, this, [this] { ShowFormatAtCursor(); });
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& face) {
        ApplyFormat([&](QTextCharFormat& cf) { cf.setFontFamilies({face}); });
    });
    connect(SpinEdit1, &QSpinBox::valueChanged, this,
            [this](int size) { ApplyFormat([&](QTextCharFormat& cf) { cf.setFontPointSize(size); }); });
}

void TObjNameDlg::CreateStyleButtons(QHBoxLayout* row)
{
    QFont bold = font(), italic = font(), underline = font();
    bold.setBold(true);
    italic.setItalic(true);
    underline.setUnderline(true);
    SB_Fett = ToggleButton(this, QStringLiteral("F"), T(TxtBoldHint), bold);
    SB_Kursiv = ToggleButton(this, QStringLiteral("K"), T(TxtItalicHint), italic);
    SB_Unterstrichen = ToggleButton(this, QStringLiteral("U"), T(TxtUnderlineHint), underline);
    SB_Hochgestellt = ToggleButton(this, QStringLiteral("x²"), T(TxtSuperscriptHint), font());
    SB_Tiefgestellt = ToggleButton(this, QStringLiteral("x₂"), T(TxtSubscriptHint), font());
    for (QToolButton* b : {SB_Fett, SB_Kursiv, SB_Unterstrichen, SB_Hochgestellt, SB_Tiefgestellt})
        row->addWidget(b);
    // Each handler sets just its own property. The merge in ApplyFormat then leaves the other
    // properties of the text untouched.
    connect(SB_Fett, &QToolButton::toggled, this, [this](bool on) {
        ApplyFormat([on](QTextCharFormat& cf) { cf.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    });
    connect(SB_Kursiv, &QToolButton::toggled, this,
            [this](bool on) { ApplyFormat([on](QTextCharFormat& cf) { cf.setFontItalic(on); }); });
    connect(SB_Unterstrichen, &QToolButton::toggled, this,
            [this](bool on) { ApplyFormat([on](QTextCharFormat& cf) { cf.setFontUnderline(on); }); });
    // Superscript and subscript exclude each other; both may be up.
    const auto position = [this](QToolButton* self, QToolButton* other, QTextCharFormat::VerticalAlignment a) {
        connect(self, &QToolButton::toggled, this, [this, other, a](bool on) {
            // The other button is released under m_updating, so its own toggled signal changes no
            // text and the alignment is set once, by the ApplyFormat call below. When the controls
            // are merely being refreshed, this step is skipped.
            if (on && !m_updating) {
                const bool was = m_updating;
                m_updating = true;
                other->setChecked(false);
                m_updating = was;
            }
            ApplyFormat([on, a](QTextCharFormat& cf) {
                cf.setVerticalAlignment(on ? a : QTextCharFormat::AlignNormal);
            });
        });
    };
    position(SB_Hochgestellt, SB_Tiefgestellt, QTextCharFormat::AlignSuperScript);
    position(SB_Tiefgestellt, SB_Hochgestellt, QTextCharFormat::AlignSubScript);
}

// The callback fills an empty format, and only what it sets is merged in: making a mixed selection
// bold keeps each character's face and size.
void TObjNameDlg::ApplyFormat(const std::function<void(QTextCharFormat&)>& change)
{
    if (m_updating)
        return;
    QTextCharFormat cf;
    change(cf);
    // The cursor is a copy, but merging through it changes the document itself, so it need not be
    // set back.
    QTextCursor c = FormatEdit1->textCursor();
    if (c.hasSelection()) {
        c.mergeCharFormat(cf);
        return;
    }
    // Without a selection only what is typed next takes the format (the edit's own merge would
    // format the word at the cursor).
    QTextCharFormat typing = FormatEdit1->currentCharFormat();
    typing.merge(cf);
    FormatEdit1->setCurrentCharFormat(typing);
}

void TObjNameDlg::ShowFormatAtCursor()
{
    // The former value is restored instead of false, so a caller that has already set the guard
    // keeps it.
    const bool was = m_updating;
    m_updating = true;
    const TFormatFont f = FormatOf(FormatEdit1->currentCharFormat(), FormatEdit1->document()->defaultFont().family(),
                                   FormatEdit1->document()->defaultFont().pointSize());
    TFormatControls{ComboBox1, SpinEdit1, SB_Fett, SB_Kursiv, SB_Unterstrichen, SB_Hochgestellt, SB_Tiefgestellt}.Show(f);
    m_updating = was;
}

// Keeps the drawing and the object's number, not a pointer to the object; ActObj looks the object
// up afresh at each use. Null clears both, and then FormShow does nothing and OkClick rejects.
void TObjNameDlg::SetActObj(TGeoObj* GO)
{
    m_drawing = GO ? GO->ObjList : nullptr;
    m_objNum = GO ? GO->GeoNum() : 0;
}

TGeoObj* TObjNameDlg::ActObj() const { return m_drawing && m_objNum > 0 ? m_drawing->GetObj(m_objNum) : nullptr; }

void TObjNameDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Filling comes before centring, because the object's font can change the dialog's size.
    FormShow();
    CentreOnRequestedPoint();
}

void TObjNameDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    delete SpecialWin;
}

void TObjNameDlg::done(int r)
{
    // QDialog::done hides the dialog and so also reaches hideEvent, whose delete must find
    // SpecialWin null by then.
    delete SpecialWin;
    QDialog::done(r);
}

void TObjNameDlg::Btn_SpecialCharsClick()
{
    // An open symbol window is reused; it is created again only after hiding or closing the dialog
    // has deleted it.
    if (!SpecialWin) {
        // The name takes the letter itself: the name edit holds plain characters.
        const auto paste = [this](const QString& html) {
            FormatEdit1->InsertText(HTMLToPlainName(html));
            FormatEdit1->setFocus();
        };
        SpecialWin = TSymbolWin::CreateWD(this, paste, pos(), NameSymbolRows);
    }
    SpecialWin->show();
}

// "<b> A </b><i> </i>" first loses its outer blanks to become "<b>A</b><i></i>" and then the empty
// pair, leaving "<b>A</b>". Blanks inside a tag stay, since they separate its attributes.
QString CleanedLabelText(const QString& html)
{
    // Blanks outside tags go, then tag pairs with nothing between them.
    QString text;
    bool inTag = false;
    for (const QChar c : html) {
        if (c == QLatin1Char('<'))
            inTag = true;
        else if (c == QLatin1Char('>'))
            inTag = false;
        if (inTag || c != QLatin1Char(' '))
            text += c;
    }
    static const QRegularExpression emptyPair(QStringLiteral("<([A-Za-z]+)(\\s[^>]*)?></\\1>"));
    QString before;
    // Removing a pair can empty the one around it: "<b><i></i></b>" needs one pass for the inner
    // and a second for the outer pair. The loop ends when a pass changes nothing.
    while (before != text) {
        before = text;
        text.replace(emptyPair, QString());
    }
    return text;
}

void TObjNameDlg::FormShow()
{
    TGeoObj* GO = ActObj();
    if (!GO)
        return;
    // Set before either build fills the edit, since both ways of filling read the default font.
    FormatEdit1->SetDefaultFont(m_drawing->StartFont);
    if (m_build == TBuild::Viewer) {
        ViewerShow(*GO);
    } else {
        FormatEdit1->SetHtmlText(GO->GetFormattedName());
        // The whole name is selected, so the first key typed replaces it.
        FormatEdit1->SelectColumns(0, FormatEdit1->LineText().size());
    }
    FormatEdit1->setFocus();
    // The special characters are offered for angles only.
    if (Btn_SpecialChars)
        Btn_SpecialChars->setEnabled(GO->IsA<TGAngle>());
    if (CBShowName && GO->IsA<TGNumber>())
        CBShowName->setChecked(static_cast<TGNumber*>(GO)->ShowName());
}

// Fills the edit from the object's label if that has text, otherwise from the plain name.
// ActualFont ends up as the font of the label's first character or as the start font, and the
// controls show it.
void TObjNameDlg::ViewerShow(TGeoObj& GO)
{
    const auto showControls = [this] {
        const bool was = m_updating;
        m_updating = true;
        TFormatControls{ComboBox1, SpinEdit1, SB_Fett, SB_Kursiv, SB_Unterstrichen, SB_Hochgestellt, SB_Tiefgestellt}
            .Show(ActualFont);
        m_updating = was;
    };
    // The start font; an angle's name is a Greek letter of the Symbol font.
    TFormatFont start = TFormatFont::FromFont(&m_drawing->StartFont);
    if (GO.IsA<TGAngle>())
        start.Name = QStringLiteral("Symbol");
    TGeoObj* label = nullptr;
    // HasNameObj fills in label, so it has to be evaluated before the tests on label.
    const bool labelled = GO.HasNameObj(label) && label && label->IsA<TGTextObj>() &&
                          !static_cast<TGTextObj*>(label)->HTMLText().isEmpty();
    if (!labelled) {
        ActualFont = start;
        // The plain name in the start font's size and style; the whole line then takes the font.
        TFormatFont typed = start;
        typed.Name = FormatEdit1->document()->defaultFont().family();
        FormatEdit1->clear();
        QTextCursor c(FormatEdit1->document());
        c.insertText(GO.ReadName(), CharFormatOf(typed));
        showControls();
        FormatEdit1->SelectColumns(0, FormatEdit1->LineText().size());
        FormatEdit1->textCursor().mergeCharFormat(CharFormatOf(ActualFont));
        return;
    }
    FormatEdit1->SetHtmlText(CleanedLabelText(static_cast<TGTextObj*>(label)->HTMLText()));
    const int length = FormatEdit1->LineText().size();
    if (length > 0) {
        QTextCursor first(FormatEdit1->document());
        // Position 1, as the cursor reports the format of the character before it, here the first
        // one.
        first.setPosition(1);
        const QFont defaultFont = FormatEdit1->document()->defaultFont();
        ActualFont = FormatOf(first.charFormat(), defaultFont.family(), defaultFont.pointSize());
        // The edit's default font follows the label, so HtmlText later measures formats against
        // the label's own face and size.
        TFont edited = m_drawing->StartFont;
        edited.Name = ActualFont.Name;
        edited.Size = ActualFont.Size;
        FormatEdit1->SetDefaultFont(edited);
    } else {
        // Cleaning can leave nothing, for example when the label held only blanks.
        ActualFont = start;
    }
    showControls();
    // In "A12" the caret goes to column 2, before the last character, and nothing is selected. A
    // single character is selected whole, so typing replaces it.
    if (length >= 2)
        FormatEdit1->SelectColumns(length - 1, length - 1);
    else
        FormatEdit1->SelectColumns(0, length);
}

// Stops at the first fault, selects the offending character before reporting it and returns false.
// Changes nothing in the drawing.
bool TObjNameDlg::NameCharactersOkay(const QString& name)
{
    if (name.isEmpty()) {
        Ui().ShowError(T(TxtEmptyName));
        return false;
    }
    // A leading "_" marks the names of deleted objects, which NameIsUnique relies on, so no name
    // may be given one by hand.
    if (name[0] == QLatin1Char('_')) {
        FormatEdit1->SelectColumns(0, 1);
        Ui().ShowError(T(TxtInvalidChar));
        return false;
    }
    const QString& viewerChars = NameChars();
    for (int i = 0; i < name.size(); ++i) {
        const QChar ch = name[i];
        // The viewer's set is of 8-bit characters; a Greek letter is the Symbol font's letter there, so an
        // angle's name such as "α" is tested as that letter and stays acceptable.
        const QChar viewerCh = UnicodeToSymbolChar(ch);
        // The Editor build tests the character itself; the Viewer build tests its Symbol letter,
        // which must also fit into 8 bits.
        const bool okay = m_build == TBuild::Editor ? IsNameChar(ch)
                                                    : (viewerCh.unicode() <= 255 && viewerChars.contains(viewerCh));
        if (okay)
            continue;
        FormatEdit1->SelectColumns(i, i + 1);
        Ui().ShowError(T(TxtInvalidChar));
        return false;
    }
    return true;
}

// Walks all objects, including the deleted ones behind LastValidObjIndex. A deleted object stored
// as "_A" thus still blocks the name "A", because undo would otherwise bring back a second "A".
// The edited object is skipped, so keeping its own name is allowed.
bool TObjNameDlg::NameIsUnique(const QString& name, TGeoObjListe& D, const TGeoObj& GO)
{
    // Angles and other objects share one name space in terms: every clash is refused.
    for (int i = 0; i < D.Count(); ++i) {
        const TGeoObj* other = D.Items(i);
        if (other == &GO)
            continue;
        // A deleted object keeps its name behind a "_" and takes it back when undo restores it.
        const bool deleted = i > D.LastValidObjIndex;
        QString otherName = other->ReadName();
        if (deleted && otherName.startsWith(QLatin1Char('_')))
            otherName.remove(0, 1);
        if (otherName != name)
            continue;
        FormatEdit1->selectAll();
        Ui().ShowError(T(TxtNameUsed) + (deleted ? T(TxtNameUsedByDeleted) : QString()));
        return false;
    }
    return true;
}

bool TObjNameDlg::NameReadsInTerms(const QString& name, TGeoObjListe& D, TGeoObj& GO)
{
    // The cheap tests come first and spare the walk through all terms. An unchanged name passes
    // even if terms could not read it, so that the format alone can be changed.
    if (IsTermName(name) || name == GO.ReadName() || !NamedInATerm(D, GO))
        return true;
    FormatEdit1->selectAll();
    Ui().ShowError(T(TxtNameNotInTerms));
    return false;
}

void TObjNameDlg::TakeLabel(TGeoObj& GO)
{
    // Done before the lookup, so that a label this call brings about is found below.
    GO.WriteShowNameInNameObj(true);
    TGeoObj* label = nullptr;
    if (!GO.HasNameObj(label) || !label || !label->IsA<TGTextObj>())
        return;
    auto* text = static_cast<TGTextObj*>(label);
    const TPoint size = TGName::NameRenderSize();
    // Left and Top stay, so the label keeps its place while its box takes the rendering size.
    text->OutRect.Right = text->OutRect.Left + size.x;
    text->OutRect.Bottom = text->OutRect.Top + size.y;
    text->GetDataFrom(FormatEdit1->HtmlText(), size);
    // In the Editor build there is no check box, and the label's setting is left as it is.
    if (CBShowName)
        text->WriteShowsAlways(CBShowName->isChecked());
    if (text->IsVisible())
        text->DrawIt();
}

// Returns true only if the name was taken and the dialog accepted. A refused name leaves the
// object unchanged and the dialog open; a vanished object closes it as cancelled.
bool TObjNameDlg::OkClick()
{
    TGeoObj* GO = ActObj();
    if (!GO) {
        reject();
        return false;
    }
    const QString html = FormatEdit1->HtmlText();
    const QString name = m_build == TBuild::Editor ? StripHTMLTags(HTMLToPlainName(html)) : FormatEdit1->LineText();
    // The checks run in this order and stop at the first refusal, so the user gets one message at
    // a time. The uniqueness test can count on a non-empty name without a leading "_".
    if (!NameCharactersOkay(name) || !NameIsUnique(name, *m_drawing, *GO) || !NameReadsInTerms(name, *m_drawing, *GO)) {
        // The part to mend is selected: the keys typed next go there, not to the button pressed.
        FormatEdit1->setFocus();
        return false;
    }
    GO->SetNewName(name);
    GO = ActObj();   // renaming rebuilds the terms; the object stays, but look it up again
    // A number object stores the show-name flag itself and gets no label text; without the check
    // box its name is set to be shown. Other objects pass the formatted text to their label.
    if (GO && GO->IsA<TGNumber>())
        static_cast<TGNumber*>(GO)->WriteShowName(CBShowName ? CBShowName->isChecked() : true);
    else if (GO)
        TakeLabel(*GO);
    m_drawing->IsDirty = true;
    accept();
    return true;
}

// The point is remembered as well as used at once, because showEvent centres again after the
// object's font is set.
void TObjNameDlg::SetPosCenteredTo(QPoint P)
{
    m_centreOn = P;
    CentreOnRequestedPoint();
}

void TObjNameDlg::CentreOnRequestedPoint()
{
    // Without a requested point the position is left as it is.
    if (!m_centreOn)
        return;
    // Laid out first: before its first showing a dialog still has Qt's first size, and the
    // object's font, set on showing, may change it again.
    adjustSize();
    const QPoint P = *m_centreOn;
    const QSize frame = FrameSizeOf(*this);
    // The frame is centred, title bar included: a frame of 300 by 200 around (500, 400) starts at
    // (350, 300).
    const QPoint centred(P.x() - frame.width() / 2, P.y() - frame.height() / 2);
    move(KeptOnWorkArea(centred, frame, ScreenRectAt(P, true)));
}

// Takes away the five style buttons only; font face and size can still be changed.
void TObjNameDlg::DisableAttributes()
{
    for (QToolButton* b : {SB_Fett, SB_Kursiv, SB_Unterstrichen, SB_Hochgestellt, SB_Tiefgestellt}) {
        b->setEnabled(false);
        b->hide();
    }
}

} // namespace planora
