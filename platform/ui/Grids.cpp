/*
 * Shows and operates a grid of texts with fixed rows and columns, scrolled vertically in whole
 * rows. The current cell and an anchor cell span the selection. Keys, mouse and property setters
 * change the shared state in Impl, which clamps positions, keeps the scroll bar in step and asks
 * for a repaint; Paint then draws everything afresh from that state. Columns are laid out from the
 * left edge without horizontal scrolling, so those that do not fit are cut off.
 */
#include "Grids.h"

#include "FormResource.h"
#include "Registration.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kDefaultColCount = 5;
constexpr int kDefaultRowCount = 5;
constexpr int kDefaultFixed = 1;
constexpr int kDefaultColWidth = 64;
// Room for a 13-pixel bold face written two pixels below the cell's top.
constexpr int kDefaultRowHeight = 20;
constexpr TGridOptions kDefaultOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
constexpr TScrollStyle kDefaultScrollBars = ssBoth;
constexpr int kWheelRowsPerNotch = 3;

// The option identifiers of a form resource, by bit.
const std::array<const char*, 12> kOptionNames{
    "goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect", "goDrawFocusSelected",
    "goRowSizing",     "goColSizing",     "goEditing",  "goTabs",     "goRowSelect",   "goThumbTracking",
};

// Cells returns a reference, so cells without text need an object that outlives the call.
const std::string kNoText;

} // namespace

// The grid's state. It is also the filter of the widget's events that the
// control layer does not turn into hooks: wheel, resize and focus changes.
class TStringGrid::Impl : public QObject {
public:
    explicit Impl(TStringGrid* grid) : q(grid) {}

    TStringGrid* q;
    int colCount = kDefaultColCount;
    int rowCount = kDefaultRowCount;
    int fixedCols = kDefaultFixed;
    int fixedRows = kDefaultFixed;
    int defaultColWidth = kDefaultColWidth;
    int defaultRowHeight = kDefaultRowHeight;
    // Holds exactly colCount entries; ColLeft and ColAt index it unchecked.
    std::vector<int> colWidths = std::vector<int>(std::size_t(kDefaultColCount), kDefaultColWidth);
    TGridOptions options = kDefaultOptions;
    TScrollStyle scrollBars = kDefaultScrollBars;
    bool defaultDrawing = true;

    // Texts by column, then row; a column is only as long as its last
    // written row, and shrinking the grid drops nothing.
    std::vector<std::vector<std::string>> cells;

    // The current cell, its anchor and the top row start at the first cell past the fixed row and
    // column. None of them may lie in the fixed part.
    int row = kDefaultFixed;
    int col = kDefaultFixed;
    int anchorRow = kDefaultFixed;
    int anchorCol = kDefaultFixed;
    int topRow = kDefaultFixed;

    // Set from a left press on a selectable cell until the left button is released.
    bool tracking = false;
    // Wheel movement that has not yet added up to a full notch.
    int wheelDelta = 0;
    QPointer<QScrollBar> bar;
    // Kept apart from the bar's own visibility, which is also false while the grid itself is
    // hidden.
    bool barShown = false;

