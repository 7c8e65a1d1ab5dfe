#include "Form.h"

#include "Application.h"
#include "FormResource.h"
#include "StdCtrls.h"
#include "Widgets_p.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

namespace {

class FormWidget : public CustomControlWidget {
public:
    explicit FormWidget() : CustomControlWidget(nullptr) {}
    void SetForm(TForm* form) { form_ = form; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (form_ && !form_->HandleCloseRequest())
            event->ignore();
        else
            event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Alt+F4 closes the window where the desktop leaves it to the program.
        if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
            close();
            return;
        }
        // Enter and Escape that no control took press the form's default
        // and cancel buttons.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (form_ && (enter || event->key() == Qt::Key_Escape) && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            if (TBitBtn* button = ButtonFor(enter)) {
                button->Button()->click();
                return;
            }
        }
        CustomControlWidget::keyPressEvent(event);
    }

private:
    TBitBtn* ButtonFor(bool enter) const
    {
        for (int i = 0; i < form_->ComponentCount(); ++i) {
            auto* button = dynamic_cast<TBitBtn*>(form_->Components(i));
            if (!button || !button->Widget()->isVisible() || !button->Widget()->isEnabled())
                continue;
            if (enter ? button->Default() : (button->Cancel() || button->Kind() == bkCancel))
                return button;
        }
        return nullptr;
    }

    TForm* form_ = nullptr;
};

FormWidget* NewFormWidget()
{
    return new FormWidget; // owned by the form from here on
}

} // namespace

TForm::TForm(TComponent* owner) : TCustomControl(owner, NewFormWidget())
{
    auto* w = static_cast<FormWidget*>(Widget());
    w->SetControl(this);
    w->SetForm(this);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setFocusPolicy(Qt::NoFocus);
    SetColor(clBtnFace);
    SetVisible(false);
}

TForm::~TForm()
{
    if (OnDestroy)
        RunGuarded([this] { OnDestroy(this); });
    static_cast<FormWidget*>(Widget())->SetForm(nullptr);
    // Components go before the window that carries their widgets.
    DestroyComponents();
}

void TForm::ReadResource(const std::string& name)
{
    ReadFormResource(*this, ":/forms/" + name + ".frm");
}

namespace {
bool FixedFrame(TFormBorderStyle style)
{
    return style == TFormBorderStyle::bsDialog || style == TFormBorderStyle::bsSingle ||
           style == TFormBorderStyle::bsToolWindow;
}
} // namespace

void TForm::SetWidth(int w)
{
    TControl::SetWidth(w);
    if (FixedFrame(borderStyle_))
        Widget()->setFixedWidth(w);
}

void TForm::SetHeight(int h)
{
    TControl::SetHeight(h);
    if (FixedFrame(borderStyle_))
        Widget()->setFixedHeight(h);
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    borderStyle_ = style;
    QWidget* w = Widget();
    const bool tool = style == TFormBorderStyle::bsToolWindow || style == TFormBorderStyle::bsSizeToolWin;
    if (FixedFrame(style))
        w->setFixedSize(w->size());
    else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (tool) {
        // A tool window: a small title with a close box only.
        w->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    } else if (FixedFrame(style)) {
        // A dialog frame: a title with a close box and the system menu, no resizing.
        w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          (style == TFormBorderStyle::bsSingle ? Qt::WindowMinimizeButtonHint : Qt::WindowType(0)));
    } else {
        w->setWindowFlags(Qt::Window);
    }
}

void TForm::CaptionChanged()
{
    Widget()->setWindowTitle(QString::fromStdString(Caption()));
}

TControl* TForm::ActiveControl() const
{
    QWidget* focus = Widget()->focusWidget();
    if (!focus || focus == Widget())
        return nullptr;
    return TControl::FromWidget(focus);
}

void TForm::SetActiveControl(TControl* control)
{
    if (control)
        control->SetFocus();
}

