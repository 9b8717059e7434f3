#pragma once
// The construction commands a viewer may offer as tool buttons, shared by the editor (the command
// picker and the HTML pages) and the viewer's tool bar, and the viewer command string: two
// upper-case hexadecimal digits per command. Both sides read that string through
// ParseViewerCommands, so that the picker and the viewer agree on every string, also a damaged one.
#include <QString>

#include <array>
#include <vector>

namespace planora {

enum class TToolButtonStyle { tbsButton, tbsCheck };

struct tTBDataLine {
    int img_id;                  // picture in the viewer's image list
    int cmd_id;                  // command number
    TToolButtonStyle btn_style;
    const char16_t* hint_str;    // the button's hint
    const char16_t* pick_str;    // the caption of the row in the command picker
};

inline constexpr int ToolbarDataCount = 41;
// Most commands a drawing may offer in the viewer.
inline constexpr int MaxViewerCommands = 12;

namespace toolbar_detail {
inline constexpr auto Check = TToolButtonStyle::tbsCheck;
inline constexpr auto Push = TToolButtonStyle::tbsButton;
} // namespace toolbar_detail

// Rows in the order of the picker's list; rows 17 and 40 share picture 37.
inline constexpr std::array<tTBDataLine, ToolbarDataCount> ToolbarDataTable{{
    {0, 121, toolbar_detail::Check, u"Basispunkt", u"Punkt"},                                                         // CMD_BASE_POINT
    {1, 109, toolbar_detail::Check, u"Punkt auf einer Linie", u"Punkt auf einer Linie"},                              // CMD_POINT_ON_LINE
    {7, 132, toolbar_detail::Check, u"Schnittpunkt(e) zweier Linien", u"Schnittpunkt(e) zweier Linien"},              // CMD_INTERSECTION
    {8, 133, toolbar_detail::Check, u"Mittelpunkt", u"Mittelpunkt zwischen 2 Punkten"},                               // CMD_MIDPOINT
    {2, 122, toolbar_detail::Check, u"Strecke zwischen 2 Punkten", u"Strecke zwischen 2 Punkten"},                    // CMD_SEGMENT
    {4, 45, toolbar_detail::Check, u"Vektor", u"Vektor"},                                                             // CMD_VECTOR
    {3, 123, toolbar_detail::Check, u"Gerade durch 2 Punkte", u"Gerade durch 2 Punkte"},                              // CMD_LINE
    {27, 139, toolbar_detail::Check, u"Gerade in bestimmtem Winkel", u"Gerade in bestimmtem Winkel"},                 // CMD_ANGLE_LINE
    {12, 138, toolbar_detail::Check, u"Lot", u"Orthogonale"},                                                         // CMD_PERPENDICULAR
    {11, 137, toolbar_detail::Check, u"Parallele", u"Parallele"},                                                     // CMD_PARALLEL
    {9, 135, toolbar_detail::Check, u"Mittelsenkrechte", u"Mittelsenkrechte"},                                        // CMD_PERP_BISECTOR
    {10, 136, toolbar_detail::Check, u"Winkelhalbierende", u"Winkelhalbierende"},                                     // CMD_ANGLE_BISECTOR
    {39, 43, toolbar_detail::Check, u"Halbgerade", u"Halbgerade"},                                                    // CMD_RAY
    {5, 124, toolbar_detail::Check, u"Kreis um Mittelpunkt durch Kreispunkt", u"Kreis um Mittelpunkt durch Kreispunkt"}, // CMD_CIRCLE
    {28, 129, toolbar_detail::Check, u"Kreis mit bestimmtem Radius", u"Kreis mit bestimmtem Radius"},                 // CMD_RADIUS_CIRCLE
    {6, 131, toolbar_detail::Check, u"N-Eck", u"N-Eck"},                                                              // CMD_POLYGON
    {38, 152, toolbar_detail::Check, u"Punkt an Linie binden", u"Punkt an Linie binden"},                             // CMD_BIND_POINT
    {37, 153, toolbar_detail::Check, u"Punktbindung lösen", u"Punktbindung lösen"},                                   // CMD_RELEASE_POINT
    {13, 47, toolbar_detail::Check, u"Objekt an Achse spiegeln", u"Objekt an Achse spiegeln"},                        // CMD_REFLECT_AXIS
    {14, 49, toolbar_detail::Check, u"Objekt an Punkt spiegeln", u"Objekt an Punkt spiegeln"},                        // CMD_REFLECT_POINT
    {15, 51, toolbar_detail::Check, u"Objekt verschieben", u"Objekt verschieben"},                                    // CMD_TRANSLATE
    {16, 53, toolbar_detail::Check, u"Objekt drehen", u"Objekt drehen"},                                              // CMD_ROTATE
    {17, 55, toolbar_detail::Check, u"Objekt zentrisch strecken", u"Objekt zentrisch strecken"},                      // CMD_STRETCH
    {18, 56, toolbar_detail::Check, u"Objekt an Kreis spiegeln", u"Objekt an Kreis spiegeln"},                        // CMD_REFLECT_CIRCLE
    {19, 158, toolbar_detail::Check, u"Ortslinie aufzeichnen", u"Ortslinie aufzeichnen"},                             // CMD_LOCUS
    {20, 114, toolbar_detail::Check, u"Objekt löschen", u"Objekt löschen"},                                           // CMD_ERASE_OBJECT
    {21, 156, toolbar_detail::Check, u"Abstand messen", u"Abstand messen"},                                           // CMD_MEASURE_DISTANCE
    {22, 155, toolbar_detail::Check, u"Winkelweite messen", u"Winkelweite messen"},                                   // CMD_MEASURE_ANGLE
    {40, 159, toolbar_detail::Check, u"Flächeninhalt messen", u"Flächeninhalt messen"},                               // CMD_MEASURE_AREA
    {23, 104, toolbar_detail::Push, u"Zeichnung speichern unter...", u"Speichern unter..."},                          // CMD_FILE_SAVE_AS
    {24, 215, toolbar_detail::Push, u"Animation", u"Animation starten/stoppen"},                                      // CMD_ANIMATE_FORWARD
    {26, 90, toolbar_detail::Check, u"Neue Textbox", u"Textbox erzeugen"},                                            // CMD_NEW_TEXTBOX
    {30, 78, toolbar_detail::Check, u"Zahlobjekt", u"Zahlobjekt erzeugen"},                                           // CMD_NUMBER_OBJECT
    {29, 79, toolbar_detail::Check, u"Termobjekt", u"Termobjekt erzeugen"},                                           // CMD_TERM_OBJECT
    {31, 145, toolbar_detail::Check, u"Makros", u"Makro"},                                                            // CMD_RUN_MACRO
    {32, 30, toolbar_detail::Check, u"Korrektheits-Prüfung", u"Korrektheit prüfen"},                                  // CMD_CHECK_SOLUTION
    {33, 222, toolbar_detail::Check, u"Ellipse", u"Ellipse"},                                                         // CMD_ELLIPSE_FOCI
    {34, 225, toolbar_detail::Check, u"Parabel", u"Parabel"},                                                         // CMD_PARABOLA_FOCUS
    {35, 228, toolbar_detail::Check, u"Hyperbel", u"Hyperbel"},                                                       // CMD_HYPERBOLA_FOCI
    {36, 230, toolbar_detail::Check, u"Funktion", u"Funktions-Schaubild"},                                            // CMD_FUNCTION_GRAPH
    {37, 235, toolbar_detail::Check, u"Einhüllende aufzeichnen", u"Einhüllende aufzeichnen"},                         // CMD_ENVELOPE
}};

// cmd_id of a row; -1 for an index outside the table.
[[nodiscard]] int GetToolbarCmdId(int row);
// The first row with the command number; -1 when no row has it.
[[nodiscard]] int FindToolbarRow(int cmdId);

// The rows named by a command string, in the order of the string: one or two hexadecimal digits
// per command, other characters skipped, numbers of no row and repeated rows ignored, at most
// maxCount rows. Never throws.
[[nodiscard]] std::vector<int> ParseViewerCommands(const QString& cmdStr, int maxCount = MaxViewerCommands);
// The command string of the checked rows, in table order.
[[nodiscard]] QString ViewerCommandString(const std::array<bool, ToolbarDataCount>& checked);

} // namespace planora
