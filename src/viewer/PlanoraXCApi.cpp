// The C entries of the viewer library over TPlanoraX. Every entry refuses a call from a thread other
// than the GUI thread, checks its handles against the ones it handed out and turns every exception
// into a failure code: nothing unwinds into a C host.
#include "planorax3.h"

#include "dialogs/QtUiService.h"
#include "mainwin/shared/EngineStartup.h"
#include "platform/LongWork.h"
#include "platform/ScopedChange.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"
#include "viewer/PlanoraX.h"
#include "viewer/PlanoraXRegistration.h"
#include "viewer/PlanoraXTypeLib.h"
#include "viewer/ViewerWindows.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

using namespace planora;

// One handle type serves both class ids. The flag decides which create entry accepts the factory;
// the other one answers PX_E_NOINTERFACE.
struct PXFactory {
    bool propertyPage = false;
};

struct PXDownloadHolder;

namespace {
class TCEventSink;
} // namespace

struct PXControl {
    // Turns null by itself when a parent widget deletes the control first. The handle then stays
    // listed until PXControlDestroy, but ControlOf yields null for it.
    QPointer<TPlanoraX> widget;
    std::unique_ptr<TCEventSink> sink;
    // A copy of the host's table, so the struct passed at creation may go afterwards. What its
    // context points to must last as long as the control can call back.
    PXSite site{};
    // The download the control waits for (its completion context), null when none.
    PXDownloadHolder* running = nullptr;
    // Callbacks into the host now under way, and whether the host destroyed the control in one:
    // then it goes once the outermost has returned and the control's own code has unwound.
    int inCallback = 0;
    bool doomed = false;
    bool dying = false;   // being deleted: its callbacks schedule nothing more
};

namespace {

void DestroyLater(PXControl* control);

// Brackets a call into the host on behalf of a control.
struct TLastCallbackOut {
    PXControl* c;
    void operator()(int calls) const
    {
        // Nested callbacks count up and down, say 1, 2, 1, 0, and only the return to 0 posts the
        // deletion. The dying test matters because deleting the widget may call the host again,
        // which would bring the count back to 0 and queue a second deletion of a freed control.
        if (calls == 0 && c->doomed && !c->dying)
            DestroyLater(c);
    }
};
class TInCallback : public TScopedAdd<int, TLastCallbackOut> {
public:
    explicit TInCallback(PXControl& c) noexcept : TScopedAdd(c.inCallback, 1, TLastCallbackOut{&c}) {}
};

// Forwards the control's signals to the callbacks of a C sink; a destroyed control calls nothing.
class TCEventSink : public QObject, public TPlanoraXEventSink {
public:
    TCEventSink(PXControl& owner, TPlanoraX& control, const PXEventSink& sink) : m_owner(owner), m_sink(sink)
    {
        // Each connection has this sink as its context object, so deleting the sink disconnects
        // them all. Callbacks the host left null get no connection.
        Forward(control, &TPlanoraX::OnActivate, m_sink.OnActivate);
        Forward(control, &TPlanoraX::OnClick, m_sink.OnClick);
        Forward(control, &TPlanoraX::OnCreate, m_sink.OnCreate);
        Forward(control, &TPlanoraX::OnDblClick, m_sink.OnDblClick);
        Forward(control, &TPlanoraX::OnDestroy, m_sink.OnDestroy);
        Forward(control, &TPlanoraX::OnDeactivate, m_sink.OnDeactivate);
        Forward(control, &TPlanoraX::OnPaint, m_sink.OnPaint);
        Forward(control, &TPlanoraX::OnResize, m_sink.OnResize);
        if (m_sink.OnKeyPress)
            connect(&control, &TPlanoraX::OnKeyPress, this, [this](qint16& key) {
                // The host has already given up the handle, so its context may no longer be valid.
                if (m_owner.doomed)
                    return;
                const TInCallback call(m_owner);
                // The host works on a local of the exact C type. Whatever it leaves there is
                // written back through the signal's reference, which is how it can change the key.
                std::int16_t k = key;
                m_sink.OnKeyPress(m_sink.context, &k);
                key = k;
            });
    }

private:
    void Forward(TPlanoraX& control, void (TPlanoraX::*signal)(), void (*callback)(void*))
    {
        if (callback)
            connect(&control, signal, this, [this, callback] {
                if (m_owner.doomed)
                    return;
                // Counted for as long as the host runs, so that a PXControlDestroy made from the
                // callback defers the deletion instead of freeing this sink under its own feet.
                const TInCallback call(m_owner);
                callback(m_sink.context);
            });
    }

