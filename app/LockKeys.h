#pragma once

#include <optional>

struct LockKeyStates final {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The keyboard's lock indicators where the window system tells them (X11); nothing elsewhere.
std::optional<LockKeyStates> QueryLockKeys();
