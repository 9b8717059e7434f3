/* A control host written in C: opens the viewer library with dlopen and drives it only through
 * its C entries. "register" and "unregister" run the server exports; "run" creates a control,
 * reads and writes every member by name and by dispid, connects a sink, puts a data file, pumps
 * events and destroys it; "destroy-in-paint" destroys a control from inside its own paint callback;
 * "show FILE" shows the drawing FILE until the control has painted it.
 * Prints the first failure and exits 1; exits 0 when all held. */
#include "planorax3.h"

#include <dlfcn.h>
#include <unistd.h>
#include <stdio.h>
#include <string.h>

/* FN declares, for an entry of the library, a static pointer named p plus the entry's name, typed
   from the header's own declaration through __typeof__: DllCanUnloadNow becomes pDllCanUnloadNow.
   The host therefore calls the library without being linked to it, and a changed prototype in the
   header changes the pointer with it. Load fills the pointers; until it has returned 1 some may be
   null and none should be called. */
#define FN(name) static __typeof__(&name) p##name;
FN(DllRegisterServer) FN(DllUnregisterServer) FN(DllCanUnloadNow) FN(DllGetClassObject)
FN(PXFactoryRelease) FN(PXControlClassId) FN(PXFactoryCreateControl) FN(PXControlDestroy)
FN(PXGetIDOfName) FN(PXGetProperty) FN(PXPutProperty) FN(PXGetPropertyById) FN(PXPutPropertyById)
FN(PXAdvise) FN(PXProcessEvents) FN(PXValueClear) FN(PXInitNew)

static int failures = 0;
/* A failed check is counted and the run goes on, so code that needs the checked value must test it
   again itself, as Run does with control. The do/while (0) makes the macro one statement, which
   lets it stand without braces between if and else, as in PutAndRead. */
#define CHECK(cond, ...)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            printf("FAIL line %d: ", __LINE__);                                                    \
            printf(__VA_ARGS__);                                                                   \
            printf("\n");                                                                          \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* Opens the library and fills the pointers declared by FN. Returns 0 at the first thing that
   fails, with the reason printed, and main then calls nothing in the library. */
static int Load(const char* path)
{
    /* RTLD_NOW resolves the library's undefined functions here, so a missing dependency shows as a
       failed dlopen and not in the middle of a later call. RTLD_LOCAL keeps its symbols out of the
       global scope. The handle is not closed: the pointers stay valid until the process ends. */
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        printf("FAIL dlopen: %s\n", dlerror());
        return 0;
    }
/* SYM works only inside Load: it uses the local lib and returns from the function. The cast turns
   the void* of dlsym into the pointer's own type, and #name gives the text to look up. */
#define SYM(name)                                                                                  \
    p##name = (__typeof__(p##name))dlsym(lib, #name);                                              \
    if (!p##name) {                                                                                \
        printf("FAIL no export %s\n", #name);                                                      \
        return 0;                                                                                  \
    }
    SYM(DllRegisterServer) SYM(DllUnregisterServer) SYM(DllCanUnloadNow) SYM(DllGetClassObject)
    SYM(PXFactoryRelease) SYM(PXControlClassId) SYM(PXFactoryCreateControl) SYM(PXControlDestroy)
    SYM(PXGetIDOfName) SYM(PXGetProperty) SYM(PXPutProperty) SYM(PXGetPropertyById)
    SYM(PXPutPropertyById) SYM(PXAdvise) SYM(PXProcessEvents) SYM(PXValueClear) SYM(PXInitNew)
    return 1;
}

/* Every member: its name, dispid, kind and whether a put is allowed. */
typedef struct Member {
    const char* name;
    /* Members checks it against PXGetIDOfName and then uses it for the gets and puts by dispid. */
    int32_t dispid;
    /* Chooses the branch in Members and with it the value type of the put: PX_VT_I4 for i,
       PX_VT_I2 for h. */
    char kind; /* b Boolean, i 32-bit, h 16-bit, s text, f font, m method */
    /* With 0 a put has to be refused with PX_DISP_E_MEMBERNOTFOUND. For a method it is not looked
       at, since Members leaves the round before that test. */
    int writable;
} Member;

