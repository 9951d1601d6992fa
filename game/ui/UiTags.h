// Tags and z-orders that the layer framework gives its own children, kept in one place.
#pragma once

namespace ui {

// Children of every CTopLayer.
constexpr int kTagWaitingLayer = 1000;  // the waiting overlay
constexpr int kTagMustDialog = 1001;    // the current must-answer dialog
constexpr int kTagTaskLayer = 1002;     // the daily task panel of a scene
constexpr int kTagToast = 1003;         // the toast of any parent

constexpr int kZWaitingLayer = 10000;
constexpr int kZMask = 100001;       // the shared mask, under every stacked layer
constexpr int kZStackBase = 100001;  // stacked layer n sits at n * kZStackStep + kZStackBase
constexpr int kZStackStep = 128;
// A must-answer dialog stands over every layer of its opener's stack, also one pushed after it.
constexpr int kZMustDialog = 1000002;
constexpr int kZToast = 1000003;
constexpr int kZTip = 1000003;
constexpr int kZAward = 100000;  // reward pop-ups, under any stacked layer

// Touch priorities.
constexpr int kPriorityModal = -30000;    // dialogs and the waiting overlay while visible
constexpr int kPriorityWaitingOff = 100;  // the waiting overlay while hidden
constexpr int kPriorityModalTip = -500;   // a modal common tip

}  // namespace ui
