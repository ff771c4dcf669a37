// Any bytes as a picture resource: the loader must never read or write out of bounds.
#include <cstdint>
#include <vector>

#include "graphics/image.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless::reset();
    headless::addResource(platform::ResourceType::RcData, platform::ResourceName::number(1),
                          std::vector<std::uint8_t>(data, data + size));
    Image image;
    image.load(platform::ResourceName::number(1));
    return 0;
}
