#include "host/window/EventWait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace beeldorama::host {
namespace {

// Video drivers whose events all come through SDL_PushEvent.
constexpr const char* kDriversWithoutEvents[] = {"dummy", "offscreen"};

bool WithoutEventsOfItsOwn() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  for (const char* name : kDriversWithoutEvents)
    if (std::strcmp(driver, name) == 0) return true;
  return false;
}

// SDL calls the watches just before the event joins the queue: it is there a moment later.
constexpr int kQueueTries = 20;

}  // namespace

EventWait::EventWait() {
  if (!WithoutEventsOfItsOwn()) return;
  pushes_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (pushes_ >= 0) SDL_AddEventWatch(&EventWait::Pushed, this);
}

EventWait::~EventWait() {
  if (pushes_ < 0) return;
  SDL_DelEventWatch(&EventWait::Pushed, this);
  close(pushes_);
}

int EventWait::Pushed(void* self, SDL_Event* event) {
  // Each poll pushes a sentinel of its own, which is no event to wake for.
  if (event->type == SDL_POLLSENTINEL) return 0;
  const uint64_t one = 1;
  // Any thread; a full counter still wakes the wait.
  [[maybe_unused]] const ssize_t written = write(static_cast<EventWait*>(self)->pushes_, &one, sizeof one);
  return 0;
}

int EventWait::Wait(SDL_Event& event, std::optional<int> milliseconds) {
  if (pushes_ >= 0) return WaitForPush(event, milliseconds);
  return milliseconds ? SDL_WaitEventTimeout(&event, *milliseconds) : SDL_WaitEvent(&event);
}

int EventWait::WaitForPush(SDL_Event& event, std::optional<int> milliseconds) {
  using Clock = std::chrono::steady_clock;
  const std::optional<Clock::time_point> deadline =
      milliseconds ? std::optional(Clock::now() + std::chrono::milliseconds(*milliseconds)) : std::nullopt;
  while (true) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t drained = read(pushes_, &count, sizeof count);
    // Pumping also turns a signal SDL noted (SIGINT, SIGTERM) into its quit event.
    if (SDL_PollEvent(&event) != 0) return 1;
    int timeout = -1;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) return 0;
      timeout = static_cast<int>(left);
    }
    pollfd wait{pushes_, POLLIN, 0};
    // A signal ends the poll early (EINTR): the loop pumps again.
    if (poll(&wait, 1, timeout) <= 0) continue;
    for (int tries = 0; tries < kQueueTries; ++tries) {
      if (SDL_PollEvent(&event) != 0) return 1;
      SDL_Delay(1);
    }
  }
}

}  // namespace beeldorama::host
