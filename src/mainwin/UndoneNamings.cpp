#include "mainwin/UndoneNamings.h"

#include "model/GTextObj.h"
#include "model/GeoObjListe.h"
#include "platform/Color.h"
#include "platform/Rect.h"

#include <vector>

namespace planora {

namespace {

constexpr std::size_t MaxUndoneNamings = 1000;   // older namings are not redone

struct TUndoneNaming {
    const TGeoObjListe* drawing = nullptr;
    int ownerNum = 0;
    QString ownerName;
    bool showName = false;
    bool showData = false;
    bool hadOffset = false;
    double r = 0.0, s = 0.0;
    QString html;
    TColor colour = 0;
    TPoint renderWin;
    int undoAreaCount = 0;   // how many objects the undo area held when the naming was undone
};

// The window's kept namings: a child object of the window, found by name (it has no meta-object
// of its own that a cast could tell from any other child's).
class TUndoneNamings : public QObject {
public:
    explicit TUndoneNamings(QObject& window) : QObject(&window) { setObjectName(Name()); }
    static QString Name() { return QStringLiteral("undoneNamings"); }
    static std::vector<TUndoneNaming>& Of(QObject& window)
    {
        QObject* found = window.findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly);
        return (found ? static_cast<TUndoneNamings*>(found) : new TUndoneNamings(window))->namings;
    }

    std::vector<TUndoneNaming> namings;
};

int UndoAreaCount(const TGeoObjListe& drawing) { return drawing.Count() - drawing.LastValidObjIndex - 1; }

// The owner a kept naming goes back to: still valid, under its name, without a label.
TGeoObj* OwnerFor(const TUndoneNaming& naming, const TGeoObjListe& drawing)
{
    TGeoObj* owner = naming.drawing == &drawing ? drawing.GetValidObj(naming.ownerNum) : nullptr;
    TGeoObj* label = nullptr;
    if (!owner || owner->Name() != naming.ownerName || (owner->HasNameObj(label) && label))
        return nullptr;
    return owner;
}

// Drops the kept namings that can no longer come back; the last one left is the next redo's
// when no object was undone after it.
const TUndoneNaming* NextNaming(std::vector<TUndoneNaming>& kept, const TGeoObjListe& drawing)
{
    while (!kept.empty() && kept.back().undoAreaCount >= UndoAreaCount(drawing)) {
        if (OwnerFor(kept.back(), drawing))
            return &kept.back();
        kept.pop_back();
    }
    return nullptr;
}

} // namespace

void KeepUndoneNaming(QObject& window, const TGeoObjListe& drawing, const TGeoObj& GO)
{
    const auto* text = dynamic_cast<const TGTextObj*>(&GO);
    const TGeoObj* owner = GO.Parent.IsEmpty() ? nullptr : GO.Parent[0];
    if (!text || !owner || !GO.IsKindOf("TGName"))
        return;
    std::vector<TUndoneNaming>& kept = TUndoneNamings::Of(window);
    if (kept.size() >= MaxUndoneNamings)
        kept.erase(kept.begin());
    TUndoneNaming naming;
    naming.drawing = &drawing;
    naming.ownerNum = owner->GeoNum();
    naming.ownerName = owner->Name();
    naming.showName = owner->ShowNameInNameObj();
    naming.showData = owner->ShowDataInNameObj();
    naming.hadOffset = GO.GetNameOffset(naming.r, naming.s);
    naming.html = text->HTMLText();
    naming.colour = GO.MyColour();
    naming.renderWin = text->RenderWin;
    naming.undoAreaCount = UndoAreaCount(drawing);
    kept.push_back(naming);
}

bool HasUndoneNaming(QObject& window, const TGeoObjListe& drawing)
{
    return NextNaming(TUndoneNamings::Of(window), drawing) != nullptr;
}

bool RedoUndoneNaming(QObject& window, TGeoObjListe& drawing)
{
    std::vector<TUndoneNaming>& kept = TUndoneNamings::Of(window);
    const TUndoneNaming* next = NextNaming(kept, drawing);
    if (!next)
        return false;
    const TUndoneNaming naming = *next;
    kept.pop_back();
    TGeoObj* owner = OwnerFor(naming, drawing);
    owner->WriteShowDataInNameObj(naming.showData);
    owner->WriteShowNameInNameObj(naming.showName);
    TGeoObj* label = nullptr;
    if (owner->HasNameObj(label) && label) {
        if (naming.hadOffset) {
            label->SetNameOffset(naming.r, naming.s);
            owner->UpdateNameCoordsIn(label);
        }
        label->WriteMyColour(naming.colour);
        if (auto* text = dynamic_cast<TGTextObj*>(label)) {
            text->OutRect.Right = text->OutRect.Left + naming.renderWin.x;
            text->OutRect.Bottom = text->OutRect.Top + naming.renderWin.y;
            text->GetDataFrom(naming.html, naming.renderWin);
        }
    }
    drawing.IsDirty = true;
    return true;
}

} // namespace planora
