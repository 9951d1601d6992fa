// The mark that something on the screen may differ from the frame drawn last: raised where a visible value
// changes.
#pragma once

namespace eng {

// Raised by every setter that changes what a node shows, by a running transition, by live particles, by
// input and by a renderer or view change; read and lowered by the director when it draws. One flag for the
// whole process, as there is one screen: a node can raise it without reaching the director.
inline bool g_frameMarked = true;  // the first frame is always drawn

inline void markFrameChanged() {
    g_frameMarked = true;
}
inline bool frameChangedSinceDrawn() {
    return g_frameMarked;
}
inline void clearFrameChanged() {
    g_frameMarked = false;
}

}  // namespace eng
