/*
 * Carries a term from its text to a bound, evaluated and stored state. SetNew compiles at once,
 * while ReadXml only keeps the text through SetSource, and CompileAfterLoading, or an earlier
 * IsBuggy, builds the tree from it. A compiled term then registers the objects it names as parents
 * of the owner, which may make the drawing sort its objects. Steps that need the drawing bind it
 * first, and m_registered tells the owner's other terms whose links must come back after a
 * release.
 */
#include "model/OwnedTerm.h"

#include "math/TermLimits.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "support/TextHelpers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace planora {

// Takes the drawing from the owner's present list at each call, so a pointer from before the owner
// changed lists is not used. RegisterParents and UnregisterParents do nothing when it gives null.
TermDrawing* OwnedTerm::BindDrawing()
{
    m_term.Drawing = m_owner.ObjList ? &m_owner.ObjList->Terms() : nullptr;
    return m_term.Drawing;
}

AngleModeTyp OwnedTerm::DefAngleMode() const
{
    TGeoObjListe* list = m_owner.ObjList;
    return list && list->Terms().IsOldDegRadProblemVersion() ? Deg : Rad;
}

// ===== compile =====

bool OwnedTerm::SetNew(const QString& text, AngleModeTyp mode)
{
    // The links to release are found by asking the old term what it names, so this must come
    // before Reset.
    UnregisterParents();
    m_term.Reset();
    m_term.fgeonum_str.clear();   // Reset keeps it; a new term must not answer the old form
    m_term.SetAngleMode(mode);
    BindDrawing();
    m_term.BuildTree(text);
    if (!m_term.is_okay())
        return false;   // a term that does not compile ties the owner to nothing
    m_term.BuildString();
    RegisterParents();
    return true;
}

// Leaves the parent links and m_registered as they are, so it is meant for a term that has
// registered nothing yet.
void OwnedTerm::SetSource(const QString& text, AngleModeTyp mode)
{
    m_term.Reset();
    m_term.fgeonum_str.clear();
    m_term.SetAngleMode(mode);
    BindDrawing();
    m_term.source_str = text;
}

bool OwnedTerm::CompileAfterLoading(bool isAngleTerm, bool registerParents)
{
    const TermDrawing* d = BindDrawing();
    // The reader's clean-up compiled the source when it asked what the term names: the same text
    // compiles to the same tree, unless an old drawing's degree terms are converted first.
    const bool compiledFromSource = m_term.status == tbOkay && m_term.baum != nullptr;
    // A tree is kept only with status tbOkay, a bound drawing and no old degree version. One whose
    // evaluation failed (tbCalcError) is compiled again.
    if (!compiledFromSource || d == nullptr || d->IsOldDegRadProblemVersion())
        m_term.UpdateDegSourceAndBuildTree(m_term.source_str, isAngleTerm);
    if (registerParents && m_term.is_okay())
        RegisterParents();
    return m_term.is_okay();
}

bool OwnedTerm::CompileFromPrototype(const OwnedTerm& prototype, int MakNum)
{
    UnregisterParents();
    TermDrawing* d = BindDrawing();
    const QString recorded = const_cast<TTBaum&>(prototype.m_term).GeoNumString();
    const std::unique_ptr<TTBaum> made(TTBaum::CreateFromGeoNumString(recorded, MakNum, d));
    m_term.Reset();
    m_term.fgeonum_str.clear();
    if (made)
        m_term.CopyFrom(*made);
    // Bound again after CopyFrom, so that the term ends with this owner's drawing whatever the
    // copy brought along.
    m_term.Drawing = d;
    // An empty recorded form does not fail the macro run: a prototype without a term simply leaves
    // this one without a term.
    if (m_term.is_okay())
        RegisterParents();
    else if (d != nullptr && !recorded.trimmed().isEmpty())
        d->SetMacroStatus(MakNum, MacroTermFailed);   // the run says so and takes back what it made
    return m_term.is_okay();
}

// ===== parents =====

