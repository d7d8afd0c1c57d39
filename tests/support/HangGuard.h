#pragma once

#include <QtGlobal>

namespace keo::test {

// The longest a long piece of work may take in a test: a limit that only catches a hang (or
// work that grows with the square of its input). Speed is measured by the benchmarks of bench/.
inline constexpr qint64 kHangGuardMs = 3 * 60 * 1000;

} // namespace keo::test