    PXControl& m_owner;
    PXEventSink m_sink;
};

} // namespace

// The completion of a download as it travels through the host; freed once called or cancelled.
struct PXDownloadHolder {
    // May dangle, since a completion can arrive after the control has gone. Look it up among the
    // live controls before reading through it.
    PXControl* owner;
    std::function<void(const QString&)> done;
};

// Neither pointer owns its target. A parent widget may delete the page and the host may destroy
// the control first, so both are tested again before each use.
struct PXPropPage {
    QPointer<TQVXPropPage1> page;
    PXControl* control = nullptr;
};

namespace {

// The handles this library handed out and that are still alive.
struct TLiveHandles {
    // Handles are looked up by pointer value alone, so testing one that was already freed does not
    // read its memory.
    std::set<PXControl*> controls;
    std::set<PXControl*> doomed;   // destroyed by the host in a callback, not yet gone
    std::set<PXFactory*> factories;
    std::set<PXPropPage*> pages;
};
TLiveHandles& Live()
{
    static TLiveHandles live;
    return live;
}

void DestroyNow(PXControl* control)
{
    Live().doomed.erase(control);
    // Set before the widget is deleted, so that callbacks raised by the deletion do not post
    // another one.
    control->dying = true;
    std::unique_ptr<PXControl> owned(control);
    // The widget goes while the struct still stands, because its site functions hold a raw pointer
    // to that struct. The struct follows at the end of the scope. If a parent has already deleted
    // the widget, this deletes null, which does nothing.
    delete owned->widget.data();
}

// Posted, so that it runs from the event loop once the paint or load that called back has ended.
void DestroyLater(PXControl* control)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [control] { DestroyNow(control); }, Qt::QueuedConnection);
}

// The process's application, the engine and the dialogs' service, once.
void EnsureRuntime()
{
    // Becomes true only at the end. If a step throws, the next call starts again, and the tests
    // below keep it from creating a second application or replacing an installed service.
    static bool done = false;
    if (done)
        return;
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv, so they have to outlive it; hence the
        // statics. A host that already runs a Qt application keeps its own.
        static int argc = 1;
        static char name[] = "planorax3";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    Settings().RunningInViewer = true;
    InitEngine();
    UseSystemDecimalSeparator();
    if (!UiInstalled()) {
        static QtUiService ui;
        SetUi(&ui);
    }
    done = true;
}

// The controls, their timers and the handle sets belong to the application's thread; before any
// application exists, the first caller's thread becomes it.
bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || app->thread() == QThread::currentThread();
}

// Runs an entry's body on the GUI thread only: from another thread nothing is looked at or changed,
// not even the handle sets, which the GUI thread may be changing at that moment.
template <typename F>
PXHRESULT Guarded(F&& f) noexcept
{
    // The function is noexcept, so an exception getting past this block would end the host's
    // process.
    try {
        if (!OnGuiThread())
            return PX_RPC_E_WRONG_THREAD;
        return f();
    } catch (...) {
        return PX_E_FAIL;
    }
}

TPlanoraX* ControlOf(PXControl* c)
{
    // Null stands for an unknown handle as well as for a live one whose widget is gone. Callers
    // report both as PX_E_HANDLE.
    if (!c || !Live().controls.count(c))
        return nullptr;
    return c->widget.data();
}

char* CopyText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Allocated with malloc because PXValueClear releases it with free. The extra byte takes the
    // terminator that QByteArray keeps behind its data: "Größe" is 7 bytes in UTF-8, so 8 are
    // allocated and copied.
    char* s = static_cast<char*>(std::malloc(std::size_t(utf8.size()) + 1));
    if (s)
        std::memcpy(s, utf8.constData(), std::size_t(utf8.size()) + 1);
    return s;
}