    bool Has(TGridOptions o) const { return (options & o) != 0; }
    // The line's width in pixels, 0 or 1, which the geometry adds to the cell's size. Fixed and
    // scrolling cells are governed by different options.
    int LineAfterCol(int c) const { return Has(c < fixedCols ? goFixedVertLine : goVertLine) ? 1 : 0; }
    int LineAfterRow(int r) const { return Has(r < fixedRows ? goFixedHorzLine : goHorzLine) ? 1 : 0; }
    // The distance between the tops of two scrolling rows, 20 + 1 = 21 by default. Row fixedRows
    // is the first scrolling one, so its line answers for them all. The row height is at least 1,
    // so this can serve as a divisor.
    int RowPitch() const { return defaultRowHeight + LineAfterRow(fixedRows); }
    int FixedHeight() const
    {
        int h = 0;
        for (int r = 0; r < fixedRows; ++r)
            h += defaultRowHeight + LineAfterRow(r);
        return h;
    }
    int ClientWidth() const
    {
        const int w = q->Width() - (barShown && bar ? bar->sizeHint().width() : 0);
        return std::max(0, w);
    }
    // Scrolling rows that fit wholly below the fixed rows.
    int Capacity() const { return std::max(0, (q->Height() - FixedHeight()) / RowPitch()); }
    // At least one row even when none fits, so that paging still moves and MaxTopRow stays a valid
    // row.
    int Page() const { return std::max(1, Capacity()); }
    // The top row that puts the last row at the bottom of the page. At a height of 120 with the
    // default sizes, (120 - 21) / 21 gives a page of 4: ten rows allow a top row up to 6, while
    // five rows leave it at 1 with nothing to scroll.
    int MaxTopRow() const { return std::max(fixedRows, rowCount - Page()); }
    // The last scrolling row that is at least partly in view.
    int LastRowInView() const
    {
        const int below = q->Height() - FixedHeight();
        // Rounds up to count a partly visible row: 99 pixels at a pitch of 21 give 5 rows, where
        // Capacity gives 4. With no space below the fixed rows the result is topRow - 1, which
        // makes loops from topRow empty.
        const int rows = below <= 0 ? 0 : (below + RowPitch() - 1) / RowPitch();
        return std::min(rowCount - 1, topRow + rows - 1);
    }
    bool RowInView(int r) const { return r < fixedRows || (r >= topRow && r <= LastRowInView()); }

    int RowTop(int r) const
    {
        if (r < fixedRows) {
            int y = 0;
            for (int i = 0; i < r; ++i)
                y += defaultRowHeight + LineAfterRow(i);
            return y;
        }
        // Meaningful only for rows from topRow on; a row scrolled off the top would get a position
        // over the fixed rows or above them.
        return FixedHeight() + (r - topRow) * RowPitch();
    }
    int ColLeft(int c) const
    {
        int x = 0;
        for (int i = 0; i < c; ++i)
            x += colWidths[std::size_t(i)] + LineAfterCol(i);
        return x;
    }
    // A line belongs to the cell before it: by default y = 20 is still row 0 and y = 21 is the top
    // row. The widget's height is not checked, so a y below the bottom edge can still yield a row;
    // -1 means above the grid or past the last row.
    int RowAt(int y) const
    {
        if (y < 0)
            return -1;
        const int fixedHeight = FixedHeight();
        if (y < fixedHeight) {
            for (int r = 0; r < fixedRows; ++r) {
                y -= defaultRowHeight + LineAfterRow(r);
                if (y < 0)
                    return r;
            }
            return fixedRows - 1;
        }
        const int r = topRow + (y - fixedHeight) / RowPitch();
        return r < rowCount ? r : -1;
    }
    // Gives -1 over the scroll bar and to the right of the last column. A column of zero width
    // without a line can never be hit.
    int ColAt(int x) const
    {
        if (x < 0 || x >= ClientWidth())
            return -1;
        for (int c = 0; c < colCount; ++c) {
            x -= colWidths[std::size_t(c)] + LineAfterCol(c);
            if (x < 0)
                return c;
        }
        return -1;
    }

    // std::clamp needs its bounds in order, hence the inner max. With five rows and one fixed, 0
    // becomes 1 and 9 becomes 4.
    int ClampRow(int r) const { return std::clamp(r, fixedRows, std::max(fixedRows, rowCount - 1)); }
    int ClampCol(int c) const { return std::clamp(c, fixedCols, std::max(fixedCols, colCount - 1)); }

    // The anchor may lie on either side of the current cell, so the corners are sorted. With
    // goRowSelect the columns are ignored and the range spans the whole scrolling width, while col
    // keeps its value.
    TGridRect Selection() const
    {
        TGridRect s;
        s.Top = std::min(anchorRow, row);
        s.Bottom = std::max(anchorRow, row);
        if (Has(goRowSelect)) {
            s.Left = fixedCols;
            s.Right = colCount - 1;
        } else {
            s.Left = std::min(anchorCol, col);
            s.Right = std::max(anchorCol, col);
        }
        return s;
    }
    bool Selected(int c, int r) const
    {
        if (c < fixedCols || r < fixedRows)
            return false;
        const TGridRect s = Selection();
        return r >= s.Top && r <= s.Bottom && c >= s.Left && c <= s.Right;
    }

