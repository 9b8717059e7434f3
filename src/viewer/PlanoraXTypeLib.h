#pragma once
// The type library of the viewer control as constant data: the library, its automation interface
// with every member (dispid, access, type, hidden flag, what it reaches on the control), the event
// interface, the coclass and the enumerations. Hosts find members by name or dispid here.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace planora {

inline constexpr char ViewerProgId[] = "PlanoraX3.PlanoraX";
inline constexpr std::uint32_t ViewerMiscStatus = 0x12000;   // simple frame, acts like a label
inline constexpr char ViewerThreadingModel[] = "Apartment";  // single threading: the GUI thread

struct TTypeLibInfo {
    std::string_view name;
    int majorVersion;
    int minorVersion;
    int locale;
    std::string_view flags;
    std::string_view help;
};
inline constexpr TTypeLibInfo PlanoraXTypeLib{"PlanoraX3", 3, 5, 1033, "control", "PlanoraViewer Bibliothek"};

struct TInterfaceInfo {
    std::string_view name;
    std::string_view flags;
    std::string_view help;
};
inline constexpr TInterfaceInfo IPlanoraXInfo{"IPlanoraX", "dual, oleautomation, dispatchable",
                                              "Dispatch-Schnittstelle fr PlanoraX-Element"};
inline constexpr TInterfaceInfo IPlanoraXEventsInfo{"IPlanoraXEvents", "dispatch",
                                                    "Ereignis-Schnittstelle fr PlanoraX-Element"};
inline constexpr TInterfaceInfo PlanoraXCoClassInfo{"PlanoraX", "cancreate, control", "PlanoraX Element"};

enum class TMemberAccess : std::uint8_t { Get = 1, Put = 2, PutRef = 4, Method = 8 };
[[nodiscard]] constexpr TMemberAccess operator|(TMemberAccess a, TMemberAccess b)
{
    return TMemberAccess(std::uint8_t(a) | std::uint8_t(b));
}
[[nodiscard]] constexpr bool HasAccess(TMemberAccess set, TMemberAccess one)
{
    return (std::uint8_t(set) & std::uint8_t(one)) != 0;
}

enum class TMemberType : std::uint8_t { None, Boolean, BorderStyle, String, Color, Font, Int32, PrintScale, Int16 };

struct TDispMember {
    std::string_view name;
    std::int32_t dispid;
    TMemberAccess access;
    TMemberType type;
    bool hidden;
    std::string_view formSide;   // the control's side of the member
};

namespace detail {
inline constexpr auto GP = TMemberAccess::Get | TMemberAccess::Put;
inline constexpr auto G = TMemberAccess::Get;
} // namespace detail

// The members of IPlanoraX in slot order.
inline constexpr std::array<TDispMember, 20> PlanoraXMembers{{
    {"Visible", 1, detail::GP, TMemberType::Boolean, true, "Visible"},
    {"AutoScroll", 2, detail::GP, TMemberType::Boolean, false, "AutoScroll"},
    {"AutoSize", 3, detail::GP, TMemberType::Boolean, false, "AutoSize"},
    {"AxBorderStyle", 4, detail::GP, TMemberType::BorderStyle, false, "AxBorderStyle"},
    {"Caption", -518, detail::GP, TMemberType::String, false, "Caption"},
    {"Color", -501, detail::GP, TMemberType::Color, false, "Color"},
    {"Font", -512, detail::GP | TMemberAccess::PutRef, TMemberType::Font, false, "Font"},
    {"KeyPreview", 5, detail::GP, TMemberType::Boolean, false, "KeyPreview"},
    {"PixelsPerInch", 6, detail::GP, TMemberType::Int32, false, "PixelsPerInch"},
    {"PrintScale", 7, detail::GP, TMemberType::PrintScale, false, "PrintScale"},
    {"Scaled", 8, detail::GP, TMemberType::Boolean, false, "Scaled"},
    {"Active", 9, detail::G, TMemberType::Boolean, true, "Active"},
    {"DropTarget", 10, detail::GP, TMemberType::Boolean, true, "DropTarget"},
    {"HelpFile", 11, detail::GP, TMemberType::String, true, "HelpFile"},
    {"DoubleBuffered", 12, detail::GP, TMemberType::Boolean, true, "DoubleBuffered"},
    {"VisibleDockClientCount", 13, detail::G, TMemberType::Int32, true, "VisibleDockClientCount"},
    {"Enabled", -514, detail::GP, TMemberType::Boolean, true, "Enabled"},
    {"Cursor", 14, detail::GP, TMemberType::Int16, false, "Cursor"},
    {"AboutBox", -552, TMemberAccess::Method, TMemberType::None, false, "shows the about box"},
    {"DataFile", 15, detail::GP, TMemberType::String, false, "DataFileName, starts loading"},
}};

struct TEventMember {
    std::string_view name;
    std::int32_t dispid;
};
// The methods of IPlanoraXEvents; only OnKeyPress has a parameter (Key, 16 bits, by reference).
inline constexpr std::array<TEventMember, 9> PlanoraXEvents{{
    {"OnActivate", 1}, {"OnClick", 2}, {"OnCreate", 3}, {"OnDblClick", 5}, {"OnDestroy", 6},
    {"OnDeactivate", 7}, {"OnKeyPress", 11}, {"OnPaint", 16}, {"OnResize", 201},
}};

struct TEnumConstant {
    std::string_view name;   // also its help string
    int value;
};
inline constexpr std::array<TEnumConstant, 4> TxActiveFormBorderStyle{{
    {"afbNone", 0}, {"afbSingle", 1}, {"afbSunken", 2}, {"afbRaised", 3}}};
inline constexpr std::array<TEnumConstant, 3> TxPrintScale{{
    {"poNone", 0}, {"poProportional", 1}, {"poPrintToFit", 2}}};
inline constexpr std::array<TEnumConstant, 3> TxMouseButton{{{"mbLeft", 0}, {"mbRight", 1}, {"mbMiddle", 2}}};

[[nodiscard]] constexpr bool SameNameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The member of a name (ASCII case ignored, as late binding asks) or of a dispid; null when none.
[[nodiscard]] constexpr const TDispMember* FindMember(std::string_view name)
{
    for (const TDispMember& m : PlanoraXMembers)
        if (SameNameNoCase(m.name, name))
            return &m;
    return nullptr;
}
[[nodiscard]] constexpr const TDispMember* FindMember(std::int32_t dispid)
{
    for (const TDispMember& m : PlanoraXMembers)
        if (m.dispid == dispid)
            return &m;
    return nullptr;
}

} // namespace planora
