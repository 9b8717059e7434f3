// The control's automation surface in process: the member table against the control's Qt
// properties, title and version, the deferred load of DataFile with the timer stepped, events
// only with a sink, what a destroyed control releases, and calls from a thread other than the GUI
// thread.
#include "support_main/HangLimit.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "viewer/PlanoraX.h"
#include "viewer/PlanoraXTypeLib.h"
#include "viewer/planorax3.h"

#include "platform/NumberText.h"

#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using namespace planora;

namespace {

// Fixture for the tests that work on controls. Constructing a TPlanoraX writes to the process-wide
// Settings(), such as the viewer flag, the version and the units, so without a reset after each
// test the next one would start from values left behind by the last.
class PlanoraXSurface : public ::testing::Test {
protected:
    // Runs after the test body has returned, so controls a test held as locals are already
    // destroyed when the settings are reset.
    void TearDown() override { ResetSettings(); }
    // Lets a posted timer message reach the control.
    static void Pump() { QCoreApplication::sendPostedEvents(); }
};

// Reached through the sink's void* context, because the sink's callbacks are captureless lambdas
// and have no other way to the test's counters.
struct SinkCounts {
    int resize = 0;
    int keys = 0;
};

} // namespace

TEST_F(PlanoraXSurface, MemberTableMatchesTheControlsProperties)
{
    TPlanoraX control;
    const QMetaObject* meta = control.metaObject();
    for (const TDispMember& m : PlanoraXMembers) {
        const std::string name(m.name);
        // Methods are looked up by their full signature with an empty parameter list, so a table
        // entry for a method that takes arguments would fail here.
        if (HasAccess(m.access, TMemberAccess::Method)) {
            EXPECT_GE(meta->indexOfMethod((name + "()").c_str()), 0) << name;
            continue;
        }
        const int index = meta->indexOfProperty(name.c_str());
        // ASSERT, not EXPECT: the next check uses index to fetch the property, which is pointless
        // with -1.
        ASSERT_GE(index, 0) << name;
        // Fails in both directions: a Put member whose property has no setter, and a writable
        // property the table lists without Put.
        EXPECT_EQ(meta->property(index).isWritable(), HasAccess(m.access, TMemberAccess::Put)) << name;
        // Comparing addresses also proves the dispid unique. If two entries shared a number,
        // FindMember could return just one of them, and the other would fail on its own turn.
        EXPECT_EQ(FindMember(m.dispid), &m) << name;
    }
    // Dispids are unique, and so are the events'; every event is a signal.
    for (const TEventMember& e : PlanoraXEvents) {
        // indexOfSignal compares the signature as text. OnKeyPress passes its key by reference so
        // that a sink can replace it, and looking it up with "()" would find nothing.
        const std::string sig = std::string(e.name) + (e.name == "OnKeyPress" ? "(qint16&)" : "()");
        EXPECT_GE(meta->indexOfSignal(sig.c_str()), 0) << sig;
    }
    // Names are matched without regard to case; 15 is the dispid of DataFile.
    EXPECT_EQ(FindMember("dataFILE"), FindMember(15));
    // A mere prefix of DataFile must not match.
    EXPECT_EQ(FindMember("Data"), nullptr);
}

TEST_F(PlanoraXSurface, TitleAndVersionFollowTheRegisteredVersion)
{
    struct Case { const char* version; const char* title; const char* shown; };
    const Case cases[] = {
        {"3.8.3.3", "PlanoraX  3.8", "3.8.3.3"},
        {"", "PlanoraX  ", "2.6.0.142"},
        {"3", "PlanoraX  ", "3"},
        {"3.8", "PlanoraX  ", "3.8"},
        {"1.0.0.0", "PlanoraX  1.0", "1.0.0.0"},
    };
    for (const Case& c : cases) {
        const TTitleAndVersion tv = TitleAndVersionOf(QString::fromLatin1(c.version));
        EXPECT_EQ(tv.title, QString::fromLatin1(c.title)) << c.version;
        EXPECT_EQ(tv.version, QString::fromLatin1(c.shown)) << c.version;
    }
}