    void Changed() { q->Invalidate(); }

    // Pulls any request to the nearest valid top row, so callers can subtract a page or a few
    // wheel rows without checking.
    void SetTop(int r)
    {
        r = std::clamp(r, fixedRows, MaxTopRow());
        if (r != topRow) {
            topRow = r;
            Changed();
        }
        SyncBar();
    }
    // Scrolls no further than needed. With a top row of 1 and a page of 4, row 6 gives a top row
    // of 3, so rows 3 to 6 show. A row only partly in view at the bottom counts as outside the
    // page and is scrolled up.
    void ScrollIntoView(int r)
    {
        if (r < fixedRows)
            return;
        if (r < topRow)
            SetTop(r);
        else if (r >= topRow + Page())
            SetTop(r - Page() + 1);
        else
            SyncBar();
    }
    // Makes (r, c) the current cell; the anchor stays only when a range is
    // being extended.
    void MoveCurrent(int r, int c, bool extend)
    {
        // Clamping here lets key handling pass row - 1 or col + 1 unchecked and keeps the fixed
        // cells from becoming current.
        row = ClampRow(r);
        col = ClampCol(c);
        if (!extend || !Has(goRangeSelect)) {
            anchorRow = row;
            anchorCol = col;
        }
        ScrollIntoView(row);
        Changed();
    }

    // Shows the scroll bar while there is something to scroll and keeps it
    // in step with the top row.
    void SyncBar()
    {
        // The row count, the row height or the widget's height may have changed since the top row
        // was set.
        topRow = std::clamp(topRow, fixedRows, MaxTopRow());
        if (!bar)
            return;
        const bool wanted = (scrollBars == ssVertical || scrollBars == ssBoth) && MaxTopRow() > fixedRows;
        // Without the block, setRange and setValue could emit valueChanged, which is connected to
        // SetTop and would lead back here.
        const QSignalBlocker block(bar);
        // The bar counts from zero, so the fixed rows are subtracted: with one fixed row and a
        // highest top row of 6 the range is 0 to 5.
        bar->setRange(0, MaxTopRow() - fixedRows);
        bar->setPageStep(Page());
        bar->setSingleStep(1);
        bar->setValue(topRow - fixedRows);
        const int w = bar->sizeHint().width();
        bar->setGeometry(q->Width() - w, 0, w, q->Height());
        // ClientWidth depends on barShown, so the cells need a repaint when the bar comes or goes.
        if (wanted != barShown) {
            barShown = wanted;
            bar->setVisible(wanted);
            Changed();
        }
    }

    // Draws one cell in three layers: the default text, the OnDrawCell handler, then the raised
    // edge of a fixed cell. A fixed cell carries gdFixed alone and is never marked selected or
    // focused.
    void DrawCell(TCanvas& canvas, int c, int r, const TRect& rect, bool focused)
    {
        const bool fixed = c < fixedCols || r < fixedRows;
        TGridDrawState state = 0;
        if (fixed)
            state |= gdFixed;
        else {
            if (Selected(c, r))
                state |= gdSelected;
            if (focused && c == col && r == row)
                state |= gdFocused;
        }
        // The canvas is shared by all cells, so font, pen and brush are set anew to undo what the
        // previous cell or its handler left behind.
        canvas.Font().Assign(q->Font());
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetStyle(psSolid);
        canvas.Pen().SetWidth(1);
        if (state & gdSelected) {
            canvas.Brush().SetColor(clHighlight);
            canvas.Font().SetColor(clHighlightText);
        } else {
            canvas.Brush().SetColor(fixed ? clBtnFace : q->Color());
        }
        if (defaultDrawing)
            canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, q->Cells(c, r));
        // Runs after the default text, so a handler can paint over it. With defaultDrawing off the
        // handler draws the contents alone, but still finds the cell's colours set.
        if (q->OnDrawCell)
            q->OnDrawCell(q, c, r, rect, state);
        if (defaultDrawing && fixed) {
            // A raised edge: light above and left, dark below and right.
            canvas.Pen().SetStyle(psSolid);
            canvas.Pen().SetWidth(1);
            canvas.Pen().SetColor(clBtnHighlight);
            canvas.MoveTo(rect.Left, rect.Bottom - 1);
            canvas.LineTo(rect.Left, rect.Top);
            canvas.LineTo(rect.Right - 1, rect.Top);
            canvas.Pen().SetColor(clBtnShadow);
            canvas.MoveTo(rect.Right - 1, rect.Top);
            canvas.LineTo(rect.Right - 1, rect.Bottom - 1);
            canvas.LineTo(rect.Left - 1, rect.Bottom - 1);
        }
    }

