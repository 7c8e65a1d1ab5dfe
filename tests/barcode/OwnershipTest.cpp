// The report's controls freed in any order with their parents, as the
// controls of the layer are.
#include "tests/support/ControlOwnership.h"

#include "barcode/barqr3.h"
#include "platform/report/Printable.h"
#include "platform/report/QuickRep.h"

#include <gtest/gtest.h>

namespace {

// Tests refer to a kind by its position here, and the suite takes its range from the size of this
// list, so a new entry is tested in every order without further changes.
std::vector<ControlKind> ReportControlKinds()
{
    return {
        Kind<TQRPrintable>("TQRPrintable"),
        Kind<TQuickRep>("TQuickRep"),
        Kind<TQRBarcode>("TQRBarcode", [](TQRBarcode& c) {
            c.SetBarCodeType(EAN13);
            c.SetText("590123412345");
        }),
    };
}

class ReportOwnership : public testing::TestWithParam<std::tuple<std::size_t, FreeOrder>> {};

TEST_P(ReportOwnership, AnyOrderOfFreeingIsSafe)
{
    FreeInOrder(ReportControlKinds()[std::get<0>(GetParam())], std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryReportControl, ReportOwnership,
    testing::Combine(testing::Range<std::size_t>(0, ReportControlKinds().size()), testing::ValuesIn(kEveryFreeOrder)),
    [](const testing::TestParamInfo<ReportOwnership::ParamType>& info) {
        // Builds the test name from the kind and the order. GoogleTest needs these names to be
        // unique, with letters, digits and underscores only.
        return ReportControlKinds()[std::get<0>(info.param)].name + "_" + FreeOrderName(std::get<1>(info.param));
    });

} // namespace
