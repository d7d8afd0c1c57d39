#pragma once

namespace keo {

// The advertising patterns of pub.txt, read once at start-up.
class AdvertisingFilter
{
};

} // namespace keo
