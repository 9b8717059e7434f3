#pragma once
namespace planora {
// Registers the primitive drawing classes (points, lines, the coordinate system) with the class
// registry, their texts, and the drawing's coordinate-system factory. Call once at start-up,
// after RegisterGeoClasses.
void RegisterPrimitiveClasses();
// Lets conditions test parallel, orthogonal and incident lines (part of RegisterPrimitiveClasses).
void InstallTermLinePredicates();
} // namespace planora
