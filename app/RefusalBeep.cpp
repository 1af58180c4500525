#include "app/RefusalBeep.h"

namespace beeldorama {

// 200 Hz for one clock tick, queued: the key loop goes on while it sounds.
void RefusalBeep(Platform& platform) { platform.Speaker.SoundTone(200, 1.0); }

}  // namespace beeldorama
