// A mouse press on a result grid: a left press on a column's header sorts the grid by that column
// (the direction follows the result's sort state), one on a row number selects that row, one on
// a data cell ends row selection there.
#pragma once

#include <Qt>

#include <functional>

class ResultGrid;
class TQryResult_Tesk;

// x, y: the grid's own coordinates. sorted is told how a header click's sort ended (0, or -1 when
// a cell that is not a number stopped it), at once or when a background sort finishes.
void HandleResultGridMouseDown(TQryResult_Tesk& result, ResultGrid& grid, Qt::MouseButton button, int x, int y,
                               const std::function<void(int)>& sorted = {});