protected:
    // Returns true for the wheel alone, which ends there; the other events go on to the widget's
    // own handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != q->Widget())
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // The focus rectangle and the focused state follow the focus.
            Changed();
            return false;
        case QEvent::Resize:
        case QEvent::Show:
            SyncBar();
            return false;
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(event);
            // Qt reports 120 units per wheel notch, and fine-grained devices send less at a time.
            // Two deltas of 80 make 160: one notch is used and 40 is carried over. Division
            // truncates toward zero, so this works in both directions.
            wheelDelta += e->angleDelta().y();
            const int notches = wheelDelta / 120;
            wheelDelta -= notches * 120;
            if (notches != 0)
                SetTop(topRow - notches * kWheelRowsPerNotch);
            // Accepted even when the grid cannot scroll further, so the event does not pass on to
            // a parent.
            e->accept();
            return true;
        }
        default:
            return false;
        }
    }
};

TStringGrid::TStringGrid(TComponent* owner) : TCustomControl(owner), d_(std::make_unique<Impl>(this))
{
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    SetTabStop(true);
    // Paint covers every pixel itself.
    SetEraseBackground(false);
    QWidget* w = Widget();
    // The filter must be in place for later resize and show events, since they are what refits the
    // scroll bar.
    w->installEventFilter(d_.get());
    d_->bar = new QScrollBar(Qt::Vertical, w); // owned by the grid's widget
    d_->bar->setFocusPolicy(Qt::NoFocus);
    d_->bar->hide();
    // Reached when the user moves the bar, as SyncBar blocks the signal for its own changes. With
    // d_ as context object, the connection ends when Impl is destroyed.
    QObject::connect(d_->bar, &QScrollBar::valueChanged, d_.get(),
                     [this](int value) { d_->SetTop(d_->fixedRows + value); });
    d_->SyncBar();
}

TStringGrid::~TStringGrid()
{
    // d_ is destroyed before the base class part, so the filter is detached first and later widget
    // events cannot reach it.
    if (QWidget* w = Widget())
        w->removeEventFilter(d_.get());
}

int TStringGrid::ColCount() const { return d_->colCount; }

void TStringGrid::SetColCount(int count)
{
    count = std::max(1, count);
    if (count == d_->colCount)
        return;
    d_->colCount = count;
    // Existing columns keep their widths and added ones get the default. Texts are untouched, so a
    // column removed and added again shows its old contents.
    d_->colWidths.resize(std::size_t(count), d_->defaultColWidth);
    // Must precede the clamping, which takes fixedCols as its lower bound. Going from five columns
    // to one drops fixedCols from 1 to 0, and the current column then becomes 0.
    d_->fixedCols = std::min(d_->fixedCols, count - 1);
    d_->col = d_->ClampCol(d_->col);
    d_->anchorCol = d_->ClampCol(d_->anchorCol);
    d_->Changed();
}

int TStringGrid::RowCount() const { return d_->rowCount; }

void TStringGrid::SetRowCount(int count)
{
    count = std::max(1, count);
    if (count == d_->rowCount)
        return;
    d_->rowCount = count;
    d_->fixedRows = std::min(d_->fixedRows, count - 1);
    // Taken before row is clamped. The view follows the current row only if that row was cut off,
    // so adding rows does not disturb the user's scrolling.
    const bool moved = d_->row >= count;
    d_->row = d_->ClampRow(d_->row);
    // Any change of the row count collapses the selection to the current cell.
    d_->anchorRow = d_->row;
    d_->anchorCol = d_->col;
    d_->SyncBar();
    if (moved)
        d_->ScrollIntoView(d_->row);
    d_->Changed();
}

