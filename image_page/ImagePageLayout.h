// Where the image page's controls go for a client area of a given size: its table for the kit's
// layout engine, every edge one of the page's named quantities (anchors) plus an offset.
#pragma once
#include "CAnchorLayout.h"

// The page's table (CDialog::PlaceItem asks it where each control is made).
extern const CAnchorLayout kImagePageLayout;

// Moves every control of the page for its client size, each one whether or not its place changes:
// a caller watching the page's placements sees every row, the type list's two included (first with
// a provisional bottom, after the preview with the group's). Each overlay list gets its column
// fitted right after it is moved. Moves nothing while any control has no window.
void LayOutImagePage(HWND hPage, const CDpiScale& dpi);
// The overlay lists' columns fitted to the page's client size, as LayOutImagePage fits them, for a
// page whose controls were made at their places.
void FitOverlayColumns(HWND hPage, const CDpiScale& dpi);
