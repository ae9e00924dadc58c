// From what a client says to the nodes and properties that it means, and back.
#include "firmware/guest_memory.h"
#include "firmware/tree/device_tree.h"

#include <algorithm>
#include <optional>

namespace vexmir {
namespace {

/// Takes what precedes the first `separator`, or everything, off `text`. The separator is dropped.
std::string_view takeUntil(std::string_view& text, char separator) {
    const std::string_view taken = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

/// One step of a path: name@unit:args
struct Component {
    std::string_view name, unit, args;
};

Component takeComponent(std::string_view& path) {
    Component component;
    component.args = takeUntil(path, '/');
    component.unit = takeUntil(component.args, ':');
    component.name = takeUntil(component.unit, '@');
    return component;
}

/// An alias that the client has added is a byte array, with or without a terminator.
std::optional<std::string> aliasValue(std::string_view name) {
    const PromNode* aliases = gPromRoot->findNode("aliases");
    const PromProp* alias = aliases ? aliases->findProp(name) : nullptr;
    if (const auto* string = dynamic_cast<const PromPropString*>(alias))
        return string->text();
    if (const auto* memory = dynamic_cast<const PromPropMemory*>(alias))
        return memory->bytes().substr(0, memory->bytes().find('\0'));
    return std::nullopt;
}

std::optional<std::string> expandAlias(std::string_view path) {
    const Component first = takeComponent(path);
    std::optional<std::string> expanded = aliasValue(first.name);
    if (!expanded)
        return std::nullopt;
    if (!first.unit.empty())
        expanded->append("@").append(first.unit);
    expanded->append(":").append(first.args);
    if (!path.empty())
        expanded->append("/").append(path);
    return expanded;
}

/// Unit addresses are not compared: a node that has one is reached through its short name.
PromNode* walk(std::string_view path, FindMode mode, std::uint32_t* ihandle) {
    PromNode* node = gPromRoot;
    Component component;
    for (path.remove_prefix(1); node && !path.empty();) {
        component = takeComponent(path);
        node = node->findNode(component.name);
    }
    if (node && mode == FindMode::Open)
        *ihandle = node->open(component.args);
    return node;
}

} // namespace

PromNode* findDevice(std::string_view path, FindMode mode, std::uint32_t* ihandle) {
    if (path.empty())
        return nullptr;
    if (path.front() == '/')
        return walk(path, mode, ihandle);
    const std::optional<std::string> expanded = expandAlias(path);
    return expanded ? walk(*expanded, mode, ihandle) : nullptr;
}

PromProp* findProperty(std::uint32_t phandle, std::string_view name) {
    const PromNode* node = handleToPackage(phandle);
    return node ? node->findProp(name) : nullptr;
}

std::uint32_t storePath(const PromNode* node, std::uint32_t ea, std::uint32_t len) {
    if (!node)
        return 0;
    prom_ea_write_string(ea, len, node->path());
    return node->toPath(nullptr, 0);
}

} // namespace vexmir
