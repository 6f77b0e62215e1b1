#pragma once
#include <QMargins>

class QWidget;

// The frame the window manager puts around a top-level window now: on X11 the extents it
// announces on the window (_NET_FRAME_EXTENTS), which Qt may not have read yet or may have
// measured while the frame was being made; elsewhere what Qt reports. Null while none is
// known: not framed yet, or framed with nothing.
QMargins CadreActuel(const QWidget& fenetre);
