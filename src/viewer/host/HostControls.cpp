/*
 * Loads the viewer library with dlopen and drives an embedded control through its C entries. Load
 * fills the function pointers and obtains two factories; THostControl calls through those
 * pointers, so Load must have succeeded first and the library object must outlive the control. The
 * control calls back through the static functions in m_site, which receive the THostControl as
 * context. Running downloads are kept in m_pending and finished files in m_files until the
 * destructor clears up both.
 */
#include "viewer/host/HostControls.h"

#include "viewer/host/HostFetcher.h"

#include <QFile>
#include <QWidget>
#include <dlfcn.h>
#include <memory>

namespace planora {

namespace {

// The address is cast to the type of entry without any check, so the header's declarations must
// match the library. A missing name leaves entry null.
template <typename F>
bool Resolve(void* handle, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(dlsym(handle, name));
    return entry != nullptr;
}

} // namespace

TViewerLibrary::~TViewerLibrary()
{
    // The library stays mapped: widgets and Qt types it made may outlive this object until the
    // application ends.
    if (m_factory && ReleaseFactory)
        ReleaseFactory(m_factory);
    if (m_pageFactory && ReleaseFactory)
        ReleaseFactory(m_pageFactory);
}

bool TViewerLibrary::Load(const QString& path, QString& error)
{
    // Once loaded, a further call succeeds without looking at path, and Path() keeps naming the
    // first library.
    if (Loaded())
        return true;
    if (path.isEmpty()) {
        error = QStringLiteral("libplanorax3.so");
        return false;
    }
    // RTLD_NOW binds every undefined symbol at once, so an unresolved function fails here and not
    // at its first call. RTLD_LOCAL keeps the library's symbols out of later lookups by other
    // libraries.
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        error = why ? QString::fromLocal8Bit(why) : path;
        return false;
    }
    decltype(&::DllGetClassObject) getClassObject = nullptr;
    decltype(&::PXControlClassId) controlClassId = nullptr;
    decltype(&::PXPropPageClassId) pageClassId = nullptr;
    const bool all = Resolve(m_handle, "DllGetClassObject", getClassObject) &&
                     Resolve(m_handle, "PXControlClassId", controlClassId) &&
                     Resolve(m_handle, "PXPropPageClassId", pageClassId) &&
                     Resolve(m_handle, "PXFactoryCreateControl", CreateControl) &&
                     Resolve(m_handle, "PXControlDestroy", DestroyControl) &&
                     Resolve(m_handle, "PXLoadPropertyBag", LoadPropertyBag) &&
                     Resolve(m_handle, "PXGetWidget", GetWidget) && Resolve(m_handle, "PXGetProperty", GetProperty) &&
                     Resolve(m_handle, "PXPutProperty", PutProperty) && Resolve(m_handle, "PXValueClear", ValueClear) &&
                     Resolve(m_handle, "PXGetIDOfName", GetIDOfName) && Resolve(m_handle, "PXInvoke", Invoke) &&
                     Resolve(m_handle, "PXFactoryCreatePropertyPage", CreatePropertyPage) &&
                     Resolve(m_handle, "PXPropPageApply", ApplyPropertyPage) &&
                     Resolve(m_handle, "PXPropPageDestroy", DestroyPropertyPage) &&
                     Resolve(m_handle, "PXFactoryRelease", ReleaseFactory);
    // Tests all first: after a missing entry the function pointers called here may be null.
    if (!all || !PX_SUCCEEDED(getClassObject(controlClassId(), &m_factory)) ||
        !PX_SUCCEEDED(getClassObject(pageClassId(), &m_pageFactory))) {
        error = path;
        m_factory = nullptr;
        return false;
    }
    m_path = path;
    return true;
}

THostControl::THostControl(TViewerLibrary& library, THostSiteServices services)
    : m_library(library), m_services(std::move(services))
{
}

THostControl::~THostControl()
{
    // Goes first, while m_pending and m_services still exist, since the control can call
    // CancelDownload as it ends. Only what is left is settled below.
    if (m_control)
        m_library.DestroyControl(m_control);
    // Every completion the control handed over is answered once, so that it is freed.
    for (const TPending& p : std::as_const(m_pending)) {
        // Cancelled before it is answered, so that the fetcher does not answer a second time
        // through a callback that holds this object.
        m_services.fetcher->Cancel(p.id);
        p.done(p.doneContext, "");
    }
    for (const QString& file : std::as_const(m_files))
        QFile::remove(file);
}

