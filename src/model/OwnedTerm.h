#pragma once
// OwnedTerm: the numeric term that a drawing object owns (term points own two, term-angle lines,
// term-radius circles, term objects and number objects one each). It binds the term to the owner's
// drawing, keeps the objects the term names registered as the owner's parents, and gives every
// owner the same compile, evaluation, output, XML and macro-prototype steps.
//
// Usage in an owning class:
//   class TGXCircle : public TGCircle, public ITermOwner {
//       OwnedTerm rTerm{*this, 1};   // the centre is the circle's own parent
//       int OwnedTermCount() const override { return 1; }
//       OwnedTerm* GetOwnedTerm(int) override { return &rTerm; }
//   };
//   Init:            rTerm.SetNew(text);                 // compiles in Rad, registers parents
//   edit:            rTerm.SetNew(newText);              // old parents released first
//   UpdateParams:    double r; if (!rTerm.Calculate(1.0, r)) invalid...
//   RebuildTermStrings: rTerm.Rebuild();
//   HasBuggyTerm:    return rTerm.IsBuggy();
//   CreateObjNode:   rTerm.WriteXml(radiusNode, "r_term", TermXmlForm::Attribute);
//   CreateFromDomData: rTerm.ReadXml(radiusNode, "r_term", TermXmlForm::Attribute, rTerm.DefAngleMode());
//   AfterLoading:    rTerm.CompileAfterLoading(false);    // degree conversion of old drawings
//   prototypes:      rTerm.CopyForBlueprint(GO's term); WritePrototypeXml / ReadPrototypeXml;
//                    GetSpecialDataFrom: rTerm.CompileFromPrototype(blueprint's term, MakNum)
//   UpdateOldPrototype: rTerm.Term().ConvertSource2GeoNumString();
// The owner's destructor needs nothing: TGeoObj's destructor unlinks every parent.
#include "math/TermTree.h"
#include "model/GeoObj.h"

#include <QString>
#include <pugixml.hpp>

#include <vector>

namespace planora {

class TGeoObjListe;

// Where a term's text stands inside an object's element.
enum class TermXmlForm {
    Attribute,   // attribute of the given node; text escaped for XML (read back unescaped)
    ChildText,   // text of a child element of that name (source with HTML tags removed)
    ChildCData,  // CDATA section of a child element of that name ("]]>" escaped)
};

class OwnedTerm {
public:
    // The owner's first fixedParents parents are its construction (a line's P1 and SP, a circle's
    // centre); releasing the term's parents never removes them, even when the term names them.
    explicit OwnedTerm(TGeoObj& owner, int fixedParents = 0)
        : m_owner(owner), m_term(nullptr, Rad), m_fixedParents(fixedParents)
    {
    }
    OwnedTerm(const OwnedTerm&) = delete;
    OwnedTerm& operator=(const OwnedTerm&) = delete;
    // For an owner whose construction parent is missing (a point with no origin to follow).
    void SetFixedParents(int fixedParents) noexcept { m_fixedParents = fixedParents; }

    [[nodiscard]] TTBaum& Term() noexcept { return m_term; }
    [[nodiscard]] const TTBaum& Term() const noexcept { return m_term; }
    [[nodiscard]] TGeoObj& Owner() const noexcept { return m_owner; }
    // The angle mode of terms read from this drawing's files (Deg for old drawings).
    [[nodiscard]] AngleModeTyp DefAngleMode() const;

    // --- compile ---
    // Replaces the term: releases the parents of the old term, compiles text (in mode), reprints it
    // and registers the objects it names as the owner's parents (only when it compiled). True when
    // it compiled.
    bool SetNew(const QString& text, AngleModeTyp mode = Rad);
    // Readers: keeps text as the source, not compiled (CompileAfterLoading compiles it).
    void SetSource(const QString& text, AngleModeTyp mode);
    // After loading: compiles the source with the conversion of old degree terms and registers the
    // parents when registerParents. True when it compiled.
    bool CompileAfterLoading(bool isAngleTerm, bool registerParents = true);
    // Macro run: the term made from the prototype's object-number form; parents registered when it
    // compiled. True when it compiled.
    bool CompileFromPrototype(const OwnedTerm& prototype, int MakNum);

