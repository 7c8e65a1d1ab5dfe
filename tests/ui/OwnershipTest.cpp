// Forms, containers and controls freed in any order: each control's widget
// belongs to the control alone, so a container or a form that goes first
// leaves its children whole, and a child that goes first leaves its parent
// whole.
#include "tests/support/ControlOwnership.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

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

class Ownership : public testing::TestWithParam<std::tuple<std::size_t, FreeOrder>> {};

TEST_P(Ownership, AnyOrderOfFreeingIsSafe)
{
    FreeInOrder(EveryControlKind()[std::get<0>(GetParam())], std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryControl, Ownership,
    testing::Combine(testing::Range<std::size_t>(0, EveryControlKind().size()), testing::ValuesIn(kEveryFreeOrder)),
    [](const testing::TestParamInfo<Ownership::ParamType>& info) {
        return EveryControlKind()[std::get<0>(info.param)].name + "_" + FreeOrderName(std::get<1>(info.param));
    });

} // namespace
