#pragma once

namespace keo {

// While KEO waits for a shared file of the users folder that another machine is changing, a
// small box says who is changing it, with a button to give up.
namespace lockwaitnotice {

void install();

} // namespace lockwaitnotice
} // namespace keo
