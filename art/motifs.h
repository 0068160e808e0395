// Motifs that several pictures share: a folded sheet, a download arrow, the program's
// emblem and the face of a light push button.
#pragma once

#include "art/canvas.h"

namespace art {

// A sheet of paper with its top-right corner folded, with a 1-pixel border.
void sheet(Canvas& c, const Box& b, double fold, Colour top, Colour bottom, Colour border);

// A download arrow (shaft and head) pointing down, centred on x, from y0 to y1.
void down_arrow(Canvas& c, double x, double y0, double y1, double w, const Paint& paint);

// The program's emblem: a rounded tile in the accent gradient with a white download arrow
// dropping into a tray, drawn in a box of side `s` at `at`; `detailed` adds a sheen and a
// light inner edge, for sizes where they show.
void emblem(Canvas& c, Vec at, double s, bool detailed);

// The face of a light push button filling the canvas, up or pressed, with corners of
// `radius`. Returns how far its picture moves when pressed (a whole device pixel or more).
double light_button_face(Canvas& c, double radius, bool pressed);

}  // namespace art
