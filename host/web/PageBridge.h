// What the web front-end asks of the page around it (WebMain.cpp forwards these to its script).
#pragma once

#include <cstdint>

namespace beeldorama::host::page {

// The picture at its own size, four bytes a pixel (red, green, blue, opaque).
void ShowPicture(const uint8_t* rgba, int width, int height);
// What the screen says, for a screen reader; called when it changes.
void DescribeScreen(const char* text);
// A tone started: the page's visual bell, where it flashes.
void RingBell();
// Sleeps until the page has news (a key, a setting, a restart) or, unless it is negative, the
// number of milliseconds has passed. The page goes on with its events meanwhile.
void Wait(double milliseconds);
// The audio's sample rate, opening it now if the page may play sound but has not yet; else 0.
int OpenAudio();
// The audio clock, in samples since it started.
int64_t AudioNow();
// Plays count samples from the audio clock's sample start on.
void PlaySamples(const float* samples, int count, int64_t start);

}  // namespace beeldorama::host::page
