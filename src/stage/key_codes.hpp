#pragma once
// Key codes delivered to key routines.

namespace zv::stage::keys {
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Space = 32;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
}  // namespace zv::stage::keys
