#pragma once
#include "Control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TGridDrawFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goEditing = 1u << 8,
    goTabs = 1u << 9,
    goRowSelect = 1u << 10,
    goThumbTracking = 1u << 11,
};
using TGridOptions = unsigned;

struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;

using TDrawCellEvent = std::function<void(TObject* sender, int col, int row, TRect rect, TGridDrawState state)>;
void DeclareEvent(EventTag<TDrawCellEvent>);

// A grid of text cells with fixed header rows, drawn by itself: only the
// rows in view are painted, from a plain store of cell texts, and OnDrawCell
// runs for each painted cell after the grid's own drawing of it.
//
// Rows all have DefaultRowHeight; a one-pixel line follows each column and
// each row when the options ask for lines there. The fixed rows stay at the
// top; the other rows scroll vertically. Cells are never edited.
class TStringGrid : public TCustomControl {
public:
    explicit TStringGrid(TComponent* owner);
    ~TStringGrid() override;

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    // Keeps the current row when it is still inside, else makes the last row
    // current, and shrinks the selection to the current row.
    void SetRowCount(int count);
    int FixedRows() const;
    void SetFixedRows(int count);
    int FixedCols() const;
    void SetFixedCols(int count);
    int DefaultColWidth() const;
    // Gives every column this width.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    TGridOptions Options() const;
    void SetOptions(TGridOptions options);
    TScrollStyle ScrollBars() const;
    // Only a vertical scroll bar is offered: ssVertical and ssBoth show it
    // while there are more rows than fit, ssNone and ssHorizontal never.
    void SetScrollBars(TScrollStyle style);
    bool DefaultDrawing() const;
    void SetDefaultDrawing(bool v);

    // Text of a cell; rows beyond RowCount keep their text but are not shown.
    const std::string& Cells(int col, int row) const;
    void SetCells(int col, int row, std::string text);

    int Row() const;
    // Makes a row current, scrolls it into view and selects it alone.
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    // The first scrolling row in view.
    int TopRow() const;
    void SetTopRow(int row);
    // Scrolling rows wholly in view from TopRow on.
    int VisibleRowCount() const;
    // From the anchor to the current cell, Top <= Bottom; with row select it
    // spans every scrolling column.
    TGridRect Selection() const;
    // Anchor at (Left, Top), current cell at (Right, Bottom).
    void SetSelection(TGridRect selection);
    // The cell's pixels (its lines excluded), or an empty rectangle when the
    // cell is not in view.
    TRect CellRect(int col, int row) const;
    // The width left for the cells: the control less its scroll bar.
    int GridClientWidth() const;

    TDrawCellEvent OnDrawCell;

    void Paint() override;
    void KeyDown(int& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Loaded() override;

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

void RegisterGridControls();