void OwnedTerm::RegisterParents()
{
    if (BindDrawing() == nullptr)
        return;
    m_term.RegisterTermParentsIn(&m_owner);
    m_registered = true;
    // Comes after the linking, because the order is checked against the owner's complete Parent
    // list.
    RestoreOrder();
}

void OwnedTerm::UnregisterParents()
{
    if (BindDrawing() == nullptr)
        return;
    std::vector<TGeoObj*> named;
    m_term.CollectTermParents(named);
    // Parent may be shorter than the fixed count, and reading past its end throws. With one fixed
    // parent, Parent = C, A, B and a term naming C and A, only A is released. The fixed ones stand
    // at the front and are never taken out, so their indexes hold during the loop below.
    const int fixed = std::min(m_fixedParents, m_owner.Parent.Count());
    auto isFixed = [&](const TGeoObj* o) {
        for (int i = 0; i < fixed; ++i)
            if (m_owner.Parent[i] == o)
                return true;
        return false;
    };
    for (TGeoObj* o : named)
        if (!isFixed(o))
            m_owner.Stops2BeChildOf(o);
    m_registered = false;
    // The owner's other terms may name the same objects: their links come back.
    if (ITermOwner* owner = AsTermOwner(&m_owner))
        for (int i = 0; i < owner->OwnedTermCount(); ++i)
            if (OwnedTerm* t = owner->GetOwnedTerm(i); t != nullptr && t != this && t->m_registered)
                t->m_term.RegisterTermParentsIn(&m_owner);
}

void OwnedTerm::RestoreOrder() { KeepBehindParents(m_owner); }

void KeepBehindParents(TGeoObj& owner)
{
    TGeoObjListe* list = owner.ObjList;
    // An owner that is not yet in the list has no place to compare, so nothing is sorted.
    if (list == nullptr || !list->IsMember(&owner))
        return;
    const int own = list->IndexOf(&owner);
    // One parent behind the owner is enough: with the owner at 4 and parents at 2 and 7, the 7
    // starts the sort. The loop must end there, since sorting makes own out of date and deals with
    // the other parents too.
    for (int i = 0; i < owner.Parent.Count(); ++i)
        if (list->IndexOf(owner.Parent[i]) > own) {
            list->SortObjects();
            return;
        }
}

// ===== evaluation =====

bool OwnedTerm::Calculate(double x, double& y)
{
    BindDrawing();
    m_term.Calculate(x, y);
    return m_term.is_okay();
}

bool OwnedTerm::IsBuggy()
{
    // Status tbEmpty beside a kept source means text still waiting for its compile, as after
    // SetSource.
    if (m_term.status == tbEmpty && !m_term.source_str.isEmpty()) {
        BindDrawing();
        m_term.BuildTree(m_term.source_str);
    }
    // tbCalcError is left out on purpose: a term that fails at one value is still a well-formed
    // term.
    return m_term.status == tbEmpty || m_term.status == tbCompError;
}

void OwnedTerm::RefuseAsCircular()
{
    if (ParentsRegistered())
        UnregisterParents();
    // With this status IsBuggy answers true without compiling the source again, and IsCompiled
    // answers false even if a tree is still there.
    m_term.status = tbCompError;
    m_term.error_str = TermMessage(RS_CircularLink);
    m_term.error_spot = 1;
}

void OwnedTerm::CollectNamedObjects(std::vector<TGeoObj*>& named)
{
    // IsBuggy is called as much for its compile as for its answer: a term just read has no tree to
    // collect names from before it.
    if (!m_term.source_str.isEmpty() && !IsBuggy())
        m_term.CollectTermParents(named);
}

void ITermOwner::CollectNamedObjects(std::vector<TGeoObj*>& named)
{
    for (int t = 0; t < OwnedTermCount(); ++t)
        if (OwnedTerm* term = GetOwnedTerm(t))
            term->CollectNamedObjects(named);
}

// ===== output =====

QString OwnedTerm::Source()
{
    Rebuild();
    return m_term.source_str;
}

QString OwnedTerm::Html(bool calculateValues)
{
    BindDrawing();
    return m_term.GetHTMLString(calculateValues);
}