TEST_F(PlanoraXSurface, CreationMarksTheProcessAsTheViewer)
{
    TPlanoraX control;
    // The constructor alone does this; nothing has been loaded or shown yet.
    EXPECT_TRUE(Settings().RunningInViewer);
    EXPECT_EQ(Settings().ViewerVersion, control.Version());
    EXPECT_FALSE(control.IsInsideIE());
}

// The viewer's measurements carry their units as the editor's do: one blank before and after.
TEST_F(PlanoraXSurface, UnitsTakeTheEditorsForm)
{
    TPlanoraX control;
    EXPECT_EQ(Settings().DefLengthUnit, QStringLiteral(" cm "));
    EXPECT_EQ(Settings().DefAngleUnit, QStringLiteral(" ° "));
    EXPECT_EQ(Settings().DefAreaUnit, QStringLiteral(" cm² "));
    TPlanoraX second;   // a second control keeps them so
    // Had each constructor added its blanks to the unit already stored, the second control would
    // leave two on each side.
    EXPECT_EQ(Settings().DefLengthUnit, QStringLiteral(" cm "));
}

TEST_F(PlanoraXSurface, DataFileArmsOneDeferredLoadPerChange)
{
    TPlanoraX control;
    // The test steps this timer itself through TimerEventProc, so it neither waits for the
    // interval nor depends on its length.
    TGeoTimer& timer = control.CommandExecuter()->GeoTimer();
    auto putAndTick = [&](const char* name) {
        control.Set_DataFile(QString::fromLatin1(name));
        // The timer is stepped only if the put armed it. For an unchanged name the status is not
        // tsLoading, no step is made and LoadsStarted keeps its value.
        if (timer.Status() == TGeoTimer::tsLoading)
            timer.TimerEventProc();
        Pump();
    };

    putAndTick("a.geox");
    EXPECT_EQ(control.LoadsStarted(), 1);
    putAndTick("a.geox");   // the same name: no reload
    EXPECT_EQ(control.LoadsStarted(), 1);
    putAndTick("");         // empty over a name: stored, and the load runs (and finds nothing)
    EXPECT_EQ(control.Get_DataFile(), QString());
    EXPECT_EQ(control.LoadsStarted(), 2);

    // Three puts within one interval: one load.
    control.Set_DataFile(QStringLiteral("b.geox"));
    // Each put replaces the stored name while the load is still pending. The single step below
    // therefore raises the count from 2 to 3 and finds the last name, d.geox.
    control.Set_DataFile(QStringLiteral("c.geox"));
    control.Set_DataFile(QStringLiteral("d.geox"));
    EXPECT_EQ(timer.Status(), TGeoTimer::tsLoading);
    timer.TimerEventProc();
    Pump();
    EXPECT_EQ(control.LoadsStarted(), 3);
    EXPECT_EQ(control.Get_DataFile(), QStringLiteral("d.geox"));
}

TEST_F(PlanoraXSurface, PropertyBagSetsDataFileAndMarksThePage)
{
    TPlanoraXSite site;
    site.pageUrl = [] { return QStringLiteral("http://h/seiten/a.html"); };
    TPlanoraX control(nullptr, site);
    // The bag's key is accepted in lower case. The relative name is resolved against the page's
    // address, so bild.geox takes the place of a.html in the same folder.
    control.LoadPropertyBag({{QStringLiteral("datafile"), QStringLiteral("bild.geox")}});
    EXPECT_TRUE(control.IsInsideIE());
    EXPECT_EQ(control.Get_DataFile(), QStringLiteral("http://h/seiten/bild.geox"));
}

