#include "firmware/tree/prom_object.h"

#include "firmware/tree/prom_node.h"
#include "foundation/strtools.h"

namespace vexmir {

int PromObject::compareTo(const Object* other) const {
    return mName.compare(static_cast<const PromObject*>(other)->mName);
}

std::string PromObject::path() const {
    if (!mOwner)
        return "/";
    return (mOwner->owner() ? mOwner->path() : "") + "/" + mName;
}

int PromObject::toPath(char* buf, std::uint32_t len) const {
    const std::string text = path();
    if (len > 0)
        kz_strncpy(buf, text.c_str(), len);
    return mOwner ? static_cast<int>(text.size()) + 1 : 1;
}

} // namespace vexmir