int TStringGrid::FixedRows() const { return d_->fixedRows; }

void TStringGrid::SetFixedRows(int count)
{
    // At least one scrolling row remains; the current cell has to be somewhere.
    count = std::clamp(count, 0, d_->rowCount - 1);
    if (count == d_->fixedRows)
        return;
    d_->fixedRows = count;
    d_->row = d_->ClampRow(d_->row);
    d_->anchorRow = d_->ClampRow(d_->anchorRow);
    // Raised only when the new fixed rows would cover the top row; with fewer fixed rows the view
    // stays where it is if the range allows.
    d_->topRow = std::max(d_->topRow, count);
    d_->SyncBar();
    d_->Changed();
}

int TStringGrid::FixedCols() const { return d_->fixedCols; }

void TStringGrid::SetFixedCols(int count)
{
    count = std::clamp(count, 0, d_->colCount - 1);
    if (count == d_->fixedCols)
        return;
    d_->fixedCols = count;
    d_->col = d_->ClampCol(d_->col);
    d_->anchorCol = d_->ClampCol(d_->anchorCol);
    d_->Changed();
}

int TStringGrid::DefaultColWidth() const { return d_->defaultColWidth; }

void TStringGrid::SetDefaultColWidth(int width)
{
    d_->defaultColWidth = std::max(0, width);
    // Overwrites widths set singly through SetColWidths, so those have to be set afterwards.
    std::fill(d_->colWidths.begin(), d_->colWidths.end(), d_->defaultColWidth);
    d_->Changed();
}

int TStringGrid::DefaultRowHeight() const { return d_->defaultRowHeight; }

void TStringGrid::SetDefaultRowHeight(int height)
{
    // A height of zero could make RowPitch zero, and the row calculations divide by it.
    d_->defaultRowHeight = std::max(1, height);
    d_->SyncBar();
    d_->Changed();
}

int TStringGrid::ColWidths(int col) const
{
    return col >= 0 && col < d_->colCount ? d_->colWidths[std::size_t(col)] : d_->defaultColWidth;
}

void TStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= d_->colCount)
        return;
    d_->colWidths[std::size_t(col)] = std::max(0, width);
    d_->Changed();
}

TGridOptions TStringGrid::Options() const { return d_->options; }

void TStringGrid::SetOptions(TGridOptions options)
{
    d_->options = options;
    // Without range selection the anchor must coincide with the current cell, or an earlier range
    // would stay selected.
    if (!d_->Has(goRangeSelect)) {
        d_->anchorRow = d_->row;
        d_->anchorCol = d_->col;
    }
    // The line options change the row pitch and so the page size.
    d_->SyncBar();
    d_->Changed();
}

TScrollStyle TStringGrid::ScrollBars() const { return d_->scrollBars; }

void TStringGrid::SetScrollBars(TScrollStyle style)
{
    d_->scrollBars = style;
    // SyncBar asks for the repaint itself if the bar appears or disappears.
    d_->SyncBar();
}

bool TStringGrid::DefaultDrawing() const { return d_->defaultDrawing; }

void TStringGrid::SetDefaultDrawing(bool v)
{
    d_->defaultDrawing = v;
    d_->Changed();
}

const std::string& TStringGrid::Cells(int col, int row) const
{
    // Checked against the stored texts, not the grid's size, so texts outside the current rows and
    // columns can still be read.
    if (col < 0 || row < 0 || std::size_t(col) >= d_->cells.size())
        return kNoText;
    const auto& column = d_->cells[std::size_t(col)];
    return std::size_t(row) < column.size() ? column[std::size_t(row)] : kNoText;
}

