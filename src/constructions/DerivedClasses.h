#pragma once
// Start-up registration of the derived-construction classes, module by module in a fixed order,
// before any drawing can be read (the editor and the viewer alike).

namespace planora {

void RegisterDerivedClasses();

} // namespace planora