TEST_F(PlanoraXSurface, EventsFireOnlyWithASinkAndTheSinkMayChangeTheKey)
{
    PXFactory* factory = nullptr;
    ASSERT_EQ(DllGetClassObject(PXControlClassId(), &factory), PX_S_OK);
    PXControl* handle = nullptr;
    ASSERT_EQ(PXFactoryCreateControl(factory, nullptr, 0, nullptr, &handle), PX_S_OK);
    void* widget = nullptr;
    ASSERT_EQ(PXGetWidget(handle, &widget), PX_S_OK);
    auto* control = static_cast<TPlanoraX*>(widget);
    // The spy listens to the Qt signal itself, so a count of 0 shows that without a sink the
    // signal is not emitted at all, rather than emitted and ignored.
    QSignalSpy resized(control, &TPlanoraX::OnResize);
    control->show();
    // Processes events at once so the counts are up to date when read. Callers pass a new size
    // each time, since Qt sends no resize event when the size stays the same.
    auto resizeTo = [control](int w, int h) {
        control->resize(w, h);
        QCoreApplication::processEvents();
    };

    resizeTo(200, 100);
    QTest::keyClick(control, Qt::Key_A);
    EXPECT_EQ(resized.count(), 0);
    // Without a sink the key is still handled and recorded; only the event is left out.
    EXPECT_EQ(control->LastKey(), u'a');

    SinkCounts counts;
    PXEventSink sink{};
    sink.context = &counts;
    sink.OnResize = [](void* c) { ++static_cast<SinkCounts*>(c)->resize; };
    // The key comes as a pointer so the callback can write a replacement. The control goes on with
    // the value it finds afterwards, hence LastKey is 'b' although A was typed.
    sink.OnKeyPress = [](void* c, std::int16_t* key) {
        ++static_cast<SinkCounts*>(c)->keys;
        if (*key == 'a')
            *key = 'b';
    };
    ASSERT_EQ(PXAdvise(handle, &sink), PX_S_OK);
    resizeTo(300, 150);
    QTest::keyClick(control, Qt::Key_A);
    EXPECT_EQ(counts.resize, 1);
    EXPECT_EQ(counts.keys, 1);
    EXPECT_EQ(control->LastKey(), u'b');

    // A null sink detaches the current one, so the resize to 310 leaves the count at 1.
    ASSERT_EQ(PXAdvise(handle, nullptr), PX_S_OK);
    resizeTo(310, 150);
    EXPECT_EQ(counts.resize, 1);

    EXPECT_EQ(PXControlDestroy(handle), PX_S_OK);
    EXPECT_EQ(PXFactoryRelease(factory), PX_S_OK);
    // The module may unload only now that both the control and the factory are gone.
    EXPECT_EQ(DllCanUnloadNow(), PX_S_OK);
}

TEST_F(PlanoraXSurface, ADestroyedControlReleasesExecutorAndDrawingWithoutABag)
{
    // Teardown must not depend on LoadPropertyBag having run, so both ways of setting up the
    // control are tried.
    for (const bool fromBag : {false, true}) {
        auto control = std::make_unique<TPlanoraX>();
        if (fromBag)
            control->LoadPropertyBag({});
        TCmdExecuter* executor = control->CommandExecuter();
        executor->SetGeoListe(std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 100, 100}));
        // QPointer turns null when its object is destroyed, so it can be asked after the reset,
        // when the raw executor pointer may no longer be used.
        QPointer<TCmdExecuter> watch(executor);
        control.reset();
        EXPECT_TRUE(watch.isNull()) << fromBag;
    }
}

