// Forms, containers and controls freed in any order: each control's widget
// belongs to the control alone, so a container or a form that goes first
// leaves its children whole, and a child that goes first leaves its parent
// whole.
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct ControlKind {
    std::string name;
    std::function<TControl*(TComponent* owner)> make;
};

template <class T>
ControlKind Kind(std::string name, std::function<void(T&)> setUp = {})
{
    return {std::move(name), [setUp](TComponent* owner) -> TControl* {
                T* control = NewComponent<T>(owner);
                control->SetBounds(4, 4, 120, 40);
                if (setUp)
                    setUp(*control);
                return control;
            }};
}

std::vector<ControlKind> EveryControlKind()
{
    return {
        Kind<TLabel>("TLabel", [](TLabel& c) { c.SetCaption("Etykieta"); }),
        Kind<TEdit>("TEdit", [](TEdit& c) { c.SetText("tekst"); }),
        Kind<TMaskEdit>("TMaskEdit", [](TMaskEdit& c) { c.SetEditMask("999 999;1;_"); }),
        Kind<TBitBtn>("TBitBtn", [](TBitBtn& c) { c.SetKind(bkOK); }),
        Kind<TRadioGroup>("TRadioGroup", [](TRadioGroup& c) {
            c.SetItems({"8", "13"});
            c.SetItemIndex(1);
        }),
        Kind<TProgressBar>("TProgressBar", [](TProgressBar& c) { c.SetPosition(30); }),
        Kind<TCheckBox>("TCheckBox", [](TCheckBox& c) { c.SetChecked(true); }),
        Kind<TPanel>("TPanel", [](TPanel& c) {
            // A panel that holds a control of its own.
            auto* inner = NewComponent<TEdit>(&c);
            inner->SetParent(&c);
        }),
        Kind<TPaintBox>("TPaintBox", [](TPaintBox& c) { c.Canvas().FillRect({0, 0, 10, 10}); }),
        Kind<TStringGrid>("TStringGrid", [](TStringGrid& c) {
            c.SetRowCount(40);
            c.SetCells(0, 1, "5901234123457");
        }),
        Kind<TCustomControl>("TCustomControl"),
    };
}

// The ways a control and its parent can go. Each builds its scene on the
// given form, frees things in its order, and leaves the survivors to the
// end of the test.
enum class Order {
    PanelFreedFirst,        // the panel goes, the child (owned by the form) stays
    PanelOwningItFreed,     // the panel goes and takes its owned child along
    NestedPanelsOuterFirst, // two panels around the child, freed from outside in
    FormFreedFirst,         // the form goes, the child (owned elsewhere) stays
    FormOwningItFreed,      // the form goes and takes its owned child along
    FreedBeforeItsPanel,
    FreedBeforeItsForm,
};

std::string OrderName(Order order)
{
    switch (order) {
    case Order::PanelFreedFirst: return "PanelFreedFirst";
    case Order::PanelOwningItFreed: return "PanelOwningItFreed";
    case Order::NestedPanelsOuterFirst: return "NestedPanelsOuterFirst";
    case Order::FormFreedFirst: return "FormFreedFirst";
    case Order::FormOwningItFreed: return "FormOwningItFreed";
    case Order::FreedBeforeItsPanel: return "FreedBeforeItsPanel";
    case Order::FreedBeforeItsForm: return "FreedBeforeItsForm";
    }
    return {};
}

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
    QApplication::processEvents();
    QApplication::processEvents();
}

// A control whose parent has gone is whole: no parent, its own widget, and
// it can be placed on another form and shown there.
void ExpectWholeWithoutParent(TControl& control)
{
    EXPECT_EQ(control.Parent(), nullptr);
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
    control.SetParent(nullptr);
}

class Ownership : public testing::TestWithParam<std::tuple<std::size_t, Order>> {};

TEST_P(Ownership, AnyOrderOfFreeingIsSafe)
{
    const ControlKind kind = EveryControlKind()[std::get<0>(GetParam())];
    const Order order = std::get<1>(GetParam());
    std::unique_ptr<TForm> form = ShownForm();
    TComponent elsewhere(nullptr); // an owner that is neither the form nor a panel

    switch (order) {
    case Order::PanelFreedFirst: {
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
    case Order::PanelOwningItFreed: {
        TPanel* panel = PanelOn(*form, form.get());
        TControl* child = kind.make(panel);
        child->SetParent(panel);
        QPointer<QWidget> childWidget = child->Widget();
        Settle();
        form->FreeComponent(panel);
        Settle();
        EXPECT_TRUE(childWidget.isNull());
        EXPECT_EQ(form->ControlCount(), 0);
        break;
    }
    case Order::NestedPanelsOuterFirst: {
        TPanel* outer = PanelOn(*form, form.get());
        TPanel* inner = PanelOn(*outer, form.get());
        TControl* child = kind.make(form.get());
        child->SetParent(inner);
        Settle();
        form->FreeComponent(outer);
        Settle();
        EXPECT_EQ(inner->Parent(), nullptr);
        EXPECT_EQ(child->Parent(), inner);
        EXPECT_EQ(child->Widget()->parentWidget(), inner->Widget());
        form->FreeComponent(inner);
        ExpectWholeWithoutParent(*child);
        form->FreeComponent(child);
        break;
    }
    case Order::FormFreedFirst: {
        TControl* child = kind.make(&elsewhere);
        child->SetParent(form.get());
        Settle();
        form.reset();
        Settle();
        ExpectWholeWithoutParent(*child);
        break; // the child goes with its owner at the end
    }
    case Order::FormOwningItFreed: {
        TPanel* panel = PanelOn(*form, form.get());
        TControl* child = kind.make(form.get());
        child->SetParent(panel);
        TControl* direct = kind.make(form.get());
        direct->SetParent(form.get());
        QPointer<QWidget> childWidget = child->Widget();
        QPointer<QWidget> directWidget = direct->Widget();
        Settle();
        form.reset();
        EXPECT_TRUE(childWidget.isNull());
        EXPECT_TRUE(directWidget.isNull());
        break;
    }
    case Order::FreedBeforeItsPanel: {
        TPanel* panel = PanelOn(*form, form.get());
        TControl* child = kind.make(form.get());
        child->SetParent(panel);
        Settle();
        form->FreeComponent(child);
        Settle();
        EXPECT_EQ(panel->ControlCount(), 0);
        panel->Repaint();
        form->FreeComponent(panel);
        break;
    }
    case Order::FreedBeforeItsForm: {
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
    form.reset();
    Settle();
}

INSTANTIATE_TEST_SUITE_P(
    EveryControl, Ownership,
    testing::Combine(testing::Range<std::size_t>(0, EveryControlKind().size()),
                     testing::Values(Order::PanelFreedFirst, Order::PanelOwningItFreed, Order::NestedPanelsOuterFirst,
                                     Order::FormFreedFirst, Order::FormOwningItFreed, Order::FreedBeforeItsPanel,
                                     Order::FreedBeforeItsForm)),
    [](const testing::TestParamInfo<Ownership::ParamType>& info) {
        return EveryControlKind()[std::get<0>(info.param)].name + "_" + OrderName(std::get<1>(info.param));
    });

} // namespace
