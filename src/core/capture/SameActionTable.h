#pragma once

namespace keo {

// The last event code of each window slot, for the whole run: repeated titles are dropped.
class SameActionTable
{
};

} // namespace keo