void TForm::PlaceOnScreen()
{
    if (placed_)
        return;
    placed_ = true;
    QWidget* w = Widget();
    if (windowState_ == wsMaximized)
        w->setWindowState(Qt::WindowMaximized);
    if (position_ == poScreenCenter || position_ == poDesktopCenter || position_ == poMainFormCenter ||
        position_ == poOwnerFormCenter) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
        }
    }
}

namespace {

// The widget that takes the focus first in a control: the control's own, or
// for a control made of several widgets (a radio group) the first of them
// that Tab reaches.
QWidget* TabTarget(const TControl& control)
{
    QWidget* w = control.Widget();
    if (w->focusPolicy() & Qt::TabFocus)
        return w;
    if (dynamic_cast<const TWinControl*>(&control) && static_cast<const TWinControl&>(control).ControlCount() > 0)
        return nullptr;
    for (QWidget* part : w->findChildren<QWidget*>())
        if ((part->focusPolicy() & Qt::TabFocus) && part->isEnabled() && !part->isHidden())
            return part;
    return nullptr;
}

// The first widget in the tab order of a container's controls, depth first,
// that can take the focus.
QWidget* FirstInTabOrder(const TWinControl& parent)
{
    for (const TControl* c : parent.ControlsInTabOrder()) {
        if (!c->Visible() || !c->Enabled() || !c->Widget()->isEnabled())
            continue;
        if (QWidget* target = TabTarget(*c))
            return target;
        if (const auto* container = dynamic_cast<const TWinControl*>(c))
            if (QWidget* inner = FirstInTabOrder(*container))
                return inner;
    }
    return nullptr;
}

} // namespace

void TForm::Show()
{
    shownDepth_ = Application ? Application->HandlersRunning() : 0;
    PlaceOnScreen();
    SetVisible(true);
    Widget()->setVisible(true);
    // Every showing starts on the first control of the tab order, not where
    // the focus was when the window last closed; as the window's activation,
    // not a move between controls (no OnExit, no OnEnter).
    if (QWidget* first = FirstInTabOrder(*this))
        first->setFocus(Qt::ActiveWindowFocusReason);
    Widget()->raise();
    Widget()->activateWindow();
    if (OnShow)
        RunGuarded([this] { OnShow(this); });
}

int TForm::ShowModal()
{
    modalResult_ = mrNone;
    modal_ = true;
    modalDepth_ = Application ? Application->HandlersRunning() : 0;
    // Modal to the window it was opened from, so that windows opened from
    // it later are not blocked; to every window when there is none.
    QWidget* w = Widget();
    QWidget* from = QApplication::activeWindow();
    if (!from || from == w || !from->isVisible()) {
        // The main form, else another window of the program in view.
        from = Application && Application->MainForm() && Application->MainForm() != this
                   ? Application->MainForm()->Widget()
                   : nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!(from && from->isVisible()) && top != w && top->isVisible() && TControl::FromWidget(top))
                from = top;
    }
    if (from && from->isVisible()) {
        w->setWindowModality(Qt::WindowModal);
        w->winId();
        w->windowHandle()->setTransientParent(from->windowHandle());
    } else {
        w->setWindowModality(Qt::ApplicationModal);
    }
    Show();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (modalResult_ == mrNone && Widget()->isVisible())
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    modal_ = false;
    Widget()->hide();
    Widget()->setWindowModality(Qt::NonModal);
    if (Widget()->windowHandle())
        Widget()->windowHandle()->setTransientParent(nullptr);
    SetVisible(false);
    return modalResult_;
}

