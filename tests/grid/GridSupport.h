#pragma once
// A string grid set up as the code list is (one column 200 pixels wide, a
// header row, whole rows and ranges of rows selected, a vertical scroll bar,
// a 13-pixel bold font), on a shown form beside an edit that can take the
// focus away from it.
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct DrawCellCall {
    int col = 0;
    int row = 0;
    TRect rect;
    TGridDrawState state = 0;
};

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes rows 1..entries hold "e1".."eN" and RowCount entries + 1.
    void Fill(int entries);
    void FocusGrid();
    void FocusOther();
    // Paints the grid as its paint event does and returns its surface.
    const QImage& Paint();
    // The colour of a pixel of the grid's surface after Paint().
    TColor PixelAt(int x, int y);
    // Records every OnDrawCell call from now on.
    void RecordDrawCalls();
    // The middle of a cell, in the grid's pixels.
    QPoint CellCentre(int col, int row) const;

    std::unique_ptr<TForm> form;
    TStringGrid* grid = nullptr;
    TEdit* other = nullptr;
    std::vector<DrawCellCall> calls;
};

// The RGB value of a colour as drawn now.
TColor Rgb(TColor color);
