// Waiting for the window's next event without waking while nothing happens. SDL's own wait polls
// every millisecond where the video driver has no events of its own to wait on (dummy, offscreen);
// there every event is pushed, and a watch on the queue wakes the wait.
#pragma once

#include <SDL.h>

#include <optional>

namespace beeldorama::host {

class EventWait {
public:
  // After the video is up: the driver decides how to wait.
  EventWait();
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // The next event, as SDL_WaitEvent, or SDL_WaitEventTimeout within milliseconds: 0 when none came.
  int Wait(SDL_Event& event, std::optional<int> milliseconds);

private:
  static int Pushed(void* self, SDL_Event* event);
  int WaitForPush(SDL_Event& event, std::optional<int> milliseconds);

  int pushes_ = -1;  // an eventfd the watch writes to; -1 where SDL's wait blocks by itself
};

}  // namespace beeldorama::host
