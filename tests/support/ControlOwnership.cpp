/*
 * Builds a small scene of a form, panels and a control, frees the pieces in a chosen order and
 * checks what remains. The scenes turn on the difference between owner and parent: the owner
 * decides when a control is destroyed, the parent only where it is shown. A control that outlives
 * its parent goes through ExpectWholeWithoutParent, which uses it and shows it on a second form;
 * one that dies with its owner is checked through a guarded pointer to its widget.
 */
#include "ControlOwnership.h"

#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

std::string FreeOrderName(FreeOrder order)
{
    switch (order) {
    case FreeOrder::PanelFreedFirst: return "PanelFreedFirst";
    case FreeOrder::PanelOwningItFreed: return "PanelOwningItFreed";
    case FreeOrder::NestedPanelsOuterFirst: return "NestedPanelsOuterFirst";
    case FreeOrder::FormFreedFirst: return "FormFreedFirst";
    case FreeOrder::FormOwningItFreed: return "FormOwningItFreed";
    case FreeOrder::FreedBeforeItsPanel: return "FreedBeforeItsPanel";
    case FreeOrder::FreedBeforeItsForm: return "FreedBeforeItsForm";
    }
    // Reached only by a value outside the enumerators, which gets an empty name.
    return {};
}

namespace {

// The form has no owner, so the returned pointer alone decides when it is destroyed.
std::unique_ptr<TForm> ShownForm()
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->Show();
    return form;
}

TPanel* PanelOn(TWinControl& parent, TComponent* owner)
{
    auto* panel = NewComponent<TPanel>(owner);
    panel->SetBounds(10, 10, 250, 150);
    panel->SetParent(&parent);
    return panel;
}

// Shows everything there is and lets the toolkit paint and lay it out.
void Settle()
{
    // The second pass delivers events posted while the first was being handled.
    QApplication::processEvents();
    QApplication::processEvents();
}

// A control whose parent has gone is whole: no parent, its own widget, and
// it can be placed on another form and shown there.
void ExpectWholeWithoutParent(TControl& control)
{
    EXPECT_EQ(control.Parent(), nullptr);
    // A failed ASSERT leaves only this helper; FreeInOrder carries on with its own steps.
    ASSERT_NE(control.Widget(), nullptr);
    EXPECT_EQ(control.Widget()->parentWidget(), nullptr);
    EXPECT_FALSE(control.Widget()->isVisible());
    control.SetCaption("znowu");
    control.SetBounds(2, 3, 90, 30);
    control.Repaint();
    EXPECT_EQ(control.Width(), 90);

    TForm other(nullptr);
    other.SetBounds(0, 0, 200, 100);
    control.SetParent(&other);
    other.Show();
    Settle();
    EXPECT_TRUE(control.Widget()->isVisible());
    EXPECT_EQ(control.Widget()->parentWidget(), other.Widget());
    // Takes the control off before the local form is destroyed, so the caller gets it back without
    // a parent.
    control.SetParent(nullptr);
}

} // namespace

void FreeInOrder(const ControlKind& kind, FreeOrder order)
{
    std::unique_ptr<TForm> form = ShownForm();
    // Declared after form, so it is destroyed first on return; the final form.reset() below still
    // runs while it exists.
    TComponent elsewhere(nullptr); // an owner that is neither the form nor a panel

    switch (order) {
    case FreeOrder::PanelFreedFirst: {
        TPanel* panel = PanelOn(*form, form.get());
        TControl* child = kind.make(form.get());
        child->SetParent(panel);
        Settle();
        form->FreeComponent(panel);
        Settle();
        EXPECT_EQ(form->ControlCount(), 0);
        ExpectWholeWithoutParent(*child);
        form->FreeComponent(child);
        break;
    }
    case FreeOrder::PanelOwningItFreed: {
        TPanel* panel = PanelOn(*form, form.get());
        TControl* child = kind.make(panel);
        child->SetParent(panel);
        // QPointer turns null when the widget is destroyed, so the check afterwards need not touch
        // the freed child.
        QPointer<QWidget> childWidget = child->Widget();
        Settle();
        form->FreeComponent(panel);
        Settle();
        EXPECT_TRUE(childWidget.isNull());
        EXPECT_EQ(form->ControlCount(), 0);
        break;
    }
    case FreeOrder::NestedPanelsOuterFirst: {
        TPanel* outer = PanelOn(*form, form.get());
        TPanel* inner = PanelOn(*outer, form.get());
        TControl* child = kind.make(form.get());
        child->SetParent(inner);
        Settle();
        form->FreeComponent(outer);
        Settle();
        // Only the link to the freed panel is cut: inner loses its parent, while the child stays
        // inside inner.
        EXPECT_EQ(inner->Parent(), nullptr);
        EXPECT_EQ(child->Parent(), inner);
        EXPECT_EQ(child->Widget()->parentWidget(), inner->Widget());
        form->FreeComponent(inner);
        ExpectWholeWithoutParent(*child);
        form->FreeComponent(child);
        break;
    }
    case FreeOrder::FormFreedFirst: {
        TControl* child = kind.make(&elsewhere);
        child->SetParent(form.get());
        Settle();
        form.reset();
        Settle();
        ExpectWholeWithoutParent(*child);
        break; // the child goes with its owner at the end
    }
    case FreeOrder::FormOwningItFreed: {
        TPanel* panel = PanelOn(*form, form.get());
        TControl* child = kind.make(form.get());
        child->SetParent(panel);
        TControl* direct = kind.make(form.get());
        direct->SetParent(form.get());
        QPointer<QWidget> childWidget = child->Widget();
        QPointer<QWidget> directWidget = direct->Widget();
        Settle();
        form.reset();
        // No events are processed between the reset and these checks, so both widgets must be gone
        // as soon as the form is.
        EXPECT_TRUE(childWidget.isNull());
        EXPECT_TRUE(directWidget.isNull());
        break;
    }
    case FreeOrder::FreedBeforeItsPanel: {
        TPanel* panel = PanelOn(*form, form.get());
        TControl* child = kind.make(form.get());
        child->SetParent(panel);
        Settle();
        form->FreeComponent(child);
        Settle();
        EXPECT_EQ(panel->ControlCount(), 0);
        // Painting the panel again would show up a reference it still kept to the freed child.
        panel->Repaint();
        form->FreeComponent(panel);
        break;
    }
    case FreeOrder::FreedBeforeItsForm: {
        TControl* child = kind.make(&elsewhere);
        child->SetParent(form.get());
        Settle();
        elsewhere.FreeComponent(child);
        Settle();
        EXPECT_EQ(form->ControlCount(), 0);
        form->Repaint();
        break;
    }
    }
    // Does nothing where the case has already reset the form; otherwise the form goes here.
    form.reset();
    Settle();
}