PXHRESULT ToValue(const TDispMember& m, const QVariant& v, PXValue& out)
{
    // Overwrites without freeing. A host that reuses a value must pass it to PXValueClear first,
    // or the old string is lost.
    out = PXValue{PX_VT_EMPTY, 0, nullptr};
    switch (m.type) {
    // True goes out as -1, all bits set, as in COM's VARIANT_BOOL. On the way in, FromValue takes
    // any nonzero number as true.
    case TMemberType::Boolean: out.vt = PX_VT_BOOL; out.i = v.toBool() ? -1 : 0; break;
    case TMemberType::Int16: out.vt = PX_VT_I2; out.i = std::int16_t(v.toInt()); break;
    // Colours are unsigned inside and signed outside with the same bits: 0x80000005 leaves as
    // -2147483643, and the cast to uint in FromValue restores it.
    case TMemberType::Color: out.vt = PX_VT_I4; out.i = std::int32_t(v.toUInt()); break;
    case TMemberType::BorderStyle:
    case TMemberType::PrintScale:
    case TMemberType::Int32: out.vt = PX_VT_I4; out.i = v.toInt(); break;
    case TMemberType::String: out.vt = PX_VT_BSTR; out.s = CopyText(v.toString()); break;
    // A font travels as the description string of QFont::toString, which fromString reads back in
    // FromValue.
    case TMemberType::Font: out.vt = PX_VT_FONT; out.s = CopyText(v.value<QFont>().toString()); break;
    case TMemberType::None: return PX_DISP_E_MEMBERNOTFOUND;
    }
    // Only a failed allocation gives null here. An empty text is a valid one-byte string and
    // passes.
    if ((out.vt == PX_VT_BSTR || out.vt == PX_VT_FONT) && !out.s)
        return PX_E_FAIL;
    return PX_S_OK;
}

// The three numeric tags are interchangeable on input, so a host may set a Boolean with an I4 or
// an Int32 with a BOOL.
bool IsNumber(const PXValue& v) { return v.vt == PX_VT_BOOL || v.vt == PX_VT_I2 || v.vt == PX_VT_I4; }

PXHRESULT FromValue(const TDispMember& m, const PXValue& v, QVariant& out)
{
    // Converted before the member's type is known, so s must be null or a terminated UTF-8 string
    // even in a value that carries a number.
    const QString text = v.s ? QString::fromUtf8(v.s) : QString();
    switch (m.type) {
    case TMemberType::Boolean:
        if (!IsNumber(v))
            return PX_DISP_E_TYPEMISMATCH;
        out = v.i != 0;
        return PX_S_OK;
    case TMemberType::Int16:
        if (!IsNumber(v))
            return PX_DISP_E_TYPEMISMATCH;
        // Keeps the low 16 bits without a range check: 70000 is stored as 4464.
        out = QVariant::fromValue(short(v.i));
        return PX_S_OK;
    case TMemberType::Color:
        if (!IsNumber(v))
            return PX_DISP_E_TYPEMISMATCH;
        out = QVariant::fromValue(uint(v.i));
        return PX_S_OK;
    case TMemberType::BorderStyle:
    case TMemberType::PrintScale:
    case TMemberType::Int32:
        if (!IsNumber(v))
            return PX_DISP_E_TYPEMISMATCH;
        out = int(v.i);
        return PX_S_OK;
    case TMemberType::String:
        if (v.vt != PX_VT_BSTR)
            return PX_DISP_E_TYPEMISMATCH;
        out = text;
        return PX_S_OK;
    case TMemberType::Font: {
        QFont font;
        // A plain string is accepted as well as a tagged font. Text that QFont cannot parse counts
        // as a type mismatch, and the property stays as it was.
        if ((v.vt != PX_VT_FONT && v.vt != PX_VT_BSTR) || !font.fromString(text))
            return PX_DISP_E_TYPEMISMATCH;
        out = font;
        return PX_S_OK;
    }
    case TMemberType::None: break;
    }
    return PX_DISP_E_MEMBERNOTFOUND;
}