TEST_F(PlanoraXSurface, FormSidePropertiesAct)
{
    TPlanoraX control;
    control.Set_AxBorderStyle(2);
    EXPECT_EQ(control.frameShadow(), QFrame::Sunken);
    control.Set_AxBorderStyle(0);
    EXPECT_EQ(control.frameShape(), QFrame::NoFrame);
    // The three components differ, so red and blue swapped on the way to the palette would show.
    control.Set_Color(RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(control.palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    control.Set_Caption(QStringLiteral("Zeichnung"));
    EXPECT_EQ(control.windowTitle(), QStringLiteral("Zeichnung"));
    control.Set_Cursor(-21);
    EXPECT_EQ(control.cursor().shape(), Qt::PointingHandCursor);
    // Here the shape is one made from an image, whereas -21 above maps to one of Qt's standard
    // shapes.
    control.Set_Cursor(1);
    EXPECT_EQ(control.cursor().shape(), Qt::BitmapCursor);
    control.Set_Enabled(false);
    EXPECT_FALSE(control.isEnabled());
}

TEST_F(PlanoraXSurface, TheContextMenusObjectLapsesWithItsDrawing)
{
    TPlanoraX control;
    TCmdExecuter& ex = *control.CommandExecuter();
    auto drawing = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 100, 100});
    auto P = std::make_unique<TGPoint>();
    P->Init(drawing.get(), 10, 10, true);
    // Ownership of the point moves into the drawing and the raw pointer is kept for comparison. It
    // is valid only as long as that drawing lives.
    TGeoObj* point = drawing->InsertObject(std::move(P));
    ex.SetGeoListe(std::move(drawing));
    control.SetMousedObject(point);
    EXPECT_EQ(control.MousedObject(), point);
    // Replacing the drawing ends the life of its objects. The control has to forget the point by
    // itself, as nobody calls SetMousedObject again; point is not used after this.
    ex.SetGeoListe(std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 100, 100}));
    EXPECT_EQ(control.MousedObject(), nullptr);
}

TEST_F(PlanoraXSurface, PropertyPageFactoryEditsTheControlsDataFile)
{
    PXFactory* controls = nullptr;
    PXFactory* pages = nullptr;
    ASSERT_EQ(DllGetClassObject(PXControlClassId(), &controls), PX_S_OK);
    ASSERT_EQ(DllGetClassObject(PXPropPageClassId(), &pages), PX_S_OK);
    PXControl* control = nullptr;
    ASSERT_EQ(PXFactoryCreateControl(controls, nullptr, 0, nullptr, &control), PX_S_OK);
    const char* pageId = nullptr;
    ASSERT_EQ(PXGetPropertyPages(control, &pageId), PX_S_OK);
    EXPECT_STREQ(pageId, PXPropPageClassId());

    // Each factory makes its own kind only.
    PXControl* wrongControl = nullptr;
    PXPropPage* page = nullptr;
    void* widget = nullptr;
    EXPECT_EQ(PXFactoryCreateControl(pages, nullptr, 0, nullptr, &wrongControl), PX_E_NOINTERFACE);
    EXPECT_EQ(PXFactoryCreatePropertyPage(controls, control, nullptr, &page, &widget), PX_E_NOINTERFACE);

    char name[] = "http://h/a/bild.geox";
    const PXValue value{PX_VT_BSTR, 0, name};
    ASSERT_EQ(PXPutProperty(control, "DataFile", &value), PX_S_OK);
    // The page takes its text from the control when it is created, so DataFile has to be put
    // first.
    ASSERT_EQ(PXFactoryCreatePropertyPage(pages, control, nullptr, &page, &widget), PX_S_OK);
    auto* pageWidget = static_cast<TQVXPropPage1*>(widget);
    EXPECT_EQ(pageWidget->Ed_DataFile()->text(), QStringLiteral("http://h/a/bild.geox"));
    pageWidget->Ed_DataFile()->setText(QStringLiteral("neu.geox"));
    // Apply carries the edited text to the control; reading dispid 15 back through the C entry
    // confirms it.
    EXPECT_EQ(PXPropPageApply(page), PX_S_OK);
    PXValue back{};
    ASSERT_EQ(PXGetPropertyById(control, 15, &back), PX_S_OK);
    EXPECT_STREQ(back.s, "neu.geox");
    PXValueClear(&back);

    // A page outlives its control only as a refusing handle.
    EXPECT_EQ(PXControlDestroy(control), PX_S_OK);
    EXPECT_EQ(PXPropPageApply(page), PX_E_FAIL);
    EXPECT_EQ(PXPropPageDestroy(page), PX_S_OK);
    // The first destroy ends the handle, so the second is answered with PX_E_HANDLE, unlike the
    // PX_E_FAIL of a live page whose control is gone.
    EXPECT_EQ(PXPropPageDestroy(page), PX_E_HANDLE);
    EXPECT_EQ(PXFactoryRelease(controls), PX_S_OK);
    // The page factory is still held, and a single factory is enough to keep the module loaded.
    EXPECT_EQ(DllCanUnloadNow(), PX_S_FALSE);
    EXPECT_EQ(PXFactoryRelease(pages), PX_S_OK);
    EXPECT_EQ(DllCanUnloadNow(), PX_S_OK);
}

