/* The C interface of the viewer control libplanorax3.so: the four server exports, a control's
 * life (create on a parent widget or native window with a site, destroy), its members by name or
 * dispid (a small tagged value), its methods, its events (one callback per event), the property
 * bag, its property pages, its widget and the event pump. Every entry returns an HRESULT-style
 * code, checks its handles and lets no exception out. Everything runs on the GUI thread, the thread
 * of the process's Qt application (the one that made the first call when the library made it): a
 * call from any other thread returns PX_RPC_E_WRONG_THREAD and does nothing, writing no output
 * either. PXValueClear and the class identifiers may be called from any thread. */
#ifndef PLANORAX3_H
#define PLANORAX3_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define PX_EXPORT __attribute__((visibility("default")))
#else
#define PX_EXPORT
#endif

typedef int32_t PXHRESULT;

#define PX_S_OK ((PXHRESULT)0)
#define PX_S_FALSE ((PXHRESULT)1)
#define PX_E_NOTIMPL ((PXHRESULT)0x80004001u)
#define PX_E_NOINTERFACE ((PXHRESULT)0x80004002u)
#define PX_E_POINTER ((PXHRESULT)0x80004003u)
#define PX_E_FAIL ((PXHRESULT)0x80004005u)
#define PX_E_ACCESSDENIED ((PXHRESULT)0x80070005u)
#define PX_E_HANDLE ((PXHRESULT)0x80070006u)
#define PX_E_INVALIDARG ((PXHRESULT)0x80070057u)
#define PX_DISP_E_MEMBERNOTFOUND ((PXHRESULT)0x80020003u)
#define PX_DISP_E_TYPEMISMATCH ((PXHRESULT)0x80020005u)
#define PX_DISP_E_UNKNOWNNAME ((PXHRESULT)0x80020006u)
#define PX_CLASS_E_CLASSNOTAVAILABLE ((PXHRESULT)0x80040111u)
#define PX_SELFREG_E_CLASS ((PXHRESULT)0x80040201u)
/* The call came from a thread other than the GUI thread. */
#define PX_RPC_E_WRONG_THREAD ((PXHRESULT)0x8001010Eu)

#define PX_SUCCEEDED(hr) (((PXHRESULT)(hr)) >= 0)

/* The kinds of a value. Booleans are -1 (true) and 0 (false); a put takes any non-zero as true.
 * Strings are UTF-8; a font is the text of its description ("family,size,..."). */
typedef enum PXValueType {
    PX_VT_EMPTY = 0,
    PX_VT_I2 = 2,
    PX_VT_I4 = 3,
    PX_VT_BSTR = 8,
    PX_VT_BOOL = 11,
    PX_VT_FONT = 100
} PXValueType;

typedef struct PXValue {
    int32_t vt;        /* a PXValueType */
    int32_t i;         /* PX_VT_I2, PX_VT_I4, PX_VT_BOOL */
    char* s;           /* PX_VT_BSTR, PX_VT_FONT: owned by the value, freed by PXValueClear */
} PXValue;

/* Frees the text of a value the library filled and empties it. */
PX_EXPORT void PXValueClear(PXValue* value);

typedef struct PXControl PXControl;
typedef struct PXFactory PXFactory;
typedef struct PXPropPage PXPropPage;

/* What the hosting page offers the control; every function may be null. */
typedef struct PXSite {
    void* context;
    /* The URL of the hosting page (UTF-8, valid until the next call). */
    const char* (*pageUrl)(void* context);
    /* Opens url in the frame target ("" for the page itself). */
    void (*navigate)(void* context, const char* url, const char* target);
    /* Downloads url to a local file in the background and calls done with its path ("" on failure);
     * returns 0 when the download could not be started. */
    int (*download)(void* context, const char* url, void (*done)(void* doneContext, const char* path),
                    void* doneContext);
    /* Ends the download started with doneContext: done is never called for it afterwards. When this
     * is null, done still comes and the control removes the file it delivers. The control removes
     * every file it was given once it has read it. */
    void (*cancelDownload)(void* context, void* doneContext);
} PXSite;

