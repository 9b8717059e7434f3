#pragma once
// The viewer library as the host loads it (dlopen, the C entries only) and one control the host
// embeds: made through the C interface as a child widget, with the host's site (the page's real
// URL, navigation after the call has returned, downloads through the host's fetcher).
#include "viewer/planorax3.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <utility>

namespace planora {

class THostFetcher;

class TViewerLibrary {
public:
    TViewerLibrary() = default;
    ~TViewerLibrary();
    TViewerLibrary(const TViewerLibrary&) = delete;
    TViewerLibrary& operator=(const TViewerLibrary&) = delete;

    // Opens the library at path once; false (with the reason in error) when it or an entry is missing.
    bool Load(const QString& path, QString& error);
    [[nodiscard]] bool Loaded() const noexcept { return m_factory != nullptr; }
    [[nodiscard]] const QString& Path() const noexcept { return m_path; }

    decltype(&::PXFactoryCreateControl) CreateControl = nullptr;
    decltype(&::PXControlDestroy) DestroyControl = nullptr;
    decltype(&::PXLoadPropertyBag) LoadPropertyBag = nullptr;
    decltype(&::PXGetWidget) GetWidget = nullptr;
    decltype(&::PXGetProperty) GetProperty = nullptr;
    decltype(&::PXPutProperty) PutProperty = nullptr;
    decltype(&::PXValueClear) ValueClear = nullptr;
    decltype(&::PXGetIDOfName) GetIDOfName = nullptr;
    decltype(&::PXInvoke) Invoke = nullptr;
    decltype(&::PXFactoryCreatePropertyPage) CreatePropertyPage = nullptr;
    decltype(&::PXPropPageApply) ApplyPropertyPage = nullptr;
    decltype(&::PXPropPageDestroy) DestroyPropertyPage = nullptr;
    decltype(&::PXFactoryRelease) ReleaseFactory = nullptr;

    [[nodiscard]] PXFactory* ControlFactory() const noexcept { return m_factory; }
    [[nodiscard]] PXFactory* PageFactory() const noexcept { return m_pageFactory; }

private:
    void* m_handle = nullptr;
    QString m_path;
    PXFactory* m_factory = nullptr;
    PXFactory* m_pageFactory = nullptr;
};

// What a control asks of the page around it.
struct THostSiteServices {
    std::function<QUrl()> pageUrl;                  // the real URL of the page (empty without one)
    std::function<void(const QUrl& url)> navigate;  // runs after the control's call has returned
    THostFetcher* fetcher = nullptr;                // null: the control gets no download service
};

class THostControl : public QObject {
    Q_OBJECT
public:
    THostControl(TViewerLibrary& library, THostSiteServices services);
    // Destroys the control; downloads still running end, and their files are removed.
    ~THostControl() override;

    // Makes the control as a child of parent; false when the library refused.
    bool Create(QWidget* parent);
    // The page's parameters as the property bag.
    bool LoadBag(const QList<std::pair<QString, QString>>& params);
    bool PutText(const char* name, const QString& value);
    [[nodiscard]] QString GetText(const char* name) const;
    bool InvokeByName(const char* name);

    [[nodiscard]] QWidget* Widget() const { return m_widget; }
    [[nodiscard]] PXControl* Handle() const noexcept { return m_control; }
    // The site the control was given.
    [[nodiscard]] const PXSite& Site() const noexcept { return m_site; }
    // The files downloaded for this control so far (removed again at the latest with it).
    [[nodiscard]] const QStringList& Downloads() const noexcept { return m_files; }

    // The site's cancel of a download the control no longer wants (its completion context): the
    // fetch ends and its completion never comes.
    static void CancelDownload(void* context, void* doneContext);

private:
    static const char* PageUrl(void* context);
    static void Navigate(void* context, const char* url, const char* target);
    static int Download(void* context, const char* url, void (*done)(void*, const char*), void* doneContext);

    struct TPending {
        quint64 id;
        void (*done)(void*, const char*);
        void* doneContext;
    };

    TViewerLibrary& m_library;
    THostSiteServices m_services;
    PXSite m_site{};
    PXControl* m_control = nullptr;
    QPointer<QWidget> m_widget;
    QByteArray m_pageUrl;
    QList<TPending> m_pending;
    QStringList m_files;
};

} // namespace planora
