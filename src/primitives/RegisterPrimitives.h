#pragma once
namespace planora {
// Registers the primitive drawing classes (points, lines, the coordinate system) with the class
// registry, their texts, and the drawing's coordinate-system factory. Call once at start-up,
// after RegisterGeoClasses.
void RegisterPrimitiveClasses();
} // namespace planora
