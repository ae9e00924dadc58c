// A node that a client has opened. Each device kind overrides what it can do; anything else that a
// client asks of it ends the process.
#pragma once

#include "firmware/prom_args.h"
#include "foundation/object.h"

namespace vexmir {

class PromNode;

class PromInstance : public Object {
public:
    explicit PromInstance(PromNode* node) : mNode(node) {}

    /// The stack arguments begin at word 2 of the block, the top of the stack first.
    virtual void callMethod(const char* method, prom_args* call);
    // These give the result word of the service of the same name.
    virtual std::uint32_t read(std::uint32_t ea, std::uint32_t len);
    virtual std::uint32_t seek(std::uint32_t hi, std::uint32_t lo);
    virtual std::uint32_t write(std::uint32_t ea, std::uint32_t len);

    void setIHandle(std::uint32_t ihandle) { mIHandle = ihandle; }
    std::uint32_t getIHandle() const { return mIHandle; }
    /// The node that it was opened on.
    PromNode* getType() const { return mNode; }

private:
    PromNode* mNode;
    std::uint32_t mIHandle = 0;
};

} // namespace vexmir