/* One callback per event, each may be null. OnKeyPress gets the key by pointer: what the sink
 * leaves there is the key the control goes on with. */
typedef struct PXEventSink {
    void* context;
    void (*OnActivate)(void* context);
    void (*OnClick)(void* context);
    void (*OnCreate)(void* context);
    void (*OnDblClick)(void* context);
    void (*OnDestroy)(void* context);
    void (*OnDeactivate)(void* context);
    void (*OnKeyPress)(void* context, int16_t* key);
    void (*OnPaint)(void* context);
    void (*OnResize)(void* context);
} PXEventSink;

/* --- the server exports --- */
/* Writes the registration manifest of this library into $XDG_DATA_HOME/planora/controls. */
PX_EXPORT PXHRESULT DllRegisterServer(void);
/* Removes the manifest when it names this library; another library's manifest stays. */
PX_EXPORT PXHRESULT DllUnregisterServer(void);
/* PX_S_OK when no control, factory or property page is alive, else PX_S_FALSE. */
PX_EXPORT PXHRESULT DllCanUnloadNow(void);
/* The factory of the control's or the property page's class identifier ("{...}"). */
PX_EXPORT PXHRESULT DllGetClassObject(const char* classId, PXFactory** factory);
PX_EXPORT PXHRESULT PXFactoryRelease(PXFactory* factory);

/* The class identifiers ("{...}", static texts). */
PX_EXPORT const char* PXControlClassId(void);
PX_EXPORT const char* PXPropPageClassId(void);

/* --- a control --- */
/* A control as a child of parentWidget (a QWidget*), or of the native window nativeParent when
 * parentWidget is null (0 for a top-level control). site may be null; it is copied. */
PX_EXPORT PXHRESULT PXFactoryCreateControl(PXFactory* factory, void* parentWidget, uintptr_t nativeParent,
                                           const PXSite* site, PXControl** control);
PX_EXPORT PXHRESULT PXControlDestroy(PXControl* control);

PX_EXPORT PXHRESULT PXGetIDOfName(PXControl* control, const char* name, int32_t* dispid);
PX_EXPORT PXHRESULT PXGetProperty(PXControl* control, const char* name, PXValue* value);
PX_EXPORT PXHRESULT PXPutProperty(PXControl* control, const char* name, const PXValue* value);
PX_EXPORT PXHRESULT PXGetPropertyById(PXControl* control, int32_t dispid, PXValue* value);
PX_EXPORT PXHRESULT PXPutPropertyById(PXControl* control, int32_t dispid, const PXValue* value);
/* Calls a method (AboutBox) by dispid. */
PX_EXPORT PXHRESULT PXInvoke(PXControl* control, int32_t dispid);

/* Connects sink (copied; null disconnects). */
PX_EXPORT PXHRESULT PXAdvise(PXControl* control, const PXEventSink* sink);

/* The property bag of the hosting page: count name/value pairs (UTF-8). */
PX_EXPORT PXHRESULT PXLoadPropertyBag(PXControl* control, int32_t count, const char* const* names,
                                      const char* const* values);
PX_EXPORT PXHRESULT PXInitNew(PXControl* control);

/* The class identifier of the control's property page (static text). */
PX_EXPORT PXHRESULT PXGetPropertyPages(PXControl* control, const char** pageClassId);
/* The control's QWidget*. */
PX_EXPORT PXHRESULT PXGetWidget(PXControl* control, void** widget);

/* --- the property page of a control --- */
/* A page for control as a child of parentWidget (may be null), showing its DataFile; widget gets
 * the page's QWidget* (may be null). */
PX_EXPORT PXHRESULT PXFactoryCreatePropertyPage(PXFactory* factory, PXControl* control, void* parentWidget,
                                                PXPropPage** page, void** widget);
/* Writes the page's text into its control's DataFile. */
PX_EXPORT PXHRESULT PXPropPageApply(PXPropPage* page);
PX_EXPORT PXHRESULT PXPropPageDestroy(PXPropPage* page);

/* Runs the pending events and posted messages of the GUI thread once. */
PX_EXPORT PXHRESULT PXProcessEvents(void);

#ifdef __cplusplus
}
#endif

#endif
