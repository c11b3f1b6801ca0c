#pragma once
// Whether each of the three lock keys is on.

struct LockKeys {
    bool Caps = false;
    bool Num = false;
    bool Scroll = false;
    bool operator==(const LockKeys&) const = default;
};
