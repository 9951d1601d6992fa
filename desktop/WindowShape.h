// The desktop window's size rule: the window keeps the scene's shape, whatever size the player drags it to.
#pragma once

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize& o) const { return width == o.width && height == o.height; }
    bool operator!=(const WindowSize& o) const { return !(*this == o); }
};

// The design resolution crops to fill the window, so a window of another shape than the scene's cuts off
// what lies at its edges (the top and bottom bars of a wide, low window). The size a window keeps when it is
// asked for `asked` while it showed `shown`, in the shape `shape` (the design size):
//   - within a pixel of the shape: `asked` as it is;
//   - only the width changed (a side dragged): the height follows it; only the height: the width follows;
//   - both (a corner dragged, the window manager's own size): the largest size of the shape inside `asked`;
//   - then never larger than `bound` (the room on the screen; 0 x 0: none), nor smaller than kSmallestWidth
//     wide.
WindowSize KeptWindowSize(WindowSize shown, WindowSize asked, WindowSize shape, WindowSize bound);

constexpr int kSmallestWindowWidth = 320;
