/*
 * Forwards size reads and writes to the current runtime; with none, reads return the defaults and
 * SetSize drops the new size without keeping it.
 */
#include "platform/core/Screen.h"

#include "platform/core/Runtime.h"

namespace Platform {

int Screen::Width() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? runtime->ScreenWidth() : DefaultWidth;
}

int Screen::Height() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? runtime->ScreenHeight() : DefaultHeight;
}

void Screen::SetSize(int width, int height) {
    if (Runtime* runtime = Runtime::Current()) runtime->SetScreenSize(width, height);
}

} // namespace Platform