/* The puts run in this order, and a writable Boolean ends as true, Visible among them. Run relies
   on that: it expects paints later without showing the control itself. */
static const Member members[] = {
    {"Visible", 1, 'b', 1}, {"AutoScroll", 2, 'b', 1}, {"AutoSize", 3, 'b', 1},
    {"AxBorderStyle", 4, 'i', 1}, {"Caption", -518, 's', 1}, {"Color", -501, 'i', 1},
    {"Font", -512, 'f', 1}, {"KeyPreview", 5, 'b', 1}, {"PixelsPerInch", 6, 'i', 1},
    {"PrintScale", 7, 'i', 1}, {"Scaled", 8, 'b', 1}, {"Active", 9, 'b', 0}, {"DropTarget", 10, 'b', 1},
    {"HelpFile", 11, 's', 1}, {"DoubleBuffered", 12, 'b', 1}, {"VisibleDockClientCount", 13, 'i', 0},
    {"Enabled", -514, 'b', 1}, {"Cursor", 14, 'h', 1}, {"AboutBox", -552, 'm', 0}, {"DataFile", 15, 's', 1},
};

/* Index 0 counts paints, 1 resizes and 2 key presses. The handlers reach the counters through the
   sink's context, so ShowFile can pass an array of its own. */
static int sinkCalls[10];
static void OnPaint(void* ctx) { ++((int*)ctx)[0]; }
static void OnResize(void* ctx) { ++((int*)ctx)[1]; }
/* The key comes by pointer, so the handler can replace it: 'a' goes back as 'b', other keys stay
   as they came. */
static void OnKeyPress(void* ctx, int16_t* key)
{
    ++((int*)ctx)[2];
    if (*key == 'a')
        *key = 'b';
}

/* Puts value by name, reads it back by dispid. */
static void PutAndRead(PXControl* c, const Member* m, PXValue value, int32_t expected, const char* expectedText)
{
    /* Starts out empty so that the clear at the end meets a defined value even when the get
       failed. */
    PXValue back = {PX_VT_EMPTY, 0, NULL};
    CHECK(pPXPutProperty(c, m->name, &value) == PX_S_OK, "put %s", m->name);
    CHECK(pPXGetPropertyById(c, m->dispid, &back) == PX_S_OK, "get %s by dispid", m->name);
    /* A text is searched for and not compared whole, because a font may read back with more after
       its name and size than the caller asks about. Without expectedText the number in i decides. */
    if (expectedText)
        CHECK(back.s && strstr(back.s, expectedText), "%s reads %s", m->name, back.s ? back.s : "(null)");
    else
        CHECK(back.i == expected, "%s reads %d, not %d", m->name, back.i, expected);
    /* Cleared last, because the checks above still read back.s. */
    pPXValueClear(&back);
}

/* Walks the table: the dispid is looked up, the member is read by name and by dispid, and then its
   kind decides which values are put. Read-only members and methods are asked to refuse. The values
   put stay in the control afterwards. */
