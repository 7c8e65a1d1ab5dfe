#pragma once
#include "Component.h"
#include "Surface.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/PainterDevice.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class TWinControl;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

enum TShiftFlag : std::uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = std::uint8_t;

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crHourGlass = -11;

// Windows virtual key codes of the keys the forms react to, and the code of a
// Qt key (0 for a key the forms do not see). Letters and digits are their
// capital characters.
int VirtualKeyOf(int qtKey);
inline constexpr int VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33,
                     VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
                     VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112;

// Where a control sits in its parent: where it was put, along the top edge
// (the parent's full width, its own height), or over whatever the aligned
// controls before it leave free.
enum class TAlign { alNone, alTop, alClient };
using enum TAlign;

using TKeyEvent = std::function<void(TObject* sender, int& key, TShiftState shift)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
void DeclareEvent(EventTag<TKeyEvent>);
void DeclareEvent(EventTag<TMouseEvent>);
void DeclareEvent(EventTag<TMouseMoveEvent>);

// A visible part of a form, carried by one Qt widget that it alone owns: the
// widget of its parent control only shows it, and a parent that goes first
// hands the widget back (hidden, without a parent) instead of taking it along.
// Positions are pixels relative to the parent's client area.
class TControl : public TComponent {
public:
    TControl(TComponent* owner, QWidget* widget);
    ~TControl() override;

    QWidget* Widget() const { return widget_.get(); }
    static TControl* FromWidget(const QWidget* widget);

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int v);
    void SetTop(int v);
    virtual void SetWidth(int v);
    virtual void SetHeight(int v);
    void SetBounds(int left, int top, int width, int height);
    // Lays out again what the new size moves: the aligned children, and
    // the aligned control's siblings.
    void Resized();
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string text);
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string text);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TColor Color() const { return color_; }
    virtual void SetColor(TColor color);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    // Applies a changed Font to the widget.
    void FontChanged();
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v) { parentFont_ = v; }

    // Asks for a repaint later / repaints at once.
    void Invalidate();
    void Repaint();

    bool Focused() const;
    virtual bool CanFocus() const;
    void SetFocus();
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);

    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Hooks the toolkit calls; the defaults run the events above.
    virtual void Click();
    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

protected:
    virtual void CaptionChanged() {}
    // After a new font has reached the widget.
    virtual void FontApplied() {}
    virtual void ApplyColor();

private:
    friend class TWinControl;
    class EventFilter;
    std::unique_ptr<QWidget> widget_;
    std::unique_ptr<EventFilter> filter_;
    TWinControl* parent_ = nullptr;
    std::string caption_;
    std::string hint_;
    int helpContext_ = 0;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
    TFont font_;
    bool parentFont_ = true;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = false;
    int tabOrder_ = -1;
};

// A control that can hold other controls.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    // Children that outlive it (components it owns go after it) forget it
    // and keep their widgets.
    ~TWinControl() override;

    int ControlCount() const { return int(children_.size()); }
    TControl* Controls(int index) const { return children_[std::size_t(index)]; }
    void AddChild(TControl* child);
    void RemoveChild(TControl* child);
    // The children by their TabOrder (those without one last, as placed).
    std::vector<TControl*> ControlsInTabOrder() const;
    // Puts the children that take the focus in the order of their TabOrder.
    void ApplyTabOrder();
    // Lays out the aligned children in the client area, in the order they
    // were placed; runs again whenever the control or one of them resizes.
    void AlignControls();

private:
    std::vector<TControl*> children_;
    bool aligning_ = false;
};

// A control that paints itself through its own canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    TCustomControl(TComponent* owner, QWidget* widget);
    ~TCustomControl() override;

    TCanvas& Canvas();
    // What the canvas has drawn, as an image of the control's size.
    const QImage& SurfaceImage();

    // Draws the control on its canvas; called by the paint event.
    virtual void Paint() {}
    // Fills the canvas with the control's colour before Paint.
    bool EraseBackground() const { return erase_; }
    void SetEraseBackground(bool v) { erase_ = v; }

    // Paints the control now, as its paint event would.
    void PaintNow();

private:
    friend class CustomControlWidget;
    // Whether the surface holds a paint of the control at its present size.
    bool SurfaceCurrent() const;
    TSurface surface_;
    bool erase_ = true;
    QSize paintedSize_;
};
