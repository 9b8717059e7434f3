#include "mainwin/shared/EngineStartup.h"

#include "constructions/DerivedClasses.h"
#include "constructions/GCheckControl.h"
#include "files/FileIO.h"
#include "files/MakroFile.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/ToolButtonTable.h"
#include "math/MathBasics.h"
#include "math/TermTree.h"
#include "figures/CoordSys.h"
#include "figures/GAngle.h"
#include "figures/GMeasurement.h"
#include "model/GNumber.h"
#include "model/GName.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "model/LinkPolicy.h"
#include "model/TextObjTexts.h"
#include "platform/LegacyStream.h"
#include "platform/PlatformTexts.h"
#include "platform/SafeFile.h"
#include "primitives/GCircle.h"  // RegisterCircleClasses (it registers the circle texts too)
#include "primitives/GTermPoint.h"
#include "primitives/GVergingLine.h"
#include "primitives/RegisterPrimitives.h"  // registers the primitives' texts too
#include "platform/DebugLog.h"
#include "support/DebugLogSetup.h"
#include "support/FormatText.h"
#include "support/GlobVars.h"
#include "support/LegacyRecords.h"
#include "platform/NumberText.h"

#include <QLocale>

namespace planora {

namespace {

void RegisterTexts()
{
    RegisterPlatformTexts();
    RegisterLegacyStreamTexts();
    RegisterLegacyRecordTexts();
    RegisterFormatTextStrings();
    RegisterMathTexts();
    RegisterModelTexts();
    RegisterDrawingXmlTexts();
    RegisterTextObjTexts();
    RegisterLinkPolicyTexts();
    RegisterFileTexts();
    InitCommandTexts();
    InitToolPageTexts();
}

} // namespace

void InitEngine()
{
    // Both programs start here: a save beyond a file size limit then fails with its message
    // instead of ending the program with every unsaved drawing.
    IgnoreFileSizeSignal();
    RegisterTexts();
    // The numeric library first (constants, random seed), then the derived constructions, the
    // drawing's own classes, the term unit, and last the support unit.
    InitMathLib();
    RegisterDerivedClasses();
    SetExerciseCheckFactory(&MakeExerciseCheck);
    InstallMacroListIO();
    RegisterGeoClasses();
    RegisterCoordSysClasses();
    RegisterPrimitiveClasses();
    RegisterCircleClasses();
    RegisterTermPrimitiveClasses();
    RegisterVergingLineClass();
    RegisterNameLabels();
    RegisterNumberClasses();
    RegisterAngleAreaClasses();
    RegisterMeasurementClasses();
    InitTermEngine();
    InitTimeZoneInfo();
    InitDebugLog();
    InitGlobVars();
}

void UseSystemDecimalSeparator()
{
    SetDecimalSeparator(QLocale::system().decimalPoint().front());
}

} // namespace planora
