// The grid as a form resource describes it, and as a form stores it.
#include "platform/ui/Form.h"
#include "platform/ui/FormResource.h"
#include "platform/ui/Grids.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Compares names alone. A property counts as stored whatever its value, even one that matches the
// default.
bool Stores(const FormObject& object, const std::string& property)
{
    return std::any_of(object.properties.begin(), object.properties.end(),
                       [&](const auto& p) { return p.first == property; });
}

// The store test uses this list twice: a new grid must store none of these names, the changed grid
// all of them. A name added here therefore also needs a setter call with a non-default value on
// the second grid, or the presence loop fails.
const char* const kGridProperties[] = {"ColCount",  "DefaultColWidth", "DefaultRowHeight", "DefaultDrawing", "FixedCols",
                                       "RowCount",  "FixedRows",       "Options",          "ScrollBars"};

} // namespace

TEST(GridResource, AFormResourceSetsTheGridAndBindsOnDrawCell)
{
    TForm form(nullptr);
    std::vector<int> drawn;
    // The method has to be published before the text is read, because the text binds OnDrawCell by
    // this name and reading throws when the name is not found. The handler keeps only the row,
    // which is enough for a grid of one column.
    form.PublishMethod("ListaKodowDrawCell", TDrawCellEvent([&](TObject*, int, int row, TRect, TGridDrawState) {
                           drawn.push_back(row);
                       }));
    ReadFormText(form,
                 "object F: TForm\n"
                 "  object ListaKodow: TStringGrid\n"
                 "    Width = 228\n"
                 "    Height = 198\n"
                 "    ColCount = 1\n"
                 "    DefaultColWidth = 200\n"
                 "    FixedCols = 0\n"
                 "    RowCount = 2\n"
                 "    FixedRows = 1\n"
                 "    DefaultRowHeight = 18\n"
                 "    DefaultDrawing = False\n"
                 "    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goRowSelect]\n"
                 "    ScrollBars = ssVertical\n"
                 "    OnDrawCell = ListaKodowDrawCell\n"
                 "  end\n"
                 "end\n");
    auto* grid = form.Find<TStringGrid>("ListaKodow");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ColCount(), 1);
    // The text gives no width for a single column, so this shows DefaultColWidth reaching column
    // 0.
    EXPECT_EQ(grid->ColWidths(0), 200);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->DefaultRowHeight(), 18);
    EXPECT_FALSE(grid->DefaultDrawing());
    EXPECT_EQ(grid->Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goRowSelect);
    EXPECT_EQ(grid->ScrollBars(), ssVertical);
    // The text names no current row. With two rows and one of them fixed, row 1 is the only row
    // that can be current.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 1, 0, 1}));
    EXPECT_TRUE(grid->TabStop());
    grid->PaintNow();
    // The comparison covers count and order: one painting draws the header and then row 1, once
    // each.
    EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
}

TEST(GridResource, UnknownOptionsAndScrollStylesAreRefused)
{
    // Four different faults: an unknown name inside a set, a set without its brackets, an unknown
    // enumeration value, and an event naming a method that was not published.
    for (const char* line : {"    Options = [goRowSelect, goNonsense]\n", "    Options = goRowSelect\n",
                             "    ScrollBars = ssDiagonal\n", "    OnDrawCell = Missing\n"}) {
        SCOPED_TRACE(line);
        // A new form each round, so that nothing from a refused read reaches the next case.
        TForm form(nullptr);
        EXPECT_THROW(ReadFormText(form, std::string("object F: TForm\n  object G: TStringGrid\n") + line + "  end\nend\n"),
                     EReadError);
    }
}

TEST(GridResource, ANewGridStoresNothingOfItsOwnAndAChangedOneRoundTrips)
{
    TForm form(nullptr);
    auto* fresh = NewComponent<TStringGrid>(&form);
    const FormObject plain = StoreComponent(*fresh, "TStringGrid");
    for (const char* property : kGridProperties)
        EXPECT_FALSE(Stores(plain, property)) << property;
    // A new grid is usable as it is: rows of room for a 13-pixel bold face.
    EXPECT_GE(fresh->DefaultRowHeight(), 18);
    EXPECT_LE(fresh->DefaultRowHeight(), 24);
    EXPECT_EQ(fresh->Row(), fresh->FixedRows());

    // Each setter here gives a value other than the one a new grid starts with, since an unchanged
    // property is left out of the stored object.
    auto* grid = NewComponent<TStringGrid>(&form);
    grid->SetColCount(2);
    grid->SetDefaultColWidth(120);
    grid->SetFixedCols(0);
    grid->SetRowCount(40);
    grid->SetFixedRows(2);
    grid->SetDefaultRowHeight(17);
    grid->SetDefaultDrawing(false);
    grid->SetOptions(goHorzLine | goRowSelect);
    grid->SetScrollBars(ssNone);
    const FormObject stored = StoreComponent(*grid, "TStringGrid");
    for (const char* property : kGridProperties)
        EXPECT_TRUE(Stores(stored, property)) << property;

    auto* copy = NewComponent<TStringGrid>(&form);
    // The stored object goes out as text and is parsed again before it is applied, so the round
    // trip also covers the writer and the parser.
    ApplyProperties(*copy, ParseFormText(WriteFormText(stored)), ReadContext{&form});
    EXPECT_EQ(copy->ColCount(), 2);
    // Asks for the second column, to show that the default width applies beyond column 0.
    EXPECT_EQ(copy->ColWidths(1), 120);
    EXPECT_EQ(copy->FixedCols(), 0);
    EXPECT_EQ(copy->RowCount(), 40);
    EXPECT_EQ(copy->FixedRows(), 2);
    EXPECT_EQ(copy->DefaultRowHeight(), 17);
    EXPECT_FALSE(copy->DefaultDrawing());
    EXPECT_EQ(copy->Options(), goHorzLine | goRowSelect);
    EXPECT_EQ(copy->ScrollBars(), ssNone);
}
