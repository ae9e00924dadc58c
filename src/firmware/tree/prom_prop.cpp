#include "firmware/tree/prom_prop.h"

#include "firmware/guest_memory.h"
#include "foundation/endianess.h"

namespace vexmir {

std::uint32_t PromPropInt::getValue(std::uint32_t ea, std::uint32_t len) const {
    char cell[sizeof mValue];
    store_be(cell, mValue);
    prom_ea_write(ea, std::string_view(cell, sizeof cell).substr(0, len));
    return sizeof cell;
}

std::uint32_t PromPropMemory::getValue(std::uint32_t ea, std::uint32_t len) const {
    const std::string_view stored = std::string_view(mBytes).substr(0, len);
    prom_ea_write(ea, stored);
    return stored.size();
}

std::uint32_t PromPropMemory::setValue(std::uint32_t ea, std::uint32_t len) {
    // A swap, unlike an assignment, is sure to let go of a large old value.
    prom_ea_read(ea, len).swap(mBytes);
    return len;
}

std::uint32_t PromPropString::getValue(std::uint32_t ea, std::uint32_t len) const {
    prom_ea_write_string(ea, len, mText);
    return getValueLen();
}

std::uint32_t PromPropString::setValue(std::uint32_t ea, std::uint32_t len) {
    setText(prom_ea_read(ea, len));
    return len;
}

} // namespace vexmir