bool THostControl::Create(QWidget* parent)
{
    // The control gets the address of m_site, so its fields are filled before CreateControl, and
    // it is a member so that it lasts as long as the control.
    m_site.context = this;
    m_site.pageUrl = &THostControl::PageUrl;
    m_site.navigate = &THostControl::Navigate;
    m_site.download = m_services.fetcher ? &THostControl::Download : nullptr;
    m_site.cancelDownload = &THostControl::CancelDownload;
    if (!PX_SUCCEEDED(m_library.CreateControl(m_library.ControlFactory(), parent, 0, &m_site, &m_control)))
        return false;
    void* widget = nullptr;
    // On failure here m_control stays set, and the destructor still destroys it.
    if (!PX_SUCCEEDED(m_library.GetWidget(m_control, &widget)) || !widget)
        return false;
    // Held in a QPointer, which turns null if the parent deletes the widget first.
    m_widget = static_cast<QWidget*>(widget);
    return true;
}

bool THostControl::LoadBag(const QList<std::pair<QString, QString>>& params)
{
    // Owns the UTF-8 bytes that names and values only point into, so it must last until
    // LoadPropertyBag returns. Two parameters give four texts: names at 0 and 2, values at 1 and
    // 3.
    QList<QByteArray> texts;
    for (const auto& [name, value] : params)
        texts << name.toUtf8() << value.toUtf8();
    QList<const char*> names, values;
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2) {
        names << texts[i].constData();
        values << texts[i + 1].constData();
    }
    return PX_SUCCEEDED(m_library.LoadPropertyBag(m_control, int32_t(names.size()), names.constData(),
                                                  values.constData()));
}

bool THostControl::PutText(const char* name, const QString& value)
{
    QByteArray text = value.toUtf8();
    // v borrows the buffer of text, which must live through the call.
    const PXValue v{PX_VT_BSTR, 0, text.data()};
    return PX_SUCCEEDED(m_library.PutProperty(m_control, name, &v));
}

QString THostControl::GetText(const char* name) const
{
    PXValue v{PX_VT_EMPTY, 0, nullptr};
    if (!PX_SUCCEEDED(m_library.GetProperty(m_control, name, &v)))
        return {};
    // Copied into a QString before ValueClear gives up the library's string.
    const QString text = v.s ? QString::fromUtf8(v.s) : QString();
    m_library.ValueClear(&v);
    return text;
}

bool THostControl::InvokeByName(const char* name)
{
    int32_t dispid = 0;
    // Invoke runs only if the name was found, never with the initial dispid 0.
    return PX_SUCCEEDED(m_library.GetIDOfName(m_control, name, &dispid)) &&
           PX_SUCCEEDED(m_library.Invoke(m_control, dispid));
}

const char* THostControl::PageUrl(void* context)
{
    auto* self = static_cast<THostControl*>(context);
    // Kept in a member because the caller gets a bare pointer, valid until the next PageUrl call
    // or the end of this object. Fully encoded, a space in the URL becomes %20.
    self->m_pageUrl = self->m_services.pageUrl ? self->m_services.pageUrl().toString(QUrl::FullyEncoded).toUtf8()
                                               : QByteArray();
    return self->m_pageUrl.constData();
}

void THostControl::Navigate(void* context, const char* url, const char* /*target*/)
{
    auto* self = static_cast<THostControl*>(context);
    if (!url || !self->m_services.navigate)
        return;
    // Never inside the control's call: the load would destroy the control under it.
    const QUrl target(QString::fromUtf8(url));
    // The queued call owns its copy of the target and is dropped if this object is destroyed
    // before the event loop reaches it.
    QMetaObject::invokeMethod(
        self, [self, target] { self->m_services.navigate(target); }, Qt::QueuedConnection);
}

int THostControl::Download(void* context, const char* url, void (*done)(void*, const char*), void* doneContext)
{
    auto* self = static_cast<THostControl*>(context);
    if (!url || !done || !self->m_services.fetcher)
        return 0;
    // The callback is built before Download returns the id, so both share it through this pointer.
    auto id = std::make_shared<quint64>(0);
    *id = self->m_services.fetcher->Download(QUrl(QString::fromUtf8(url)), [self, id, done, doneContext](const QString& path) {
        // The entry leaves m_pending before done runs, so the destructor cannot answer the same
        // completion again.
        self->m_pending.removeIf([&](const TPending& p) { return p.id == *id; });
        if (!path.isEmpty())
            self->m_files.append(path);
        // The path's bytes last only until done returns; an empty path is passed on as an empty
        // string and not recorded as a file.
        done(doneContext, path.toUtf8().constData());
    });
    // An id of 0 means nothing was started: the control gets 0 and no entry is kept.
    if (*id == 0)
        return 0;
    self->m_pending.append({*id, done, doneContext});
    return 1;
}

void THostControl::CancelDownload(void* context, void* doneContext)
{
    auto* self = static_cast<THostControl*>(context);
    self->m_pending.removeIf([&](const TPending& p) {
        // Downloads are matched by completion context, so an unknown one changes nothing. The
        // entry is removed without calling done.
        if (p.doneContext != doneContext)
            return false;
        self->m_services.fetcher->Cancel(p.id);
        return true;
    });
}

} // namespace planora