void TStringGrid::SetCells(int col, int row, std::string text)
{
    if (col < 0 || row < 0)
        return;
    // Clearing a cell that was never written allocates nothing. Writing to column 2, row 3 of an
    // empty store makes three columns, of which only the last gets rows, four of them.
    if (std::size_t(col) >= d_->cells.size()) {
        if (text.empty())
            return;
        d_->cells.resize(std::size_t(col) + 1);
    }
    auto& column = d_->cells[std::size_t(col)];
    if (std::size_t(row) >= column.size()) {
        if (text.empty())
            return;
        column.resize(std::size_t(row) + 1);
    }
    column[std::size_t(row)] = std::move(text);
    if (row < d_->rowCount && col < d_->colCount && d_->RowInView(row))
        d_->Changed();
}

int TStringGrid::Row() const { return d_->row; }

// Setting the row or column from code drops any range, since the move does not extend.
void TStringGrid::SetRow(int row) { d_->MoveCurrent(row, d_->col, false); }

int TStringGrid::Col() const { return d_->col; }

void TStringGrid::SetCol(int col) { d_->MoveCurrent(d_->row, col, false); }

int TStringGrid::TopRow() const { return d_->topRow; }

void TStringGrid::SetTopRow(int row) { d_->SetTop(row); }

// Counts whole scrolling rows only, and no more than remain from the top row on.
int TStringGrid::VisibleRowCount() const
{
    return std::max(0, std::min(d_->Capacity(), d_->rowCount - d_->topRow));
}

TGridRect TStringGrid::Selection() const { return d_->Selection(); }

void TStringGrid::SetSelection(TGridRect selection)
{
    // The bottom right corner becomes the current cell and the top left one the anchor. The view
    // is not scrolled to it. With goRowSelect the column values are ignored.
    d_->anchorRow = d_->ClampRow(selection.Top);
    d_->row = d_->ClampRow(selection.Bottom);
    if (!d_->Has(goRowSelect)) {
        d_->anchorCol = d_->ClampCol(selection.Left);
        d_->col = d_->ClampCol(selection.Right);
    }
    d_->Changed();
}

// Empty for a cell that is out of range or out of view. A partly visible cell gets its full
// rectangle, unclipped and without the line after it.
TRect TStringGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= d_->colCount || row < 0 || row >= d_->rowCount || !d_->RowInView(row))
        return {};
    const int x = d_->ColLeft(col);
    const int y = d_->RowTop(row);
    if (x >= d_->ClientWidth() || y >= Height())
        return {};
    return {x, y, x + d_->colWidths[std::size_t(col)], y + d_->defaultRowHeight};
}

int TStringGrid::GridClientWidth() const { return d_->ClientWidth(); }