    // --- parents ---
    void RegisterParents();
    void UnregisterParents();
    // A term that names what depends on its owner: faulty with the message of a circular link,
    // its links to parents gone.
    void RefuseAsCircular();
    [[nodiscard]] bool ParentsRegistered() const noexcept { return m_registered; }

    // --- evaluation ---
    // y := the value at x; true when the term is okay afterwards (y is then valid).
    bool Calculate(double x, double& y);
    [[nodiscard]] bool IsOkay() const noexcept { return m_term.is_okay(); }
    // Whether there is a compiled tree to evaluate. Unlike IsOkay, a failed evaluation (a parent
    // not valid just now, a value outside the domain) does not count against it: the next
    // evaluation may succeed.
    [[nodiscard]] bool IsCompiled() const noexcept
    {
        return m_term.baum != nullptr && (m_term.status == tbOkay || m_term.status == tbCalcError);
    }
    [[nodiscard]] bool IsConst() const { return m_term.is_const(); }
    [[nodiscard]] bool HasSameDataAs(const OwnedTerm& other) const { return m_term.HasSameDataAs(other.m_term); }
    // A term not yet compiled is compiled from its source first; true for an empty or failed term.
    bool IsBuggy();
    // Adds the objects the term names to named, compiling a source not yet compiled first; an
    // empty or faulty term names none.
    void CollectNamedObjects(std::vector<TGeoObj*>& named);

    // --- output ---
    // The source form, reprinted from the tree (new names of objects appear).
    [[nodiscard]] QString Source();
    [[nodiscard]] QString Html(bool calculateValues);
    [[nodiscard]] QString GeoNumString();
    // After renames: the source reprinted from the tree.
    void Rebuild();

    // --- XML ---
    void WriteXml(pugi::xml_node node, const char* name, TermXmlForm form);
    // False when the attribute or child is missing (the term is then left as it was).
    bool ReadXml(const pugi::xml_node& node, const char* name, TermXmlForm form, AngleModeTyp mode);
    // Macro prototypes: the object-number form instead of the source.
    void WritePrototypeXml(pugi::xml_node node, const char* name, TermXmlForm form);
    bool ReadPrototypeXml(const pugi::xml_node& node, const char* name, TermXmlForm form);
    // Blueprint: a deep copy of source's term that keeps its object-number form and no drawing.
    void CopyForBlueprint(OwnedTerm& source);

private:
    TGeoObj& m_owner;
    TTBaum m_term;
    int m_fixedParents = 0;
    bool m_registered = false;
    // The owner's drawing as the term engine sees it (null for a blueprint).
    TermDrawing* BindDrawing();
    // Keeps the list in construction order when a new term names objects standing behind the owner.
    void RestoreOrder();
};

// Objects that own terms answer them here (the drawing's term view asks a term object whether its
// value is estimated; the readers' clean-up asks every owner what its terms name).
class ITermOwner {
public:
    virtual ~ITermOwner() = default;
    [[nodiscard]] virtual int OwnedTermCount() const = 0;
    [[nodiscard]] virtual OwnedTerm* GetOwnedTerm(int i) = 0;
    // Adds the objects that the owner's terms name to named, also just after reading, before
    // AfterLoading: by default those of its owned terms. An owner that holds a text read from a
    // file back until AfterLoading, or whose term is of another kind, answers from that text.
    virtual void CollectNamedObjects(std::vector<TGeoObj*>& named);
    // Refuses a term held back as text until AfterLoading (a graph's) as a circular one, so that
    // the clean-up drops the owner; false when the owner holds none.
    virtual bool RefuseHeldTerm() { return false; }
};
// Sorts the drawing when a parent of owner stands behind it (a term just registered its links).
void KeepBehindParents(TGeoObj& owner);

[[nodiscard]] inline ITermOwner* AsTermOwner(TGeoObj* GO) { return dynamic_cast<ITermOwner*>(GO); }

} // namespace planora