static void Members(PXControl* c)
{
    for (size_t k = 0; k < sizeof members / sizeof members[0]; ++k) {
        const Member* m = &members[k];
        int32_t dispid = 0;
        PXValue byName = {PX_VT_EMPTY, 0, NULL}, byId = {PX_VT_EMPTY, 0, NULL};
        CHECK(pPXGetIDOfName(c, m->name, &dispid) == PX_S_OK && dispid == m->dispid, "dispid of %s", m->name);
        /* A method has a dispid but no value, so reading it as a property must fail, and the steps
           below, which need a value, are skipped. */
        if (m->kind == 'm') {
            CHECK(pPXGetProperty(c, m->name, &byName) == PX_DISP_E_MEMBERNOTFOUND, "%s is no property", m->name);
            continue;
        }
        CHECK(pPXGetProperty(c, m->name, &byName) == PX_S_OK, "get %s", m->name);
        CHECK(pPXGetPropertyById(c, m->dispid, &byId) == PX_S_OK, "get %s by dispid", m->name);
        /* Compares type and number only. Texts are checked by their content in PutAndRead. */
        CHECK(byName.vt == byId.vt && byName.i == byId.i, "%s by name and dispid", m->name);
        if (!m->writable) {
            /* Puts back the value just read, whose type fits, so a refusal can come only from the
               member being read-only and not from a type mismatch. */
            CHECK(pPXPutPropertyById(c, m->dispid, &byName) == PX_DISP_E_MEMBERNOTFOUND, "%s refuses puts", m->name);
        } else if (m->kind == 'b') {
            /* False goes first, so that the second put really changes the value. Any nonzero
               number counts as true and reads back as -1: 5 goes in, -1 comes out. */
            PXValue five = {PX_VT_BOOL, 5, NULL}, off = {PX_VT_BOOL, 0, NULL};
            PutAndRead(c, m, off, 0, NULL);
            PutAndRead(c, m, five, -1, NULL);
        } else if (m->kind == 'i' || m->kind == 'h') {
            /* Color gets 0x00123456, PixelsPerInch gets 120 and the other 32-bit members get 2.
               The 16-bit member ignores v and gets -21, which also shows that the sign survives. */
            const int32_t v = m->dispid == -501 ? 0x00123456 : m->dispid == 6 ? 120 : 2;
            PXValue value = {m->kind == 'h' ? PX_VT_I2 : PX_VT_I4, m->kind == 'h' ? -21 : v, NULL};
            PutAndRead(c, m, value, value.i, NULL);
        } else if (m->kind == 's') {
            /* The two escapes are the UTF-8 bytes of one letter, so the text shows that characters
               beyond ASCII come back unchanged. A hex escape takes in all hex digits that follow
               it; here the full stop ends it. */
            char text[] = "Zeichnung \xC3\xBC.geox";
            PXValue value = {PX_VT_BSTR, 0, text};
            PutAndRead(c, m, value, 0, text);
            PXValue number = {PX_VT_I4, 1, NULL};
            CHECK(pPXPutProperty(c, m->name, &number) == PX_DISP_E_TYPEMISMATCH, "%s takes no number", m->name);
        } else if (m->kind == 'f') {
            CHECK(byName.vt == PX_VT_FONT && byName.s, "%s is a font", m->name);
            char font[] = "DejaVu Sans,13,-1,5,700,0,0,0,0,0";
            PXValue value = {PX_VT_FONT, 0, font};
            /* Only the family and the size are asked for; the remaining fields may come back in
               another form. */
            PutAndRead(c, m, value, 0, "DejaVu Sans,13");
        }
        pPXValueClear(&byName);
        pPXValueClear(&byId);
    }
    int32_t dispid = 0;
    /* The table spells it DataFile; the lower-case spelling must give the same dispid. */
    CHECK(pPXGetIDOfName(c, "datafile", &dispid) == PX_S_OK && dispid == 15, "names ignore case");
    CHECK(pPXGetIDOfName(c, "Nothing", &dispid) == PX_DISP_E_UNKNOWNNAME, "unknown name");
}

/* Takes one control through its whole life: factory, control, sink, members, data file, events,
   destruction. DllCanUnloadNow is asked along the way, to show what holds the library at that
   moment. */
