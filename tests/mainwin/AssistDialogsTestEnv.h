/*
 * Dialog results travel from the openers into the recorder and on to the window, so a test can
 * check both the message and its effect. Queries and setters go straight to the window's own term
 * dialogs, so both sets of dialogs share one state. The fixture builds window, recorder and
 * openers in that order and takes them down in reverse. Its helpers drive the dialogs with
 * synthetic mouse and focus events and read back what was sent.
 */
#pragma once
// The real main window shown offscreen with a second set of its dialog openers whose dialogs reach
// the window through a host that records every result message before the window gets it.
#include "ByMouseTestEnv.h"

#include "mainwin/DialogOpeners.h"
#include "mainwin/TermDialogs.h"
#include "model/GNumber.h"
#include "primitives/GPoint.h"

#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

#include <tuple>
#include <vector>

namespace mainwintest {

using HostMsg = std::tuple<unsigned, MsgParam, MsgParam>;

class RecordingHost : public TTermFormHost, public HostWindow {
public:
    explicit RecordingHost(THauptfenster& window) : m_window(window), m_d(window.TermDialogs()) {}

    TGeoObjListe* HostDrawing() override { return m_d.HostDrawing(); }
    TTermForm* ActiveTermWin() const override { return m_d.ActiveTermWin(); }
    void SetActiveTermWin(TTermForm* form) override { m_d.SetActiveTermWin(form); }
    int Modus() const override { return m_d.Modus(); }
    TGeoObj* ActPopupObj() override { return m_d.ActPopupObj(); }
    TObjPtrList& Start() override { return m_d.Start(); }
    const TCommandTable& CommandTable() override { return m_d.CommandTable(); }
    QString LastValueWStr(int index) const override { return m_d.LastValueWStr(index); }
    void SetLastValueWStr(int index, const QString& text) override { m_d.SetLastValueWStr(index, text); }
    void ShowMyHint(int hintId) override { m_d.ShowMyHint(hintId); }
    void SetAutoRepeat(bool on) override { m_d.SetAutoRepeat(on); }
    void Reset2DragMode() override { m_d.Reset2DragMode(); }
    void RepaintDrawing() override { m_d.RepaintDrawing(); }
    double& TPt() override { return m_d.TPt(); }
    // Hands out the recorder instead of the window's own handle; otherwise messages sent through
    // this handle would bypass the lists below.
    HostWindow* MainWindowHandle() override { return this; }

    MsgResult send(unsigned msg, MsgParam wParam, MsgParam lParam) override
    {
        // Recorded before forwarding, so a message that the window's handler sends through this
        // host in turn is listed after the one that caused it.
        sent.emplace_back(msg, wParam, lParam);
        return m_window.HostHandle()->send(msg, wParam, lParam);
    }
    bool post(unsigned msg, MsgParam wParam, MsgParam lParam) override
    {
        // Posted messages are only recorded, never passed to the window, yet reported as accepted.
        // A test that needs their effect must deliver them itself.
        posted.emplace_back(msg, wParam, lParam);
        return true;
    }

    std::vector<HostMsg> sent;
    std::vector<HostMsg> posted;

private:
    THauptfenster& m_window;
    TTermDialogs& m_d;
};

class AssistDialogsTest : public ByMouseTest {
protected:
    void SetUp() override
    {
        ByMouseTest::SetUp();
        host = std::make_unique<RecordingHost>(*window);
        openers = std::make_unique<TDialogOpeners>(*window, *host);
        openers->CreateGroupWindows();
    }
    void TearDown() override
    {
        // The openers hold the host and the host refers to the window, so each goes before what it
        // uses.
        openers.reset();
        host.reset();
        ByMouseTest::TearDown();
    }
    // A slider named name, its box on the sheet.
    TGNumberObj* Slider(const QString& name, double value)
    {
        auto slider = std::make_unique<TGNumberObj>();
        // The range reaches 5 to either side of the value: 2 gives -3 to 7.
        slider->Init(&D(), 150, value - 5, value, value + 5, true);
        auto* S = static_cast<TGNumberObj*>(D().InsertObject(std::move(slider)));
        S->PatchName(name);
        S->UpdateScreenCoords();
        window->RepaintDrawing();
        QApplication::processEvents();
        return S;
    }
    TGPoint* AddFreePoint(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&D(), x, y, true);
        return static_cast<TGPoint*>(D().InsertObject(std::move(P)));
    }
    // A click on the value box of a slider (not on its knob).
    void ClickBox(const TGNumberObj& S)
    {
        const TRect& r = S.ObjRect;
        // Four pixels in from the top left corner: a box at 100, 50 is clicked at 104, 54.
        const QPoint at(r.Left + 4, r.Top + 4);
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // On release the left button is the cause but no longer among those held, as Qt reports
        // it.
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // The field gains or loses the focus as a Tab does.
    static void FocusIn(QWidget& field)
    {
        // Sent directly, so the field's handler has run on return, but the application's real
        // focus does not move.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &in);
    }
    static void FocusOut(QWidget& field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &out);
    }
    static void Press(QWidget& dialog, const char* button)
    {
        // Found by object name, not by caption. If it is missing, the assertion leaves only this
        // helper and the test runs on.
        auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Copies in sending order; posted messages are not included.
    std::vector<HostMsg> Sent(unsigned msg) const
    {
        std::vector<HostMsg> out;
        for (const HostMsg& m : host->sent)
            if (std::get<0>(m) == msg)
                out.push_back(m);
        return out;
    }

    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TDialogOpeners> openers;
};

} // namespace mainwintest
