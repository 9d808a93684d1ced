// The floors a modality switch is measured against: what five lists of the page's sizes cost to
// show 40 new rows each, with nothing of the page around them.
#pragma once
#include "BenchFigure.h"
#include <windows.h>
#include <vector>

// Client sizes of the five overlay lists as the page has them, available list first.
struct SwitchFloors
{
    // Five report list views without native scroll bars (LVS_NOSCROLL, as tall as their 40 rows),
    // each inside a clipping viewport of the page's list size: delete-all and 40 inserts with
    // redrawing off, then painted.
    static BenchFigure NoScrollRefill(const std::vector<SIZE>& sizes, int runs);
    // The same lists with their rows rewritten in place (LVM_SETITEMTEXTW on every row, the count
    // unchanged), then painted.
    static BenchFigure NoScrollInPlace(const std::vector<SIZE>& sizes, int runs);
    // Five report list views of the page's sizes with their native scroll bars (40 rows, more than
    // fit), rows rewritten in place with the count unchanged, then painted.
    static BenchFigure NativeBarsInPlace(const std::vector<SIZE>& sizes, int runs);
    // The lower bound of any list: five plain windows of those sizes whose 40 rows are drawn with
    // ExtTextOutW, invalidated and painted.
    static BenchFigure GdiRows(const std::vector<SIZE>& sizes, int runs);
};