QString OwnedTerm::GeoNumString()
{
    // A stored number form can be answered without a drawing, which is how blueprints and
    // prototypes read from a file work.
    if (m_term.fgeonum_str.isEmpty())
        BindDrawing();
    return m_term.GeoNumString();
}

void OwnedTerm::Rebuild()
{
    BindDrawing();
    m_term.BuildString();
}

// ===== XML =====

namespace {

// Writes the text as given; escaping for the chosen form is up to the caller. pugixml copies the
// string, so the temporary UTF-8 buffer may end with the statement.
void WriteTermText(pugi::xml_node node, const char* name, TermXmlForm form, const QString& text)
{
    switch (form) {
    case TermXmlForm::Attribute:
        xml::SetAttr(node, name, text);
        return;
    case TermXmlForm::ChildText:
        node.append_child(name).text().set(text.toUtf8().constData());
        return;
    case TermXmlForm::ChildCData:
        node.append_child(name).append_child(pugi::node_cdata).set_value(text.toUtf8().constData());
        return;
    }
}

// The raw text of the attribute or child; false when it is missing.
bool ReadTermText(const pugi::xml_node& node, const char* name, TermXmlForm form, QString& text)
{
    if (form == TermXmlForm::Attribute) {
        if (!xml::HasAttr(node, name))
            return false;
        text = xml::Attr(node, name);
        return true;
    }
    // A child that is present but empty still counts as found, so only a missing one leaves the
    // term untouched.
    const pugi::xml_node child = node.child(name);
    if (!child)
        return false;
    text = xml::Text(child);
    return true;
}

} // namespace

void OwnedTerm::WriteXml(pugi::xml_node node, const char* name, TermXmlForm form)
{
    const QString source = Source();
    // Each escape here has its counterpart in ReadXml, so the two must change together. Only
    // ChildText loses something for good, the HTML tags.
    switch (form) {
    case TermXmlForm::Attribute:
        WriteTermText(node, name, form, EscapeXMLText(source));
        return;
    case TermXmlForm::ChildText:
        WriteTermText(node, name, form, StripHTMLTags(source));
        return;
    case TermXmlForm::ChildCData:
        WriteTermText(node, name, form, EscapeCDataEnd(source));
        return;
    }
}

bool OwnedTerm::ReadXml(const pugi::xml_node& node, const char* name, TermXmlForm form, AngleModeTyp mode)
{
    QString text;
    if (!ReadTermText(node, name, form, text))
        return false;
    switch (form) {
    case TermXmlForm::Attribute:
        text = UnescapeXMLLine(text);
        break;
    case TermXmlForm::ChildText:
        // Line breaks and indentation inside the element are not part of the term: "a", a line
        // break, a tab and "+b" become "a+b".
        RemoveChars(QStringLiteral("\t\n\r"), text);
        break;
    case TermXmlForm::ChildCData:
        text = UnescapeCDataEnd(text);
        break;
    }
    SetSource(text, mode);
    return true;
}

void OwnedTerm::WritePrototypeXml(pugi::xml_node node, const char* name, TermXmlForm form)
{
    WriteTermText(node, name, form, EscapeCDataEnd(GeoNumString()));
}

bool OwnedTerm::ReadPrototypeXml(const pugi::xml_node& node, const char* name, TermXmlForm form)
{
    QString text;
    if (!ReadTermText(node, name, form, text))
        return false;
    text = form == TermXmlForm::Attribute ? UnescapeXMLLine(text) : UnescapeCDataEnd(text);
    // SetSource clears the number form, so the text read can be stored only after it.
    SetSource(QString(), Rad);
    m_term.fgeonum_str = text;
    return true;
}

void OwnedTerm::CopyForBlueprint(OwnedTerm& source)
{
    m_term.CopyFrom(source.m_term);
    m_term.Drawing = nullptr;
    // Asked of source and not of the copy, because source can still bind its own drawing to make
    // the form, while the copy has just lost its own.
    m_term.fgeonum_str = source.GeoNumString();
    // The copy has linked no parents, so the owner's other terms must not restore links on its
    // behalf.
    m_registered = false;
}

} // namespace planora
