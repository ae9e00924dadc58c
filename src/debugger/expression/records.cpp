#include "debugger/expression/records.h"

#include "foundation/assertion.h"
#include "foundation/strtools.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <new>
#include <span>

namespace vexmir {
namespace {

/// Null for no elements.
template <typename T>
T* allocate(int count) {
    if (count == 0)
        return nullptr;
    void* block = std::malloc(sizeof(T) * count);
    if (!block)
        throw std::bad_alloc();
    return static_cast<T*>(block);
}

std::span<eval_scalar> elements(const eval_scalarlist& list) {
    return {list.scalars, std::size_t(list.count)};
}

void copyArguments(eval_scalar* out, int count, std::va_list args) {
    for (int i = 0; i < count; ++i)
        out[i] = *va_arg(args, const eval_scalar*);
}

/// Keeps the list's array.
eval_scalar makeCall(const char* name, const eval_scalarlist& args) {
    int deepest = 0;
    for (const eval_scalar& arg : elements(args))
        deepest = std::max(deepest, arg.type == SCALAR_FUNC ? arg.func.depth : 0);
    return {.type = SCALAR_FUNC, .func = {kz_strdup(name), args.count, args.scalars, deepest + 1}};
}

} // namespace

void create_command(eval_command* cmd, int code, int count, ...) {
    KZ_ASSERT(count <= std::ssize(cmd->params));
    *cmd = {eval_commandtype(code), count, {}};
    std::va_list args;
    va_start(args, count);
    copyArguments(cmd->params, count, args);
    va_end(args);
}

void create_func_call(eval_scalar* result, const char* name, int count, ...) {
    const eval_scalarlist list{count, allocate<eval_scalar>(count)};
    std::va_list args;
    va_start(args, count);
    copyArguments(list.scalars, count, args);
    va_end(args);
    *result = makeCall(name, list);
}

void create_func_call_list(eval_scalar* result, const char* name, const eval_scalarlist* args) {
    const eval_scalarlist copy{args->count, allocate<eval_scalar>(args->count)};
    std::ranges::copy(elements(*args), copy.scalars);
    *result = makeCall(name, copy);
}

void create_string(eval_scalar* result, const char* bytes, int length) {
    *result = {.type = SCALAR_STR, .str = {allocate<char>(length), length}};
    std::copy_n(bytes, length, result->str.bytes);
}

void scalarlist_set(eval_scalarlist* list, const eval_scalar* s) {
    *list = {1, allocate<eval_scalar>(1)};
    list->scalars[0] = *s;
}

void scalarlist_concat(eval_scalarlist* result, const eval_scalarlist* a, const eval_scalarlist* b) {
    const eval_scalarlist both{a->count + b->count, allocate<eval_scalar>(a->count + b->count)};
    std::ranges::copy(elements(*b), std::ranges::copy(elements(*a), both.scalars).out);
    *result = both;
}

void string_destroy(eval_str* s) {
    std::free(s->bytes);
    *s = {};
}

void scalar_destroy(eval_scalar* s) {
    if (s->type == SCALAR_STR) {
        string_destroy(&s->str);
    } else if (s->type == SCALAR_FUNC) {
        eval_scalarlist args{s->func.count, s->func.args};
        scalarlist_destroy(&args);
        std::free(s->func.name);
    }
    *s = {};
}

void scalarlist_destroy(eval_scalarlist* list) {
    for (eval_scalar& s : elements(*list))
        scalar_destroy(&s);
    scalarlist_destroy_flat(list);
}

void scalarlist_destroy_flat(eval_scalarlist* list) {
    std::free(list->scalars);
    *list = {};
}

void command_destroy(eval_command* cmd) {
    for (eval_scalar& s : cmd->params)
        scalar_destroy(&s);
    *cmd = {};
}

} // namespace vexmir