// Works in passes that rely on their order: cells, grid lines, the unused area, then the focus
// rectangle. As the background is not erased beforehand, the passes together have to cover the
// whole widget.
void TStringGrid::Paint()
{
    TCanvas& canvas = Canvas();
    Impl& g = *d_;
    const int width = Width();
    const int height = Height();
    const int clientWidth = g.ClientWidth();
    const bool focused = Focused();

    // The rows in view: the fixed ones, then the scrolling ones from the top row.
    std::vector<int> rows;
    for (int r = 0; r < g.fixedRows; ++r)
        rows.push_back(r);
    for (int r = g.topRow; r <= g.LastRowInView(); ++r)
        rows.push_back(r);
    std::vector<int> cols;
    for (int c = 0, x = 0; c < g.colCount && x < clientWidth; ++c) {
        cols.push_back(c);
        x += g.colWidths[std::size_t(c)] + g.LineAfterCol(c);
    }

    // Both mark where the cells and their lines end, which is where the background fill begins.
    int bottom = 0;
    int right = cols.empty() ? 0 : g.ColLeft(cols.back()) + g.colWidths[std::size_t(cols.back())] + g.LineAfterCol(cols.back());
    for (int r : rows) {
        const int y = g.RowTop(r);
        // Rows come in ascending order, so the first one below the widget ends the pass. Fixed
        // rows alone can exceed the height.
        if (y >= height)
            break;
        for (int c : cols) {
            const int x = g.ColLeft(c);
            g.DrawCell(canvas, c, r, {x, y, x + g.colWidths[std::size_t(c)], y + g.defaultRowHeight}, focused);
        }
        bottom = y + g.defaultRowHeight + g.LineAfterRow(r);
    }

    // Lines after each cell, drawn over whatever the handlers left there.
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    for (int r : rows) {
        const int y = g.RowTop(r);
        if (y >= height)
            break;
        const int h = g.defaultRowHeight;
        for (int c : cols) {
            const int x = g.ColLeft(c);
            const int w = g.colWidths[std::size_t(c)];
            const bool fixed = c < g.fixedCols || r < g.fixedRows;
            canvas.Pen().SetColor(fixed ? clBtnShadow : clSilver);
            if (g.LineAfterCol(c)) {
                canvas.MoveTo(x + w, y);
                // Extended by the row line's width so that the corner where both lines meet is
                // filled.
                canvas.LineTo(x + w, y + h + g.LineAfterRow(r));
            }
            if (g.LineAfterRow(r)) {
                canvas.MoveTo(x, y + h);
                canvas.LineTo(x + w + g.LineAfterCol(c), y + h);
            }
        }
    }

    // Beside and below the cells, and under the scroll bar: the window colour.
    canvas.Brush().SetColor(Color());
    canvas.FillRect({right, 0, width, std::min(bottom, height)});
    canvas.FillRect({0, bottom, width, height});
    // The last column may reach under the scroll bar; this strip covers the overhang.
    if (clientWidth < width)
        canvas.FillRect({clientWidth, 0, width, height});

    // The focus rectangle around the selection in view.
    if (focused && g.defaultDrawing && !cols.empty()) {
        // The selection can extend beyond the view, so it is cut to the visible rows and columns.
        // Nothing is drawn if no part of it remains.
        const TGridRect s = g.Selection();
        const int top = std::max(s.Top, g.topRow);
        const int last = std::min(s.Bottom, g.LastRowInView());
        const int left = std::max(s.Left, g.fixedCols);
        const int rightCol = std::min(s.Right, cols.back());
        if (top <= last && left <= rightCol) {
            const int x0 = g.ColLeft(left);
            const int x1 = g.ColLeft(rightCol) + g.colWidths[std::size_t(rightCol)];
            const int y0 = g.RowTop(top);
            const int y1 = g.RowTop(last) + g.defaultRowHeight;
            canvas.DrawFocusRect({x0, y0, x1, y1});
        }
    }
}

void TStringGrid::KeyDown(int& key, TShiftState shift)
{
    // The base class goes first and may set key to 0, which keeps the grid from acting on it.
    TCustomControl::KeyDown(key, shift);
    if (key == 0)
        return;
    Impl& g = *d_;
    const bool extend = (shift & ssShift) != 0;
    const bool rowSelect = g.Has(goRowSelect);
    switch (key) {
    case VK_UP: g.MoveCurrent(g.row - 1, g.col, extend); break;
    case VK_DOWN: g.MoveCurrent(g.row + 1, g.col, extend); break;
    case VK_PRIOR:
        // View and current row move by the same page, so the current cell keeps its place on
        // screen until one of them reaches an end.
        g.SetTop(g.topRow - g.Page());
        g.MoveCurrent(g.row - g.Page(), g.col, extend);
        break;
    case VK_NEXT:
        g.SetTop(g.topRow + g.Page());
        g.MoveCurrent(g.row + g.Page(), g.col, extend);
        break;
    case VK_HOME:
        // With Ctrl, Home goes to the first scrolling cell of the grid, without it to the first in
        // the row. Under goRowSelect it goes to the first row either way and keeps the column. End
        // mirrors this.
        if (rowSelect || (shift & ssCtrl))
            g.MoveCurrent(g.fixedRows, rowSelect ? g.col : g.fixedCols, extend);
        else
            g.MoveCurrent(g.row, g.fixedCols, extend);
        break;
    case VK_END:
        if (rowSelect || (shift & ssCtrl))
            g.MoveCurrent(g.rowCount - 1, rowSelect ? g.col : g.colCount - 1, extend);
        else
            g.MoveCurrent(g.row, g.colCount - 1, extend);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // Leaves key as it is, so the keystroke does not count as handled.
        if (rowSelect)
            return;
        g.MoveCurrent(g.row, g.col + (key == VK_LEFT ? -1 : 1), extend);
        break;
    default:
        return;
    }
    key = 0;
}

void TStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    Impl& g = *d_;
    if (button == mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        const int r = g.RowAt(y);
        const int c = g.ColAt(x);
        // A miss gives -1 and fails these tests, as do fixed rows. A fixed column is accepted only
        // with goRowSelect, where it selects the row and leaves the current column alone.
        if (r >= g.fixedRows && c >= 0 && (c >= g.fixedCols || g.Has(goRowSelect))) {
            g.MoveCurrent(r, c >= g.fixedCols ? c : g.col, (shift & ssShift) != 0);
            g.tracking = true;
        }
    }
    // Called last, so whatever it triggers already sees the new current cell.
    TCustomControl::MouseDown(button, shift, x, y);
}

void TStringGrid::MouseMove(TShiftState shift, int x, int y)
{
    Impl& g = *d_;
    // The button state is checked as well, in case the release never arrived here.
    if (g.tracking && (shift & ssLeft)) {
        // Dragging past the top or bottom edge scrolls one row per move.
        int r;
        if (y < g.FixedHeight())
            r = g.topRow - 1;
        else if (y >= Height())
            r = g.topRow + g.Page();
        else {
            r = g.RowAt(y);
            // Inside the widget but below the last row, the drag reaches to the last row.
            if (r < 0)
                r = g.rowCount - 1;
        }
        const int c = g.ColAt(x);
        r = g.ClampRow(r);
        // Moves only on a real change, which spares a repaint for each mouse movement within a
        // cell.
        if (r != g.row || (c >= g.fixedCols && c != g.col && !g.Has(goRowSelect)))
            g.MoveCurrent(r, c >= g.fixedCols ? c : g.col, true);
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TStringGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft)
        d_->tracking = false;
    TCustomControl::MouseUp(button, shift, x, y);
}

void TStringGrid::Loaded()
{
    TCustomControl::Loaded();
    d_->SyncBar();
    d_->Changed();
}

void RegisterGridControls()
{
    // Table order matters on reading because the fixed counts are clamped to the totals. FixedRows
    // = 6 applied before RowCount = 10 would be cut to 4 by the default five rows, so each total
    // precedes its fixed count.
    RegisterFormClass<TStringGrid>("TStringGrid", "TCustomControl", [](PropertyBuilder<TStringGrid>& b) {
        b.Integer("ColCount", &TStringGrid::ColCount, &TStringGrid::SetColCount, kDefaultColCount);
        b.Integer("DefaultColWidth", &TStringGrid::DefaultColWidth, &TStringGrid::SetDefaultColWidth, kDefaultColWidth);
        b.Integer("DefaultRowHeight", &TStringGrid::DefaultRowHeight, &TStringGrid::SetDefaultRowHeight, kDefaultRowHeight);
        b.Boolean("DefaultDrawing", &TStringGrid::DefaultDrawing, &TStringGrid::SetDefaultDrawing, true);
        b.Integer("FixedCols", &TStringGrid::FixedCols, &TStringGrid::SetFixedCols, kDefaultFixed);
        b.Integer("RowCount", &TStringGrid::RowCount, &TStringGrid::SetRowCount, kDefaultRowCount);
        b.Integer("FixedRows", &TStringGrid::FixedRows, &TStringGrid::SetFixedRows, kDefaultFixed);
        b.Custom("Options",
                 [](TStringGrid& g, const FormValue& v, const ReadContext&) { g.SetOptions(SetBitsFromValue(v, kOptionNames, "grid option")); },
                 [](const TStringGrid& g) {
                     return g.Options() == kDefaultOptions ? std::optional<FormValue>()
                                                           : std::optional<FormValue>(SetBitsToValue(g.Options(), kOptionNames));
                 });
        // The names must follow the order of TScrollStyle's values, since the index is cast to the
        // enumeration.
        b.Enum("ScrollBars", &TStringGrid::ScrollBars, &TStringGrid::SetScrollBars,
               {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, kDefaultScrollBars);
        b.Event("OnDrawCell", &TStringGrid::OnDrawCell);
    });
}