static int Run(void)
{
    PXFactory* factory = NULL;
    PXControl* control = NULL;
    CHECK(pDllGetClassObject("{00000000-0000-0000-0000-000000000000}", &factory) == PX_CLASS_E_CLASSNOTAVAILABLE,
          "foreign class");
    CHECK(pDllGetClassObject(pPXControlClassId(), &factory) == PX_S_OK && factory, "control factory");
    CHECK(pDllCanUnloadNow() == PX_S_FALSE, "a factory holds the library");
    CHECK(pPXFactoryCreateControl(factory, NULL, 0, NULL, &control) == PX_S_OK && control, "create");
    /* Without a control the calls below would have nothing to act on, so the run ends here; the
       failed check has been printed. */
    if (!control)
        return 1;
    CHECK(pPXInitNew(control) == PX_S_OK, "init new");

    PXEventSink sink;
    /* Zeroed so that the handlers not set below are null and not stack garbage. The sink lives in
       this frame and must stay there while the control may call it; the control is destroyed
       further down, before Run returns. */
    memset(&sink, 0, sizeof sink);
    sink.context = sinkCalls;
    sink.OnPaint = OnPaint;
    sink.OnResize = OnResize;
    sink.OnKeyPress = OnKeyPress;
    CHECK(pPXAdvise(control, &sink) == PX_S_OK, "advise");
    Members(control);
    PXValue file = {PX_VT_BSTR, 0, (char*)"bild.geox"};
    /* Replaces the text that Members left in DataFile. */
    CHECK(pPXPutPropertyById(control, 15, &file) == PX_S_OK, "put DataFile");
    for (int i = 0; i < 5; ++i)
        CHECK(pPXProcessEvents() == PX_S_OK, "pump");
    /* The counters run from the advise on, so paints and resizes during Members count as well. */
    CHECK(sinkCalls[0] > 0 && sinkCalls[1] > 0, "the shown control painted (%d) and resized (%d)", sinkCalls[0],
          sinkCalls[1]);

    CHECK(pPXControlDestroy(control) == PX_S_OK, "destroy");
    /* The old pointer is passed on purpose: the library has to recognise a handle that is no
       longer valid and answer PX_E_HANDLE. */
    CHECK(pPXControlDestroy(control) == PX_E_HANDLE, "destroyed handle refused");
    PXValue v = {PX_VT_EMPTY, 0, NULL};
    CHECK(pPXGetProperty(control, "Caption", &v) == PX_E_HANDLE, "get on a destroyed handle");
    /* Asked twice, before and after the factory's release: PX_S_FALSE now and PX_S_OK then show
       that the factory was the last holder and the control left nothing behind. */
    CHECK(pDllCanUnloadNow() == PX_S_FALSE, "the factory still holds the library");
    CHECK(pPXFactoryRelease(factory) == PX_S_OK, "release factory");
    CHECK(pDllCanUnloadNow() == PX_S_OK, "nothing holds the library");
    return failures ? 1 : 0;
}

/* The host destroys the control from its first paint callback: the call succeeds, every later
 * call on the handle is refused, and the control goes once the paint has returned. */
static PXControl* paintedControl;
/* destroyResult is negative until the callback has run, which keeps DestroyInPaint pumping; the
   destroy's own result then replaces it. */
static int destroyResult = -1, callsAfterDestroy = 0, refusedAfterDestroy = 0;
/* paintedControl doubles as the flag: while it is set, the next paint destroys the control; once
   it is null, a paint counts as a call that should not have come. It must therefore be set before
   the first events are pumped. */
static void DestroyOnPaint(void* ctx)
{
    (void)ctx;
    if (!paintedControl) {
        ++callsAfterDestroy;
        return;
    }
    PXControl* c = paintedControl;
    /* Cleared before the destroy, so that a paint arriving during that call is counted and does
       not destroy a second time. */
    paintedControl = NULL;
    destroyResult = pPXControlDestroy(c);
    PXValue v = {PX_VT_EMPTY, 0, NULL};
    /* Both the get and the second destroy must be refused while the paint is still on the stack. */
    refusedAfterDestroy = pPXGetProperty(c, "Caption", &v) == PX_E_HANDLE && pPXControlDestroy(c) == PX_E_HANDLE;
}

/* A new shown control whose sink calls onPaint with context; NULL when it cannot be made. */
static PXControl* ShownControl(PXFactory** factory, PXEventSink* sink, void (*onPaint)(void*), void* context)
{
    PXControl* control = NULL;
    CHECK(pDllGetClassObject(pPXControlClassId(), factory) == PX_S_OK && *factory, "control factory");
    CHECK(pPXFactoryCreateControl(*factory, NULL, 0, NULL, &control) == PX_S_OK && control, "create");
    if (!control)
        return NULL;
    CHECK(pPXInitNew(control) == PX_S_OK, "init new");
    /* The sink and the factory belong to the caller: the sink has to outlive the control, and the
       factory has to be released. */
    memset(sink, 0, sizeof *sink);
    sink->context = context;
    sink->OnPaint = onPaint;
    CHECK(pPXAdvise(control, sink) == PX_S_OK, "advise");
    PXValue visible = {PX_VT_BOOL, -1, NULL};
    /* Shown last, after the sink is connected, so that the first paint already reaches onPaint. */
    CHECK(pPXPutProperty(control, "Visible", &visible) == PX_S_OK, "show");
    return control;
}

