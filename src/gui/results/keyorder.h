#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace termsift::gui {

// Writes the sort key of item i into `key`, replacing what it held. Keys compare as strings of
// unsigned bytes, a key before the keys it begins.
using KeyMaker = std::function<void(std::size_t i, std::vector<std::uint8_t>& key)>;

// The positions 0 to count - 1 in the order of their keys; equal keys keep the order of their
// positions, in either direction. Each maker makes the keys of an equal share of the items on a
// thread of its own, the first on the calling thread; the first also makes again the few keys
// needed to order items whose beginnings tie, so only those are kept whole.
std::vector<std::uint32_t> KeyOrder(std::size_t count, std::span<const KeyMaker> makers,
                                    bool descending);

}  // namespace termsift::gui