PXHRESULT GetMember(PXControl* c, const TDispMember* m, PXValue* value)
{
    if (!value)
        return PX_E_POINTER;
    // The handle is judged before the member, so a bad handle gives PX_E_HANDLE even when the
    // member is unknown too. PXGetProperty relies on this order.
    TPlanoraX* x = ControlOf(c);
    if (!x)
        return PX_E_HANDLE;
    if (!m || !HasAccess(m->access, TMemberAccess::Get))
        return PX_DISP_E_MEMBERNOTFOUND;
    // QObject::property takes a C string, so the names in the member table must be
    // null-terminated. The same goes for the other uses of name.data().
    return ToValue(*m, x->property(m->name.data()), *value);
}

PXHRESULT PutMember(PXControl* c, const TDispMember* m, const PXValue* value)
{
    if (!value)
        return PX_E_POINTER;
    TPlanoraX* x = ControlOf(c);
    if (!x)
        return PX_E_HANDLE;
    if (!m || !HasAccess(m->access, TMemberAccess::Put))
        return PX_DISP_E_MEMBERNOTFOUND;
    QVariant v;
    const PXHRESULT hr = FromValue(*m, *value, v);
    if (hr != PX_S_OK)
        return hr;
    // setProperty also returns false when the class declares no property of that name, so a table
    // entry without its Q_PROPERTY shows up here as PX_E_FAIL.
    return x->setProperty(m->name.data(), v) ? PX_S_OK : PX_E_FAIL;
}

const TDispMember* MemberByName(const char* name)
{
    return name ? FindMember(std::string_view(name)) : nullptr;
}

} // namespace

