// The simulated module's configuration image: empty image, stamping, sum.
#include "SimModule.h"

#include "RioConfigModel.h"

#include <cstring>
#include <memory>

inline constexpr std::uint32_t SimCfgCheckPattern = 0x45AB24BA;

// Adds the image as 32-bit words in host byte order, wrapping on overflow; 1 to 3 trailing bytes
// that do not fill a word are left out of the sum.
std::uint32_t ImageSum(const std::vector<std::uint8_t>& image) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at + 4 <= image.size(); at += 4) {
        std::uint32_t word;
        std::memcpy(&word, image.data() + at, 4);
        sum += word;
    }
    return sum;
}

// Writes at RioCfg's field offsets, so the image must be at least RioCfgBytes long.
void StampImage(std::vector<std::uint8_t>& image) {
    const std::uint32_t pattern = SimCfgCheckPattern;
    std::memcpy(image.data() + offsetof(RioCfg, CfgCheck), &pattern, 4);
    // The sum field is zeroed first so its old value is not counted. Storing the negation of the
    // rest then brings ImageSum of the stamped image to 0: a rest summing to 5 stores 0xFFFFFFFB.
    std::memset(image.data() + offsetof(RioCfg, CfgSum), 0, 4);
    const std::uint32_t sum = 0u - ImageSum(image);
    std::memcpy(image.data() + offsetof(RioCfg, CfgSum), &sum, 4);
}

void SetEmptyImage(std::vector<std::uint8_t>& image) {
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    // The cleared model's configuration is copied byte for byte, then stamped so that even the
    // empty image passes the checksum.
    image.assign(RioCfgBytes, 0);
    std::memcpy(image.data(), &model->Cfg, RioCfgBytes);
    StampImage(image);
}
