// The size a window really has on the X display. Without a window manager a full-screen request
// changes only SDL's own idea of the size (the whole desktop), while the window stays as it was.
#pragma once

struct SDL_Window;

namespace beeldorama::host {

// False where the window is not on X (Wayland, SDL's dummy video): SDL's size is the one to go by.
bool ShownWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace beeldorama::host