// A host calling from a second thread is refused by every entry, and nothing it asked for happens:
// the property keeps its value, the control stays hidden and alive, no control is made, the factory
// stays, and the GUI thread's next pump starts no load.
TEST_F(PlanoraXSurface, CallsFromAnotherThreadAreRefusedAndChangeNothing)
{
    PXFactory* factory = nullptr;
    ASSERT_EQ(DllGetClassObject(PXControlClassId(), &factory), PX_S_OK);
    PXControl* control = nullptr;
    ASSERT_EQ(PXFactoryCreateControl(factory, nullptr, 0, nullptr, &control), PX_S_OK);
    ASSERT_EQ(PXInitNew(control), PX_S_OK);
    char before[] = "vorher.geox";
    const PXValue kept{PX_VT_BSTR, 0, before};
    ASSERT_EQ(PXPutProperty(control, "DataFile", &kept), PX_S_OK);
    void* widget = nullptr;
    // Fetched on the GUI thread beforehand, so the control's state can be checked directly after
    // the other thread is done.
    ASSERT_EQ(PXGetWidget(control, &widget), PX_S_OK);
    auto* x = static_cast<TPlanoraX*>(widget);
    ASSERT_FALSE(x->isVisible());

    char other[] = "anders.geox";
    const PXValue file{PX_VT_BSTR, 0, other};
    // -1 is the COM convention for a true boolean.
    const PXValue shown{PX_VT_BOOL, -1, nullptr};
    // The output variables start out null, so the checks after the join show that a refused call
    // wrote nothing to them.
    PXFactory* secondFactory = nullptr;
    PXControl* secondControl = nullptr;
    PXValue read{};
    void* readWidget = nullptr;
    // Destroy and release come after the calls that use the two handles. If one of them were
    // carried out by mistake, the earlier calls would still have run on live handles.
    const std::vector<std::pair<const char*, std::function<PXHRESULT()>>> calls = {
        {"get", [&] { return PXGetProperty(control, "Caption", &read); }},
        {"get by dispid", [&] { return PXGetPropertyById(control, 15, &read); }},
        {"put", [&] { return PXPutProperty(control, "DataFile", &file); }},
        {"put by dispid", [&] { return PXPutPropertyById(control, 1, &shown); }},
        {"bag", [&] {
             const char* names[] = {"DataFile"};
             const char* values[] = {other};
             return PXLoadPropertyBag(control, 1, names, values);
         }},
        {"init", [&] { return PXInitNew(control); }},
        {"advise", [&] { return PXAdvise(control, nullptr); }},
        {"widget", [&] { return PXGetWidget(control, &readWidget); }},
        {"pump", [] { return PXProcessEvents(); }},
        {"class object", [&] { return DllGetClassObject(PXControlClassId(), &secondFactory); }},
        {"create", [&] { return PXFactoryCreateControl(factory, nullptr, 0, nullptr, &secondControl); }},
        {"destroy", [&] { return PXControlDestroy(control); }},
        {"release", [&] { return PXFactoryRelease(factory); }},
        {"can unload", [] { return DllCanUnloadNow(); }},
    };
    std::vector<PXHRESULT> results;
    // Atomic because the GUI thread reads it while the other thread may still be running. The
    // results vector needs no such care, as it is read only after the join.
    std::atomic<std::size_t> calling{0};
    std::promise<void> allMade;
    std::future<void> made = allMade.get_future();
    std::thread host([&] {
        for (const auto& call : calls) {
            results.push_back(call.second());
            // Counted after the call returns, so the value is the index of the call in progress:
            // with two calls returned it is 2, which names "put".
            ++calling;
        }
        allMade.set_value();
    });
    // A call that is not refused may wait for the GUI thread, which waits here: that is a failure
    // of its own, and the process cannot go on with the thread stuck in it.
    if (made.wait_for(std::chrono::milliseconds(planora::test::kCallHangLimitMs)) != std::future_status::ready) {
        // After the last call the counter equals the size of the list, so it is clamped to the
        // last valid index.
        ADD_FAILURE() << "the call \"" << calls[std::min(calling.load(), calls.size() - 1)].first
                      << "\" from another thread did not return within " << planora::test::kCallHangLimitMs / 1000
                      << " s: it was not refused and waits for the GUI thread";
        // _Exit does not flush the C streams, so the failure text would be lost without this. A
        // normal return is no way out either, since destroying a thread that was not joined
        // terminates the process.
        std::fflush(stdout);
        std::_Exit(1);
    }
    host.join();
    // The loop below indexes results by call, so the sizes must agree first.
    ASSERT_EQ(results.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(results[i], PX_RPC_E_WRONG_THREAD) << calls[i].first;
    EXPECT_EQ(read.s, nullptr);
    EXPECT_EQ(readWidget, nullptr);
    EXPECT_EQ(secondFactory, nullptr);
    EXPECT_EQ(secondControl, nullptr);

    // Runs whatever a refused call might have posted to the GUI thread. Only after this do the
    // unchanged name and the hidden control prove that nothing was left pending.
    ASSERT_EQ(PXProcessEvents(), PX_S_OK);
    PXValue back{};
    ASSERT_EQ(PXGetProperty(control, "DataFile", &back), PX_S_OK);
    EXPECT_STREQ(back.s, "vorher.geox");
    PXValueClear(&back);
    EXPECT_FALSE(x->isVisible());
    // PX_S_OK shows the handle is still live, so the other thread's destroy had no effect.
    EXPECT_EQ(PXControlDestroy(control), PX_S_OK);
    EXPECT_EQ(PXFactoryRelease(factory), PX_S_OK);
    EXPECT_EQ(DllCanUnloadNow(), PX_S_OK);
}

// A control made through the C entries shows numbers as the system writes them, as the editor
// does: in a German system "Z1 = 0,694", never "0.694". The system's locale is read once per
// process, so the check runs in a child process of this binary with a German locale.
TEST(ViewerNumbers, TakeTheSystemsDecimalSeparator)
{
    // The test plays two parts: with the variable set it is the child and does the actual check,
    // otherwise it starts that child and judges its output.
    if (qEnvironmentVariableIsSet("PLANORA_GERMAN_CHILD")) {
        if (QLocale::system().decimalPoint() != QStringLiteral(","))
            GTEST_SKIP() << "no German locale on this system";
        PXFactory* factory = nullptr;
        ASSERT_EQ(DllGetClassObject(PXControlClassId(), &factory), PX_S_OK);
        PXControl* control = nullptr;
        ASSERT_EQ(PXFactoryCreateControl(factory, nullptr, 0, nullptr, &control), PX_S_OK);
        EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
        EXPECT_EQ(FloatToStr(0.694), QStringLiteral("0,694"));
        EXPECT_EQ(PXControlDestroy(control), PX_S_OK);
        PXFactoryRelease(factory);
        return;
    }
    QProcess child;
    // Starts from the parent's environment, so that the child still finds its libraries, and
    // changes just these three variables.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PLANORA_GERMAN_CHILD"), QStringLiteral("1"));
    // LC_ALL takes precedence over LANG and the single LC_ variables, so the machine's own
    // settings cannot win.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter limits the child to this one test; otherwise it would run the whole suite.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ViewerNumbers.TakeTheSystemsDecimalSeparator")});
    ASSERT_TRUE(child.waitForFinished(planora::test::kHangLimitMs));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped test also exits with 0, so the skip is recognised by its message and passed on
    // instead of counting as a pass.
    if (output.contains(QStringLiteral("no German locale")))
        GTEST_SKIP() << "no German locale on this system";
    // The exit code alone is not enough: a filter that matches no test also ends with 0, but
    // reports 0 tests passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
