/*
 * Keeps one settings object, built on first use; a reset overwrites it in place.
 */
#include "platform/Settings.h"

namespace planora {

namespace {
GlobalSettings& storage()
{
    static GlobalSettings s;
    return s;
}
} // namespace

GlobalSettings& Settings() { return storage(); }

void ResetSettings() { storage() = GlobalSettings{}; }

} // namespace planora
