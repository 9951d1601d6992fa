// The focused text receiver.
#include "engine/input/TextInput.h"

#include <SDL.h>

namespace eng {

namespace {
TextInputReceiver* g_receiver = nullptr;
}

void TextInput::attach(TextInputReceiver* receiver) {
    g_receiver = receiver;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::detach(TextInputReceiver* receiver) {
    if (g_receiver != receiver) return;
    g_receiver = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void TextInput::insertText(const std::string& utf8) {
    if (g_receiver) g_receiver->insertText(utf8);
}

void TextInput::deleteBackward() {
    if (g_receiver) g_receiver->deleteBackward();
}

}  // namespace eng
