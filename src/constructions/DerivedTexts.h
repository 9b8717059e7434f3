#pragma once
// The description templates of function graphs, envelopes, mapped loci and integral areas
// (entries of the object-information table).
namespace planora {

inline constexpr int OI_FunctionGraph = 111;
inline constexpr int OI_DynamicEnvelope = 112;
inline constexpr int OI_TraceOfALine = 113;
inline constexpr int OI_TraceOfLine = 114;
inline constexpr int OI_MappedLocus = 115;
inline constexpr int OI_AreaBetweenCurves = 116;
inline constexpr int OI_AreaUnderCurve = 117;
inline constexpr int OI_UpperSum = 118;
inline constexpr int OI_LowerSum = 119;

void RegisterDerivedCurveTexts();

} // namespace planora
