// The focused text receiver.
#include "engine/input/TextInput.h"

#include <SDL.h>

#include <cmath>

namespace eng {

namespace {
// Holds the one text receiver and the rectangle last reported for it, and forwards text,
// compositions and editing keys to that receiver, dropping them when there is none. The pointer is
// not owned: a receiver has to detach before it is destroyed.
TextInputReceiver* g_receiver = nullptr;
Rect g_inputRect;
}  // namespace

void TextInput::attach(TextInputReceiver* receiver) {
    if (g_receiver == receiver) return;
    // Called while the old receiver is still the current one, because its detach() would be
    // ignored once g_receiver had changed.
    if (g_receiver) g_receiver->textInputTaken();  // detaches it
    g_receiver = receiver;
    if (!receiver || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Without it a composition over 31 bytes reaches us cut short.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_StartTextInput();
}

void TextInput::detach(TextInputReceiver* receiver) {
    // A late detach from a field that already lost the keyboard must not stop the input of the
    // field that has it now.
    if (g_receiver != receiver || !receiver) return;
    g_receiver = nullptr;
    // Forgotten so that the next field's rectangle reaches SDL even where it equals this one's.
    g_inputRect = Rect();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

TextInputReceiver* TextInput::receiver() {
    return g_receiver;
}

void TextInput::insertText(const std::string& utf8) {
    if (g_receiver) g_receiver->insertText(utf8);
}

void TextInput::setComposition(const std::string& utf8, int cursor) {
    if (g_receiver) g_receiver->setComposition(utf8, cursor);
}

void TextInput::editKey(EditKey key) {
    if (g_receiver) g_receiver->editKey(key);
}

void TextInput::setInputRect(const Rect& pixels) {
    if (pixels == g_inputRect) return;
    g_inputRect = pixels;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Rect r{static_cast<int>(std::lround(pixels.origin.x)), static_cast<int>(std::lround(pixels.origin.y)),
               static_cast<int>(std::lround(pixels.size.width)),
               static_cast<int>(std::lround(pixels.size.height))};
    SDL_SetTextInputRect(&r);
}

Rect TextInput::inputRect() {
    return g_inputRect;
}

}  // namespace eng
