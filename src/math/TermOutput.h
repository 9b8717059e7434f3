#pragma once
// Printing of term trees and the walk over the objects that a term names.
#include "math/TermTree.h"
#include "platform/WorkTally.h"

#include <QString>
#include <functional>
#include <vector>

namespace planora {

// Info: the information text of GetInfo (upper-case function names as in the object-number form,
// objects by their formatted names).
enum class TermPrintForm { Source, Html, GeoNum, Info };

// Number texts: the source form (pi, e, else ten significant digits with the user-interface
// separator) and the full-precision form of macros (shortest text that reads back to the same
// double, "." separator, upper-case "E").
[[nodiscard]] QString FormatTermNumber(double v);
[[nodiscard]] QString FormatRoundTripNumber(double v);

class TermPrinter {
public:
    TermPrinter(TermDrawing* drawing, TermPrintForm form, QString& errorText, bool calculateValues = false);
    // Info form: the objects that stand as "?" in the text, in order.
    void SetNameList(std::vector<const TGeoObj*>* names) noexcept { m_names = names; }
    // The text of a subtree; a node that cannot be printed gives an empty part and sets the message.
    [[nodiscard]] QString Print(const TKnoten* n);
    // Counts the characters of every text Print gives back (also for the parts it prints for
    // itself) in tally (WorkTally.h); none (the start) counts nothing.
    void CountWorkIn(TWorkTally* tally) noexcept { m_tally = tally; }

private:
    void PrintInto(const TKnoten* n, QString& out);
    void Fail(int id);
    [[nodiscard]] QString ObjName(const TGeoObj* o) const;
    [[nodiscard]] QString RefList(const TKnoten* packed, int count) const;
    QString PrintMeasurement(const TKnoten& n);
    QString PrintObjectFunction(const TKnoten& n);
    void PrintIf(const TKnoten& n, QString& out);
    void PrintBranch(TTBaum& t, QString& out);
    void PrintUserFunction(const TKnoten& n, QString& out);

    TermDrawing* m_drawing;
    TermPrintForm m_form;
    QString& m_err;
    bool m_values;
    std::vector<const TGeoObj*>* m_names = nullptr;
    TWorkTally* m_tally = nullptr;
    [[nodiscard]] QString QuestionMarks(const TKnoten* packed, int count);
};

// Calls visit with every object number that the tree refers to (for d( ) and w( ) the measurement,
// for tv( ) its three points, for a graph call the graph, then its argument); an if-node hands its
// condition and branch terms to the other two callbacks. A callback returning true stops the walk.
void ForEachReferencedObject(const TKnoten* n, const std::function<bool(int)>& visit,
                             const std::function<bool(TBoolBaum&)>& visitCondition,
                             const std::function<bool(TTBaum&)>& visitTerm);

} // namespace planora