static int DestroyInPaint(void)
{
    PXFactory* factory = NULL;
    PXEventSink sink;
    PXControl* control = ShownControl(&factory, &sink, DestroyOnPaint, NULL);
    if (!control)
        return 1;
    paintedControl = control;
    /* Stops as soon as the callback has stored a result that is not negative, at the latest after
       20 rounds. */
    for (int i = 0; i < 20 && destroyResult < 0; ++i)
        CHECK(pPXProcessEvents() == PX_S_OK, "pump");
    CHECK(destroyResult == PX_S_OK, "destroy inside the paint callback gave 0x%08x", (unsigned)destroyResult);
    CHECK(refusedAfterDestroy, "calls on the handle refused inside the callback");
    CHECK(pDllCanUnloadNow() == PX_S_FALSE, "the factory still holds the library");
    /* More rounds let the control go after its paint and would bring out any callback still on its
       way, which callsAfterDestroy counts. */
    for (int i = 0; i < 5; ++i)
        CHECK(pPXProcessEvents() == PX_S_OK, "pump after destroy");
    PXValue v = {PX_VT_EMPTY, 0, NULL};
    CHECK(pPXGetProperty(control, "Caption", &v) == PX_E_HANDLE, "get on the destroyed handle");
    CHECK(pPXAdvise(control, &sink) == PX_E_HANDLE, "advise on the destroyed handle");
    CHECK(callsAfterDestroy == 0, "%d callbacks after the destroy", callsAfterDestroy);
    CHECK(pPXFactoryRelease(factory) == PX_S_OK, "release factory");
    /* With the factory released, a control that still lingered would show here as PX_S_FALSE. */
    CHECK(pDllCanUnloadNow() == PX_S_OK, "nothing holds the library once the control has gone");
    return failures ? 1 : 0;
}

static int ShowFile(const char* path)
{
    PXFactory* factory = NULL;
    PXEventSink sink;
    int paints[10] = {0};
    PXControl* control = ShownControl(&factory, &sink, OnPaint, paints);
    if (!control)
        return 1;
    PXValue file = {PX_VT_BSTR, 0, (char*)path};
    CHECK(pPXPutProperty(control, "DataFile", &file) == PX_S_OK, "put DataFile");
    /* Paints from before the file was put do not count; the loop waits for a new one. */
    paints[0] = 0;
    /* Waits for a paint of the drawing, with a hang limit of 30 s. */
    for (int i = 0; i < 3000 && paints[0] < 1; ++i) {
        CHECK(pPXProcessEvents() == PX_S_OK, "pump");
        /* A pause of 10 ms in each of at most 3000 rounds makes up the 30 s, and keeps the loop
           from using a whole processor. */
        usleep(10000);
    }
    CHECK(paints[0] >= 1, "the control never painted the drawing");
    CHECK(pPXControlDestroy(control) == PX_S_OK, "destroy");
    CHECK(pPXFactoryRelease(factory) == PX_S_OK, "release factory");
    return failures ? 1 : 0;
}

/* Exit codes: 0 when all held, 1 when a check or a registration failed, 2 when the arguments are
   wrong or the library could not be loaded. */
int main(int argc, char** argv)
{
    if (argc < 3 || !Load(argv[1]))
        return 2;
    if (strcmp(argv[2], "register") == 0)
        return pDllRegisterServer() == PX_S_OK ? 0 : 1;
    if (strcmp(argv[2], "unregister") == 0)
        return pDllUnregisterServer() == PX_S_OK ? 0 : 1;
    if (strcmp(argv[2], "run") == 0 || strcmp(argv[2], "destroy-in-paint") == 0) {
        const int r = strcmp(argv[2], "run") == 0 ? Run() : DestroyInPaint();
        /* The tests that start this program look for "host passed" in its output, besides the exit
           code. */
        printf(r ? "host failed\n" : "host passed\n");
        return r;
    }
    /* "show" without a file falls through to the 2 below. */
    if (strcmp(argv[2], "show") == 0 && argc > 3) {
        const int r = ShowFile(argv[3]);
        printf(r ? "host failed\n" : "host passed\n");
        return r;
    }
    return 2;
}
