#pragma once
#include "Control.h"

#include <QEventLoop>

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
using enum TPosition;
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

inline constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7;

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
void DeclareEvent(EventTag<TCloseEvent>);
void DeclareEvent(EventTag<TCloseQueryEvent>);

// A window of the program, laid out by its form resource.
class TForm : public TCustomControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Reads the form resource ":/forms/<name>.frm" into this form: creates its
    // components, applies the properties, binds the events to the handlers
    // the form has published, and calls every component's Loaded.
    void ReadResource(const std::string& name);

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int w) { SetWidth(w); }
    void SetClientHeight(int h) { SetHeight(h); }
    void SetWidth(int w) override;
    void SetHeight(int h) override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state) { windowState_ = state; }

    TControl* ActiveControl() const;
    void SetActiveControl(TControl* control);

    void Show();
    // Shows the form and waits until it closes. The window that was active
    // (else the main form) takes no input meanwhile; windows opened from the
    // form while it is shown work beside it. A close asked for while one of
    // the form's own handlers still runs (one that lets messages run) is
    // carried out once that handler has returned.
    int ShowModal();
    // Closes through the close query (and OnClose).
    void Close();
    // Whether the window system shows the window now: in view, at the size
    // it has given it (a maximized window reaches its full size a moment
    // after it is shown, when the desktop has placed it).
    bool OnScreen() const;
    // Runs action from the message loop each time the window system has
    // shown the window anew or changed its size while it is shown, for as
    // long as the form lives.
    void WhenOnScreen(std::function<void()> action);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // Runs OnCreate (the application calls it once the form is read).
    void DoCreate();
    // True when the form may close now.
    bool CloseQuery();

    // The toolkit's close request: runs the close query and OnClose;
    // returns whether the window may close.
    bool HandleCloseRequest();

protected:
    void CaptionChanged() override;

private:
    void PlaceOnScreen();
    // While shown modally, a close asked for from deeper than the modal
    // loop's own handlers (by the depth given) waits for them: true when it
    // was put off, to be retried by again.
    bool DeferModalClose(int ownDepth, std::function<void()> again);
    // The close query and OnClose; whether the window may close.
    bool CloseNow();

    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    int modalResult_ = mrNone;
    bool modal_ = false;
    bool placed_ = false;
    int modalDepth_ = 0; // the handlers running when the modal show began
    int shownDepth_ = 0; // the handlers running when the form was last shown
    QEventLoop* modalLoop_ = nullptr;
    std::vector<std::function<void()>> onScreen_;
    std::unique_ptr<QObject> screenWatch_;
};

// The form a control lies on: the nearest TForm among its parents, or none.
TForm* ParentForm(const TControl* control);

