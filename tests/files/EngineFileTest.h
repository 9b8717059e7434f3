#pragma once
// The fixture of the file tests that need the engine's own classes: the small test classes of
// the other file tests bear the same names, so the registry is cleared around each test.
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObj.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <gtest/gtest.h>
#include <memory>

namespace filetest {

struct EngineFileTest : ::testing::Test {
    planora::ScriptedUiService ui;
    std::unique_ptr<planora::UiServiceGuard> guard;
    void SetUp() override
    {
        planora::ResetSettings();
        planora::GeoClassRegistry().Clear();
        planora::InitEngine();
        guard = std::make_unique<planora::UiServiceGuard>(ui);
    }
    void TearDown() override
    {
        planora::GeoClassRegistry().Clear();
        planora::RegisterGeoClasses();
    }
};

} // namespace filetest
