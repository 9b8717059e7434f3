#pragma once
// The texts of the locus lines: description templates (entries of the object-information table).
namespace planora {

inline constexpr int OI_DynamicLocus = 61;
inline constexpr int OI_TraceOfAPoint = 62;
inline constexpr int OI_TraceOfPoint = 63;

void RegisterLocusTexts();

} // namespace planora