namespace {

// Tells the form, once the event has been handled, when the window system
// has exposed its window or given it a new size.
class ScreenWatch : public QObject {
public:
    explicit ScreenWatch(std::function<void()> changed) : changed_(std::move(changed)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose || event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, [this] { changed_(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> changed_;
};

} // namespace

bool TForm::OnScreen() const
{
    const QWidget* w = Widget();
    const QWindow* window = w->windowHandle();
    return w->isVisible() && window && window->isExposed() && window->size() == w->size();
}

void TForm::WhenOnScreen(std::function<void()> action)
{
    onScreen_.push_back(std::move(action));
    if (!screenWatch_) {
        screenWatch_ = std::make_unique<ScreenWatch>([this] {
            if (!OnScreen())
                return;
            // A copy: an action may add another.
            const auto actions = onScreen_;
            for (const auto& a : actions)
                RunGuarded(a);
        });
        Widget()->winId();
        Widget()->windowHandle()->installEventFilter(screenWatch_.get());
    }
    // Shown already: from the message loop at once.
    QMetaObject::invokeMethod(screenWatch_.get(), [this, index = onScreen_.size() - 1] {
        if (OnScreen())
            RunGuarded(onScreen_[index]);
    }, Qt::QueuedConnection);
}

bool TForm::DeferModalClose(int ownDepth, std::function<void()> again)
{
    if (!modal_ || !Application || Application->HandlersRunning() <= modalDepth_ + ownDepth)
        return false;
    QPointer<QWidget> alive = Widget();
    Application->WhenHandlersAtMost(modalDepth_, [alive, again = std::move(again)] {
        if (alive)
            again();
    });
    return true;
}

void TForm::SetModalResult(int result)
{
    // Asked for by a handler (a button's click) of the modal loop itself, or
    // from deeper: then once the handler letting messages run has returned.
    if (modal_ && result != mrNone && DeferModalClose(1, [this, result] { SetModalResult(result); }))
        return;
    modalResult_ = result;
    if (modal_ && result != mrNone) {
        if (!CloseNow()) {
            modalResult_ = mrNone;
            return;
        }
        Widget()->hide();
        if (modalLoop_)
            modalLoop_->quit();
    }
}

void TForm::Close()
{
    Widget()->close();
}

void TForm::DoCreate()
{
    if (OnCreate)
        RunGuarded([this] { OnCreate(this); });
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        RunGuarded([&] { OnCloseQuery(this, canClose); });
    return canClose;
}

bool TForm::HandleCloseRequest()
{
    // The close box of a modal form, while a handler of its own lets
    // messages run: once that handler has returned.
    if (DeferModalClose(0, [this] { Close(); }))
        return false;
    return CloseNow();
}

bool TForm::CloseNow()
{
    const bool main = Application && Application->MainForm() == this;
    // Confirmed already, the end waits for the running handler: no second question.
    if (main && Application->Ending())
        return false;
    if (!CloseQuery())
        return false;
    TCloseAction action = caHide;
    if (OnClose)
        RunGuarded([&] { OnClose(this, action); });
    if (action == caNone)
        return false;
    // The main form closes with the program, which ends once the handler
    // now running (a generation run letting messages run) has returned.
    if (main)
        return Application->TerminateAfterHandlers();
    SetVisible(false);
    if (modal_) {
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;
        if (modalLoop_)
            modalLoop_->quit();
    }
    if (action == caFree && Owner()) {
        // Freed by its owner from the message loop, once the close has been
        // handled and every handler that began while the form was shown has
        // returned (one of its buttons may still be printing, letting
        // messages run). A form nobody owns is freed by whoever holds it.
        TComponent* owner = Owner();
        QPointer<QWidget> alive = Widget();
        auto free = [owner, this, alive] {
            if (alive)
                owner->FreeComponent(this);
        };
        if (Application)
            Application->WhenHandlersAtMost(shownDepth_, free);
        else
            QTimer::singleShot(0, qApp, free);
    }
    return true;
}

TForm* ParentForm(const TControl* control)
{
    for (TWinControl* p = control->Parent(); p; p = p->Parent())
        if (auto* form = dynamic_cast<TForm*>(p))
            return form;
    return nullptr;
}
