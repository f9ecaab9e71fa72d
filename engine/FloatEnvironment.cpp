#include "engine/FloatEnvironment.h"

namespace {

void LoadX87Control(std::uint16_t word) {
    asm volatile("fldcw %0" ::"m"(word) : "memory");
}

} // namespace

void DefaultFloatEnvironment::Enter() {
    constexpr std::uint16_t kX87Masks = 0x003F;
    constexpr std::uint32_t kCsrMasks = 0x1F80;
    if ((x87_ & kX87Masks) == kX87Masks && (csr_ & kCsrMasks) == kCsrMasks) {
        // Exceptions stay masked, so the flags the evaluation raises can simply stay raised, as
        // they do under the defaults: only the control fields change.
        changed_ = Changed::Controls;
    } else {
        // With an exception unmasked, a flag raised here would trap in the caller's next
        // instruction once its masks are back: keep its flags aside and give them back as they
        // were.
        std::feholdexcept(&saved_);
        changed_ = Changed::Everything;
    }
    LoadX87Control(std::uint16_t((x87_ & ~kX87Fields) | kX87Default));
    _mm_setcsr((_mm_getcsr() & ~kCsrFields) | kCsrDefault);
}

void DefaultFloatEnvironment::Leave() {
    if (changed_ == Changed::Everything) {
        std::fesetenv(&saved_);
        return;
    }
    LoadX87Control(x87_);
    _mm_setcsr((_mm_getcsr() & ~kCsrFields) | (csr_ & kCsrFields));
}
