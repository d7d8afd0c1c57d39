#pragma once

#include <Qt>

namespace keo {

// The classic key codes and shift state that key handlers receive and that their labels
// show in the call-stack log: F1 is 112, shift 1, control 2, alt 4.
constexpr int kKeyF1 = 112;

int classicKeyCode(int qtKey);
int classicShiftState(Qt::KeyboardModifiers modifiers);

} // namespace keo
