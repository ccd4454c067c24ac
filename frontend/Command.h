// What a player's key or button asks for, whatever the front-end it came
// through (the desktop's keys and gamepads, the browser's key codes). Each
// front-end maps its own input to these; the rest is shared.
#pragma once

namespace frontend {

enum class Command { None, Fire, Special1, Special2, Special3, Shield, Back, Pause, Mute, VolumeDown, VolumeUp,
                     Fullscreen };

} // namespace frontend