extern "C" {

// Frees strings inside the library because the host may use another C runtime with its own heap.
// It touches nothing but the value, so it needs no thread check. The reset makes a second call
// harmless.
void PXValueClear(PXValue* value)
{
    if (!value)
        return;
    std::free(value->s);
    *value = PXValue{PX_VT_EMPTY, 0, nullptr};
}

PXHRESULT DllRegisterServer(void)
{
    return Guarded([] {
        EnsureRuntime();
        return RegisterViewer(UserViewerManifestFolder(), ViewerLibraryPath(), ViewerLibraryVersion())
                   ? PX_S_OK
                   : PX_SELFREG_E_CLASS;
    });
}

PXHRESULT DllUnregisterServer(void)
{
    return Guarded([] {
        EnsureRuntime();
        return UnregisterViewer(UserViewerManifestFolder(), ViewerLibraryPath()) ? PX_S_OK : PX_SELFREG_E_CLASS;
    });
}

PXHRESULT DllCanUnloadNow(void)
{
    return Guarded([] {
        const TLiveHandles& live = Live();
        // Doomed controls count as well: their deletion is still to come and runs code of this
        // library, which must therefore stay loaded.
        return live.controls.empty() && live.doomed.empty() && live.factories.empty() && live.pages.empty()
                   ? PX_S_OK
                   : PX_S_FALSE;
    });
}

PXHRESULT DllGetClassObject(const char* classId, PXFactory** factory)
{
    return Guarded([&] {
        if (!classId || !factory)
            return PX_E_POINTER;
        *factory = nullptr;
        const QString id = QString::fromUtf8(classId);
        const bool control = id.compare(QString::fromUtf16(ViewerClassId), Qt::CaseInsensitive) == 0;
        const bool page = id.compare(QString::fromUtf16(ViewerPropPageClassId), Qt::CaseInsensitive) == 0;
        if (!control && !page)
            return PX_CLASS_E_CLASSNOTAVAILABLE;
        // Done before a factory can exist, so the create entries, which demand a live factory, can
        // take the runtime for granted.
        EnsureRuntime();
        auto f = std::make_unique<PXFactory>();
        f->propertyPage = page;
        // Listed while the unique_ptr still owns it. If the insertion throws, the factory is freed
        // and the host sees null.
        Live().factories.insert(f.get());
        *factory = f.release();
        return PX_S_OK;
    });
}

PXHRESULT PXFactoryRelease(PXFactory* factory)
{
    return Guarded([&] {
        // The erase is both the check and the removal, so a second release gets PX_E_HANDLE.
        // Controls keep no link to their factory and outlive it.
        if (!factory || !Live().factories.erase(factory))
            return PX_E_HANDLE;
        delete factory;
        return PX_S_OK;
    });
}

const char* PXControlClassId(void)
{
    // Static, so the returned pointer stays valid while the library is loaded. The host must not
    // free it.
    static const QByteArray id = QString::fromUtf16(ViewerClassId).toLatin1();
    return id.constData();
}

const char* PXPropPageClassId(void)
{
    static const QByteArray id = QString::fromUtf16(ViewerPropPageClassId).toLatin1();
    return id.constData();
}

PXHRESULT PXFactoryCreateControl(PXFactory* factory, void* parentWidget, uintptr_t nativeParent,
                                 const PXSite* site, PXControl** control)
{
    return Guarded([&] {
        if (!control)
            return PX_E_POINTER;
        *control = nullptr;
        if (!factory || !Live().factories.count(factory))
            return PX_E_HANDLE;
        if (factory->propertyPage)
            return PX_E_NOINTERFACE;
        auto handle = std::make_unique<PXControl>();
        if (site)
            handle->site = *site;
        TPlanoraXSite s;
        // The site functions below capture this raw pointer. The address stays the same when the
        // unique_ptr releases the handle to the host.
        PXControl* h = handle.get();
        if (h->site.pageUrl)
            s.pageUrl = [h] {
                const TInCallback call(*h);
                const char* url = h->site.pageUrl(h->site.context);
                // The host's string is copied before the callback bracket closes; the host keeps
                // ownership of it.
                return url ? QString::fromUtf8(url) : QString();
            };
        if (h->site.navigate)
            s.navigate = [h](const QString& url, const QString& target) {
                const TInCallback call(*h);
                // Both UTF-8 buffers are temporaries that die with this statement, so a host that
                // needs the texts later must copy them.
                h->site.navigate(h->site.context, url.toUtf8().constData(), target.toUtf8().constData());
            };
        if (h->site.download) {
            s.download = [h](const QString& url, std::function<void(const QString&)> done) {
                const TInCallback call(*h);
                auto* holder = new PXDownloadHolder{h, std::move(done)};
                // Captures nothing, so that it converts to a plain C function pointer. All it
                // needs comes in through the context.
                auto finished = [](void* context, const char* path) {
                    // Takes ownership first, so the holder is freed even when done throws.
                    std::unique_ptr<PXDownloadHolder> f(static_cast<PXDownloadHolder*>(context));
                    // Membership is tested before the owner is read, as the control may be gone.
                    // The second test leaves running alone if it no longer refers to this
                    // download.
                    if (Live().controls.count(f->owner) && f->owner->running == f.get())
                        f->owner->running = nullptr;
                    try {
                        // A null path reaches the control as an empty string.
                        f->done(QString::fromUtf8(path ? path : ""));
                    } catch (...) {
                    }
                };
                // On a refusal the holder is freed here and the host must not complete it. On
                // acceptance it belongs to the host until completion or cancellation.
                if (!h->site.download(h->site.context, url.toUtf8().constData(), finished, holder)) {
                    delete holder;
                    return false;
                }
                h->running = holder;
                return true;
            };
            s.cancelDownload = [h] {
                const TInCallback call(*h);
                // Cleared before the host is called, so a cancel that comes in again meanwhile
                // finds nothing to do.
                PXDownloadHolder* holder = std::exchange(h->running, nullptr);
                // Without the host's cancel the completion still comes and frees the holder.
                if (holder && h->site.cancelDownload) {
                    // The holder is still valid during this call, since the host may use it to
                    // find the download. It is freed right after, so the host must not run the
                    // completion for it any more.
                    h->site.cancelDownload(h->site.context, holder);
                    delete holder;
                }
            };
        }
        auto* widget = new TPlanoraX(static_cast<QWidget*>(parentWidget), std::move(s));
        handle->widget = widget;
        if (!parentWidget && nativeParent) {
            // Forces the native window into being; before that windowHandle() may be null. If the
            // foreign handle cannot be wrapped, the control stays a top-level window.
            widget->winId();
            if (QWindow* foreign = QWindow::fromWinId(WId(nativeParent)))
                widget->windowHandle()->setParent(foreign);
        }
        Live().controls.insert(h);
        *control = handle.release();
        return PX_S_OK;
    });
}

PXHRESULT PXControlDestroy(PXControl* control)
{
    return Guarded([&] {
        // Delisted at once, even if the deletion has to wait. From here on the other entries
        // refuse the handle, and a second destroy gets PX_E_HANDLE.
        if (!control || !Live().controls.erase(control))
            return PX_E_HANDLE;
        // From inside one of its own callbacks the control's code is still on the stack.
        if (control->inCallback > 0) {
            control->doomed = true;
            Live().doomed.insert(control);
            return PX_S_OK;
        }
        // Long work of the control (a load, say) lets the host's events run from its progress
        // window: the control goes when the work is over.
        if (LongWorkRunning()) {
            control->doomed = true;
            Live().doomed.insert(control);
            WhenNoLongWork(QCoreApplication::instance(), [control] {
                // A callback ending during the long work may already have had the control deleted
                // through DestroyLater. DestroyNow takes it off this set, so the test prevents a
                // second deletion.
                if (Live().doomed.count(control) > 0)
                    DestroyNow(control);
            });
            return PX_S_OK;
        }
        DestroyNow(control);
        return PX_S_OK;
    });
}

PXHRESULT PXGetIDOfName(PXControl* control, const char* name, int32_t* dispid)
{
    return Guarded([&] {
        if (!dispid || !name)
            return PX_E_POINTER;
        if (!ControlOf(control))
            return PX_E_HANDLE;
        const TDispMember* m = MemberByName(name);
        if (!m)
            return PX_DISP_E_UNKNOWNNAME;
        *dispid = m->dispid;
        return PX_S_OK;
    });
}

PXHRESULT PXGetProperty(PXControl* control, const char* name, PXValue* value)
{
    return Guarded([&] {
        if (!name)
            return PX_E_POINTER;
        const TDispMember* m = MemberByName(name);
        // An unknown name on a live control gives PX_DISP_E_UNKNOWNNAME. With a bad handle the
        // call goes on to GetMember, null member and all, so that the handle error is the one
        // reported.
        return m || !ControlOf(control) ? GetMember(control, m, value) : PX_DISP_E_UNKNOWNNAME;
    });
}

PXHRESULT PXPutProperty(PXControl* control, const char* name, const PXValue* value)
{
    return Guarded([&] {
        if (!name)
            return PX_E_POINTER;
        const TDispMember* m = MemberByName(name);
        return m || !ControlOf(control) ? PutMember(control, m, value) : PX_DISP_E_UNKNOWNNAME;
    });
}

PXHRESULT PXGetPropertyById(PXControl* control, int32_t dispid, PXValue* value)
{
    // An unknown id gives a null member and ends as PX_DISP_E_MEMBERNOTFOUND, unlike an unknown
    // name.
    return Guarded([&] { return GetMember(control, FindMember(dispid), value); });
}

PXHRESULT PXPutPropertyById(PXControl* control, int32_t dispid, const PXValue* value)
{
    return Guarded([&] { return PutMember(control, FindMember(dispid), value); });
}

PXHRESULT PXInvoke(PXControl* control, int32_t dispid)
{
    return Guarded([&] {
        TPlanoraX* x = ControlOf(control);
        if (!x)
            return PX_E_HANDLE;
        const TDispMember* m = FindMember(dispid);
        if (!m || !HasAccess(m->access, TMemberAccess::Method))
            return PX_DISP_E_MEMBERNOTFOUND;
        // Runs the method without arguments before returning; its own result, if it has one, is
        // dropped. False means that Qt found no invokable method of that name.
        return QMetaObject::invokeMethod(x, m->name.data(), Qt::DirectConnection) ? PX_S_OK : PX_E_FAIL;
    });
}

PXHRESULT PXAdvise(PXControl* control, const PXEventSink* sink)
{
    return Guarded([&] {
        TPlanoraX* x = ControlOf(control);
        if (!x)
            return PX_E_HANDLE;
        // The control lets go of the old sink before it is freed, so it never holds a pointer to a
        // dead one. A null sink from the host simply ends the notifications.
        x->EventSinkChanged(nullptr);
        control->sink.reset();
        if (sink) {
            control->sink = std::make_unique<TCEventSink>(*control, *x, *sink);
            x->EventSinkChanged(control->sink.get());
        }
        return PX_S_OK;
    });
}

PXHRESULT PXLoadPropertyBag(PXControl* control, int32_t count, const char* const* names, const char* const* values)
{
    return Guarded([&] {
        TPlanoraX* x = ControlOf(control);
        if (!x)
            return PX_E_HANDLE;
        if (count < 0 || (count > 0 && (!names || !values)))
            return PX_E_INVALIDARG;
        QList<std::pair<QString, QString>> bag;
        // Pairs lacking a name or a value are skipped, and the rest keep their order. With a count
        // of 0 both arrays may be null.
        for (int32_t i = 0; i < count; ++i)
            if (names[i] && values[i])
                bag.append({QString::fromUtf8(names[i]), QString::fromUtf8(values[i])});
        x->LoadPropertyBag(bag);
        return PX_S_OK;
    });
}

PXHRESULT PXInitNew(PXControl* control)
{
    return Guarded([&] {
        TPlanoraX* x = ControlOf(control);
        if (!x)
            return PX_E_HANDLE;
        x->InitNew();
        return PX_S_OK;
    });
}

PXHRESULT PXGetPropertyPages(PXControl* control, const char** pageClassId)
{
    return Guarded([&] {
        if (!pageClassId)
            return PX_E_POINTER;
        if (!ControlOf(control))
            return PX_E_HANDLE;
        *pageClassId = PXPropPageClassId();
        return PX_S_OK;
    });
}

PXHRESULT PXGetWidget(PXControl* control, void** widget)
{
    return Guarded([&] {
        if (!widget)
            return PX_E_POINTER;
        TPlanoraX* x = ControlOf(control);
        *widget = x;
        // On a bad handle the host also finds null in its widget pointer. The widget remains the
        // control's and must not be deleted through it.
        return x ? PX_S_OK : PX_E_HANDLE;
    });
}

PXHRESULT PXFactoryCreatePropertyPage(PXFactory* factory, PXControl* control, void* parentWidget,
                                      PXPropPage** page, void** widget)
{
    return Guarded([&] {
        if (!page)
            return PX_E_POINTER;
        *page = nullptr;
        if (!factory || !Live().factories.count(factory))
            return PX_E_HANDLE;
        if (!factory->propertyPage)
            return PX_E_NOINTERFACE;
        TPlanoraX* x = ControlOf(control);
        if (!x)
            return PX_E_HANDLE;
        auto handle = std::make_unique<PXPropPage>();
        handle->control = control;
        handle->page = new TQVXPropPage1(x, static_cast<QWidget*>(parentWidget));
        handle->page->UpdatePropertyPage();
        if (widget)
            *widget = handle->page.data();
        Live().pages.insert(handle.get());
        *page = handle.release();
        return PX_S_OK;
    });
}

PXHRESULT PXPropPageApply(PXPropPage* page)
{
    return Guarded([&] {
        if (!page || !Live().pages.count(page))
            return PX_E_HANDLE;
        // The page handle itself is good here, hence PX_E_FAIL rather than PX_E_HANDLE when the
        // page widget or its control has gone meanwhile.
        if (!page->page || !ControlOf(page->control))
            return PX_E_FAIL;
        return page->page->UpdateObject() ? PX_S_OK : PX_E_FAIL;
    });
}

PXHRESULT PXPropPageDestroy(PXPropPage* page)
{
    return Guarded([&] {
        if (!page || !Live().pages.erase(page))
            return PX_E_HANDLE;
        std::unique_ptr<PXPropPage> owned(page);
        delete owned->page.data();
        return PX_S_OK;
    });
}

PXHRESULT PXProcessEvents(void)
{
    return Guarded([] {
        if (!QCoreApplication::instance())
            return PX_E_FAIL;
        // In a host without a running Qt event loop, this is where queued work gets its turn,
        // including the deletions posted by DestroyLater. Such a host has to call this entry
        // regularly.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return PX_S_OK;
    });
}

} // extern "C"
